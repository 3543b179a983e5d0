#include "cam/BridgeCut.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/MainVars.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPlineLoop.h"
#include "core/UniPlineUtil.h"

namespace {

struct TUnion {
    std::vector<size_t> Up;
    explicit TUnion(size_t N) : Up(N) { std::iota(Up.begin(), Up.end(), size_t(0)); }
    size_t Find(size_t i) {
        while (Up[i] != i) i = Up[i] = Up[Up[i]];
        return i;
    }
    void Join(size_t a, size_t b) { Up[Find(a)] = Find(b); }
};

// Path positions where the path crosses or touches the circle of radius R round F.
void CircleCrossings(const TObjHeader* Path, const std::vector<Extended>& Pre, const Osy& F, Extended R,
                     std::vector<Extended>& At) {
    const Osy Q[4] = {{F.x + R, F.y}, {F.x, F.y + R}, {F.x - R, F.y}, {F.x, F.y - R}};
    const TPlineSeg* seg = PlineSegs(Path);
    for (int32_t i = 0; i < PlineSegCount(Path); ++i) {
        const Osy S = PlineSegStart(Path, i);
        for (int q = 0; q < 4; ++q) {
            Osy X[2];
            const unsigned cnt = IntersSegSeg(S, seg[i].E, Q[q], Q[(q + 1) % 4], seg[i].Alfa, GeomPi2, X[0], X[1]);
            for (unsigned m = 0; m < cnt && m < 2; ++m) At.push_back(pline::PosOn(Path, Pre, i, X[m]).Pos);
        }
    }
}

}  // namespace

TBridgeCut PlanBridge(const TObjHeader* Path, const Osy& F, Extended R) {
    TBridgeCut Plan;
    const int32_t n = PlineSegCount(Path);
    if (n == 0) return Plan;
    Plan.Loop = pline::IsLoop(Path);
    const std::vector<Extended> Pre = pline::PrefixLengths(Path);
    const Extended L = Pre[size_t(n)];
    int32_t FSeg = 0;
    EnPline.DistPoint(Path, F, FSeg);

    // Break points: the ends, the crossings with the circle, the vertices inside it
    // (where the path may come back to itself) and the centre.
    std::vector<Extended> At{0, L, pline::PosOn(Path, Pre, FSeg, F).Pos};
    CircleCrossings(Path, Pre, F, R, At);
    for (int32_t i = 1; i < n; ++i)
        if (Dist(PlineSegStart(Path, i), F) < R) At.push_back(Pre[size_t(i)]);
    for (Extended& a : At) a = std::clamp(a, Extended(0), L);
    std::sort(At.begin(), At.end());
    std::vector<Extended> B;
    for (Extended a : At)
        if (B.empty() || a - B.back() > CoordTol) B.push_back(a);
    if (L - B.back() <= CoordTol) B.back() = L;
    const size_t m = B.size();
    if (m < 2) return Plan;

    // Pieces between break points lie wholly inside or outside the circle.
    std::vector<Osy> P(m);
    for (size_t k = 0; k < m; ++k) P[k] = pline::PosAt(Path, Pre, B[k]).Pt;
    std::vector<bool> Inside(m - 1);
    for (size_t k = 0; k + 1 < m; ++k) Inside[k] = Dist(pline::PosAt(Path, Pre, (B[k] + B[k + 1]) / 2).Pt, F) < R;

    // Break points joined by an inside piece, or lying on one point, hang together.
    TUnion U(m);
    std::vector<size_t> Ends;
    for (size_t k = 0; k + 1 < m; ++k)
        if (Inside[k]) {
            U.Join(k, k + 1);
            Ends.push_back(k);
            Ends.push_back(k + 1);
        }
    std::sort(Ends.begin(), Ends.end(), [&](size_t a, size_t b) { return P[a].x < P[b].x; });
    for (size_t a = 0; a < Ends.size(); ++a)
        for (size_t b = a + 1; b < Ends.size() && P[Ends[b]].x - P[Ends[a]].x <= CoordTol; ++b)
            if (Dist(P[Ends[a]], P[Ends[b]]) <= CoordTol) U.Join(Ends[a], Ends[b]);
    const Extended PF = pline::PosOn(Path, Pre, FSeg, F).Pos;
    size_t KF = 0;
    for (size_t k = 0; k < m; ++k)
        if (std::fabs(B[k] - PF) < std::fabs(B[KF] - PF)) KF = k;
    const size_t Gap = U.Find(KF);

    // What is left: the runs of pieces outside the gap; on a loop the last run goes on
    // into the first through the start.
    for (size_t k = 0; k + 1 < m; ++k) {
        if (Inside[k] && U.Find(k) == Gap) continue;
        if (!Plan.Kept.empty() && Plan.Kept.back().second == B[k])
            Plan.Kept.back().second = B[k + 1];
        else
            Plan.Kept.push_back({B[k], B[k + 1]});
    }
    if (Plan.Loop && Plan.Kept.size() >= 2 && Plan.Kept.front().first == 0 && Plan.Kept.back().second == L) {
        Plan.Kept.front().first = Plan.Kept.back().first;
        Plan.Kept.pop_back();
    }
    return Plan;
}

std::vector<TObjHeader*> CutBridge(TObjHeader* Path, const TBridgeCut& Plan) {
    std::vector<TObjHeader*> Out;
    TObjHeader*& ds = MainVars.DataStart;
    TObjHeader*& de = MainVars.DataEnd;
    const std::vector<Extended> Pre = pline::PrefixLengths(Path);
    for (const auto& [From, To] : Plan.Kept) {
        TObjHeader* r = pline::BuildStretch(Path, pline::PosAt(Path, Pre, From), pline::PosAt(Path, Pre, To),
                                            Plan.Loop, Path->Layer, ds, de);
        if (!r) continue;
        if (r->Type != ObjPline) {  // nothing but a point survived
            DeleteObj(r, ds, de);
            continue;
        }
        Out.push_back(r);
    }
    DeleteObj(Path, ds, de);
    return Out;
}

Extended FarthestFrom(const TObjHeader* Path, const Osy& F) {
    Extended D = Dist(AsPline(Path)->S, F);
    const TPlineSeg* seg = PlineSegs(Path);
    for (int32_t i = 0; i < PlineSegCount(Path); ++i) {
        D = std::max(D, Dist(seg[i].E, F));
        if (pline::IsLine(seg[i].Alfa)) continue;
        // The point of the arc's circle opposite F, when the arc reaches it.
        const Osy S = PlineSegStart(Path, i);
        Osy C;
        Extended R;
        ArcCenter(S, seg[i].E, seg[i].Alfa, C, R);
        const Extended d = Dist(C, F);
        if (d <= CoordTol) continue;
        const Osy Q{C.x + (C.x - F.x) / d * R, C.y + (C.y - F.y) / d * R};
        if (pline::PartLength(S, seg[i].E, seg[i].Alfa, Q) <= pline::SegLength(S, seg[i].E, seg[i].Alfa))
            D = std::max(D, d + R);
    }
    return D;
}
