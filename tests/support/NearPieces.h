// Drawings as straight pieces (arcs as chords) and the distance from a point to the
// nearest piece, found through a grid: readings of other programs' files hold hundreds
// of thousands of points, too many to measure against every piece.
#pragma once
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/ObjRecords.h"

using TPieces = std::vector<std::pair<Osy, Osy>>;

// The distance from P to the segment A-B.
inline double SegDist(const Osy& P, const Osy& A, const Osy& B) {
    const double dx = double(B.x - A.x), dy = double(B.y - A.y), l = dx * dx + dy * dy;
    const double t = std::clamp(l > 0 ? (double(P.x - A.x) * dx + double(P.y - A.y) * dy) / l : 0.0, 0.0, 1.0);
    return std::hypot(double(P.x - A.x) - t * dx, double(P.y - A.y) - t * dy);
}

// Appends polyline P as chords, each arc cut into PerArc pieces with their ends on the
// circle; returns P's length along its arcs.
inline double AddChords(TObjHeader* P, int PerArc, TPieces& Out) {
    double length = 0;
    Osy s = AsPline(P)->S;
    for (int32_t i = 0; i < PlineSegCount(P); ++i) {
        const TPlineSeg& g = PlineSegs(P)[i];
        const double a = double(g.Alfa), dx = double(g.E.x - s.x), dy = double(g.E.y - s.y);
        const int n = std::fabs(a) > 1e-9 ? PerArc : 1;
        const double h = n > 1 ? 1 / (2 * std::tan(a / 2)) : 0;
        const double cx = double(s.x + g.E.x) / 2 - dy * h, cy = double(s.y + g.E.y) / 2 + dx * h;
        const double r = std::hypot(double(s.x) - cx, double(s.y) - cy), a0 = std::atan2(double(s.y) - cy, double(s.x) - cx);
        Osy from = s;
        for (int k = 1; k <= n; ++k) {
            const Osy to = k == n ? g.E : Osy{cx + r * std::cos(a0 + a * k / n), cy + r * std::sin(a0 + a * k / n)};
            Out.push_back({from, to});
            from = to;
        }
        const double c = std::hypot(dx, dy);
        length += n > 1 ? c * (std::fabs(a) / 2) / std::sin(std::fabs(a) / 2) : c;
        s = g.E;
    }
    return length;
}

// Pieces bucketed on a 1 mm grid: the nearest piece within 0.1 mm of a point is found
// among the pieces of its cell. The pieces must outlive it.
class TNearPieces {
public:
    explicit TNearPieces(const TPieces& P) : Pieces(P) {
        for (size_t i = 0; i < P.size(); ++i) {
            const long x0 = Cell(std::min(P[i].first.x, P[i].second.x) - 0.1L), x1 = Cell(std::max(P[i].first.x, P[i].second.x) + 0.1L);
            const long y0 = Cell(std::min(P[i].first.y, P[i].second.y) - 0.1L), y1 = Cell(std::max(P[i].first.y, P[i].second.y) + 0.1L);
            for (long x = x0; x <= x1; ++x)
                for (long y = y0; y <= y1; ++y) Grid[{x, y}].push_back(i);
        }
    }
    // The distance to the nearest piece, or 1 when none lies within 0.1 mm.
    double Distance(const Osy& P) const {
        const auto it = Grid.find({Cell(P.x), Cell(P.y)});
        double best = 1;
        if (it != Grid.end())
            for (size_t i : it->second) best = std::min(best, SegDist(P, Pieces[i].first, Pieces[i].second));
        return best;
    }

private:
    static long Cell(Extended V) { return long(std::floor(double(V))); }
    const TPieces& Pieces;
    std::map<std::pair<long, long>, std::vector<size_t>> Grid;
};
