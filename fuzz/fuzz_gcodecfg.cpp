// libFuzzer target: the post-processor file "Gcode.cfg". Any bytes give a configuration
// the export runs with: a drawing of a line, an arc, a circle and a point is written
// without fault, and every number of the program is finite and never "-0".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "fuzz/FuzzReaders.h"
#include "output/GcodeCfg.h"
#include "output/NcOut.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

// The first place of Word in Text from From on, npos when none (memmem: one call per
// search, where a string's find compares at every place its first character stands).
size_t Find(std::string_view Text, std::string_view Word, size_t From = 0) {
    if (From > Text.size()) return std::string_view::npos;
    const void* at = memmem(Text.data() + From, Text.size() - From, Word.data(), Word.size());
    return at ? size_t(static_cast<const char*>(at) - Text.data()) : std::string_view::npos;
}

// The line of Text (as SplitTextLines cuts it) that holds the place At.
std::string_view LineAround(std::string_view Text, size_t At) {
    const size_t lf = Text.rfind('\n', At);
    const size_t begin = lf == std::string_view::npos ? 0 : lf + 1;
    size_t end = Text.find('\n', At);
    if (end == std::string_view::npos) end = Text.size();
    else if (end > begin && Text[end - 1] == '\r') --end;
    return Text.substr(begin, end - begin);
}

// Lines copied from a file the configuration names (it may name itself) are the user's;
// only the lines the writer composed are checked: no "nan", no "inf", no "-0" before a
// number. Words of the configuration may hold any text: a check applies only when they
// cannot have brought it. Only the lines that hold such a text are looked at: the
// program may hold thousands of lines (an arc cut into chords).
void CheckComposedLines(std::string_view Cfg, std::string_view Text) {
    const auto says = [&](std::string_view S) { return Find(Cfg, S) != std::string_view::npos; };
    // A word that ends in "-" (its closing quote follows) stands before a number.
    const bool checkMinusZero = !says("-0") && !says("-'");
    TLineViews own;
    bool split = false;
    const auto composed = [&](std::string_view Line) {
        if (!split) own = SplitTextLineViews(Cfg), split = true;
        return std::find(own.begin(), own.end(), Line) == own.end();
    };
    for (const char* word : {"nan", "inf"}) {
        if (says(word)) continue;
        for (size_t at = Find(Text, word); at != std::string_view::npos; at = Find(Text, word, at + 1))
            FUZZ_REQUIRE(!composed(LineAround(Text, at)));
    }
    if (!checkMinusZero) return;
    for (size_t at = Find(Text, "-0"); at != std::string_view::npos; at = Find(Text, "-0", at + 1)) {
        const std::string_view line = LineAround(Text, at);
        if (!composed(line)) continue;
        const size_t inLine = size_t(Text.data() + at - line.data());
        const size_t end = line.find_first_not_of("0.", inLine + 1);
        FUZZ_REQUIRE(end != std::string_view::npos && line[end] >= '1' && line[end] <= '9');
    }
}

// The finest chord deviation the drawing's arcs are exported with: at it the arc and the
// circle are cut into about a thousand chords. A finer one (any number above 0 is taken)
// cuts each arc into up to the writer's limit of a million chords, an input of seconds
// instead of a millisecond, and reaches nothing a thousand chords do not (the fuzzer
// counts a loop's rounds only up to 128): such a configuration gets the drawing without
// its arcs, as the dial-face target generates its dial only up to a size.
constexpr Extended FinestChordDeviation = 1e-5L;

// Whether the configuration (read as the export reads it) cuts arcs into chords finer
// than FinestChordDeviation: arcs are cut unless their style is a centre or a radius and
// both arc words are given.
bool CutsArcsFinely(const std::string& Bytes) {
    if (Find(Bytes, "OdchylkaSecny") == std::string_view::npos) return false;  // the default is coarse
    TGcodeConfig config;
    std::vector<std::string> refused;
    ApplyGcodeCfgText(Bytes, config, refused);
    if (config.OdchylkaSecny >= FinestChordDeviation) return false;
    const char style = config.StylOblouku.empty() ? ' ' : config.StylOblouku[0];
    return (style != 'A' && style != 'R' && style != 'P') || config.ObloukCW.empty() || config.ObloukCCW.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The folder holds the configuration, which every input writes anew, and the program
    // the last input wrote, which is removed: a configuration may name it as a file to copy.
    FuzzBeginInput(FuzzResetDrawing | FuzzKeepFolder);
    const std::string target = ProgramDir + "/out.nc";
    ::unlink(target.c_str());
    const std::string cfg(reinterpret_cast<const char*>(Data), Size);
    FuzzWriteProgramFile("Gcode.cfg", cfg);
    // The tools are made on the first input (and after a replay test's reset): the export
    // reads them and leaves the settings record as it found it.
    if (Glob.Material.empty()) {
        InitMaterial();
        InitToolLib();
        InitTool();
        InitToolType();
    }
    for (TLayer& l : Glob.TabLayer) l.Show = true;
    TObjHeader*& s = MainVars.DataStart;
    TObjHeader*& e = MainVars.DataEnd;
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, s, e);
    if (!CutsArcsFinely(cfg)) {
        EnPline.ArcAdd(Osy{10, 0}, Osy{20, 5}, -2.5L, 1, s, e);
        EnPline.CircleAdd(Osy{5, 5}, 0.3L, 2, s, e);
    }
    EnPoint.Add(Osy{3, 3}, 2, s, e);
    if (SaveNc(target, true).Written) {
        std::string text;
        FUZZ_REQUIRE(ReadFileBytes(target, text));
        CheckComposedLines(cfg, text);
    }
    FreeObjList(s, e);
    FuzzEndInput(FuzzResetDrawing);
    return 0;
}
