#include "core/DrawRange.h"

#include <cmath>

#include "core/DecimalText.h"
#include "core/Global.h"
#include "core/ObjRecords.h"

bool InDrawRange(Extended V) { return std::fabs(V) <= MaxDrawCoord; }  // false for NaN too
bool InDrawRange(const Osy& P) { return InDrawRange(P.x) && InDrawRange(P.y); }

namespace {

// Below 2^Bits by the exponent alone, for a value whose parts lie as stored: a save asks
// this of every number of the drawing, nearly all of them far inside the range.
template <int Bits>
bool SurelyBelow(const Extended& V) {
    if constexpr (!ExtPartsAsStored) return false;
    const TExtParts p = ExtParts(V);
    // A finite value: normal (leading bit set) or zero and denormal (exponent 0).
    return p.Biased < 16383 + Bits && (p.M >> 63 != 0 || p.Biased == 0);
}
static_assert(Extended(1 << 19) <= MaxDrawCoord && Extended(1 << 13) * 180 / 3.14L <= MaxDrawCoord);

bool In(const Extended& V) { return SurelyBelow<19>(V) || InDrawRange(V); }
bool In(const Osy& P) { return In(P.x) && In(P.y); }
// An angle in radians, as the file writes it in degrees.
bool AngleIn(const Extended& Rad, Extended Deg) { return SurelyBelow<13>(Rad) || In(Rad * Deg); }

bool ObjectIn(const TObjHeader* p) {
    constexpr Extended Deg = 180 / 3.141592653589793238462643383279502884L;
    switch (p->Type) {
        case ObjPoint:
            return In(static_cast<const TPointRec*>(p)->S);
        case ObjPline: {
            if (!In(static_cast<const TPlineRec*>(p)->S)) return false;
            const TPlineSeg* S = PlineSegs(p);
            for (int32_t i = 0, n = PlineSegCount(p); i < n; ++i)
                if (!In(S[i].E) || !AngleIn(S[i].Alfa, Deg)) return false;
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
            return In(T->Origin) && In(T->Vyska) && In(T->WidthFactor) && AngleIn(T->Rotate, Deg) &&
                   ((T->Justify & 128) || AngleIn(T->Zkos, Deg));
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
