// What the clamp layer keeps a tool from: every object drawn on it, however it was drawn,
// with a band of the tool's cutting distance around it. The band is judged against the
// buffer GEOS (a geometry library nobody here wrote) makes of the same lines.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/Builder.h"
#include "core/ClampAreas.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "support/Fixture.h"

namespace {

class ClampAreasTest : public KestrilonTest {
protected:
    static TObjHeader*& DS() { return MainVars.DataStart; }
    static TObjHeader*& DE() { return MainVars.DataEnd; }
    // A polyline on the clamp layer through Pts (straight segments).
    static TObjHeader* Pline(const std::vector<Osy>& Pts, uint8_t La = LayerUpin) {
        StartObj(Pts[0]);
        for (size_t i = 1; i < Pts.size(); ++i) AddSeg(Pts[i], 0, CoordTol);
        return MakeObj(La, DS(), DE());
    }
};

// The jaw 10..14 x -5..5 drawn in each way a user draws a clamp: its inside is kept
// clear, its surroundings within the tool's distance too, and the rest of the table is
// free; a chain that stays open is named, and keeps off only its own band.
TEST_F(ClampAreasTest, EveryWayOfDrawingAClampProtectsWhatItEncloses) {
    const std::vector<Osy> jaw{{10, -5}, {14, -5}, {14, 5}, {10, 5}, {10, -5}};
    struct TCase {
        const char* Name;
        void (*Draw)(const std::vector<Osy>& Jaw);
        bool Inside;  // the middle of the jaw is kept clear
        size_t Open;  // chains named as open
    };
    const TCase cases[] = {
        {"closed polyline", [](const std::vector<Osy>& J) { Pline(J); }, true, 0},
        {"opened by 0.001 mm",
         [](const std::vector<Osy>& J) {
             std::vector<Osy> p = J;
             p.back().y += 0.001L;
             Pline(p);
         },
         true, 0},
        {"four lines",
         [](const std::vector<Osy>& J) {
             for (size_t i = 0; i + 1 < J.size(); ++i) EnPline.LineAdd(J[i], J[i + 1], LayerUpin, DS(), DE());
         },
         true, 0},
        {"four lines, one turned and 0.005 mm off",
         [](const std::vector<Osy>& J) {
             EnPline.LineAdd(J[0], J[1], LayerUpin, DS(), DE());
             EnPline.LineAdd(J[2], J[1], LayerUpin, DS(), DE());
             EnPline.LineAdd(J[2], J[3], LayerUpin, DS(), DE());
             EnPline.LineAdd(J[3], Osy{J[0].x + 0.005L, J[0].y}, LayerUpin, DS(), DE());
         },
         true, 0},
        {"grouped with its screw, the group in a group",
         [](const std::vector<Osy>& J) {
             Pline(J);
             EnPline.CircleAdd(Osy{12, 0}, 1, LayerUpin, DS(), DE());
             TObjHeader* g = MakeGroup(false, DS(), DE());
             AppendObj(g, DS(), DE());
             EnPoint.Add(Osy{50, 50}, 1, DS(), DE());
             TObjHeader* outer = MakeGroup(false, DS(), DE());
             outer->Layer = 1;
             AppendObj(outer, DS(), DE());
         },
         true, 0},
        {"a 3D polyline", [](const std::vector<Osy>& J) {
             StartObj3D(Osy3D{J[0].x, J[0].y, 0});
             for (size_t i = 1; i < J.size(); ++i) AddSeg3D(Osy3D{J[i].x, J[i].y, 2}, 0, CoordTol);
             MakeObj3D(LayerUpin, DS(), DE());
         },
         true, 0},
        {"three lines of four", [](const std::vector<Osy>& J) {
             for (size_t i = 0; i + 2 < J.size(); ++i) EnPline.LineAdd(J[i], J[i + 1], LayerUpin, DS(), DE());
         },
         false, 1},
        {"two lines 1 mm apart", [](const std::vector<Osy>& J) {
             EnPline.LineAdd(J[0], J[1], LayerUpin, DS(), DE());
             EnPline.LineAdd(Osy{J[1].x, J[1].y + 1}, J[2], LayerUpin, DS(), DE());
         },
         false, 2},
        {"a strap: one line", [](const std::vector<Osy>&) { EnPline.LineAdd({12, -5}, {12, 5}, LayerUpin, DS(), DE()); },
         false, 1},
    };
    const Extended d = 0.5L;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(DS(), DE());
        c.Draw(jaw);
        TClampAreas a;
        a.Build(DS(), d);
        EXPECT_EQ(a.PointUnder({11, 3}), c.Inside);
        EXPECT_EQ(a.OpenLines().size(), c.Open);
        // The band: within d of the drawn lines, never beyond.
        const bool strap = std::string(c.Name).find("strap") != std::string::npos;
        const Osy near{(strap ? 12 : 14) + d - 0.01L, 0}, far{(strap ? 12 : 14) + d + 0.01L, 0};
        EXPECT_TRUE(a.PointUnder(near));
        EXPECT_FALSE(a.PointUnder(far));
        // A rapid across the jaw enters it; one beside it does not.
        EXPECT_TRUE(a.Crosses({0, 0}, {30, 0}));
        EXPECT_FALSE(a.Crosses({0, 8}, {30, 8}));
        // A path along the jaw's middle (under the jaw, crossing the strap) is under.
        StartObj({11, -2});
        AddSeg({13, -2}, 0, CoordTol);
        AddSeg({13, 2}, -GeomPi / 2, CoordTol);
        TObjHeader* path = MakeObj(1, DS(), DE());
        EXPECT_EQ(a.PlineUnder(path), c.Inside || strap);
        EXPECT_EQ(ClampOpenLinesText(a.OpenLines()).find("Upin: otevřen") == 0, c.Open > 0);
    }
}

// Objects on other layers, also in a group on the clamp layer, are no clamp; a point on
// the clamp layer keeps the tool's distance around it.
TEST_F(ClampAreasTest, OnlyObjectsOnTheClampLayerAreClamps) {
    Pline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, 1);
    TObjHeader* g = MakeGroup(false, DS(), DE());
    g->Layer = LayerUpin;
    AppendObj(g, DS(), DE());
    EnPoint.Add(Osy{20, 20}, LayerUpin, DS(), DE());
    TClampAreas a;
    a.Build(DS(), 1);
    EXPECT_FALSE(a.PointUnder({2, 2}));
    EXPECT_TRUE(a.PointUnder({20.9L, 20}));
    EXPECT_FALSE(a.PointUnder({21.1L, 20}));
    a.Build(DS(), 0);
    EXPECT_FALSE(a.PointUnder({20, 20}));
}

// Generated clamps (open chains of lines and arcs, closed outlines), their areas against
// GEOS's buffer of the same lines with round ends and bends: a point or a move closer to
// the lines than the distance (or inside a closed outline) is under, one farther is not.
TEST_F(ClampAreasTest, AreasAreTheBufferOfTheLines) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::mt19937 rnd(20240611);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rnd); };
    int judged = 0;
    for (int k = 0; k < 120; ++k) {
        FreeObjList(DS(), DE());
        const bool closed = k % 3 == 0;
        std::vector<Osy> pts;
        std::vector<Extended> alfa;
        if (closed) {
            // A star-shaped outline: simple, whatever the radii.
            const int n = 3 + k % 5;
            for (int i = 0; i < n; ++i) {
                const double a = 2 * double(GeomPi) * (i + uni(0, 0.6)) / n, r = uni(2, 8);
                pts.push_back({r * std::cos(a), r * std::sin(a)});
                alfa.push_back(0);
            }
            pts.push_back(pts[0]);
        } else {
            pts.push_back({uni(-5, 5), uni(-5, 5)});
            for (int i = 0; i < 1 + k % 4; ++i) {
                pts.push_back({uni(-8, 8), uni(-8, 8)});
                alfa.push_back(k % 2 ? uni(-2.5, 2.5) : 0);
            }
        }
        StartObj(pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) AddSeg(pts[i], alfa[i - 1], CoordTol);
        TObjHeader* clamp = MakeObj(LayerUpin, DS(), DE());
        ASSERT_EQ(clamp->Type, ObjPline);
        const Extended dist = uni(0.05, 2.5);
        TClampAreas a;
        a.Build(DS(), dist);
        // The same lines for GEOS, arcs as chords within 1e-5 mm.
        std::vector<Osy> dense{AsPline(clamp)->S};
        Osy from = AsPline(clamp)->S;
        for (int32_t i = 0; i < PlineSegCount(clamp); ++i) {
            const TPlineSeg& g = PlineSegs(clamp)[i];
            if (std::fabs(g.Alfa) > CoordTol) {
                Osy c;
                Extended r;
                ArcCenter(from, g.E, g.Alfa, c, r);
                const int n = std::max(8, int(std::fabs(g.Alfa) / (2 * std::acos(1 - 1e-5 / double(r)))) + 1);
                const Extended a0 = Angle(c, from);
                for (int j = 1; j < n; ++j)
                    dense.push_back({c.x + r * std::cos(a0 + g.Alfa * j / n), c.y + r * std::sin(a0 + g.Alfa * j / n)});
            }
            dense.push_back(g.E);
            from = g.E;
        }
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(dense.size()), 2);
        for (unsigned i = 0; i < dense.size(); ++i) GEOSCoordSeq_setXY_r(h, s, i, double(dense[i].x), double(dense[i].y));
        GEOSGeometry* line = GEOSGeom_createLineString_r(h, GEOSCoordSeq_clone_r(h, s));
        GEOSGeometry* shape = closed ? GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0) : line;
        if (!closed) GEOSCoordSeq_destroy_r(h, s);
        auto geosDist = [&](GEOSGeometry* g) {
            double dd = 0;
            GEOSDistance_r(h, shape, g, &dd);
            GEOSGeom_destroy_r(h, g);
            return dd;
        };
        for (int i = 0; i < 60; ++i) {
            const Osy p{uni(-12, 12), uni(-12, 12)};
            const double gd = geosDist(GEOSGeom_createPointFromXY_r(h, double(p.x), double(p.y)));
            if (std::fabs(gd - double(dist)) < 1e-4) continue;
            ++judged;
            EXPECT_EQ(a.PointUnder(p), gd < double(dist)) << k << ": (" << double(p.x) << ", " << double(p.y)
                                                           << ") at " << gd << " of " << double(dist);
            const Osy q{uni(-12, 12), uni(-12, 12)};
            GEOSCoordSequence* m = GEOSCoordSeq_create_r(h, 2, 2);
            GEOSCoordSeq_setXY_r(h, m, 0, double(p.x), double(p.y));
            GEOSCoordSeq_setXY_r(h, m, 1, double(q.x), double(q.y));
            const double md = geosDist(GEOSGeom_createLineString_r(h, m));
            if (std::fabs(md - double(dist)) < 1e-4) continue;
            EXPECT_EQ(a.Crosses(p, q), md < double(dist)) << k << ": move to (" << double(q.x) << ", " << double(q.y)
                                                          << ") at " << md << " of " << double(dist);
        }
        if (closed) GEOSGeom_destroy_r(h, line);
        GEOSGeom_destroy_r(h, shape);
    }
    GEOS_finish_r(h);
    EXPECT_GT(judged, 5000);
}

}  // namespace
