/*
 * Finds places along a polyline and rebuilds stretches of it, treating a closed polyline as a
 * loop. Pre is a prefix-length table: Pre[i] is the path distance to the start of segment i and
 * Pre[n] the whole length. PosOn and PosAt turn a point or a position into a TPathPos.
 * BuildStretch feeds the object builder from one such place forward to another, wrapping through
 * the start when Loop is set.
 */
#include "core/UniPlineLoop.h"

#include <algorithm>
#include <cmath>

#include "core/Builder.h"
#include "core/UniGeom.h"
#include "core/UniPlineUtil.h"

namespace pline {

bool IsLoop(const TObjHeader* Adresa) {
    if (!Adresa || Adresa->Type != ObjPline) return false;
    const int32_t n = PlineSegCount(Adresa);
    const TPlineSeg* seg = PlineSegs(Adresa);
    if (n <= 1) return false;
    // Two segments whose angles cancel retrace one path out and back, so they enclose nothing.
    if (n == 2 && std::fabs(seg[0].Alfa + seg[1].Alfa) < CoordTol) return false;
    return !(Dist(AsPline(Adresa)->S, seg[n - 1].E) > CoordTol);
}

Extended LoopAhead(Extended L, Extended A, Extended B) {
    if (!(L > 0)) return 0;
    // fmod keeps the sign of B - A, so a negative difference is moved into range: L=10, A=8, B=3
    // gives -5, then 5.
    Extended d = std::fmod(B - A, L);
    if (d < 0) d += L;
    // Rounding in d += L can land exactly on L; that case counts as no distance.
    return d >= L ? 0 : d;
}

TPathPos PosOn(const TObjHeader* Adresa, const std::vector<Extended>& Pre, int32_t I, const Osy& X) {
    const TPlineSeg& s = PlineSegs(Adresa)[I];
    return {I, X, Pre[size_t(I)] + PartLength(PlineSegStart(Adresa, I), s.E, s.Alfa, X)};
}

TPathPos PosAt(const TObjHeader* Adresa, const std::vector<Extended>& Pre, Extended Pos) {
    const int32_t n = PlineSegCount(Adresa);
    if (n == 0) return {0, AsPline(Adresa)->S, 0};
    const Extended L = Pre[size_t(n)];
    Pos = std::clamp(Pos, Extended(0), L);
    // The segment whose stretch of positions holds Pos (the last one for the end).
    const auto it = std::upper_bound(Pre.begin() + 1, Pre.begin() + n, Pos);
    const int32_t i = int32_t(it - Pre.begin()) - 1;
    const Osy S = PlineSegStart(Adresa, i);
    const TPlineSeg& g = PlineSegs(Adresa)[i];
    const Extended len = Pre[size_t(i) + 1] - Pre[size_t(i)], d = Pos - Pre[size_t(i)];
    if (d <= 0 || len <= 0) return {i, S, Pos};
    if (d >= len) return {i, g.E, Pos};
    // On a line the point moves in proportion to the fraction d/len of the chord.
    if (IsLine(g.Alfa)) return {i, {S.x + (g.E.x - S.x) * d / len, S.y + (g.E.y - S.y) * d / len}, Pos};
    Osy C;
    Extended R;
    ArcCenter(S, g.E, g.Alfa, C, R);
    // Arc length grows linearly with the swept angle, so the same fraction of Alfa is added to the
    // start angle.
    const Extended a = ArcStartAngle(S, g.E, g.Alfa) + g.Alfa * d / len;
    return {i, {C.x + R * std::cos(a), C.y + R * std::sin(a)}, Pos};
}

TObjHeader* BuildStretch(const TObjHeader* Src, const TPathPos& From, const TPathPos& To, bool Loop,
                         uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    const int32_t n = PlineSegCount(Src);
    const TPlineSeg* seg = PlineSegs(Src);
    // The angle of segment I from its start to X (0 for a line).
    auto upTo = [&](int32_t I, const Osy& X) {
        Extended d1, d2;
        SplitAngles(PlineSegStart(Src, I), seg[I].E, seg[I].Alfa, X, d1, d2);
        return d1;
    };
    StartObj(From.Pt);
    // Both places lie on one segment and no wrap is needed, so a single segment is built with the
    // angle between them.
    if (!(Loop && To.Pos <= From.Pos) && From.Seg == To.Seg) {
        AddSeg(To.Pt, upTo(To.Seg, To.Pt) - upTo(From.Seg, From.Pt), CoordTol);
        return MakeObj(Layer, StartAdr, EndAdr);
    }
    // The rest of From's segment, the whole segments between (through the start on a
    // loop), then To's segment up to To.
    Extended d1, d2;
    SplitAngles(PlineSegStart(Src, From.Seg), seg[From.Seg].E, seg[From.Seg].Alfa, From.Pt, d1, d2);
    AddSeg(seg[From.Seg].E, d2, CoordTol);
    // The modulo steps past the last segment to segment 0, which is how a loop stretch crosses the
    // start.
    for (int32_t k = (From.Seg + 1) % n; k != To.Seg; k = (k + 1) % n) AddSeg(seg[k].E, seg[k].Alfa, CoordTol);
    AddSeg(To.Pt, upTo(To.Seg, To.Pt), CoordTol);
    return MakeObj(Layer, StartAdr, EndAdr);
}

}  // namespace pline
