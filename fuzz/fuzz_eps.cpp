// libFuzzer target: the PostScript, EPS and Illustrator reader, curves as arcs or as
// lines by the input's length. The drawing it read must be sound with finite
// coordinates within the page limits.
// The replay test includes this file with KESTRILON_FUZZ_ENTRY_ONLY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzReaders.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "formats/EpsFlat.h"
#include "formats/UniEPS.h"

// No program runs per input: the file's own bytes stand for pstoedit's output, so the
// reader of flattened files is fuzzed too.
inline TFlatResult FuzzFlattener(const std::string& FileName, bool, std::string& Out) {
    return ReadFileBytes(FileName, Out) ? TFlatResult::Ok : TFlatResult::Failed;
}

// ProgramDir is set and exists.
inline void FuzzEpsFile(const std::string& Bytes) {
    FuzzWriteProgramFile("Fuzz.eps", Bytes);
    EpsFlattener = FuzzFlattener;
    TReadResult r = LoadEps(ProgramDir + "/Fuzz.eps", Bytes.size() % 2 == 0);
    // The reader hands its objects back: the drawing is not touched until they are put in.
    FUZZ_REQUIRE(!MainVars.DataStart);
    r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    // Whatever the bytes, something is read or the user is told why not.
    FUZZ_REQUIRE(!r.Stopped && (r.First || r.Tells()));
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
        FUZZ_REQUIRE((p->Type == ObjPline || p->Type == ObjPoint) && p->Layer == LayerOrig);
        const Osy s = p->Type == ObjPoint ? static_cast<const TPointRec*>(p)->S : static_cast<const TPlineRec*>(p)->S;
        FUZZ_REQUIRE(std::fabs(s.x) <= 20000 && std::fabs(s.y) <= 20000);
        if (p->Type == ObjPoint) continue;
        for (int32_t i = 0; i < PlineSegCount(p); ++i) {
            const TPlineSeg& g = PlineSegs(p)[i];
            FUZZ_REQUIRE(std::isfinite(double(g.Alfa)));
            FUZZ_REQUIRE(std::fabs(g.E.x) <= 20000.001L && std::fabs(g.E.y) <= 20000.001L);
        }
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    EpsFlattener = FlattenPostScript;
}

#ifndef KESTRILON_FUZZ_ENTRY_ONLY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The reader only reads the settings record (the error and the input filter): the
    // record (a megabyte with its layer tools) is not copied back for every input.
    FuzzBeginInput(0);
    FuzzEpsFile(std::string(reinterpret_cast<const char*>(Data), Size));
    FuzzEndInput(0);
    return 0;
}
#endif
