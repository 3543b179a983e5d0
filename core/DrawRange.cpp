#include "core/DrawRange.h"

#include <cmath>

#include "core/Global.h"
#include "core/ObjRecords.h"

bool InDrawRange(Extended V) { return std::fabs(V) <= MaxDrawCoord; }  // false for NaN too
bool InDrawRange(const Osy& P) { return InDrawRange(P.x) && InDrawRange(P.y); }

namespace {

bool In(Extended V) { return InDrawRange(V); }
bool In(const Osy& P) { return InDrawRange(P); }

bool ObjectIn(const TObjHeader* p) {
    constexpr Extended Deg = 180 / 3.141592653589793238462643383279502884L;
    switch (p->Type) {
        case ObjPoint:
            return In(static_cast<const TPointRec*>(p)->S);
        case ObjPline: {
            if (!In(static_cast<const TPlineRec*>(p)->S)) return false;
            const TPlineSeg* S = PlineSegs(p);
            for (int32_t i = 0, n = PlineSegCount(p); i < n; ++i)
                if (!In(S[i].E) || !In(S[i].Alfa * Deg)) return false;
            return true;
        }
        case ObjPline3D: {
            const auto* R = static_cast<const TPline3DRec*>(p);
            if (!In(R->S.x) || !In(R->S.y) || !In(R->S.z)) return false;
            const TPlineSeg3D* S = Pline3DSegs(p);
            for (int32_t i = 0, n = Pline3DSegCount(p); i < n; ++i)
                if (!In(S[i].E.x) || !In(S[i].E.y) || !In(S[i].E.z)) return false;
            return true;
        }
        case ObjText: {
            const auto* T = static_cast<const TTextRec*>(p);
            // Slant is written in degrees; with the interleave flag the field is not an angle.
            return In(T->Origin) && In(T->Vyska) && In(T->WidthFactor) && In(T->Rotate * Deg) &&
                   ((T->Justify & 128) || In(T->Zkos * Deg));
        }
        default:
            return true;
    }
}

}  // namespace

const TObjHeader* FirstBeyondDrawRange(const TObjHeader* First, bool SelectedOnly) {
    for (const TObjHeader* p = First; p; p = p->Next) {
        if (SelectedOnly && !(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjGroup) {
            if (const TObjHeader* q = FirstBeyondDrawRange(static_cast<const TGroupRec*>(p)->First)) return q;
        } else if (!ObjectIn(p)) {
            return p;
        }
    }
    return nullptr;
}
