/*
 * Builds the areas a tool must keep off from the objects of the clamp layer, then answers whether
 * a point, a polyline or a straight move touches them. Gather copies the layer's polylines and
 * points out of the list. Outlines that miss closing by the join tolerance are closed, the open
 * rest are joined, and each result goes into the owned list First..Last. Each gets a band of
 * discs, strips and ring pieces Dist wide, with every piece's envelope kept in Areas. Each query
 * first skips areas whose envelope is far off, then runs the exact inside and crossing tests.
 */
#include "core/ClampAreas.h"

#include <algorithm>
#include <cmath>

#include "core/Builder.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/NumText.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniSpace.h"
#include "core/UniText.h"

namespace {

// Copies of the clamp layer's polylines (texts opened into theirs, 3D polylines seen
// from above) appended to S..E, its points (and polylines without a segment) to Points.
void Gather(TObjHeader* List, TObjHeader*& S, TObjHeader*& E, std::vector<Osy>& Points) {
    // Members of a group are searched at any depth; the group itself yields nothing.
    for (TObjHeader* p = List; p; p = p->Next) {
        if (p->Type == ObjGroup) {
            Gather(AsGroup(p)->First, S, E, Points);
            continue;
        }
        if (p->Layer != LayerUpin) continue;
        // Scratch list for what the object yields; every piece leaves it below, kept as an outline
        // or reduced to a point.
        TObjHeader *ts = nullptr, *te = nullptr;
        switch (p->Type) {
            case ObjPoint: Points.push_back(FirstPt(p)); break;
            case ObjPline: CopyIdentObj(p, ts, te); break;
            case ObjText: EnText.Explode(p, false, ts, te); break;
            case ObjPline3D:
                // To2D may give nothing, and then the 3D polyline adds nothing.
                if (TObjHeader* flat = EnSpace.To2D(p)) AppendObj(flat, ts, te);
                break;
            default: break;
        }
        while (TObjHeader* q = ts) {
            UnlinkObj(q, ts, te);
            // Only polylines with at least one segment become outlines, set to the clamp layer
            // whatever their source carried; points and segmentless polylines give their first
            // point, and every other piece is freed.
            if (q->Type == ObjPline && PlineSegCount(q) > 0) {
                q->Layer = LayerUpin;
                AppendObj(q, S, E);
            } else {
                if (q->Type == ObjPoint || q->Type == ObjPline) Points.push_back(FirstPt(q));
                FreeObjBlock(q);
            }
        }
    }
}

// An outline whose last point misses its first by no more than the join tolerance is
// the closed outline it was drawn as.
void CloseWithinJoinTol(TObjHeader* P) {
    const int32_t n = PlineSegCount(P);
    if (n < 1) return;
    TPlineSeg* seg = PlineSegs(P);
    const Osy S = AsPline(P)->S;
    // A single straight segment cannot close; a single arc may end where it starts.
    if (n < 2 && std::fabs(seg[0].Alfa) <= CoordTol) return;
    // The end snaps onto the start within the larger of the join tolerance and CoordTol: with a
    // join tolerance of 0.05, an end 0.03 from the start is moved onto it.
    if (Dist(S, seg[n - 1].E) <= std::max<Extended>(Glob.JoinTol, CoordTol)) seg[n - 1].E = S;
}

// The point at radius R and angle A (radians) from C.
Osy Polar(const Osy& C, Extended R, Extended A) { return {C.x + R * std::cos(A), C.y + R * std::sin(A)}; }

}  // namespace

TClampAreas::~TClampAreas() { Clear(); }

void TClampAreas::Clear() {
    // The outlines and the Areas pointing into them go together, so no area outlives its outline.
    FreeObjList(First, Last);
    Areas.clear();
    Open.clear();
}

void TClampAreas::Add(TObjHeader* Outline) {
    TArea a{Outline, {}, {}};
    // The cached envelope feeds Near. The outline must already be in First..Last, which owns it.
    EnPline.Envelope(Outline, a.Min, a.Max);
    Areas.push_back(a);
}

void TClampAreas::Build(TObjHeader* List, Extended Dist) {
    Clear();
    TObjHeader *ps = nullptr, *pe = nullptr, *os = nullptr, *oe = nullptr;
    std::vector<Osy> points;
    Gather(List, ps, pe, points);
    // Lines whose ends meet become the outline they were drawn as (four lines round a
    // jaw); a closed outline stays whole, whatever touches it.
    for (TObjHeader* p = ps; p;) {
        // Next is taken first, because p may move to the open list.
        TObjHeader* next = p->Next;
        CloseWithinJoinTol(p);
        if (EnPline.OpenPline(p)) {
            UnlinkObj(p, ps, pe);
            // The open outlines are marked selected for the join.
            p->Flags |= FlagSelected;
            AppendObj(p, os, oe);
        }
        p = next;
    }
    if (os) EnPline.Join(0, os, oe);
    while (TObjHeader* p = os) {
        UnlinkObj(p, os, oe);
        // The mark is taken off again; a joined chain that ends near its start is closed now, and
        // a chain still open is reported but still kept, as a line with its band.
        p->Flags &= uint8_t(~FlagSelected);
        CloseWithinJoinTol(p);
        if (EnPline.OpenPline(p)) Open.push_back({AsPline(p)->S, PlineEndPt(p)});
        AppendObj(p, ps, pe);
    }
    // Each clamp as it is (a closed one with its inside), and the band around it.
    while (TObjHeader* p = ps) {
        UnlinkObj(p, ps, pe);
        // Ownership moves to First..Last before Add, so Clear frees every outline that has an
        // area.
        EnPline.FindDir(p);
        AppendObj(p, First, Last);
        Add(p);
        Around(p, Dist);
    }
    // Without a band a point has no extent, so points give no area.
    if (Dist > CoordTol)
        for (const Osy& P : points) {
            EnPline.CircleAdd(P, Dist, LayerUpin, First, Last);
            Add(Last);
        }
}

// The band Dist wide round the polyline: a disc at every vertex, a strip along every
// straight segment and a ring piece along every arc; their union is the polyline's
// buffer.
void TClampAreas::Around(TObjHeader* Pline, Extended Dist) {
    // No band when Dist is within CoordTol (or not a number).
    if (!(Dist > CoordTol)) return;
    const bool closed = !EnPline.OpenPline(Pline);
    const int32_t n = PlineSegCount(Pline);
    const TPlineSeg* seg = PlineSegs(Pline);
    auto outline = [&] {
        // MakeObj appends the builder's object to First..Last; only a polyline becomes an area.
        TObjHeader* o = MakeObj(LayerUpin, First, Last);
        if (!o) return;
        if (o->Type == ObjPline) return Add(o);
        // A piece too small to be an outline is covered by the discs at its ends.
        UnlinkObj(o, First, Last);
        FreeObjBlock(o);
    };
    // A closed outline's start is its last end, so the loop's disc covers it; an open one needs
    // its own.
    if (!closed) {
        EnPline.CircleAdd(AsPline(Pline)->S, Dist, LayerUpin, First, Last);
        Add(Last);
    }
    Osy s = AsPline(Pline)->S;
    for (int32_t i = 0; i < n; ++i) {
        const Osy e = seg[i].E;
        EnPline.CircleAdd(e, Dist, LayerUpin, First, Last);
        Add(Last);
        const Extended alfa = seg[i].Alfa;
        if (std::fabs(alfa) <= CoordTol) {
            // Dist here is the distance function, not the parameter.
            const Extended L = ::Dist(s, e);
            // A zero-length segment gets no strip; its end discs cover it.
            if (L > CoordTol) {
                // Normal of length Dist: for s (0,0), e (10,0) and Dist 2, nv is (0,2) and the
                // strip is (0,2), (10,2), (10,-2), (0,-2), closed back at (0,2).
                const Osy nv{-(e.y - s.y) / L * Dist, (e.x - s.x) / L * Dist};
                StartObj({s.x + nv.x, s.y + nv.y});
                AddSeg({e.x + nv.x, e.y + nv.y}, 0, CoordTol);
                AddSeg({e.x - nv.x, e.y - nv.y}, 0, CoordTol);
                AddSeg({s.x - nv.x, s.y - nv.y}, 0, CoordTol);
                AddSeg({s.x + nv.x, s.y + nv.y}, 0, CoordTol);
                outline();
            }
        } else {
            Osy C;
            Extended R;
            ArcCenter(s, e, alfa, C, R);
            // Pieces of at most a half turn: the ends of a longer one come near each other.
            const int parts = std::fabs(alfa) > GeomPi ? 2 : 1;
            const Extended a0 = Angle(C, s), step = alfa / parts;
            for (int k = 0; k < parts; ++k) {
                const Extended from = a0 + k * step, to = from + step;
                const Extended outer = R + Dist, inner = R - Dist;
                // Ring piece: outer arc from-to, radial line in, inner arc back with the opposite
                // bulge, radial line out.
                StartObj(Polar(C, outer, from));
                AddSeg(Polar(C, outer, to), step, CoordTol);
                if (inner > CoordTol) {
                    AddSeg(Polar(C, inner, to), 0, CoordTol);
                    AddSeg(Polar(C, inner, from), -step, CoordTol);
                } else {
                    // When Dist reaches the radius, the piece is a sector through the centre C.
                    AddSeg(C, 0, CoordTol);
                }
                AddSeg(Polar(C, outer, from), 0, CoordTol);
                outline();
            }
        }
        s = e;
    }
}

bool TClampAreas::Near(const TArea& A, const Osy& Min, const Osy& Max) const {
    constexpr Extended t = 10 * CoordTol;
    // False only when the boxes lie apart by more than 10·CoordTol: a cheap filter before the
    // exact tests.
    return !(Max.x < A.Min.x - t || Min.x > A.Max.x + t || Max.y < A.Min.y - t || Min.y > A.Max.y + t);
}

bool TClampAreas::PointUnder(const Osy& P) const {
    for (const TArea& a : Areas)
        if (Near(a, P, P) && EnPline.PointInside(a.Outline, P)) return true;
    return false;
}

bool TClampAreas::PlineUnder(TObjHeader* Pline) const {
    // Anything but a 2D polyline, and a null pointer, is never under.
    if (Areas.empty() || !Pline || Pline->Type != ObjPline) return false;
    Osy mn, mx, x;
    EnPline.Envelope(Pline, mn, mx);
    const Osy S = AsPline(Pline)->S;
    for (const TArea& a : Areas)
        if (Near(a, mn, mx) && (EnPline.PointInside(a.Outline, S) || EnPline.CrossTest(Pline, a.Outline, x)))
            return true;
    return false;
}

bool TClampAreas::Pline3DUnder(TObjHeader* Pline3D) const {
    if (Areas.empty()) return false;
    TObjHeader* flat = EnSpace.To2D(Pline3D);
    if (!flat) return false;
    // The image from above may be a point, which is tested as a point.
    const bool under = flat->Type == ObjPline ? PlineUnder(flat) : PointUnder(FirstPt(flat));
    // The flat copy is freed whichever test ran.
    FreeObjBlock(flat);
    return under;
}

bool TClampAreas::Crosses(const Osy& From, const Osy& To) const {
    // Ends equal within CoordTol in x and in y make no move.
    if (Areas.empty() || (std::fabs(From.x - To.x) <= CoordTol && std::fabs(From.y - To.y) <= CoordTol)) return false;
    TObjHeader *s = nullptr, *e = nullptr;
    // A temporary line object for the crossing test; if it is not made, the move counts as not
    // crossing.
    EnPline.LineAdd(From, To, LayerUpin, s, e);
    bool cross = false;
    if (s) {
        const Osy mn{std::min(From.x, To.x), std::min(From.y, To.y)}, mx{std::max(From.x, To.x), std::max(From.y, To.y)};
        Osy x;
        for (const TArea& a : Areas)
            if (Near(a, mn, mx) && (EnPline.CrossTest(s, a.Outline, x) || EnPline.PointInside(a.Outline, From) ||
                                    EnPline.PointInside(a.Outline, To))) {
                cross = true;
                break;
            }
    }
    // The temporary line is freed on every path.
    FreeObjList(s, e);
    return cross;
}

std::string ClampOpenLinesText(const std::vector<TClampLine>& Open) {
    if (Open.empty()) return {};
    auto pt = [](const Osy& P) { return PatternNumText(P.x, "0.000") + "; " + PatternNumText(P.y, "0.000"); };
    const std::string& name = Glob.TabLayer[LayerUpin].Name;
    std::string lines;
    // At most three chains are named by their ends, to three decimals; more add a closing phrase.
    const size_t shown = std::min<size_t>(Open.size(), 3);
    for (size_t i = 0; i < shown; ++i)
        lines += std::string(i ? ", " : "") + "z bodu " + pt(Open[i].S) + " do bodu " + pt(Open[i].E);
    if (Open.size() > shown) lines += " a další";
    const bool one = Open.size() == 1;
    // An unnamed layer is called Upin; the sentence takes singular or plural by the count.
    return (name.empty() ? std::string("Upin") : name) + ": " +
           (one ? "otevřená čára " : "otevřené čáry (" + std::to_string(Open.size()) + ") ") + lines +
           (one ? " nechrání plochu, kterou obklopuje, jen své okolí (její konce se nesejdou do uzavřeného obrysu)"
                : " nechrání plochu, kterou obklopují, jen své okolí (jejich konce se nesejdou do uzavřeného "
                  "obrysu)");
}
