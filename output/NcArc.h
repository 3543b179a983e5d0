// What the writers of arc words share: when an arc is a straight move to the control,
// when it must be written in pieces, and the centre that puts the written start and
// end on one circle.
#pragma once
#include <algorithm>
#include <cmath>

#include "core/DrawRange.h"
#include "core/Types.h"
#include "core/UniGeom.h"

// An arc whose height over its chord (radius Rad, angle Alfa) stays below half the last
// written decimal is a straight move to the control, as is one without a finite radius.
inline bool NcArcFlat(Extended Rad, Extended Alfa, Extended Resolution) {
    return !std::isfinite(Rad) || Rad * (1 - std::cos(Alfa / 2)) < Resolution / 2;
}

// The centre from the start and end as written (s, e), so that both radii the control
// measures agree to the last decimal; from the drawn points S, E when the written ones
// fall together.
inline void WrittenArcCenter(const Osy& S, const Osy& E, const Osy& s, const Osy& e, Extended Alfa, Osy& C,
                             Extended& Rad) {
    if (SamePt(s, e)) ArcCenter(S, E, Alfa, C, Rad);
    else ArcCenter(s, e, Alfa, C, Rad);
}

// Beyond a half circle the written centre is taken from a chord that may be shorter
// than its own rounding (a nearly full circle ends a step from its start): such an
// arc is written in pieces of at most a half circle, each with a long chord.
inline bool NcArcOverHalf(Extended Alfa) { return std::fabs(Alfa) > GeomPi + CoordTol; }

// A control takes no arc whose radius its own tolerance calls zero (LinuxCNC refuses
// one of a step): an arc of a radius below two written steps is cut as short straight
// moves along it, each within a tenth of its radius of the circle.
inline bool NcArcTiny(Extended Rad, Extended Resolution) { return Rad < 2 * Resolution; }
inline int NcTinyArcPieces(Extended Alfa) { return std::max(1, int(std::ceil(std::fabs(Alfa) / (GeomPi / 4) - 1e-9L))); }

// The arc from S to E split into Count equal arcs on its drawn circle: Piece(From, To,
// Angle) for each, the last one ending exactly at E.
template <class F>
inline void NcArcPieces(const Osy& S, const Osy& E, Extended Alfa, int Count, F&& Piece) {
    Osy C;
    Extended Rad;
    ArcCenter(S, E, Alfa, C, Rad);
    const Extended a0 = Angle(C, S), part = Alfa / Count;
    Osy from = S;
    for (int k = 1; k <= Count; ++k) {
        const Extended a = a0 + part * k;
        const Osy to = k == Count ? E : Osy{C.x + Rad * std::cos(a), C.y + Rad * std::sin(a)};
        Piece(from, to, part);
        from = to;
    }
}

// An arc whose centre or radius lies beyond the drawing's range (an almost straight arc
// of kilometres, as CAD programs write one from rounding) is no number this program's
// readers take back, nor one a control computes well: it is written as short straight
// moves along it. Their ends lie on the arc, and this far from it at most, so that with
// their rounding to 0.001 mm they keep within 0.001 mm of the arc.
inline constexpr Extended NcFarArcSag = 0.00025L;
inline bool NcArcBeyondRange(const Osy& C, Extended Rad) { return !InDrawRange(C) || !InDrawRange(Rad); }

// How many equal chords of an arc of radius Rad and angle Alfa keep within Sag of it
// (at most a million).
inline int NcChordCount(Extended Rad, Extended Alfa, Extended Sag) {
    if (!(Rad > Sag) || !std::isfinite(Rad)) return 1;
    const Extended q = (Rad - Sag) / Rad;
    const Extended k = std::fabs(Alfa) / (2 * std::atan(std::sqrt(1 - q * q) / q));
    return k < 1e6L ? int(k) + 1 : 1000000;
}

// An arc of centre C and radius Rad that goes to the control as straight moves along
// it: the number of its pieces (beyond the drawing's range, or tiny to a control
// writing to Resolution); 0 for an arc the control takes as one.
inline int NcArcMoveCount(const Osy& C, Extended Rad, Extended Alfa, Extended Resolution) {
    if (NcArcBeyondRange(C, Rad)) return NcChordCount(Rad, Alfa, NcFarArcSag);
    if (NcArcTiny(Rad, Resolution)) return NcTinyArcPieces(Alfa);
    return 0;
}
