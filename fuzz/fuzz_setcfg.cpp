// libFuzzer target: the settings block reader ("Default.cfg" and the block inside a job file).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzReaders.h"

namespace {

// The next line of Text from Pos on (without its CR LF); false after the last.
bool NextLine(std::string_view Text, size_t& Pos, std::string_view& Line) {
    if (Pos >= Text.size()) return false;
    size_t end = Text.find("\r\n", Pos);
    if (end == std::string_view::npos) end = Text.size();
    Line = Text.substr(Pos, end - Pos);
    Pos = end + 2;
    return true;
}

// The start-up block's lines, each marked when it is read on every way back: the
// block's own lines, and those whose reading sets more than their own setting (the
// contour sides are applied at the end of a reading, the climb-milling button is
// cleared by every reading) or is checked together with another line (the limits).
struct TStartBlock {
    std::string Text;
    std::vector<std::string_view> Lines;
    std::vector<bool> Always;
};
const TStartBlock& StartBlock() {
    static const TStartBlock block = [] {
        TStartBlock b;
        b.Text = JoinTextLines(FuzzStart().Settings);
        size_t pos = 0;
        std::string_view l;
        while (NextLine(b.Text, pos, l)) {
            bool always = l.substr(0, 2) != "  " || l == "  PACKED";
            for (std::string_view start : {"  ContInside=", "  ContOutside=", "  ContSousl=", "  MinLim", "  MaxLim"})
                always = always || l.substr(0, start.size()) == start;
            b.Lines.push_back(l);
            b.Always.push_back(always);
        }
        return b;
    }();
    return block;
}

// Back to the start-up settings. Every other setting reads from its own line alone, so
// only the lines where the block the input left differs from the start-up block are
// read: a few lines instead of hundreds per input. The block written afterwards must
// be the start-up one again, so no setting is carried into the next input: checked
// when Check is set (what the reading gives follows from Left alone).
void RestoreStartSettings(const std::string& Left, bool Check) {
    const TStartBlock& start = StartBlock();
    std::string back;
    size_t pos = 0;
    std::string_view l;
    for (size_t i = 0; i < start.Lines.size(); ++i) {
        const bool more = NextLine(Left, pos, l);
        if (!more || start.Always[i] || l != start.Lines[i]) back.append(start.Lines[i]).append("\r\n");
    }
    TextToGlobalCfg(back);
    if (Check) FUZZ_REQUIRE(GlobalCfgText(true) == start.Text);
}

}  // namespace

// The start block read again gives back every setting a block can change: the rest of
// the settings record (its large tool tables above all) is not copied per input.
// Most mutations leave the block an input gives as another input gave it (a line the
// reader refuses, a key it does not know): the round trips of a block, and the way
// back from it, follow from its text alone, and are made once per text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The reader writes no file, and every input writes "Default.cfg" anew.
    FuzzBeginInput(FuzzResetSettings | FuzzKeepFolder);
    static TFuzzChecked checked;
    const std::string block = FuzzSettingsFileRead(std::string(reinterpret_cast<const char*>(Data), Size));
    const bool fresh = !checked.Before(block);
    if (fresh) FuzzSettingsRoundTrips(block);
    RestoreStartSettings(block, fresh);
    FuzzEndInput(0);
    return 0;
}
