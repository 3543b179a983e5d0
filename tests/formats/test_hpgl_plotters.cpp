// HPGL as plotters, cutters and CAD programs write it: circles, edged rectangles,
// scaling by SC onto P1/P2, label text and other instructions passed over by their own
// syntax; plots of other programs placed where hp2xx draws them; what our writer writes
// our reader reads, and layers no pen draws are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "formats/UniHPGL.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/DrawingTest.h"
#include "support/Fixture.h"
#include "support/PolyDistance.h"
#include "support/ReadTold.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

class HpglPlottersTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
        if (!HPInputDialog) CreateHPInputDialog();
        HPInputDialog->EditXscale->Text = "40";
        HPInputDialog->EditYscale->Text = "40";
    }
    // The polylines read from File, arcs as points 0.01 rad apart, in millimetres.
    std::vector<TPoly> Read(const std::string& File, THpglReport* Rep = nullptr) {
        FreeObjList(S, E);
        const THpglRead h = Drawn(LoadHPGL(File, HPInputDialog->Options()));
        EXPECT_TRUE(h.Read);
        EXPECT_TRUE(h.Problems.empty()) << h.Problems.front().Text;
        if (Rep) *Rep = h.Report;
        std::vector<TPoly> r;
        for (TObjHeader* p = S; p; p = p->Next) {
            if (p->Type == ObjPoint) r.push_back({{double(AsPoint(p)->S.x), double(AsPoint(p)->S.y)}});
            if (p->Type != ObjPline) continue;
            Osy s = AsPline(p)->S;
            TPoly q{{double(s.x), double(s.y)}};
            for (int32_t i = 0; i < PlineSegCount(p); ++i) {
                const TPlineSeg& g = PlineSegs(p)[i];
                const double a = double(g.Alfa);
                if (std::fabs(a) > 1e-9) {
                    // Centre from the chord and the included angle, counter-clockwise positive.
                    const double mx2 = double(s.x + g.E.x) / 2, my2 = double(s.y + g.E.y) / 2;
                    const double dx = double(g.E.x - s.x), dy = double(g.E.y - s.y), h = 1 / (2 * std::tan(a / 2));
                    const double cx = mx2 - dy * h, cy = my2 + dx * h;
                    const double r = std::hypot(double(s.x) - cx, double(s.y) - cy), a0 = std::atan2(double(s.y) - cy, double(s.x) - cx);
                    const int n = std::max(1, int(std::fabs(a) / 0.01));
                    for (int k = 1; k < n; ++k) q.push_back({cx + r * std::cos(a0 + a * k / n), cy + r * std::sin(a0 + a * k / n)});
                }
                q.push_back({double(g.E.x), double(g.E.y)});
                s = g.E;
            }
            r.push_back(q);
        }
        return r;
    }
    int Run(const std::string& Cmd) { return std::system((Cmd + " >" + InDir("run.log") + " 2>&1").c_str()); }
};

void Box(const std::vector<TPoly>& V, double Lo[2], double Hi[2]) {
    Lo[0] = Lo[1] = 1e300;
    Hi[0] = Hi[1] = -1e300;
    for (const TPoly& p : V)
        for (const auto& q : p) {
            Lo[0] = std::min(Lo[0], q.first), Lo[1] = std::min(Lo[1], q.second);
            Hi[0] = std::max(Hi[0], q.first), Hi[1] = std::max(Hi[1], q.second);
        }
}

// hp2xx's fig output (1200 units per inch, y downwards) as polylines in millimetres.
std::vector<TPoly> Hp2xxDrawing(const std::string& Fig) {
    std::vector<TPoly> want;
    std::istringstream in(Fig);
    std::string line;
    int left = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        if (left == 0) {
            std::vector<std::string> t;
            for (std::string x; w >> x;) t.push_back(x);
            if (t.size() == 16 && t[0] == "2") {
                left = std::atoi(t[15].c_str());
                want.emplace_back();
            }
            continue;
        }
        double x = 0, y = 0;
        while (left > 0 && (w >> x >> y)) {
            want.back().push_back({x * 25.4 / 1200, -y * 25.4 / 1200});
            --left;
        }
    }
    return want;
}

TEST_F(HpglPlottersTest, InstructionsOfPlottersAndCadPrograms) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::vector<TPoly> Want;  // at 40 steps per millimetre
        int Labels, Skipped;
    } cases[] = {
        {"circle round the pen, which stays", "IN;SP1;PU400,400;CI40;PD800,400;PU;",
         {{{11, 10}, {9, 10}, {11, 10}}, {{10, 10}, {20, 10}}}, 0, 0},
        {"edged rectangles, absolute and relative, pen kept", "IN;PU40,40;EA120,80;ER-40,-40;PD;PD40,0;PU;",
         {{{1, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {1, 0}}}, 0, 0},
        {"label text up to ETX, then to the terminator DT set",
         "IN;PU0,0;LBPD4000,4000;PA\x03;DT#;LBSP2;CI9999;#PD40,0;PU;", {{{0, 0}, {1, 0}}}, 2, 0},
        {"SC onto IP's points", "IN;IP400,400,800,800;SC0,10,0,10;PU0,0;PD10,10;PU;", {{{10, 10}, {20, 20}}}, 0, 0},
        {"IP with P1 only moves P2 with it", "IN;IP0,0,400,400;IP400,400;SC0,10,0,10;PU0,0;PD10,10;PU;",
         {{{10, 10}, {20, 20}}}, 0, 0},
        {"P1 alone: the default P2 moves with it", "IN;IP400,400;SC0,10,0,10;PU0,0;PD10,10;PU;",
         {{{10, 10}, {1198, 850}}}, 0, 0},
        {"SC without IP onto the default scaling points", "IN;SC0,100,0,100;PU0,0;PD100,100;PU;",
         {{{0, 0}, {1188, 840}}}, 0, 0},
        {"point factor without IP", "IN;SC0,2,0,3,2;PU0,0;PD100,100;PU;", {{{0, 0}, {5, 7.5}}}, 0, 0},
        {"isotropic without IP, centred", "IN;SC0,100,0,100,1;PU0,0;PD100,100;PU;", {{{174, 0}, {1014, 840}}}, 0, 0},
        {"isotropic placed left and bottom", "IN;IP0,0,800,400;SC0,10,0,10,1,0,0;PU0,0;PD10,10;PU;",
         {{{0, 0}, {10, 10}}}, 0, 0},
        {"isotropic placed right and top", "IN;IP0,400,800,0;SC0,10,0,10,1,100,100;PU0,0;PD10,10;PU;",
         {{{10, 10}, {20, 0}}}, 0, 0},
        {"IP after SC ends the scaling", "IN;SC0,10,0,10;IP0,0,400,400;PU0,0;PD10,10;PU;",
         {{{0, 0}, {0.25, 0.25}}}, 0, 0},
        {"IP after SC, then SC maps onto the new points",
         "IN;SC0,10,0,10;IP400,400,800,800;SC0,10,0,10;PU0,0;PD10,10;PU;", {{{10, 10}, {20, 20}}}, 0, 0},
        {"IN forgets IP and SC", "IN;IP0,0,400,400;SC0,10,0,10;IN;PU0,0;PD40,40;PU;", {{{0, 0}, {1, 1}}}, 0, 0},
        {"the window cuts a stroke", "IN;IW100,100,300,300;PU0,0;PD400,400;PU;", {{{2.5, 2.5}, {7.5, 7.5}}}, 0, 0},
        {"the window cuts a stroke in two",
         "IN;IW0,0,400,400;PU0,200;PD200,200,200,600,600,600,600,200,300,200;PU;",
         {{{0, 5}, {5, 5}, {5, 10}}, {{10, 5}, {7.5, 5}}}, 0, 0},
        {"a stroke wholly outside the window, and IW alone ends it",
         "IN;IW0,0,40,40;PU80,80;PD120,80;PD;PU;IW;PU0,0;PD400,0;PU;", {{{0, 0}, {10, 0}}}, 0, 0},
        {"RO turns the coordinate system", "IN;RO90;PU0,0;PD100,0,100,200;PU;RO180;PU0,0;PD100,0,100,200;PU;",
         {{{0, 0}, {0, 2.5}, {-5, 2.5}}, {{0, 0}, {-2.5, 0}, {-2.5, -5}}}, 0, 0},
        {"PS sets the scaling points", "IN;PS4000,2000;SC0,100,0,100;PU0,0;PD100,0,100,100;PU;",
         {{{0, 0}, {100, 0}, {100, 50}}}, 0, 0},
        {"PS turned by RO", "IN;PS4000,2000;RO90;SC0,100,0,100;PU0,0;PD100,0,100,100;PU;",
         {{{0, 0}, {0, 50}, {-100, 50}}}, 0, 0},
        {"IR in percent of the plot size", "IN;IR0,0,50,50;SC0,100,0,100;PU0,0;PD100,0,100,100;PU;",
         {{{0, 0}, {594, 0}, {594, 420}}}, 0, 0},
        {"steps of the plotter kept as drawn", "IN;PU0,0;PD1,1,2,0,3,1,4,0;PU;",
         {{{0, 0}, {0.025, 0.025}, {0.05, 0}, {0.075, 0.025}, {0.1, 0}}}, 0, 0},
        {"SC by point factor", "IN;IP0,0,4000,4000;SC0,4,0,8,2;PU10,5;PD20,5;PU;", {{{1, 1}, {2, 1}}}, 0, 0},
        {"SC isotropic centres the range", "IN;IP0,0,800,400;SC0,10,0,10,1;PU0,0;PD10,10;PU;", {{{5, 0}, {15, 10}}}, 0, 0},
        {"symbol mode letter, encoded polyline, fills and wedges skipped",
         "IN;SMA;PEZ<=:?;PU0,0;PD40,0;RA80,80;WG10,0,90;CO \"PD99,99\";PU;", {{{0, 0}, {1, 0}}}, 0, 3},
        {"device control and job language around the plot",
         "\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2\r\n\x1b.(;\x1b.I81;;17:\x1b.N;19:IN;PU0,0;PD0,40;PU;\x1b%0A\x1b" "E",
         {{{0, 0}, {0, 1}}}, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THpglReport rep;
        const std::vector<TPoly> got = Read(WriteFile("c.plt", c.Text), &rep);
        ASSERT_EQ(got.size(), c.Want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Our arcs come as sampled points: compare the shapes both ways.
            EXPECT_LT(Farthest({got[i]}, {c.Want[i]}), i == 0 && c.Want[0].size() == 3 ? 1.01 : 1e-9) << i;
            EXPECT_LT(Farthest({c.Want[i]}, {got[i]}), 1e-9) << i;
        }
        EXPECT_EQ(rep.Labels, c.Labels);
        EXPECT_EQ(rep.Skipped, c.Skipped);
    }
    // The circle is a true circle of radius 1 mm round (10, 10).
    const std::vector<TPoly> c = Read(WriteFile("ci.plt", "IN;PU400,400;CI40;"));
    ASSERT_EQ(c.size(), 1u);
    for (const auto& p : c[0]) EXPECT_NEAR(std::hypot(p.first - 10, p.second - 10), 1, 1e-9);
    EXPECT_EQ(S->Type, ObjPline);
    EXPECT_EQ(PlineSegCount(S), 2);
}

// Plots of other programs, placed where hp2xx draws them at their true size (its fig
// output, 1200 units per inch, y downwards, from the picture's corner).
TEST_F(HpglPlottersTest, PlotsOfOtherProgramsLieOnHp2xxsDrawing) {
    if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
    const std::string tests = "/usr/share/doc/hp2xx/hp-tests/";
    std::vector<std::string> files;
    // (Plots that scale without scaling points, such as arcs.hp, depend on the plotter's
    // own paper corners and are left out.)
    for (const char* f : {"ci.hp", "colors.hp", "thick.hp"})
        if (TextFileExists(tests + f)) files.push_back(tests + f);
    if (TextFileExists(tests + "acad.hp.gz") && std::system(("zcat " + tests + "acad.hp.gz > '" + InDir("acad.hp") + "'").c_str()) == 0)
        files.push_back(InDir("acad.hp"));
    if (std::system("command -v pstoedit >/dev/null 2>&1") == 0) {
        const std::string ps = WriteFile("p.ps", "%!PS\nnewpath 72 72 moveto 144 72 lineto 144 144 72 144 72 200 curveto "
                                                 "closepath stroke newpath 300 300 40 0 360 arc stroke showpage\n");
        if (Run("pstoedit -q -f hpgl '" + ps + "' '" + InDir("pstoedit.plt") + "'") == 0) files.push_back(InDir("pstoedit.plt"));
    }
    // Scaling first, then P1 alone: the plot is drawn in plotter steps.
    files.push_back(WriteFile("sc-ip.plt", "IN;SC0,2247,0,1800;IP3500,300;SP1;PU0,0;PD2247,0,2247,1800,0,0;PU;"));
    // (gnuplot's plots, too, scale without scaling points.)
    ASSERT_GE(files.size(), 6u);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        ASSERT_EQ(Run("hp2xx -q -t -m fig -f '" + InDir("ref.fig") + "' '" + f + "'"), 0);
        std::vector<TPoly> want = Hp2xxDrawing(ReadFile(InDir("ref.fig")));
        const std::vector<TPoly> got = Read(f);
        ASSERT_FALSE(want.empty());
        ASSERT_FALSE(got.empty());
        double lo[2], hi[2], wlo[2], whi[2];
        Box(got, lo, hi);
        Box(want, wlo, whi);
        EXPECT_NEAR(hi[0] - lo[0], whi[0] - wlo[0], 0.1);
        EXPECT_NEAR(hi[1] - lo[1], whi[1] - wlo[1], 0.1);
        for (TPoly& p : want)
            for (auto& q : p) q = {q.first - wlo[0] + lo[0], q.second - wlo[1] + lo[1]};
        EXPECT_LT(Farthest(got, want), 0.1);
        EXPECT_LT(Farthest(want, got), 0.1);
    }
}

// An arc of 13 km radius is written as the reader takes it and comes back within the half
// step; layers that no pen of the table draws are named, not dropped without a word.
TEST_F(HpglPlottersTest, WhatTheWriterWritesTheReaderReads) {
    if (!HPOutputDialog) CreateHPOutputDialog();
    HPOutputDialog->BtnFillTab->Click();
    HPOutputDialog->ChBoxOnlyOne->Checked = true;
    const Extended R = 13600000, half = 100.0L / R;  // a 200 mm chord, the centre beyond 2^30 steps
    EnPline.ArcAdd(Osy{10 + R * std::cos(Pi / 2 + half) , R * std::sin(Pi / 2 + half) - R + 10},
                   Osy{10 + R * std::cos(Pi / 2 - half), R * std::sin(Pi / 2 - half) - R + 10}, -2 * half, 1, S, E);
    ASSERT_TRUE(TellWrite(SaveHPGL(InDir("big.plt"), true, HPOutputDialog->Options())));
    const Osy s0 = AsPline(S)->S, e0 = PlineSegs(S)[0].E;
    HPInputDialog->EditXscale->Text = "80";
    HPInputDialog->EditYscale->Text = "80";
    FreeObjList(S, E);
    const THpglRead h = Drawn(LoadHPGL(InDir("big.plt"), HPInputDialog->Options()));
    ASSERT_TRUE(h.Read);
    EXPECT_TRUE(h.Problems.empty());  // no "Špatný HPGL soubor"
    ASSERT_NE(S, nullptr);
    EXPECT_NEAR(double(AsPline(S)->S.x), double(s0.x), 1.0 / 160);
    EXPECT_NEAR(double(PlineSegs(S)[PlineSegCount(S) - 1].E.x), double(e0.x), 1.0 / 160);
    EXPECT_NEAR(double(PlineSegs(S)[PlineSegCount(S) - 1].E.y), double(e0.y), 1.0 / 160);

    FreeObjList(S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 5}, 1, S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 6}, 9, S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 7}, LayerOrig, S, E);
    Glob.TabLayer[LayerOrig].Name = "Orig";
    Glob.TabLayer[9].Name = "T9";
    TScriptResponder Rs;
    Rs.ExpectMessage(mrOk, "Vrstvy T9, Orig");
    ASSERT_TRUE(TellWrite(SaveHPGL(InDir("part.plt"), true, HPOutputDialog->Options())));
    EXPECT_TRUE(Rs.Done());
    EXPECT_TRUE(TCmdHarness::LogHas("Err:HPGL export left out layers 9 68, no pen of the table draws them"));
}

}  // namespace

namespace {

// What converters write comes in whole: fig2dev's scaling points with P1 above P2 and
// fractional user units, its polygons and arcs, lie where hp2xx draws them; every ring
// of pstoedit's polygons comes in as a closed polyline.
TEST_F(HpglPlottersTest, PlotsOfConvertersComeInWhole) {
    const std::string fig = WriteFile("a.fig", "#FIG 3.2\nLandscape\nCenter\nMetric\nA4\n100.00\nSingle\n-2\n1200 2\n"
                                               "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                                               "\t 1200 1200 3600 1200 3600 2400 1200 2400 1200 1200\n"
                                               "2 3 0 1 0 7 50 -1 20 0.000 0 0 -1 0 0 4\n"
                                               "\t 4000 1000 5000 1000 4500 2000 4000 1000\n"
                                               "5 1 0 1 0 7 50 -1 -1 0.000 0 0 0 0 2400.000 3600.000 1800 3600 "
                                               "2400 3000 3000 3600\n"
                                               "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 6000 3000 600 600 6000 3000 "
                                               "6600 3000\n");
    if (std::system("command -v fig2dev >/dev/null 2>&1") == 0 && std::system("command -v hp2xx >/dev/null 2>&1") == 0) {
        const std::string plt = InDir("fig.plt");
        ASSERT_EQ(Run("fig2dev -L ibmgl '" + fig + "' '" + plt + "'"), 0);
        ASSERT_EQ(Run("hp2xx -q -t -m fig -f '" + InDir("ref.fig") + "' '" + plt + "'"), 0);
        const std::vector<TPoly> want = Hp2xxDrawing(ReadFile(InDir("ref.fig")));
        const std::vector<TPoly> got = Read(plt);
        ASSERT_FALSE(want.empty());
        ASSERT_GE(got.size(), 4u);
        double lo[2], hi[2], wlo[2], whi[2];
        Box(got, lo, hi);
        Box(want, wlo, whi);
        EXPECT_NEAR(hi[0] - lo[0], whi[0] - wlo[0], 0.3);
        EXPECT_NEAR(hi[1] - lo[1], whi[1] - wlo[1], 0.3);
        // hp2xx hatches the filled triangle inside: ours lies on its lines, the fill aside.
        std::vector<TPoly> moved = want;
        for (TPoly& p : moved)
            for (auto& q : p) q = {q.first - wlo[0] + lo[0], q.second - wlo[1] + lo[1]};
        // (hp2xx draws fig2dev's 0.3 mm pen as parallel strokes.)
        EXPECT_LT(Farthest(got, moved), 0.3);
    }
    // pstoedit's polygons: the letters O and B as outlines, five rings, each its own
    // closed polyline, through both of its HPGL drivers.
    if (std::system("command -v pstoedit >/dev/null 2>&1") == 0) {
        const std::string ps = WriteFile("ob.ps", "%!PS\n/Helvetica findfont 72 scalefont setfont\n72 72 moveto (OB) show\n"
                                                  "showpage\n");
        for (const char* driver : {"hpgl", "plot-hpgl"}) {
            SCOPED_TRACE(driver);
            const std::string plt = InDir(std::string(driver) + ".plt");
            ASSERT_EQ(Run(std::string("pstoedit -q -dt -f ") + driver + " '" + ps + "' '" + plt + "'"), 0);
            const std::vector<TPoly> rings = Read(plt);
            ASSERT_EQ(rings.size(), 5u);
            for (const TPoly& r : rings) {
                ASSERT_GE(r.size(), 4u);
                EXPECT_LT(std::hypot(r.front().first - r.back().first, r.front().second - r.back().second), 1e-9);
            }
        }
    }
    // Polygons as the HP-GL/2 format gives them: the first ring starts at the pen's
    // position at PM0, PM1 opens the next, and after PM2 the pen is up, so the move to the
    // next polygon draws nothing (a square with a square hole, then two triangles).
    const std::vector<TPoly> rings = Read(WriteFile(
        "rings.plt", "IN;SP1;PU400,400;PM0;PD4000,400,4000,4000,400,4000,400,400;PM1;PU1200,1200;"
                     "PD1200,3200,3200,3200,3200,1200,1200,1200;PM2;FP;EP;PA6000,6000;PM0;PD6800,6000,6800,6800,"
                     "6000,6000;PM1;PU7200,7200;PD7600,7200,7600,7600,7200,7200;PM2;FP;EP;PU;SP0;"));
    ASSERT_EQ(rings.size(), 4u);
    for (const TPoly& r : rings) {
        ASSERT_GE(r.size(), 4u);
        EXPECT_EQ(r.front(), r.back());
    }
}

}  // namespace
