// Two polyline utilities built on chords and end points: the centre line between a
// polyline and its limits (Axis), and the chaining of selected polylines whose ends
// meet (Join).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

#include "core/Builder.h"
#include "core/Glob.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPlineIndex.h"
#include "core/UniPlineOffset.h"
#include "core/UniPlineOffsetGeom.h"
#include "core/UniPlineUtil.h"

using pline::IsLine;
using pline::WrapPi;

namespace {

// The limits' segments with boxes that hold what the intersection routines' own box
// tests hold (the tolerance, the sagitta or the circle), grown a little more: a probe
// whose box stays clear of a segment's box cannot meet it, and is not handed over.
struct TLimitSeg {
    Osy S, E;
    Extended Alfa;
    TIdxBox Box;
};

std::vector<TLimitSeg> LimitSegs(TObjHeader* LimStart, TObjHeader* LimEnd) {
    std::vector<TLimitSeg> Res;
    for (TObjHeader* p = LimStart; p; p = p == LimEnd ? nullptr : p->Next) {
        if (p->Type != ObjPline) continue;
        const int32_t n = PlineSegCount(p);
        const TPlineSeg* seg = PlineSegs(p);
        for (int32_t i = 0; i < n; ++i) {
            const Osy S = PlineSegStart(p, i);
            Res.push_back({S, seg[i].E, seg[i].Alfa, offs::fast::SegBox(S, seg[i].E, seg[i].Alfa)});
        }
    }
    return Res;
}

// Shortens the probe V-Q at the first limit it meets, limit after limit.
void ClipToLimits(const Osy& V, Osy& Q, const std::vector<TLimitSeg>& Lim) {
    for (const TLimitSeg& L : Lim) {
        if (!offs::fast::SegBox(V, Q, 0).Meets(L.Box)) continue;
        Osy X1, X2;
        const unsigned c = IsLine(L.Alfa) ? IntersLineLine(V, Q, L.S, L.E, X1, X2)
                                          : IntersLineArc(V, Q, L.S, L.E, L.Alfa, X1, X2);
        if (c == 1) {
            if (!SamePt(X1, V)) Q = X1;
        } else if (c >= 2) {
            if (!SamePt(X1, V))
                Q = X1;
            else if (!SamePt(X2, V))
                Q = X2;
        }
    }
}

// Join's index of end points. Every end is filed under each cell that the box of its
// point +- Reach meets (one to four cells), and the filings are sorted by cell, keeping
// the order of the ends within a cell. An end's candidates are the filings of the
// cell its own point lies in: a superset of the ends within Reach of it in x and in y,
// found around its own filing. Built by a few sequential passes and read where the
// search goes, it stays cheap when the ends outgrow the caches: a table hashed by cell
// costs a scattered access for every filing and every cell looked at.
//
// A filing is one 64-bit word: the cell's key above, the end's number and a mark of
// its own cell below. End e: 2 k for the start of record k, 2 k + 1 for its end.
class TJoinEnds {
public:
    explicit TJoinEnds(Extended Reach)
        : Inv(1 / (2.5L * Reach)), Rc(Reach * Inv), InvD(double(Inv)), RcD(double(Rc)) {}
    void Add(int32_t End, const Osy& P) {
        TStaged s{0, 0, End, 0};
        s.Box = uint8_t(Cells(P.x, s.X) | Cells(P.y, s.Y) << 2);
        if (Staged == 0) MinX = MaxX = s.X, MinY = MaxY = s.Y;
        MinX = std::min(MinX, s.X), MaxX = std::max(MaxX, s.X);
        MinY = std::min(MinY, s.Y), MaxY = std::max(MaxY, s.Y);
        if (Staged % Block == 0) Blocks.emplace_back(new TStaged[Block]);
        Blocks.back()[Staged++ % Block] = s;
        Count += size_t(1 + (s.Box & 3 ? 1 : 0)) * size_t(1 + (s.Box >> 2 ? 1 : 0));
    }
    // Sorts the filings of the ends of Records records; no Add after.
    void Finish(size_t Records);
    // Appends to Out the records (ascending, once each) filed in the cell of end End's
    // point, those up to After left out.
    void Near(int32_t End, int32_t After, std::vector<int32_t>& Out) const {
        Out.clear();
        const int32_t h = Home[size_t(End)];
        if (h < 0) return;
        const uint64_t key = Filed[size_t(h)] >> EndBits;
        size_t i = size_t(h);
        while (i > 0 && Filed[i - 1] >> EndBits == key) --i;
        for (; i < Count && Filed[i] >> EndBits == key; ++i) {
            const int32_t k = int32_t((Filed[i] & EndMask()) >> 2);
            if (k > After && (Out.empty() || Out.back() != k)) Out.push_back(k);
        }
    }

private:
    struct TStaged {
        int64_t X, Y;  // the cell of the point
        int32_t End;
        uint8_t Box;  // per axis (x: bits 0-1, y: 2-3): 1 the box reaches the cell below, 2 above
    };
    Extended Inv, Rc;  // 1 / the cell's size; Reach in cells
    double InvD, RcD;  // the same as doubles
    unsigned EndBits = 2;
    int64_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    // The ends as added, in blocks: the list is read once, its length unknown, and
    // nothing is moved as they come.
    static constexpr size_t Block = 4096;
    std::vector<std::unique_ptr<TStaged[]>> Blocks;
    size_t Staged = 0;
    std::unique_ptr<uint64_t[]> Filed;  // not cleared first: every one is written
    size_t Count = 0;  // filings
    std::vector<int32_t> Home;  // per end: the index of its filing in its own cell, or -1
    static constexpr unsigned MaxDigit = 12;  // bits sorted by one pass
    uint64_t EndMask() const { return (uint64_t(1) << EndBits) - 1; }
    // The cell of coordinate V (the cells are offset by half a cell: a point on an axis
    // or at a multiple of the cell lies in the middle of one, its box within it), and
    // whether its box reaches the cell below (1) and the one above (2): the box spans
    // 0.8 of a cell. Monotonic in V, all the search needs, up to rounding far below
    // the margin of CoordTol in Reach; far coordinates saturate, an undefined one takes
    // cell 0.
    unsigned Cells(Extended V, int64_t& At) const {
        // Within a thousand kilometres of the origin the double carries it: its rounding
        // (a quarter of a micrometre at most, twice that for two ends) stays below the
        // margin of CoordTol in Reach, so an end within the tolerance of another still
        // lies in a cell of the other's box.
        if (std::fabs(V) < 0x1p30L) {
            const double c = double(V) * InvD + 0.5;
            int64_t k = int64_t(c);
            if (double(k) > c) --k;
            At = k;
            const double f = c - double(k);
            return (f < RcD ? 1u : 0u) | (f + RcD >= 1 ? 2u : 0u);
        }
        Extended c = V * Inv + 0.5L;
        if (!(c == c)) {
            At = 0;
            return 0;
        }
        constexpr Extended Far = 0x1p60L;
        c = c < -Far ? -Far : c > Far ? Far : c;
        // The floor without the switches of the FPU's rounding mode that floorl and a
        // conversion of an extended number cost: the double's truncation, put right
        // exactly (a few steps at most).
        int64_t k = int64_t(double(c));
        while (Extended(k) > c) --k;
        while (Extended(k + 1) <= c) ++k;
        At = k;
        const Extended f = c - Extended(k);
        return (f < Rc ? 1u : 0u) | (f + Rc >= 1 ? 2u : 0u);
    }
};

void TJoinEnds::Finish(size_t Records) {
    EndBits = 1;
    while ((uint64_t(1) << EndBits) < 2 * uint64_t(Records)) ++EndBits;
    ++EndBits;  // the mark of the end's own cell
    Home.assign(2 * Records, -1);
    // The key of a cell: its place in the rows of the cells seen (one more on every
    // side), while that fits; else a hash of it, whose rare collisions only add
    // candidates.
    const unsigned keyBits = 64 - EndBits;
    const uint64_t sx = uint64_t(MaxX - MinX) + 3, sy = uint64_t(MaxY - MinY) + 3;
    const bool exact = sy <= (uint64_t(1) << keyBits) && sx <= (uint64_t(1) << keyBits) / sy;
    auto key = [&](int64_t x, int64_t y) -> uint64_t {
        if (exact) return uint64_t(x - MinX + 1) * sy + uint64_t(y - MinY + 1);
        uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 31;
        return h >> EndBits;
    };
    // Sorted least significant digit first, every pass stable: within a cell the
    // filings stay in the order of their ends. The digits' counts are taken while the
    // filings are written; a digit that all filings share costs no pass.
    const unsigned keyTop = exact ? unsigned(std::bit_width(sx * sy - 1)) : keyBits;
    const unsigned passes = std::max(1u, (keyTop + MaxDigit - 1) / MaxDigit);
    const unsigned digit = (keyTop + passes - 1) / passes;
    const uint64_t mask = (uint64_t(1) << digit) - 1;
    std::vector<uint32_t> hist(size_t(passes) << digit);
    const size_t count = Count;
    Filed.reset(new uint64_t[count]);
    size_t n = 0;
    for (size_t i = 0; i < Staged; ++i) {
        const TStaged& s = Blocks[i / Block][i % Block];
        const int64_t x1 = s.X - (s.Box & 1), x2 = s.X + (s.Box >> 1 & 1);
        const int64_t y1 = s.Y - (s.Box >> 2 & 1), y2 = s.Y + (s.Box >> 3 & 1);
        for (int64_t x = x1; x <= x2; ++x)
            for (int64_t y = y1; y <= y2; ++y) {
                const uint64_t k = key(x, y);
                for (unsigned p = 0; p < passes; ++p) ++hist[(size_t(p) << digit) + (k >> (p * digit) & mask)];
                Filed[n++] = k << EndBits | uint64_t(s.End) << 1 | (x == s.X && y == s.Y ? 1 : 0);
            }
    }
    Blocks.clear();
    if (count == 0) return;
    std::unique_ptr<uint64_t[]> tmp;
    for (unsigned p = 0; p < passes; ++p) {
        uint32_t* h = hist.data() + (size_t(p) << digit);
        const unsigned shift = EndBits + p * digit;
        if (h[Filed[0] >> shift & mask] == count) continue;
        uint32_t at = 0;
        for (size_t d = 0; d <= mask; ++d) {
            const uint32_t c = h[d];
            h[d] = at;
            at += c;
        }
        if (!tmp) tmp.reset(new uint64_t[count]);
        for (size_t i = 0; i < count; ++i) tmp[h[Filed[i] >> shift & mask]++] = Filed[i];
        Filed.swap(tmp);
    }
    for (size_t i = 0; i < count; ++i)
        if (Filed[i] & 1) Home[size_t((Filed[i] & EndMask()) >> 1)] = int32_t(i);
}

// The polyline growing at one place of Join. Its vertices and segment angles sit in
// deques that are read backwards while Rev is set, so turning the chain round and
// adding a partner at either end cost only the partner's segments; the record is
// written once at the end. The results are those of ChangeDir and ConcatPlines on
// the record itself, header included.
struct TJoinChain {
    TObjHeader* Head = nullptr;  // keeps the place in the list and carries the header
    std::deque<Osy> V;           // vertices
    std::deque<Extended> Al;     // Al[i]: the angle of the segment V[i] -> V[i+1]
    bool Rev = false, Changed = false;

    void Start(TObjHeader* p) {
        Head = p;
        Rev = Changed = false;
        const int32_t n = PlineSegCount(p);
        const TPlineSeg* seg = PlineSegs(p);
        V.assign(1, AsPline(p)->S);
        Al.clear();
        for (int32_t i = 0; i < n; ++i) {
            V.push_back(seg[i].E);
            Al.push_back(seg[i].Alfa);
        }
    }
    Osy StartPt() const { return Rev ? V.back() : V.front(); }
    Osy EndPt() const { return Rev ? V.front() : V.back(); }
    // What TEnPline::ChangeDir does to the record.
    void ChangeDir() {
        Rev = !Rev;
        Changed = true;
        Head->Flags &= uint8_t(~FlagSelected);
        if (AsPline(Head)->PlineFlags & PlineClosed) AsPline(Head)->PlineFlags ^= PlineCW;
    }
    // ConcatPlines: B's segments follow the end (B's start point is dropped); B is deleted.
    // Turned: B as TEnPline::ChangeDir would have turned it, read backwards instead.
    void Append(TObjHeader*& B, bool Turned, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
        const int32_t n = PlineSegCount(B);
        const TPlineSeg* seg = PlineSegs(B);
        for (int32_t i = 0; i < n; ++i) {
            const Osy E = !Turned ? seg[i].E : i + 1 < n ? seg[n - 2 - i].E : AsPline(B)->S;
            const Extended Alfa = Turned ? -seg[n - 1 - i].Alfa : seg[i].Alfa;
            if (Rev) {
                V.push_front(E);
                Al.push_front(-Alfa);
            } else {
                V.push_back(E);
                Al.push_back(Alfa);
            }
        }
        Changed = true;
        DeleteObj(B, StartAdr, EndAdr);
        B = nullptr;
    }
    // Writes the chain: into Head when the segment count is unchanged, else into a new
    // record that replaces it. Returns the record.
    TObjHeader* Finish(TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
        if (!Changed) return Head;
        const int32_t n = int32_t(Al.size()), n0 = PlineSegCount(Head);
        TObjHeader* r = Head;
        if (n != n0) {
            const int32_t size = Head->Size + (n - n0) * int32_t(sizeof(TPlineSeg));
            r = AllocObj(size, ObjPline);
            std::memcpy(reinterpret_cast<uint8_t*>(r) + offsetof(TObjHeader, Size),
                        reinterpret_cast<const uint8_t*>(Head) + offsetof(TObjHeader, Size),
                        size_t(Head->Size) - offsetof(TObjHeader, Size));
            r->Size = size;
        }
        TPlineSeg* seg = PlineSegs(r);
        AsPline(r)->S = StartPt();
        for (int32_t i = 0; i < n; ++i) {
            const size_t k = size_t(Rev ? n - 1 - i : i);
            seg[i] = Rev ? TPlineSeg{-Al[k], V[k]} : TPlineSeg{Al[k], V[k + 1]};
        }
        if (r != Head) ReplaceObj(Head, r, StartAdr, EndAdr);
        Head = nullptr;
        return r;
    }
};

}  // namespace

void TEnPline::Axis(TObjHeader* Adresa, TObjHeader* LimStart, TObjHeader* LimEnd, bool ToRight, Extended MaxDist,
                    TObjHeader*& StartAdr, TObjHeader*& EndAdr, uint8_t La) {
    if (!Adresa || Adresa->Type != ObjPline || PlineSegCount(Adresa) == 0) return;
    TObjHeader* copy = ArcToLine(Adresa, 0.001L);
    if (!copy) return;
    if (copy->Type != ObjPline) {
        FreeObjBlock(copy);
        return;
    }
    const Extended side = ToRight ? -GeomPi2 : GeomPi2;
    const Extended L = 2 * MaxDist;
    const int32_t n = PlineSegCount(copy);
    std::vector<Osy> v(size_t(n) + 1);
    v[0] = AsPline(copy)->S;
    for (int32_t i = 0; i < n; ++i) v[size_t(i) + 1] = PlineSegs(copy)[i].E;
    const bool closed = !OpenPline(copy);
    const std::vector<TLimitSeg> Lim = LimitSegs(LimStart, LimEnd);
    // Vertices of the centre line: the open end vertices probe square to their
    // segment, the others along the bisector.
    const int32_t last = closed ? n - 1 : n;
    bool started = false;
    Osy first;
    for (int32_t k = 0; k <= last; ++k) {
        const Osy V = v[size_t(k)];
        Osy Q;
        auto at = [&](Extended dir, Extended len) {
            Extended s, c;
            SinCos(dir, s, c);
            return Osy{V.x + len * c, V.y + len * s};
        };
        if (!closed && k == 0) {
            Q = at(Angle(V, v[1]) + side, L);
        } else if (!closed && k == n) {
            Q = at(Angle(v[size_t(n) - 1], V) + side, L);
        } else {
            const Osy prev = k == 0 ? v[size_t(n) - 1] : v[size_t(k) - 1];
            const Osy next = v[size_t(k) + 1];
            const Extended d1 = Angle(prev, V), d2 = Angle(V, next);
            const Extended h = WrapPi(d2 - d1) / 2;
            // A full reversal has no finite bisector probe; it keeps the plain length.
            const Extended c = std::fabs(std::cos(h));
            Q = at(d1 + h + side, c > 1e-9L ? L / c : L);
        }
        ClipToLimits(V, Q, Lim);
        const Osy mid{(V.x + Q.x) / 2, (V.y + Q.y) / 2};
        if (!started) {
            StartObj(mid);
            first = mid;
            started = true;
        } else {
            AddSeg(mid, 0, CoordTol);
        }
    }
    if (closed) AddSeg(first, 0, CoordTol);
    FreeObjBlock(copy);
    MakeObj(La, StartAdr, EndAdr);
}

void TEnPline::Join(uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    const Extended tol = Glob.JoinTol;
    auto takes = [&](const TObjHeader* p) {
        return p && p->Type == ObjPline && (p->Flags & FlagSelected) && (Layer == 0 || p->Layer == Layer) &&
               PlineSegCount(p) > 0;
    };
    // Records are numbered in list order; a join keeps A's place and number. The ends
    // are filed on the same walk: a long list, its records scattered in memory, is
    // walked once.
    std::vector<TObjHeader*> rec;
    TJoinEnds ends((tol > CoordTol ? tol : CoordTol) + CoordTol);
    for (TObjHeader* p = StartAdr; p; p = p->Next) {
        const size_t k = rec.size();
        rec.push_back(p);
        if (takes(p)) {
            ends.Add(int32_t(2 * k), StartPt(p));
            ends.Add(int32_t(2 * k + 1), EndPt(p));
        }
    }
    ends.Finish(rec.size());
    // The candidates of the chain's start and of its end. Every end of the chain is an
    // end of one of its pieces, the same point, so it keeps the candidates found for
    // that piece's end; after a join only the new end is looked up.
    std::vector<int32_t> cs, ce, cand;
    // Ends farther apart than twice the tolerance in x or y are not near by any rounding
    // of the distance: no square root for them.
    const Extended far = 2 * tol + CoordTol;
    auto near = [&](const Osy& a, const Osy& b) {
        return !(std::fabs(a.x - b.x) > far || std::fabs(a.y - b.y) > far) && Dist(a, b) <= tol;
    };
    TJoinChain A;
    for (size_t ia = 0; ia < rec.size(); ++ia) {
        if (!takes(rec[ia])) continue;
        A.Start(rec[ia]);
        ends.Near(int32_t(2 * ia), int32_t(ia), cs);
        ends.Near(int32_t(2 * ia + 1), int32_t(ia), ce);
        auto turnA = [&] {
            A.ChangeDir();
            cs.swap(ce);
        };
        for (bool joined = true; joined;) {
            joined = false;
            cand.clear();
            std::set_union(cs.begin(), cs.end(), ce.begin(), ce.end(), std::back_inserter(cand));
            for (int32_t kb : cand) {
                if (kb <= int32_t(ia) || !takes(rec[size_t(kb)])) continue;
                TObjHeader* B = rec[size_t(kb)];
                // B is turned (as TEnPline::ChangeDir turns it) only in thought: once its
                // end meets A's end, its turned start does, so a turned B always joins
                // and goes, and copying it backwards spares the turn.
                bool turnedB = false;
                auto bStart = [&] { return turnedB ? EndPt(B) : StartPt(B); };
                auto bEnd = [&] { return turnedB ? StartPt(B) : EndPt(B); };
                if (near(A.EndPt(), bEnd())) turnedB = true;
                if (near(A.StartPt(), bStart())) turnA();
                A.Head->Flags |= FlagSelected;
                B->Flags |= FlagSelected;
                if (near(A.EndPt(), bStart())) {
                } else if (near(bEnd(), A.StartPt())) {
                    turnA();
                    turnedB = !turnedB;
                } else {
                    continue;
                }
                A.Append(B, turnedB, StartAdr, EndAdr);
                A.Head->Flags |= FlagSelected;
                rec[size_t(kb)] = nullptr;
                // The chain now ends where B ended: at B's start when B was turned.
                ends.Near(int32_t(2 * kb + (turnedB ? 0 : 1)), int32_t(ia), ce);
                joined = true;
                break;
            }
        }
        rec[ia] = A.Finish(StartAdr, EndAdr);
    }
    for (TObjHeader* p = StartAdr; p; p = p->Next)
        if (p->Type == ObjPline) FindDir(p);
}
