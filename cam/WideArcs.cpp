/*
 * Rebuilds a polyline that has any arc sweeping more than a half circle, beyond the tolerance.
 * Each such arc becomes two arcs of half its sweep that meet at its midpoint, and other segments
 * are copied. The flags carry over, and the new polyline takes P's place in the list.
 */
#include "cam/WideArcs.h"

#include <cmath>

#include "core/Builder.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"

TObjHeader* SplitWideArcs(TObjHeader* P, TObjHeader*& S, TObjHeader*& E) {
    if (!P || P->Type != ObjPline) return P;
    const TPlineSeg* Seg = PlineSegs(P);
    const int32_t n = PlineSegCount(P);
    bool Wide = false;
    for (int32_t i = 0; i < n; ++i) Wide = Wide || std::fabs(Seg[i].Alfa) > GeomPi + CoordTol;
    if (!Wide) return P;
    StartObj(AsPline(P)->S);
    Osy From = AsPline(P)->S;
    for (int32_t i = 0; i < n; ++i) {
        const Extended a = Seg[i].Alfa;
        if (std::fabs(a) > GeomPi + CoordTol) {
            Osy C;
            Extended Rad;
            ArcCenter(From, Seg[i].E, a, C, Rad);
            // The midpoint lies half the sweep around the centre from the start, and the sign of a
            // sets the turning sense. For example, an arc starting at angle 0 with a = 3π/2 gets
            // its midpoint at 3π/4, and each half sweeps 3π/4.
            const Extended m = Angle(C, From) + a / 2;
            AddSeg(Osy{C.x + Rad * std::cos(m), C.y + Rad * std::sin(m)}, a / 2, 0);
            AddSeg(Seg[i].E, a / 2, 0);
        } else {
            AddSeg(Seg[i].E, a, 0);
        }
        From = Seg[i].E;
    }
    TObjHeader *TS = nullptr, *TE = nullptr;
    TObjHeader* New = MakeObj(P->Layer, TS, TE);
    if (!New) return P;
    New->Flags = P->Flags;
    New->SavedFlags = P->SavedFlags;
    AsPline(New)->PlineFlags = AsPline(P)->PlineFlags;
    ReplaceObj(P, New, S, E);  // frees P
    return New;
}
