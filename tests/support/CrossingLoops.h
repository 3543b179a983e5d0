// Closed polylines that cross themselves, drawn as one line: chains of lobes (one
// crossing fewer than lobes) and star polygons {p/q} (p (q - 1) crossings), with straight
// sides, with arcs, and with a vertex at every crossing of a chain; each from every
// vertex and in both directions (EveryStart), else from two vertices and once reversed. Loops: how many closed loops the polyline is made of
// when the path, coming into a crossing, goes on along the other strand's way out.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "core/ObjRecords.h"
#include "core/Types.h"

struct TCrossingLoop {
    std::string Name;
    std::vector<Osy> Pts;         // closed: the last point is the first
    std::vector<Extended> Bulge;  // the angle of each segment (0: straight)
    int Loops = 0;
};

// The record of a case on layer 1, linked into no list.
inline TObjHeader* CrossingLoopRecord(const TCrossingLoop& C) {
    const int32_t n = int32_t(C.Pts.size()) - 1;
    TObjHeader* r = AllocObj(PlineSizeFor(n), ObjPline);
    r->Layer = 1;
    AsPline(r)->S = C.Pts[0];
    for (int32_t i = 0; i < n; ++i) PlineSegs(r)[i] = TPlineSeg{C.Bulge[size_t(i)], C.Pts[size_t(i) + 1]};
    return r;
}

inline std::vector<TCrossingLoop> CrossingLoops(bool EveryStart = true) {
    std::vector<TCrossingLoop> shapes;
    // Lobes centred 10 apart: the path runs along their tops to the right, back along
    // their bottoms, the strands swapping between lobes.
    for (int lobes = 2; lobes <= 5; ++lobes)
        for (int kind = 0; kind < 3; ++kind) {
            TCrossingLoop c;
            c.Name = std::to_string(lobes) + " lobes" + (kind == 1 ? ", arcs" : kind == 2 ? ", vertex at crossings" : "");
            c.Loops = lobes;
            const auto side = [](int i) { return i % 2 == 0 ? 4.0L : -4.0L; };
            std::vector<Osy> pts{{-5, 0}};
            for (int i = 0; i < lobes; ++i) {
                if (kind == 2 && i > 0) pts.push_back({10.0L * i - 5, 0});
                pts.push_back({10.0L * i, side(i)});
            }
            pts.push_back({10.0L * lobes - 5, 0});
            for (int i = lobes - 1; i >= 0; --i) {
                pts.push_back({10.0L * i, -side(i)});
                if (kind == 2 && i > 0) pts.push_back({10.0L * i - 5, 0});
            }
            pts.push_back(pts[0]);
            c.Pts = pts;
            for (size_t k = 0; k + 1 < pts.size(); ++k) c.Bulge.push_back(kind == 1 ? (k % 2 ? 0.3L : -0.25L) : 0);
            shapes.push_back(c);
        }
    const struct {
        int P, Q;
    } stars[] = {{5, 2}, {7, 2}, {7, 3}, {8, 3}};
    for (const auto& s : stars)
        for (int arcs = 0; arcs < 2; ++arcs) {
            TCrossingLoop c;
            c.Name = "star " + std::to_string(s.P) + "/" + std::to_string(s.Q) + (arcs ? ", arcs" : "");
            c.Loops = s.Q;
            for (int k = 0; k <= s.P; ++k) {
                const Extended a = 3.14159265358979323846L * (0.5L + 2.0L * s.Q * (k % s.P) / s.P);
                c.Pts.push_back({20 * std::cos(a), 20 * std::sin(a)});
            }
            c.Bulge.assign(size_t(s.P), arcs ? 0.12L : 0);
            shapes.push_back(c);
        }
    std::vector<TCrossingLoop> cases;
    for (const TCrossingLoop& s : shapes) {
        const size_t n = s.Pts.size() - 1;
        for (int back = 0; back < 2; ++back)
            for (size_t from = 0; from < n; ++from) {
                if (!EveryStart && from != (back ? 1 : 0) && from != (back ? n : n / 2)) continue;
                TCrossingLoop c = s;
                c.Name += ", from vertex " + std::to_string(from) + (back ? ", reversed" : "");
                c.Pts.clear();
                c.Bulge.clear();
                for (size_t k = 0; k <= n; ++k) {
                    const size_t i = back ? (from + n - k) % n : (from + k) % n;
                    c.Pts.push_back(s.Pts[i]);
                    // Reversed, a segment runs the other way round its arc.
                    if (k < n) c.Bulge.push_back(back ? -s.Bulge[(i + n - 1) % n] : s.Bulge[i]);
                }
                cases.push_back(c);
            }
    }
    return cases;
}
