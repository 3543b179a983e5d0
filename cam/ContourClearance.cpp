#include "cam/ContourClearance.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/Builder.h"
#include "core/UniGeom.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPlineOffsetGeom.h"
#include "core/WorkProgress.h"

namespace {

using namespace offs::fast;

// How much nearer than the distance a path may come before it counts as too near: the
// offset routines' own clean-up allows as much.
constexpr Extended NearTol = 0.00001L;
// How far from the distance a kept path may lie and still serve a source.
constexpr Extended ServeTol = 0.001L;
constexpr Extended Tiny = 1e-12L;

// P lies on the arc S-E-Alfa of centre C (within its swept angle).
bool OnArc(const Osy& P, const Osy& S, Extended Alfa, const Osy& C) {
    Extended w = Turn(Sub(S, C), Sub(P, C));
    if (Alfa > 0 && w < 0) w += Geom2Pi;
    if (Alfa < 0 && w > 0) w -= Geom2Pi;
    return std::fabs(w) <= std::fabs(Alfa);
}

// The distance between two segments (lines or arcs, ends included; a segment without
// length is its point). The nearest pair lies where they meet, at an end of one of
// them, or, for an arc, on the line through its centre normal to the other segment.
Extended SegSegDist(const Osy& S1, const Osy& E1, Extended A1, const Osy& S2, const Osy& E2, Extended A2) {
    if (Len(Sub(E1, S1)) <= Tiny) return SegDist(S1, S2, E2, A2);
    if (Len(Sub(E2, S2)) <= Tiny) return SegDist(S2, S1, E1, A1);
    Extended d = std::min({SegDist(S1, S2, E2, A2), SegDist(E1, S2, E2, A2), SegDist(S2, S1, E1, A1),
                           SegDist(E2, S1, E1, A1)});
    auto ArcSide = [&d](const Osy& S, const Osy& E, Extended A, const Osy& OS, const Osy& OE, Extended OA) {
        if (IsLine(A)) return;
        Osy C;
        Extended R;
        ArcCentre(S, E, A, C, R);
        Osy Dir;
        if (IsLine(OA)) {
            const Osy l = Sub(OE, OS);
            const Extended t = Dot(Sub(C, OS), l) / Dot(l, l);
            Dir = Sub({OS.x + l.x * t, OS.y + l.y * t}, C);
        } else {
            Osy C2;
            Extended R2;
            ArcCentre(OS, OE, OA, C2, R2);
            Dir = Sub(C2, C);
        }
        const Extended l = Len(Dir);
        if (l <= Tiny) return;  // through the centre: the ends decide
        for (const Extended k : {R / l, -R / l}) {
            const Osy P{C.x + Dir.x * k, C.y + Dir.y * k};
            if (OnArc(P, S, A, C)) d = std::min(d, SegDist(P, OS, OE, OA));
        }
    };
    ArcSide(S1, E1, A1, S2, E2, A2);
    ArcSide(S2, E2, A2, S1, E1, A1);
    Osy X1, X2;
    if (d > 0 && MayCross(S1, E1, A1, S2, E2, A2) && SegSeg(S1, E1, S2, E2, A1, A2, X1, X2) > 0) return 0;
    return d;
}

TIdxBox Grown(TIdxBox B, Extended D) {
    const double g = double(D);
    return {B.x1 - g, B.y1 - g, B.x2 + g, B.y2 + g};
}

}  // namespace

Extended SourceSide(const TObjHeader* P, const TSourceIndex& Src, Extended Dist) {
    for (int32_t i = 0, n = PlineSegCount(P); i < n; ++i) {
        const Osy S = PlineSegStart(P, i), E = PlineSegs(P)[i].E;
        const Osy d = Sub(E, S);
        const Extended l = Len(d);
        if (l <= 10 * CoordTol) continue;
        // At the middle of an arc its tangent is parallel to its chord.
        const Osy M = MidPt(S, E, PlineSegs(P)[i].Alfa);
        const Extended e = std::min<Extended>(0.01L, Dist / 2);
        const Osy N{-d.y / l * e, d.x / l * e};
        return Src.DistTo({M.x + N.x, M.y + N.y}) <= Src.DistTo({M.x - N.x, M.y - N.y}) ? 1 : -1;
    }
    return 1;
}

namespace {

// Pieces of the zone outlines are marked by this layer, which no path has.
constexpr uint8_t ZoneLayer = 0;

// The outline of what lies within Dist of the source P (both sides of an outline, the
// two sides and the round ends of an open polyline, a circle round a point), appended
// to S..E on the zone layer.
void ZoneOutline(TObjHeader* P, Extended Dist, TObjHeader*& S, TObjHeader*& E) {
    TObjHeader *OS = nullptr, *OE = nullptr;
    if (P->Type == ObjPoint) {
        const Osy C = AsPoint(P)->S;
        StartObj({C.x + Dist, C.y});
        AddSeg({C.x - Dist, C.y}, GeomPi, CoordTol);
        AddSeg({C.x + Dist, C.y}, GeomPi, CoordTol);
        MakeObj(ZoneLayer, OS, OE);
    } else if (!EnPline.OpenPline(P)) {
        for (const bool Inside : {true, false}) {
            TObjHeader *S1 = nullptr, *E1 = nullptr;
            EnPline.GenOffsetClose(P, Dist, Inside, true, S1, E1, ZoneLayer);
            ConcatObjLists(OS, OE, S1, E1);
        }
    } else {
        TObjHeader *RS = nullptr, *RE = nullptr, *LS = nullptr, *LE = nullptr;
        EnPline.GenOffsetOpen(P, Dist, true, RS, RE, ZoneLayer);
        EnPline.GenOffsetOpen(P, Dist, false, LS, LE, ZoneLayer);
        // Half circles round the ends, from the right side to the left one.
        if (RS && LS && RS == RE && LS == LE) {
            StartObj(PlineEndPt(RS));
            AddSeg(PlineEndPt(LS), GeomPi, CoordTol);
            MakeObj(ZoneLayer, OS, OE);
            StartObj(AsPline(LS)->S);
            AddSeg(AsPline(RS)->S, GeomPi, CoordTol);
            MakeObj(ZoneLayer, OS, OE);
        }
        ConcatObjLists(OS, OE, RS, RE);
        ConcatObjLists(OS, OE, LS, LE);
    }
    for (TObjHeader* p = OS; p; p = p->Next) p->Layer = ZoneLayer;
    ConcatObjLists(S, E, OS, OE);
}

// Both pieces run the same way through the same points.
bool SamePiece(const TObjHeader* A, const TObjHeader* B) {
    const int32_t n = PlineSegCount(A);
    if (n != PlineSegCount(B) || !SamePt(AsPline(A)->S, AsPline(B)->S)) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!SamePt(PlineSegs(A)[i].E, PlineSegs(B)[i].E) ||
            std::fabs(PlineSegs(A)[i].Alfa - PlineSegs(B)[i].Alfa) > CoordTol)
            return false;
    return true;
}

// Where the sources overlap, two paths may run along one line (the offsets of two
// letters whose bars overlap): one copy of such a piece is cut, and the join takes it
// once.
void DropRepeats(TObjHeader*& S, TObjHeader*& E) {
    std::vector<TObjHeader*> P;
    for (TObjHeader* p = S; p; p = p->Next) P.push_back(p);
    std::sort(P.begin(), P.end(), [](const TObjHeader* a, const TObjHeader* b) {
        return AsPline(a)->S.x < AsPline(b)->S.x;
    });
    std::vector<bool> Gone(P.size(), false);
    for (size_t i = 0; i < P.size(); ++i)
        for (size_t j = i + 1; j < P.size() && AsPline(P[j])->S.x - AsPline(P[i])->S.x <= CoordTol; ++j)
            if (!Gone[i] && !Gone[j] && SamePiece(P[i], P[j])) Gone[j] = true;
    for (size_t i = 0; i < P.size(); ++i)
        if (Gone[i]) DeleteObj(P[i], S, E);
}

}  // namespace

TSourceIndex::TSourceIndex(TObjHeader* First) {
    for (TObjHeader* p = First; p; p = p->Next) Add(p);
    std::vector<TIdxBox> B;
    B.reserve(Segs.size());
    for (const TSeg& s : Segs) B.push_back(SegBox(s.S, s.E, s.Alfa));
    Index.Build(std::move(B));
}

void TSourceIndex::Add(TObjHeader* p) {
    if (p->Type == ObjGroup) {
        for (TObjHeader* m = AsGroup(p)->First; m; m = m->Next) Add(m);
    } else if (p->Type == ObjPoint) {
        Segs.push_back({AsPoint(p)->S, AsPoint(p)->S, 0, p});
    } else if (p->Type == ObjPline) {
        for (int32_t i = 0, n = PlineSegCount(p); i < n; ++i)
            Segs.push_back({PlineSegStart(p, i), PlineSegs(p)[i].E, PlineSegs(p)[i].Alfa, p});
    }
}

template <class F>
void TSourceIndex::Near(const Osy& S, const Osy& E, Extended Alfa, Extended D, F&& Hit) const {
    Cand.clear();
    Index.Query(Grown(SegBox(S, E, Alfa), D), Cand);
    for (const int32_t k : Cand) {
        const TSeg& g = Segs[size_t(k)];
        Hit(g, SegSegDist(S, E, Alfa, g.S, g.E, g.Alfa));
    }
}

Extended TSourceIndex::Nearest(const Osy& P, TObjHeader** Obj) const {
    Extended Best = 1e300L;
    // Widening boxes: a segment within R of P has a box that meets P's box of R.
    for (Extended R = 1; !Segs.empty() && Best > R && R < 1e12L; R *= 4)
        Near(P, P, 0, R, [&](const TSeg& g, Extended d) {
            if (d < Best) {
                Best = d;
                if (Obj) *Obj = g.Obj;
            }
        });
    return Best;
}

Extended TSourceIndex::DistTo(const Osy& P) const { return Nearest(P, nullptr); }

TObjHeader* TSourceIndex::NearestTo(const Osy& P) const {
    TObjHeader* Obj = nullptr;
    Nearest(P, &Obj);
    return Obj;
}

bool TSourceIndex::Nearer(const TObjHeader* Path, Extended D) const {
    bool Found = false;
    for (int32_t i = 0, n = PlineSegCount(Path); i < n && !Found; ++i)
        Near(PlineSegStart(Path, i), PlineSegs(Path)[i].E, PlineSegs(Path)[i].Alfa, D,
             [&](const TSeg&, Extended d) { Found = Found || d < D; });
    return Found;
}

Extended TSourceIndex::Within(const TObjHeader* Path, Extended D, std::vector<TObjHeader*>& Out,
                              std::unordered_set<TObjHeader*>& Seen) const {
    Extended Least = 1e300L;
    for (int32_t i = 0, n = PlineSegCount(Path); i < n; ++i)
        Near(PlineSegStart(Path, i), PlineSegs(Path)[i].E, PlineSegs(Path)[i].Alfa, D, [&](const TSeg& g, Extended d) {
            Least = std::min(Least, d);
            if (d <= D && Seen.insert(g.Obj).second) Out.push_back(g.Obj);
        });
    return Least;
}

namespace {

// The cut paths of one cluster with the zones of the sources they come near: split, the
// pieces too near a source dropped, the rest joined. Closed loops become bare offsets,
// open chains finished paths; Served gets the sources the results keep Dist from.
std::vector<TPathItem> CutAndJoin(const std::vector<TObjHeader*>& Paths, const std::vector<TObjHeader*>& Zoned,
                                  const TSourceIndex& Sources, Extended Dist, uint8_t La,
                                  std::unordered_set<TObjHeader*>& Served) {
    // Pieces free of self-crossings, cut where they cross one another and the zones of
    // the sources they come near (so that a piece lies wholly in a zone or wholly out of
    // all); those that come too near a source go.
    TObjHeader *PS = nullptr, *PE = nullptr;
    for (TObjHeader* p : Paths) AppendObj(p, PS, PE);
    for (TObjHeader* p = PS; p;) {
        TObjHeader* Next = p->Next;
        EnPline.Divide(p, PS, PE);
        p = Next;
    }
    for (TObjHeader* z : Zoned) ZoneOutline(z, Dist, PS, PE);
    EnPline.PlineTrunc(PS, PE);
    for (TObjHeader* p = PS; p;) {
        TObjHeader* Next = p->Next;
        if (p->Layer == ZoneLayer || Sources.Nearer(p, Dist - NearTol)) DeleteObj(p, PS, PE);
        p = Next;
    }
    DropRepeats(PS, PE);
    TObjHeader *OS = nullptr, *OE = nullptr;
    EnPline.OffsPlineJoin(false, PS, PE, OS, OE);
    EnPline.OffsPlineJoin(true, PS, PE, OS, OE);
    std::vector<TPathItem> Made;
    std::vector<TObjHeader*> ServedList;
    auto Take = [&](TObjHeader*& S, TObjHeader*& E, bool Closed) {
        while (S) {
            TObjHeader* p = S;
            UnlinkObj(p, S, E);
            p->Layer = La;
            EnPline.OpenPline(p);
            ServedList.clear();
            Sources.Within(p, Dist + ServeTol, ServedList, Served);
            Made.push_back({Sources.NearestTo(AsPline(p)->S), p, Closed, Closed ? SourceSide(p, Sources, Dist) : 1});
        }
    };
    Take(OS, OE, true);
    Take(PS, PE, false);
    return Made;
}

size_t Root(std::vector<size_t>& Up, size_t i) {
    while (Up[i] != i) i = Up[i] = Up[Up[i]];
    return i;
}

}  // namespace

TClearance KeepClearOfSources(std::vector<TPathItem>& Items, const TSourceIndex& Sources, Extended Dist, uint8_t La,
                              bool CanStop) {
    TClearance Res;
    // A path on the line (or on its other side) is meant to touch the sources.
    if (!(Dist > ServeTol) || Sources.Empty()) return Res;
    // The paths too near a source, with the sources each comes within Dist of.
    std::vector<size_t> Near;
    std::vector<std::vector<TObjHeader*>> Zoned;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TObjHeader* p = Items[i].Path;
        if (!p || p->Type != ObjPline) continue;
        std::vector<TObjHeader*> Z;
        std::unordered_set<TObjHeader*> Seen;
        if (!(Sources.Within(p, Dist, Z, Seen) < Dist - NearTol)) continue;
        Near.push_back(i);
        Zoned.push_back(std::move(Z));
    }
    if (Near.empty()) return Res;
    Res.Changed = int(Near.size());
    // Paths that come near the same sources (the letters of one word) are cut and
    // joined together; each such cluster alone, so that the work follows the clusters.
    std::vector<size_t> Up(Near.size());
    std::unordered_map<const TObjHeader*, size_t> BySource;
    for (size_t k = 0; k < Near.size(); ++k) {
        Up[k] = k;
        auto Join = [&](const TObjHeader* Src) {
            const auto [It, New] = BySource.try_emplace(Src, k);
            if (!New) Up[Root(Up, k)] = Root(Up, It->second);
        };
        Join(Items[Near[k]].Src);
        for (const TObjHeader* z : Zoned[k]) Join(z);
    }
    std::vector<std::vector<size_t>> Clusters;
    std::unordered_map<size_t, size_t> ClusterOf;
    for (size_t k = 0; k < Near.size(); ++k) {
        const auto [It, New] = ClusterOf.try_emplace(Root(Up, k), Clusters.size());
        if (New) Clusters.emplace_back();
        Clusters[It->second].push_back(k);
    }
    // Each cluster's results take the place of its first path; a stop leaves the paths of
    // the clusters not yet done as they were, for the caller to drop.
    std::vector<std::vector<TPathItem>> MadeAt(Items.size());
    std::vector<bool> Taken(Items.size(), false);
    size_t MadeCount = 0;
    TWork Work("CONTOUR");
    for (size_t c = 0; c < Clusters.size(); ++c) {
        if (!Work.Step(int64_t(c), int64_t(Clusters.size())) && CanStop) {
            Res.Stopped = true;
            break;
        }
        const std::vector<size_t>& C = Clusters[c];
        for (const size_t k : C) Taken[Near[k]] = true;
        std::vector<TObjHeader*> Paths, Zones;
        std::unordered_set<TObjHeader*> InZones, Served;
        // An outline whose own offset is among the paths needs no zone outline: a path
        // reaches its zone only across that offset.
        for (const size_t k : C) {
            Paths.push_back(Items[Near[k]].Path);
            if (Items[Near[k]].Bare) InZones.insert(Items[Near[k]].Src);
        }
        // In the order the sources are met: the result does not hang on addresses.
        for (const size_t k : C)
            for (TObjHeader* z : Zoned[k])
                if (InZones.insert(z).second) Zones.push_back(z);
        MadeAt[Near[C.front()]] = CutAndJoin(Paths, Zones, Sources, Dist, La, Served);
        MadeCount += MadeAt[Near[C.front()]].size();
        for (const size_t k : C)
            if (!Served.count(Items[Near[k]].Src)) ++Res.Lost;
    }
    WriteLog("CAM:Paths too near the sources (" + std::to_string(Res.Changed) + ") cut back into " +
             std::to_string(MadeCount) + ", sources left without a path: " + std::to_string(Res.Lost));

    std::vector<TPathItem> Out;
    Out.reserve(Items.size() - Near.size() + MadeCount);
    for (size_t i = 0; i < Items.size(); ++i) {
        Out.insert(Out.end(), MadeAt[i].begin(), MadeAt[i].end());
        if (!Taken[i]) Out.push_back(Items[i]);
    }
    Items.swap(Out);
    return Res;
}
