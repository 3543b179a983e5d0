// Drawings as lists of point runs (millimetres) and how far one lies from another: what
// a reader read against another program's reading of the same file.
#pragma once
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using TPoly = std::vector<std::pair<double, double>>;

// The distance from P to the segment A-B.
inline double SegDist(const std::pair<double, double>& P, const std::pair<double, double>& A,
                      const std::pair<double, double>& B) {
    const double dx = B.first - A.first, dy = B.second - A.second, l = dx * dx + dy * dy;
    const double t = std::clamp(l > 0 ? ((P.first - A.first) * dx + (P.second - A.second) * dy) / l : 0.0, 0.0, 1.0);
    return std::hypot(P.first - A.first - t * dx, P.second - A.second - t * dy);
}

// The largest distance from a vertex of A to the nearest segment (or lone point) of B.
inline double Farthest(const std::vector<TPoly>& A, const std::vector<TPoly>& B) {
    double worst = 0;
    for (const TPoly& a : A)
        for (const auto& p : a) {
            double best = 1e300;
            for (const TPoly& b : B) {
                if (b.size() == 1) best = std::min(best, std::hypot(p.first - b[0].first, p.second - b[0].second));
                for (size_t i = 0; i + 1 < b.size() && best > 1e-9; ++i) best = std::min(best, SegDist(p, b[i], b[i + 1]));
            }
            worst = std::max(worst, best);
        }
    return worst;
}
