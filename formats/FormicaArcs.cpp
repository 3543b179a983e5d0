/*
 * Decides for each arc whether it can go as the file's quarter-circle word or must be cut into
 * chords, and makes that quarter from the quadrant, centre and radius Way stored.
 */
#include "formats/FormicaArcs.h"

#include <cmath>

TArcWay TFormicaArcs::Way(const TDrawnArc& D, const Osy&, const Osy&) {
    const Extended a0 = std::atan2(D.S.y - D.C.y, D.S.x - D.C.x);
    const Extended start = a0 < 0 ? a0 + 2 * GeomPi : a0;
    const Extended q = std::round(start / (GeomPi / 2));
    if (std::fabs(D.Alfa - GeomPi / 2) <= CoordTol && std::fabs(start - q * GeomPi / 2) <= CoordTol) {
        // A start just below a full turn rounds to q 4, which wraps to quadrant 0.
        Quadrant = int(q) % 4;
        Centre = D.C;
        Radius = D.Rad;
        return {};
    }
    int n = 1;
    if (D.Rad > ChordTol) {
        const Extended k = (D.Rad - ChordTol) / D.Rad;
        // Each chord may span 2·acos(k): with radius 1 mm, k is 0.9873, a chord spans about 0.319
        // rad, and a quarter turn needs 5 chords.
        n = int(std::ceil(double(std::fabs(D.Alfa / (2 * std::atan(std::sqrt(1 - k * k) / k)))) - 1e-9));
        if (n < 1) n = 1;
    }
    return {TArcGo::Moves, n, TArcSpacing::Turns, a0};
}

TArcSay TFormicaArcs::Words(const TDrawnArc&, const Osy&, const Osy&, int K, TMadeArc& Made) {
    if (K > 0) return TArcSay::NoMore;
    // The file's quarter: from its axis round the centre by a right angle.
    static constexpr int Axis[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const Osy at{Centre.x + Radius * Axis[Quadrant][0], Centre.y + Radius * Axis[Quadrant][1]};
    Made = ArcBySweep(at, Centre, GeomPi / 2);
    return TArcSay::Words;
}
