// libFuzzer target: the drill data reader. Every hole (a point) and every vertex of a
// slot or route (a polyline) has finite coordinates and a layer; the extents hold them.
// The replay test includes this file with KESTRILON_FUZZ_ENTRY_ONLY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzReaders.h"
#include "core/MainVars.h"
#include "formats/DrillLayers.h"
#include "formats/UniDRL.h"

// ProgramDir is set and exists.
inline void FuzzDrlFile(const std::string& Bytes) {
    FuzzWriteProgramFile("Fuzz.drl", Bytes);
    TReadResult r = LoadDrl(ProgramDir + "/Fuzz.drl");
    // The reader hands its objects back: the drawing is not touched until they are put in.
    FUZZ_REQUIRE(!MainVars.DataStart);
    r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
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
// The holes the repeats ("R" and up to six digits: the reader takes no more) of Bytes
// would draw at most. An input of a million repeated holes takes the reader's road of one
// hole a million times over, a second each in this build: grown among the inputs, such
// inputs cut the target from two thousand inputs a second to a hundred. Those of more
// than a few thousand are left out (and out of the corpus): the reader's road is the same
// for a few repeats, only the cap of a million is not reached here.
inline uint64_t FuzzDrlRepeatedHoles(const uint8_t* Data, size_t Size) {
    uint64_t holes = 0;
    for (size_t i = 0; i < Size; ++i) {
        if (Data[i] != 'R' && Data[i] != 'r') continue;
        uint64_t n = 0;
        size_t k = i + 1;
        for (; k < Size && k - i <= 6 && Data[k] >= '0' && Data[k] <= '9'; ++k) n = n * 10 + (Data[k] - '0');
        holes += n;
    }
    return holes;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (FuzzDrlRepeatedHoles(Data, Size) > 5000) return -1;  // -1: not added to the corpus
    // The reader changes of the settings only what a drawing's reader does (the whole
    // record with its 64 tools, put back at every input, took a tenth of the time), and
    // writes no file (its input file is written anew every time).
    FuzzBeginInput(FuzzResetDrawing | FuzzKeepFolder);
    FuzzDrlFile(std::string(reinterpret_cast<const char*>(Data), Size));
    // The diameters of the holes read before: an input is read as the first one of a run.
    ResetDrillMemory();
    FuzzEndInput(FuzzResetDrawing | FuzzKeepFolder);
    return 0;
}
#endif
