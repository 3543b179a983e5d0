// Offsets of polylines: the per-segment work, the corner fitting, and the clean-up
// steps that turn a raw offset into closed, non-crossing loops.
//
// The public entries are methods of TEnPline (GenOffsetClose, GenOffsetOpen,
// OffsPlineJoin, SpecOffsPlineJoin, CrossTestSect, PlineTrunc). The clean-up steps
// look their partners up in spatial indexes so the cost grows as n log n; every step
// also has an all-pairs twin (AllPairs = true) that walks every pair in the plain
// order. Both give identical results; the twins exist to prove that.
#pragma once
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/ObjRecords.h"
#include "core/Types.h"
#include "core/UniGeom.h"

// One segment S-E-Alfa offset by Dist to the side Side (-pi/2 right, +pi/2 left of
// travel): OS-OE-OAlfa. An arc that collapses through its centre becomes straight.
void OffsetSeg(const Osy& S, const Osy& E, Extended Alfa, Extended Side, Extended Dist, Osy& OS, Osy& OE,
               Extended& OAlfa);

// Appends S-E-Alfa to the polyline under construction in the object builder, fitted
// to the segment built last: trimmed where they cross, lengthened over a small gap,
// bridged by an arc about the source vertex V (turning counter-clockwise when CCW)
// or by two lines through V otherwise. S and Alfa receive the segment as stored.
// False when the corner was bridged through V, or straight for want of a segment
// to fit to.
bool JoinOffsetCorner(Osy& S, const Osy& E, Extended& Alfa, bool CCW, const Osy& V, Extended Dist);

namespace offs {

// ---- the offsets with a choice of pair search ----
void GenOffsetClose(TObjHeader* Adresa, Extended Dist, bool Inside, bool Analyza, TObjHeader*& OffsStart,
                    TObjHeader*& OffsEnd, int32_t La, bool AllPairs);
void GenOffsetOpen(TObjHeader* Adresa, Extended Dist, bool Right, TObjHeader*& OffsStart, TObjHeader*& OffsEnd,
                   int32_t La, bool AllPairs);

// ---- clean-up steps (each: the list is changed in place) ----

// Splits every polyline of the list at every point where it meets itself (both
// passes of a crossing); neighbouring segments meeting only at their common vertex,
// and the closing vertex of a closed polyline, are no meeting. Pieces keep the
// source's layer; the start point of a closed source stays a piece end.
void DivideAtSelfMeets(TObjHeader*& StartAdr, TObjHeader*& EndAdr, bool AllPairs);

// Loops smaller than this across are below what the distance test can judge.
inline constexpr Extended MicroLoopSize = 1e-4L;
// Two consecutive segments that cross again within MicroLoopSize of their common
// vertex (offset curves meeting almost tangentially) are both cut back to that
// crossing, so the hair-thin loop between the two crossings goes.
void ExciseMicroLoops(TObjHeader*& StartAdr, TObjHeader*& EndAdr);
// Splits the list at mutual crossings. False (logged) when the splits allowed ran out
// first: crossings are then left unsplit. Allowance below 0: what the list earns (a
// bound no sound list reaches); else that many splits.
// Kin: polylines of one kin (the same number) are not split where they meet one
// another; their pieces keep the kin, and on return the map holds the kin of every
// record of the list (-1: of none).
bool PlineTrunc(TObjHeader*& StartAdr, TObjHeader*& EndAdr, bool AllPairs, int64_t Allowance = -1,
                std::unordered_map<const TObjHeader*, int32_t>* Kin = nullptr);
// Deletes every piece that has a point (start or segment end) equal to a point of Src.
void DropPiecesTouchingVertices(TObjHeader*& StartAdr, TObjHeader*& EndAdr, const TObjHeader* Src, bool AllPairs);
// Deletes every closed piece smaller than MicroLoopSize across: two offset curves meeting
// almost tangentially cross twice within a hair's breadth, and the loop between the
// crossings is too small for the distance test to judge; left in, its pieces cross
// their neighbours everywhere and break the chaining.
void DropMicroLoops(TObjHeader*& StartAdr, TObjHeader*& EndAdr);
// Deletes every piece with a segment whose midpoint lies nearer to Src than
// Dist - 0.00001.
void DropPiecesNear(TObjHeader*& StartAdr, TObjHeader*& EndAdr, const TObjHeader* Src, Extended Dist,
                    bool AllPairs);
void OffsPlineJoin(bool Cont, TObjHeader*& InStart, TObjHeader*& InEnd, TObjHeader*& OutStart,
                   TObjHeader*& OutEnd, bool AllPairs);
void SpecOffsPlineJoin(TObjHeader*& InStart, TObjHeader*& InEnd, TObjHeader*& OutStart, TObjHeader*& OutEnd,
                       bool AllPairs);

// ---- convex loops ----

// Segments shorter than this leave a loop to the general routines: the convexity test
// below then also keeps every two segments that are not neighbours far apart.
inline constexpr Extended ConvexMinSeg = 1e-3L;
// +1 for a closed polyline that is convex beyond doubt and runs counter-clockwise, -1
// for one running clockwise, 0 otherwise. Convex beyond doubt: every vertex and every
// arc turns the same way by at most a right angle, the turns add up to one full turn,
// and no segment is shorter than ConvexMinSeg. Such a loop meets itself nowhere, not
// even within the tolerances of the crossing routines.
int ConvexSense(const TObjHeader* P);
// The raw outward offset by Dist of a convex loop (Sense as ConvexSense gives it),
// appended to the list as a record on layer La without flags: the sides and arcs
// moved out, the gaps at the vertices closed as JoinOffsetCorner closes them, the
// loop starting where the general build starts it. Null, nothing appended, when a
// corner is one the general build would close otherwise.
TObjHeader* ConvexOutward(const TObjHeader* Src, int Sense, Extended Dist, uint8_t La, TObjHeader*& S,
                          TObjHeader*& E);

// ---- shared helpers ----

// Points bucketed in a square grid; Near visits every id stored in the 3 x 3 cells
// around P: a superset of the points within one cell size of P in x and in y (the
// default cell is far larger than the tolerance of SamePt). The cells of a point live
// in flat arrays, chained per hash bucket in the order they were added: no allocation
// per point, and the ids of one cell are visited in the order they were added.
class TPtGrid {
public:
    explicit TPtGrid(Extended Cell = 1e-3L) : CellSize(Cell) {}
    void Add(const Osy& P, int32_t Id) {
        if (2 * (Entries.size() + 1) > Buckets.size()) Rehash(Buckets.empty() ? 64 : 2 * Buckets.size());
        Entries.push_back({Key(Cell(P.x), Cell(P.y)), Id, -1});
        Link(int32_t(Entries.size() - 1));
    }
    template <class F>
    void Near(const Osy& P, F&& Visit) const {
        const int64_t cx = Cell(P.x), cy = Cell(P.y);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) VisitCell(Key(cx + dx, cy + dy), Visit);
    }

    // Every id stored in the cells that the box P +- CoordTol meets: a superset of the
    // points SamePt to P, mostly a single cell.
    template <class F>
    void NearPt(const Osy& P, F&& Visit) const {
        NearBox(P, CoordTol, Visit);
    }
    // Every id stored in the cells that the box P +- R meets: a superset of the points
    // within R of P in x and in y; one to four cells when R is below half a cell.
    template <class F>
    void NearBox(const Osy& P, Extended R, F&& Visit) const {
        const int64_t x1 = Cell(P.x - R), x2 = Cell(P.x + R);
        const int64_t y1 = Cell(P.y - R), y2 = Cell(P.y + R);
        for (int64_t cx = x1; cx <= x2; ++cx)
            for (int64_t cy = y1; cy <= y2; ++cy) VisitCell(Key(cx, cy), Visit);
    }

private:
    struct TEntry {
        uint64_t Key;
        int32_t Id, Next;  // Next: the following entry of the same bucket, or -1
    };
    Extended CellSize;
    std::vector<TEntry> Entries;
    struct TBucket {
        int32_t Head = -1, Tail = -1;  // its first and last entry, or -1
    };
    std::vector<TBucket> Buckets;  // both ends side by side: an addition reads one place
    int64_t Cell(Extended v) const {
        const Extended c = v / CellSize;
        if (!(c > -1e18L && c < 1e18L)) return 0;  // far or undefined points share cell 0
        // The floor of c without the switches of the FPU's rounding mode that floorl and
        // a conversion of an extended number cost: the double's truncation, put right
        // exactly (a step or two at most for any coordinate of a drawing).
        int64_t k = int64_t(double(c));
        while (Extended(k) > c) --k;
        while (Extended(k + 1) <= c) ++k;
        return k;
    }
    // Exact for cells within +-2^31 (coordinates within 2000 km); beyond, cells may
    // share a key, which only widens the superset.
    static uint64_t Key(int64_t x, int64_t y) { return (uint64_t(x) << 32) ^ (uint64_t(y) & 0xFFFFFFFFull); }
    // The cells of a block of 4 x 4 take 16 neighbouring buckets, the blocks are spread
    // by a hash: the cells of one visit mostly share a cache line. Scattered over a
    // large table, every cell of a visit cost a miss of its own once the table outgrew
    // the caches.
    size_t Bucket(uint64_t K) const {
        const uint64_t block = (K >> 2) & ~uint64_t(0xC0000000);  // both cell numbers without their last 2 bits
        const uint64_t within = ((K >> 30) & 0xC) | (K & 0x3);
        return size_t((((block * 0x9E3779B97F4A7C15ull) >> 32) << 4) | within) & (Buckets.size() - 1);
    }
    void Link(int32_t E) {
        const size_t b = Bucket(Entries[size_t(E)].Key);
        TBucket& k = Buckets[b];
        if (k.Tail < 0)
            k.Head = E;
        else
            Entries[size_t(k.Tail)].Next = E;
        k.Tail = E;
    }
    void Rehash(size_t Count) {
        Buckets.assign(Count, TBucket{});
        for (size_t e = 0; e < Entries.size(); ++e) {
            Entries[e].Next = -1;
            Link(int32_t(e));
        }
    }
    template <class F>
    void VisitCell(uint64_t K, F& Visit) const {
        if (Buckets.empty()) return;
        for (int32_t e = Buckets[Bucket(K)].Head; e >= 0; e = Entries[size_t(e)].Next)
            if (Entries[size_t(e)].Key == K) Visit(Entries[size_t(e)].Id);
    }
};

// Unlinks every record of the list into a vector (list order); the list becomes empty.
std::vector<TObjHeader*> TakeList(TObjHeader*& StartAdr, TObjHeader*& EndAdr);

}  // namespace offs
