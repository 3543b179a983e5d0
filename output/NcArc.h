// What the writers of arc words share: when an arc is a straight move to the control,
// and the centre that puts the written start and end on one circle.
#pragma once
#include <cmath>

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
