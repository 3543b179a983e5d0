// libFuzzer target: the tool and material library file. Any bytes read without fault;
// the lists then written, read onto the built-in lists and written again give the
// same file twice over, in everything the format keeps (a material's "Vf" is written
// but not read back: the calculator derives it again).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzReaders.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"

// The two files' texts agree line by line once the "Vf=" lines (after blanks) are left out
// of both.
inline bool FuzzToolLibAgree(std::string_view A, std::string_view B) {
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzBeginInput(FuzzResetGlob);
    const std::string path = ProgramDir + "/ToolLib.ylf";
    FuzzWriteProgramFile("ToolLib.ylf", std::string(reinterpret_cast<const char*>(Data), Size));
    InitMaterial();
    InitToolLib();
    FileToToolLib(path);
    InitTool();
    if (FuzzToolLibRecords() <= FuzzToolLibRoundTripMax) {
        // The first file brings what was read into the written form; the second and the
        // third must then agree.
        std::string files[3];
        for (std::string& f : files) {
            FUZZ_REQUIRE(ToolLibToFile(path));
            FUZZ_REQUIRE(ReadFileBytes(path, f));
            if (&f == &files[2]) break;  // only compared: read, it is the second again
            InitMaterial();
            InitToolLib();
            FUZZ_REQUIRE(FileToToolLib(path));
        }
        FUZZ_REQUIRE(FuzzToolLibAgree(files[1], files[2]));
    }
    FuzzEndInput(FuzzResetGlob);
    return 0;
}
