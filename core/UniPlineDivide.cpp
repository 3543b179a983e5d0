#include "core/UniPlineDivide.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/Builder.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPlineOffset.h"
#include "core/UniPlineUtil.h"

namespace {

bool ClosedAndFinite(const TObjHeader* P) {
    if (!P || P->Type != ObjPline || P->Next) return false;
    const int32_t n = PlineSegCount(P);
    const TPlineSeg* seg = PlineSegs(P);
    const Osy& s = AsPline(P)->S;
    if (n < 2 || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(seg[i].Alfa) || !std::isfinite(seg[i].E.x) || !std::isfinite(seg[i].E.y)) return false;
    return SamePt(s, seg[n - 1].E);
}

// Appends the segments of piece P to the polyline under construction.
void AddPiece(const TObjHeader* P) {
    const int32_t n = PlineSegCount(P);
    const TPlineSeg* seg = PlineSegs(P);
    for (int32_t i = 0; i < n; ++i) AddSeg(seg[i].E, seg[i].Alfa, CoordTol);
}

// A loop of one arc (a full circle from a crossing round to it) is built as two half
// arcs: a polyline of one segment counts as open.
bool AddWholeCircle(const TObjHeader* P) {
    if (PlineSegCount(P) != 1 || pline::IsLine(PlineSegs(P)[0].Alfa)) return false;
    const Osy s = AsPline(P)->S;
    const TPlineSeg& g = PlineSegs(P)[0];
    Osy C;
    Extended R;
    ArcCenter(s, g.E, g.Alfa, C, R);
    const Extended a = Angle(C, s) + g.Alfa / 2;
    AddSeg(Osy{C.x + R * std::cos(a), C.y + R * std::sin(a)}, g.Alfa / 2, CoordTol);
    AddSeg(g.E, g.Alfa / 2, CoordTol);
    return true;
}

}  // namespace

bool DivideIntoLoops(TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    if (StartAdr != EndAdr || !ClosedAndFinite(StartAdr)) return false;
    const uint8_t layer = StartAdr->Layer;
    // The path cut at every point where it meets itself, the pieces in path order: the
    // first from the start, the last back to it.
    offs::DivideAtSelfMeets(StartAdr, EndAdr, false);
    std::vector<TObjHeader*> pieces = offs::TakeList(StartAdr, EndAdr);
    const size_t m = pieces.size();
    if (m < 2) {
        for (TObjHeader* p : pieces) AppendObj(p, StartAdr, EndAdr);
        return true;
    }
    // Junction j is where piece j starts (junction 0: the start, where the last piece
    // ends). Junctions at one point are the visits of the path to it, in path order.
    std::vector<int32_t> at(m);
    std::vector<Osy> points;
    std::vector<std::vector<size_t>> visits;
    offs::TPtGrid grid;
    for (size_t j = 0; j < m; ++j) {
        const Osy& x = AsPline(pieces[j])->S;
        int32_t found = -1;
        grid.NearPt(x, [&](int32_t c) {
            if (found < 0 && SamePt(points[size_t(c)], x)) found = c;
        });
        if (found < 0) {
            found = int32_t(points.size());
            points.push_back(x);
            visits.emplace_back();
            grid.Add(x, found);
        }
        at[j] = found;
        visits[size_t(found)].push_back(j);
    }
    // At a point visited k times the path coming in at visit i leaves along the way out
    // of visit i - 1 (the first along that of the last): two strands of a crossing swap
    // their ways out, and a point visited once is passed straight through.
    std::vector<size_t> next(m);
    for (const std::vector<size_t>& v : visits)
        for (size_t k = 0; k < v.size(); ++k) next[(v[k] + m - 1) % m] = v[(k + v.size() - 1) % v.size()];
    std::vector<char> taken(m, 0);
    for (size_t first = 0; first < m; ++first) {
        if (taken[first]) continue;
        std::vector<size_t> loop;
        for (size_t p = first; !taken[p]; p = next[p]) {
            taken[p] = 1;
            loop.push_back(p);
        }
        // The loop starts at a crossing: the first of its pieces that starts at one.
        size_t from = 0;
        for (size_t k = 0; k < loop.size(); ++k)
            if (visits[size_t(at[loop[k]])].size() > 1) {
                from = k;
                break;
            }
        StartObj(AsPline(pieces[loop[from]])->S);
        if (loop.size() != 1 || !AddWholeCircle(pieces[loop[0]]))
            for (size_t k = 0; k < loop.size(); ++k) AddPiece(pieces[loop[(from + k) % loop.size()]]);
        TObjHeader* r = MakeObj(layer, StartAdr, EndAdr);
        if (r && r->Type != ObjPline) DeleteObj(r, StartAdr, EndAdr);
    }
    for (TObjHeader* p : pieces) FreeObjBlock(p);
    return true;
}

std::vector<std::vector<TObjHeader*>> DivideList(TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    std::unordered_map<const TObjHeader*, int32_t> kin;
    int32_t source = 0;
    for (TObjHeader* p = StartAdr; p; ++source) {
        TObjHeader* next = p->Next;
        // One that Divide leaves where it is keeps its own kin.
        kin[p] = source;
        for (TObjHeader* part : EnPline.Divide(p, StartAdr, EndAdr)) kin[part] = source;
        p = next;
    }
    offs::PlineTrunc(StartAdr, EndAdr, false, -1, &kin);
    std::vector<std::vector<TObjHeader*>> made(static_cast<size_t>(source));
    for (TObjHeader* p = StartAdr; p; p = p->Next) {
        const auto k = kin.find(p);
        if (k != kin.end() && k->second >= 0 && k->second < source) made[size_t(k->second)].push_back(p);
    }
    return made;
}
