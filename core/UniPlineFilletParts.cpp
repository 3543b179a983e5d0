#include "core/UniPlineFilletParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"

namespace {

Osy Sub(const Osy& A, const Osy& B) { return {A.x - B.x, A.y - B.y}; }
Extended Dot(const Osy& A, const Osy& B) { return A.x * B.x + A.y * B.y; }
Extended CrossZ(const Osy& A, const Osy& B) { return A.x * B.y - A.y * B.x; }
Osy Rotated(const Osy& V, Extended A) {
    Extended s = 0, c = 1;
    SinCos(A, s, c);
    return {V.x * c - V.y * s, V.x * s + V.y * c};
}

// The point at fraction t along a segment (a line or an arc).
Osy PointOnSeg(const Osy& S, const Osy& E, Extended Alfa, Extended t) {
    if (std::fabs(Alfa) <= CoordTol) return {S.x + (E.x - S.x) * t, S.y + (E.y - S.y) * t};
    Osy C;
    Extended Rad = 0;
    ArcCenter(S, E, Alfa, C, Rad);
    const Osy V = Rotated(Sub(S, C), Alfa * t);
    return {C.x + V.x, C.y + V.y};
}

Extended DistToSegment(const Osy& P, const Osy& A, const Osy& B) {
    const Osy AB = Sub(B, A), AP = Sub(P, A);
    const Extended L2 = Dot(AB, AB);
    const Extended t = L2 > 0 ? std::clamp(Dot(AP, AB) / L2, Extended(0), Extended(1)) : 0;
    return Dist(P, {A.x + AB.x * t, A.y + AB.y * t});
}

// The cap of one arc: a triangle of the arc's ends and the meeting point of its end
// tangents, or, for an arc of half a turn or more, the half strip its end tangents
// bound beyond the centre.
struct TCap {
    bool Strip = false;
    Osy A, X, B;          // triangle
    Osy C, Mid;           // strip: centre and the unit direction to the arc's middle
    Extended Rad = 0;

    bool Holds(const Osy& P, Extended Tol) const {
        if (Strip) {
            const Osy V = Sub(P, C);
            return Dot(V, Mid) >= -Tol && std::fabs(CrossZ(Mid, V)) <= Rad + Tol;
        }
        const Extended d1 = CrossZ(Sub(X, A), Sub(P, A)), d2 = CrossZ(Sub(B, X), Sub(P, X)),
                       d3 = CrossZ(Sub(A, B), Sub(P, B));
        const bool Neg = d1 < 0 || d2 < 0 || d3 < 0, Pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(Neg && Pos)) return true;
        return DistToSegment(P, A, X) <= Tol || DistToSegment(P, X, B) <= Tol || DistToSegment(P, B, A) <= Tol;
    }
};

std::vector<TCap> CapsOf(const TObjHeader* Rounded, Extended R, Extended Tol) {
    std::vector<TCap> Caps;
    const TPlineSeg* Seg = PlineSegs(Rounded);
    for (int32_t i = 0, n = PlineSegCount(Rounded); i < n; ++i) {
        const Osy S = PlineSegStart(Rounded, i), E = Seg[i].E;
        const Extended Alfa = Seg[i].Alfa;
        if (std::fabs(Alfa) <= CoordTol) continue;
        TCap K;
        ArcCenter(S, E, Alfa, K.C, K.Rad);
        if (std::fabs(K.Rad - R) > Tol) continue;
        const Osy M = Rotated(Sub(S, K.C), Alfa / 2);
        K.Mid = {M.x / K.Rad, M.y / K.Rad};
        const Extended Half = std::fabs(Alfa) / 2;
        if (Half >= GeomPi2 - 1e-9L) {
            K.Strip = true;
        } else {
            const Extended Reach = K.Rad / std::cos(Half);
            K.A = S;
            K.B = E;
            K.X = {K.C.x + K.Mid.x * Reach, K.C.y + K.Mid.y * Reach};
        }
        Caps.push_back(K);
    }
    return Caps;
}

}  // namespace

bool RoundingKeepsParts(const TObjHeader* Src, const TObjHeader* Rounded, Extended R, Extended Tol) {
    if (!Src || !Rounded || PlineSegCount(Src) == 0) return true;
    const std::vector<TCap> Caps = CapsOf(Rounded, R, Tol);
    auto Kept = [&](const Osy& P) {
        int32_t Seg = 0;
        if (EnPline.DistPoint(Rounded, P, Seg) <= Tol) return true;
        return std::any_of(Caps.begin(), Caps.end(), [&](const TCap& K) { return K.Holds(P, Tol); });
    };
    // Every vertex and points inside every segment: a part that went has vertices far
    // from the rounded outline, and the inner points catch a long segment that went.
    const TPlineSeg* Seg = PlineSegs(Src);
    if (!Kept(AsPline(Src)->S)) return false;
    for (int32_t i = 0, n = PlineSegCount(Src); i < n; ++i) {
        const Osy S = PlineSegStart(Src, i), E = Seg[i].E;
        for (Extended t : {0.25L, 0.5L, 0.75L, 1.0L})
            if (!Kept(PointOnSeg(S, E, Seg[i].Alfa, t))) return false;
    }
    return true;
}
