// libFuzzer target: the tool and material library file. Any bytes read without fault;
// the lists then written, read onto the built-in lists and written again give the
// same file twice over, in everything the format keeps (a material's "Vf" is written
// but not read back: the calculator derives it again).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzReaders.h"
#include "fuzz/FuzzTools.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"

// The two files' texts agree line by line once the "Vf=" lines (after blanks) are left out
// of both.
inline bool FuzzToolLibAgree(std::string_view A, std::string_view B) {
    if (A == B) return true;
    // The next line of S that is not a "Vf=" line, taken off S; false at its end.
    auto next = [](std::string_view& S, std::string_view& Line) {
        while (!S.empty()) {
            const size_t lf = S.find('\n');
            Line = S.substr(0, lf);
            S.remove_prefix(lf == std::string_view::npos ? S.size() : lf + 1);
            if (lf != std::string_view::npos && !Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
            const size_t start = Line.find_first_not_of(' ');
            if (start == std::string_view::npos || Line.substr(start, 3) != "Vf=") return true;
        }
        return false;
    };
    std::string_view a, b;
    for (;;) {
        const bool moreA = next(A, a), moreB = next(B, b);
        if (moreA != moreB) return false;
        if (!moreA) return true;
        if (a != b) return false;
    }
}

// A file may count hundreds of tools and materials: writing and reading those back runs
// the same code as for a few at a hundred times the cost, so the round trip is made for
// libraries of up to this many records (a material, a tool, a tool's cutting data for a
// material); every file is read.
constexpr size_t FuzzToolLibRoundTripMax = 40;

inline size_t FuzzToolLibRecords() {
    size_t n = Glob.Material.size();
    for (const TToolLib& t : Glob.ToolLib) n += 1 + t.Material.size();
    return n;
}

// Of the settings record an input changes only the two lists, the stock material (the
// material reset sets it) and the layer tools, which InitTool makes from the first
// material: these go back to the start of the tool targets (FuzzToolStart, where InitTool
// made them from the built-in material). The layer tools differ from it only in the
// material copied into them; the rest of the large record is not copied for every input.
inline void FuzzRestoreToolLibGlob() {
    const TGlob& start = FuzzToolStart();
    Glob.Material = start.Material;
    Glob.ToolLib = start.ToolLib;
    Glob.SpolParObr = start.SpolParObr;
    for (size_t n = 1; n < Glob.Tool.size(); ++n) Glob.Tool[n].Material = start.Tool[n].Material;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzBeginInput(0);
    static const bool started = (FuzzRestoreToolGlob(), true);
    (void)started;
    const std::string path = ProgramDir + "/ToolLib.ylf";
    FuzzWriteProgramFile("ToolLib.ylf", std::string(reinterpret_cast<const char*>(Data), Size));
    InitMaterial();
    InitToolLib();
    // The reader alone: a damaged file is kept as its ".bak" by the start-up that tells
    // the user, not by the reading.
    TToolFileRead read;
    (void)ReadToolLibFile(path, read);  // any bytes: what was read is checked in read
    // What could not be read is told by its line, within the file.
    FUZZ_REQUIRE(!read.Damaged || read.DamageLine <= Size + 1);
    // The layer tools follow from the first material alone: one equal to the start's
    // gives the start's tools, which every input finds (a megabyte copied for nothing).
    if (Glob.Material.empty() || !(Glob.Material[0] == FuzzToolStart().Material[0])) InitTool();
    if (FuzzToolLibRecords() <= FuzzToolLibRoundTripMax) {
        // The first file brings what was read into the written form; the second and the
        // third must then agree. They follow from the first file alone (read onto the
        // built-in lists), so a first file checked before is not checked again; and a
        // second file that is the first again makes the third the same once more.
        static TFuzzChecked checked;
        std::string files[3] = {ToolLibText()};
        if (!checked.Before(files[0])) {
            FUZZ_REQUIRE(ToolLibToFile(path));
            std::string written;
            FUZZ_REQUIRE(ReadFileBytes(path, written));
            FUZZ_REQUIRE(written == files[0]);
            auto again = [&](std::string& File) {
                InitMaterial();
                InitToolLib();
                FUZZ_REQUIRE(ReadToolLibFile(path, read));
                FUZZ_REQUIRE(ToolLibToFile(path));
                FUZZ_REQUIRE(ReadFileBytes(path, File));
            };
            again(files[1]);
            if (files[1] == files[0]) files[2] = files[1];
            else again(files[2]);
            FUZZ_REQUIRE(FuzzToolLibAgree(files[1], files[2]));
        }
    }
    FuzzRestoreToolLibGlob();
    FuzzEndInput(0);
    return 0;
}
