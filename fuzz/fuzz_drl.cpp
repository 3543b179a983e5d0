// libFuzzer target: the drill data reader. Every hole (a point) and every vertex of a
// slot or route (a polyline) has finite coordinates and a layer; the extents hold them.
// The replay test includes this file with KESTRILON_FUZZ_ENTRY_ONLY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzReaders.h"
#include "core/MainVars.h"
#include "formats/UniDRL.h"

// ProgramDir is set and exists.
inline void FuzzDrlFile(const std::string& Bytes) {
    FuzzWriteProgramFile("Fuzz.drl", Bytes);
    const TReadResult r = LoadDrl(ProgramDir + "/Fuzz.drl");
    // Whatever the bytes, something is read or the user is told why not.
    FUZZ_REQUIRE(r.First || r.Tells());
    const Osy &mn = r.Min, &mx = r.Max;
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    auto inside = [&](const Osy& s) {
        FUZZ_REQUIRE(std::isfinite(double(s.x)) && std::isfinite(double(s.y)));
        FUZZ_REQUIRE(s.x >= mn.x && s.x <= mx.x && s.y >= mn.y && s.y <= mx.y);
    };
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
        FUZZ_REQUIRE((p->Type == ObjPoint || p->Type == ObjPline) && p->Layer >= 1 && p->Layer <= LayerCount);
        inside(AsPoint(p)->S);
        for (int32_t i = 0; p->Type == ObjPline && i < PlineSegCount(p); ++i) {
            inside(PlineSegs(p)[i].E);
            FUZZ_REQUIRE(std::isfinite(double(PlineSegs(p)[i].Alfa)));
        }
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

#ifndef KESTRILON_FUZZ_ENTRY_ONLY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzBeginInput(FuzzResetGlob);
    FuzzDrlFile(std::string(reinterpret_cast<const char*>(Data), Size));
    FuzzEndInput(FuzzResetGlob);
    return 0;
}
#endif
