// libFuzzer target: the command table file "ComSet.cfg".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzReaders.h"

namespace {

// What the table's file keeps of the built-in entries, as one text (each field after its
// length): what saving and loading the table again gives follows from it alone.
std::string_view KeptEntries() {
    static std::string key;
    key.clear();
    const auto add = [](const std::string& S) {
        const uint32_t n = uint32_t(S.size());
        key.append(reinterpret_cast<const char*>(&n), sizeof n).append(S);
    };
    for (int k = 1; k <= BuiltInComCount; ++k) {
        add(Prikaz[k].User);
        add(Prikaz[k].MenuName);
        add(Prikaz[k].Short);
        key += Prikaz[k].RBtnRep ? '1' : '0';
    }
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzBeginInput(FuzzResetComTable);
    // The menu is made once; each input finds its items without captions or shortcuts.
    static TForm* menu = [] {
        auto* m = new TForm("MainForm");
        FuzzMakeComSetMenu(*m);
        return m;
    }();
    static const std::vector<TMenuItem*> items = FuzzComSetItems(*menu);
    // Most mutations leave the table as another input left it (a line the reader refuses,
    // a key it does not know): the table is saved and loaded again once per such table.
    static TFuzzChecked checked;
    if (FuzzComSetLoad(std::string(reinterpret_cast<const char*>(Data), Size), *menu, items) && !checked.Before(KeptEntries()))
        FuzzComSetRoundTrip();
    FuzzClearComSetMenu(*menu);
    // The table is not made anew here: loading the next input's file starts by that.
    FuzzEndInput(0);
    return 0;
}
