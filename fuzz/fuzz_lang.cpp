// libFuzzer target: the language file "Language/Language.ini" and a help text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The loader writes no file; every input writes both of its files anew.
    FuzzBeginInput(FuzzResetTexts | FuzzKeepFolder);
    // The round trip is made for every input: the help text is the input itself, so no
    // two inputs give the same texts.
    FuzzLanguageFile(std::string(reinterpret_cast<const char*>(Data), Size));
    FuzzEndInput(FuzzResetTexts);
    // Of the settings record the language file names only the special layers: they
    // alone are given back, not the whole layer table.
    for (int n = LayerMat; n <= LayerOrig; ++n) Glob.TabLayer[size_t(n)] = FuzzStart().Glob.TabLayer[size_t(n)];
    return 0;
}
