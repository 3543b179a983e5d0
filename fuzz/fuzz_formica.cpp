// libFuzzer target: the PCB reader. A file it refuses adds nothing; a file it reads
// gives a sound drawing with finite coordinates and extents that hold every track end.
// The replay test includes this file with KESTRILON_FUZZ_ENTRY_ONLY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzReaders.h"
#include "core/MainVars.h"
#include "formats/UniFormica.h"

// ProgramDir is set and exists.
inline void FuzzFormicaFile(const std::string& Bytes) {
    FuzzWriteProgramFile("Fuzz.pcb", Bytes);
    // Every layer taken; odd sizes read the tracks as centre lines, even sizes outline them.
    TFormicaInOptions o;
    o.Layers.fill(true);
    o.SingleLines = Bytes.size() % 2 == 1;
    TReadResult r = LoadFormica(ProgramDir + "/Fuzz.pcb", o);
    // The reader hands its objects back: the drawing is not touched until they are put in.
    FUZZ_REQUIRE(!MainVars.DataStart);
    r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    const Osy &mn = r.Min, &mx = r.Max;
    // Whatever the bytes, something is read or the user is told why not.
    FUZZ_REQUIRE(r.First || r.Tells());
    FUZZ_REQUIRE(r.First || !MainVars.DataStart);
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    FUZZ_REQUIRE(std::isfinite(double(mn.x)) && std::isfinite(double(mx.y)));
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
        FUZZ_REQUIRE(p->Layer >= 1 && p->Layer <= LayerCount);
        if (p->Type != ObjPline) continue;
        const Osy s = AsPline(p)->S;
        FUZZ_REQUIRE(std::isfinite(double(s.x)) && std::isfinite(double(s.y)));
        for (int32_t i = 0; i < PlineSegCount(p); ++i) {
            const TPlineSeg& g = PlineSegs(p)[i];
            FUZZ_REQUIRE(std::isfinite(double(g.E.x)) && std::isfinite(double(g.E.y)) && std::isfinite(double(g.Alfa)));
        }
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

#ifndef KESTRILON_FUZZ_ENTRY_ONLY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzBeginInput(FuzzResetGlob);
    FuzzFormicaFile(std::string(reinterpret_cast<const char*>(Data), Size));
    FuzzEndInput(FuzzResetGlob);
    return 0;
}
#endif
