// libFuzzer target: the tool-type file. Any bytes read without fault, the type counts
// within their lists; written, read onto the built-in types and written again, the file
// settles after one round.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TextFile.h"
#include "fuzz/FuzzReaders.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

// A file may declare up to a thousand types of some seventy lines each: writing and
// reading those back runs the same code as for a few types at a hundred times the cost,
// so the round trip is made for files of up to this many types (every file is read).
constexpr size_t FuzzTTypeRoundTripMax = 32;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Of the settings record the reader touches only the type lists.
    FuzzBeginInput(0);
    // The lathe list and its count as the program starts (the type reset does not
    // touch them, and a count left by the last input would be written into this one's file).
    Glob.LatheToolType.clear();
    LatheTypeMax = 0;
    const std::string path = ProgramDir + "/TTypeDef.ytf";
    FuzzWriteProgramFile("TTypeDef.ytf", std::string(reinterpret_cast<const char*>(Data), Size));
    InitToolType();
    // The reader alone: a damaged file is kept as its ".bak" by the start-up that tells
    // the user, not by the reading.
    TToolFileRead read;
    (void)ReadToolTypeFile(path, read);  // any bytes: what was read is checked in read
    FUZZ_REQUIRE(!read.Damaged || read.DamageLine <= Size + 1);
    FUZZ_REQUIRE(size_t(MillTypeMax + 1) == Glob.MillToolType.size());
    if (Glob.MillToolType.size() + Glob.LatheToolType.size() <= FuzzTTypeRoundTripMax) {
        // The first file brings what was read into the written form; read onto the
        // built-in types, it must give the same lines again. That follows from the first
        // file alone, so a first file checked before is not checked again.
        static TFuzzChecked checked;
        const std::string first = ToolTypeText();
        if (!checked.Before(first)) {
            FUZZ_REQUIRE(ToolTypeToFile(path));
            std::string once;
            FUZZ_REQUIRE(ReadFileBytes(path, once));
            FUZZ_REQUIRE(once == first);
            for (int round = 0; round < 2; ++round) {
                InitToolType();
                FUZZ_REQUIRE(ReadToolTypeFile(path, read));
                if (round == 1) break;
                once = ToolTypeText();
                FUZZ_REQUIRE(WriteFileSafe(path, once));
            }
            FUZZ_REQUIRE(ToolTypeText() == once);
        }
    }
    Glob.MillToolType.clear();
    Glob.LatheToolType.clear();
    FuzzEndInput(0);
    return 0;
}
