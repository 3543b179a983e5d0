// The G-code reader: rapids separate paths, feed moves and arcs become polylines of
// lines and arcs on the layer of the last T word, drilling gives points, arc centres
// follow the arc-centre mode or the reading that fits, radius-form arcs follow their
// radius, comments hold no words, and other G codes go to the error list, capped,
// while their lines' moves stay.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/DrawRange.h"
#include "core/UniGeom.h"
#include "core/UniLog.h"
#include "formats/ReadResult.h"
#include "output/GcodeRead.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"

namespace {

constexpr Extended Pi = 3.14159265358979323846L;

class GcodeReadTest : public KestrilonTest {
protected:
    void TearDown() override {
        FreeObjList(S, E);
        KestrilonTest::TearDown();
    }
    std::vector<TObjHeader*> Read(const std::string& Text) {
        FreeObjList(S, E);
        Errors.clear();
        ReadNcText(Text, S, E, Errors);
        std::vector<TObjHeader*> v;
        for (TObjHeader* p = S; p; p = p->Next) v.push_back(p);
        return v;
    }
    // Centre and radius of segment I of polyline P.
    static void Arc(const TObjHeader* P, int I, Osy& C, Extended& R) {
        ArcCenter(PlineSegStart(P, I), PlineSegs(P)[I].E, PlineSegs(P)[I].Alfa, C, R);
    }
    TObjHeader *S = nullptr, *E = nullptr;
    std::vector<std::string> Errors;
};

TEST_F(GcodeReadTest, RapidsSeparatePathsAndDrillingGivesPoints) {
    const auto v = Read("G0 X1 Y1\nG1 Z-1\nG0 Z5\nG0 X2 Y0\nG1 X5 Y0\nG1 X5.0000001 Y0\nT3\nG1 X5 Y4\n"
                        "G0 Z5\nT65 G0 X0 Y0\nG17 G0 X9 Y9\nG1 X10 Y9");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->Type, ObjPoint);
    EXPECT_EQ(v[0]->Layer, 68);
    ASSERT_EQ(v[1]->Type, ObjPline);
    EXPECT_EQ(PlineSegCount(v[1]), 2);  // the step below the tolerance is dropped
    EXPECT_EQ(v[1]->Layer, 3);          // the layer of the T word when the path ends
    EXPECT_EQ(PlineSegs(v[1])[1].E.y, 4);
    // G17 does not make a feed move of a rapid: the last path starts at (9, 9).
    EXPECT_EQ(AsPline(v[2])->S.x, 9);
    EXPECT_EQ(v[2]->Layer, 68);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GcodeReadTest, LineEndsCommentsAndCommas) {
    const auto v = Read("G1 X1,5 Y2 ; X99\r\n(comment X99, T5) G1 X1.5 Y3,5,5\nG1 (move X77) X0 Y0 (end");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->Layer, 68);  // the T in the comment is no word
    ASSERT_EQ(PlineSegCount(v[0]), 3);
    EXPECT_EQ(PlineSegs(v[0])[0].E.x, 1.5L);
    EXPECT_EQ(PlineSegs(v[0])[1].E.y, 3.5L);  // a second comma ends the number
    EXPECT_EQ(PlineSegs(v[0])[2].E.x, 0);
    EXPECT_TRUE(Errors.empty());
}

// I and J as G90.1 or G91.1 state; else the reading whose centre is as far from the end
// as from the start. G90.1 and G91.1 leave the moves absolute.
TEST_F(GcodeReadTest, ArcCentresFollowTheArcCentreMode) {
    const struct {
        const char* Text;
        Osy C;
        Extended R;
    } Cases[] = {
        {"G90\nG0 X10 Y0\nG3 X0 Y10 I0 J0", {0, 0}, 10},
        {"G90\nG0 X10 Y0\nG3 X0 Y10 I-10 J0", {0, 0}, 10},
        {"G91\nG0 X10 Y0\nG3 X-10 Y10 I-10 J0", {0, 0}, 10},
        {"G90.1\nG0 X10 Y10\nG1 X20 Y10\nG3 X30 Y20 I20 J20", {20, 20}, 10},
        {"G91.1\nG0 X10 Y10\nG1 X20 Y10\nG3 X30 Y20 I0 J10", {20, 20}, 10},
        {"G90\nG0 X10 Y0\nG3 X0 Y10 R10", {0, 0}, 10},
        {"G90\nG0 X10 Y0\nG2 X0 Y10 R-10", {0, 0}, 10},
        {"G90\nG0 X10 Y0\nG2 X0 Y10 R10", {10, 10}, 10},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Text);
        const auto v = Read(c.Text);
        ASSERT_EQ(v.size(), 1u);
        const int last = PlineSegCount(v[0]) - 1;
        Osy C;
        Extended R;
        Arc(v[0], last, C, R);
        EXPECT_NEAR(double(C.x), double(c.C.x), 1e-9);
        EXPECT_NEAR(double(C.y), double(c.C.y), 1e-9);
        EXPECT_NEAR(double(R), double(c.R), 1e-9);
        EXPECT_NEAR(double(AsPline(v[0])->S.x), 10, 1e-12);  // no move became incremental
        EXPECT_TRUE(Errors.empty()) << Errors.front();
    }
    // An arc whose centre fits neither reading is drawn by the stated one and listed.
    Read("G0 X10 Y0\nG3 X0 Y10 I3 J4");
    EXPECT_EQ(Errors, (std::vector<std::string>{"Střed oblouku neleží stejně daleko od začátku a konce: G3 X0 Y10 I3 J4"}));
    Read("G90.1\nG0 X10 Y0\nG3 X0 Y10 I-10 J0");
    EXPECT_EQ(Errors.size(), 1u);
}

// A program as CAM programs and controls write them: program number, safety block,
// tool length offset, relative arc centres, radius arcs, comments of both kinds.
TEST_F(GcodeReadTest, ProgramsOfOtherMakersReadOntoTheirGeometry) {
    const auto v = Read(
        "%\nO1000 (PLATE)\n(T2  D=3. CR=0. - ZMIN=-1. - FLAT END MILL)\nN10 G90 G94 G17 G91.1\nN15 G21\n"
        "N20 G53 G0 Z0.\nN30 T2 M6\nN35 S12000 M3\nN40 G54\nN45 G0 X0. Y2.\nN50 G43 Z15. H2\n"
        "N55 G1 Z-1. F300. ; plunge\nN60 Y8.\nN65 G2 X2. Y10. I2. J0.\nN70 G1 X18.\n"
        "N75 G2 X20. Y8. R2.\nN80 G1 Y2.\nN85 G2 X18. Y0. I-2. J0. (corner)\nN90 G1 X2.\n"
        "N95 G2 X0. Y2. I0 J2. ;last corner\nN100 G0 Z15.\nN105 M5\nN110 G53 G0 Z0.\nM30\n%\n");
    ASSERT_EQ(v.size(), 1u);
    const TObjHeader* p = v[0];
    EXPECT_EQ(p->Layer, 2);
    EXPECT_NEAR(double(AsPline(p)->S.x), 0, 1e-6);
    EXPECT_NEAR(double(AsPline(p)->S.y), 2, 1e-6);
    const struct {
        Osy E;
        Extended Alfa;
    } Segs[] = {
        {{0, 8}, 0}, {{2, 10}, -Pi / 2}, {{18, 10}, 0}, {{20, 8}, -Pi / 2},
        {{20, 2}, 0}, {{18, 0}, -Pi / 2}, {{2, 0}, 0},  {{0, 2}, -Pi / 2},
    };
    ASSERT_EQ(PlineSegCount(p), int(std::size(Segs)));
    for (int i = 0; i < int(std::size(Segs)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(double(PlineSegs(p)[i].E.x), double(Segs[i].E.x), 1e-6);
        EXPECT_NEAR(double(PlineSegs(p)[i].E.y), double(Segs[i].E.y), 1e-6);
        EXPECT_NEAR(double(PlineSegs(p)[i].Alfa), double(Segs[i].Alfa), 1e-6);
    }
    // Every code the reader does not follow is listed with its line; the moves stayed.
    // G94, G54 and G43 change nothing in the projection: only the machine coordinates of
    // G53 were not followed.
    EXPECT_EQ(Errors, (std::vector<std::string>{"Nepodporovaný Gkód: N20 G53 G0 Z0.",
                                                "Nepodporovaný Gkód: N110 G53 G0 Z0."}));
}

// Both readings fit a full circle: without G90.1 the centre is relative, as RS-274 reads it.
TEST_F(GcodeReadTest, FullCircleBecomesTwoHalves) {
    for (const char* text : {"G0 X10 Y0\nG2 X10 Y0 I-5 J0", "G90.1\nG0 X10 Y0\nG2 X10 Y0 I5 J0"}) {
        SCOPED_TRACE(text);
        const auto v = Read(text);
        ASSERT_EQ(v.size(), 1u);
        ASSERT_EQ(PlineSegCount(v[0]), 2);
        EXPECT_NEAR(double(PlineSegs(v[0])[0].Alfa), -3.14159265358979, 1e-9);
        EXPECT_NEAR(double(PlineSegs(v[0])[0].E.x), 0, 1e-9);
    }
}

// A line with an unsupported code keeps its moves, unless the code gives its axis
// words another meaning (offsets, stored positions) or is a motion of its own.
TEST_F(GcodeReadTest, UnsupportedCodesAreListedAndCapped) {
    const auto v = Read("G1 X1 Y0\nG64 P0.01 X2 Y0\nG92 X0 Y0\nG1 X3 Y0\nG99999999999999999999999 X7\n"
                        "G73 X5 Y5 R1 Z-1\nX6 Y6\nG80\nG1 X9 Y9\nT99999999999999999999 G1 X3");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(PlineSegCount(v[0]), 4);  // to X1, X2, X3, X7: G92 moved nothing
    EXPECT_EQ(PlineSegs(v[0])[3].E.x, 7);
    EXPECT_EQ(AsPline(v[1])->S.x, 6);  // the peck cycle's holes are no path
    EXPECT_EQ(PlineSegCount(v[1]), 2);
    EXPECT_EQ(v[1]->Layer, 68);
    EXPECT_EQ(Errors, (std::vector<std::string>{"Nepodporovaný Gkód: G64 P0.01 X2 Y0", "Nepodporovaný Gkód: G92 X0 Y0",
                                                "Nepodporovaný Gkód: G99999999999999999999999 X7",
                                                "Nepodporovaný Gkód: G73 X5 Y5 R1 Z-1"}));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:unsuported Gcode (G73 X5 Y5 R1 Z-1)"));
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "G73 X1\n";
    Read(many);
    ASSERT_EQ(Errors.size(), MaxNcErrorLines + 1);
    EXPECT_EQ(Errors.back(), "... a dalších 1500 řádků");
}

// The reader shows nothing (the responder takes no dialog): the error list and its
// caption come back in the result, for IMPORT to show.
TEST_F(GcodeReadTest, LoadNcAppendsToTheDrawingWithItsExtent) {
    TScriptResponder Resp;
    const TNcRead none = LoadNc(InDir("none.nc"));
    EXPECT_FALSE(none.Read);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:FAILED Load NC, file not found (" + InDir("none.nc") + ")"));
    EXPECT_EQ(none.First, nullptr);
    EXPECT_EQ(none.Min.x, 1000000);
    const TNcRead r = Drawn(LoadNc(WriteFile("p.gnc", "G0 X-1 Y2\nG1 X4 Y7\nG73\nM2\n")));
    EXPECT_TRUE(r.Read);
    EXPECT_TRUE(Resp.Shown.empty());
    EXPECT_EQ(r.ListCaption, "Chyby v načtení gkódu");
    ASSERT_EQ(r.ErrorList.size(), 1u);
    EXPECT_NE(r.ErrorList[0].find("Nepodporovaný Gkód: G73"), std::string::npos);
    EXPECT_TRUE(r.Problems.empty());
    ASSERT_NE(MainVars.DataStart, nullptr);
    EXPECT_EQ(r.First, MainVars.DataStart);
    EXPECT_EQ(r.Min.x, -1);
    EXPECT_EQ(r.Max.y, 7);
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

// Each block of a drilling cycle G81..G89 drills at its XY, as the standard interpreter
// does: the cycle stays until G80 or another motion, L repeats it a step further each
// time in incremental mode; the holes are points as the drill import makes them.
TEST_F(GcodeReadTest, DrillingCyclesGiveAPointPerHole) {
    const struct {
        const char* Text;
        std::vector<Osy> Holes;
    } Cases[] = {
        {"G0 X1 Y1 Z5\nG81 X2 Y3 Z-1 R1 F100\nX4\nY6 Z-2\nG80\nG0 X9 Y9", {{2, 3}, {4, 3}, {4, 6}}},
        {"G98 G83 X1 Y1 Z-3 R1 Q0.5\nG82 X2 P1\nG85 X3\nG89 X4 P0.5\nG86 X5\nG87 X6 I1 J1 K1\nG88 X7 P1\nG84 X8\n"
         "G0 X0 Y0",
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
        {"G0 X10 Y10\nG91 G81 X5 Y0 Z-1 R1 L3\nG90 G80", {{15, 10}, {20, 10}, {25, 10}}},
        {"G20 G0 X0 Y0\nG99 G81 X1 Y0.5 Z-0.1 R0.1\nG1 X0 Y0", {{25.4L, 12.7L}}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Text);
        const auto v = Read(c.Text);
        EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
        std::vector<Osy> got;
        for (TObjHeader* p : v)
            if (p->Type == ObjPoint) got.push_back(AsPoint(p)->S);
        ASSERT_EQ(got.size(), c.Holes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(double(got[i].x), double(c.Holes[i].x), 1e-9) << i;
            EXPECT_NEAR(double(got[i].y), double(c.Holes[i].y), 1e-9) << i;
        }
    }
    // The move after the cycle is a path of its own, from the last hole.
    const auto v = Read("G81 X2 Y3 Z-1 R1\nG1 X5 Y3");
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(v[1]->Type, ObjPline);
    EXPECT_EQ(AsPline(v[1])->S.x, 2);
}

// The standard interpreter runs nothing after M2 or M30: neither does the reader, and the
// lines that followed are counted in the error list.
TEST_F(GcodeReadTest, ProgramEndStopsTheReading) {
    auto v = Read("G0 X0 Y0\nG1 X5 Y0\nM30\n%\n");
    EXPECT_EQ(v.size(), 1u);
    EXPECT_TRUE(Errors.empty());
    v = Read("G0 X0 Y0\nG1 X5 Y0 M2\n\n(second program)\nG0 X9 Y9\nG1 X20 Y9\nM30\n");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(PlineSegs(v[0])[0].E.x, 5);  // the end's own line is read
    EXPECT_EQ(Errors, (std::vector<std::string>{"Konec programu M2 na řádku 2, dalších 3 řádků nenačteno"}));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:program end M2 on line 2, 3 lines after it not read"));
    v = Read("G1 X1 M300\nG1 X2\nM3\nG1 X3\nM20\nG1 X4");  // no program end
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(PlineSegCount(v[0]), 4);
}

// G20 and G21 switch the units of every following coordinate (of their own line too):
// a program in inches comes in at its true size in millimetres.
TEST_F(GcodeReadTest, InchesAreReadAsInches) {
    const struct {
        const char* Text;
        Osy End;       // of the first path
        Extended Len;  // of its first segment
    } Cases[] = {
        {"G90G20M03S2000\nG0X1Y0\nG1X2Y0\nG1X2Y1", {50.8L, 25.4L}, 25.4L},
        {"G20 G90 G94 G17\nG0X1Y0\nG1X2Y0\nG1X2Y1", {50.8L, 25.4L}, 25.4L},
        {"G21\nG0X1Y0\nG1X2Y0\nG1X2Y1", {2, 1}, 1},
        {"G20\nG0X1Y0\nG21\nG1X26.4Y0\nG1X26.4Y1", {26.4L, 1}, 1},
        {"G20 G91\nG0 X1 Y0\nG1 X1\nG3 X-1 Y1 I-1 J0", {25.4L, 25.4L}, 25.4L},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Text);
        const auto v = Read(c.Text);
        EXPECT_TRUE(Errors.empty());
        ASSERT_EQ(v.size(), 1u);
        const TObjHeader* p = v[0];
        ASSERT_GE(PlineSegCount(p), 2);
        const Osy e = PlineSegs(p)[PlineSegCount(p) - 1].E;
        EXPECT_NEAR(double(e.x), double(c.End.x), 1e-9);
        EXPECT_NEAR(double(e.y), double(c.End.y), 1e-9);
        EXPECT_NEAR(double(Dist(AsPline(p)->S, PlineSegs(p)[0].E)), double(c.Len), 1e-9);
    }
    // A number the inches take beyond the range is no point: its line is listed.
    const std::string huge = "G1 X" + std::string(4931, '9') + " Y0";
    const auto v = Read("G20\nG0 X0 Y0\nG1 X1 Y0\n" + huge + "\nG1 X1 Y1");
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(PlineSegCount(v[0]), 2);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(std::isfinite(PlineSegs(v[0])[i].E.x));
    EXPECT_EQ(Errors, (std::vector<std::string>{"Číslo mimo rozsah: " + huge}));
}

}  // namespace

// Arcs in the ZX (G18) and YZ (G19) planes come as their projection onto XY, not as arcs
// of the XY plane through the wrong centre: every vertex lies on the projected curve.
TEST_F(GcodeReadTest, ArcsOfOtherPlanesComeAsTheirProjection) {
    const struct {
        const char* Text;
        Osy End;
        Extended Span;  // of the vertices' Y
        Extended (*Miss)(const Osy& P);
    } Cases[] = {
        // A half circle in ZX over X 0..10: a line along X, Y untouched.
        {"G18\nG0 X0 Y0 Z0\nG2 X10 Z0 I5 K0", {10, 0}, 0, [](const Osy& P) { return std::fabs(P.y); }},
        // The same in radius form, after a plus sign: the arc of radius 5 bulges in Z only.
        {"G18 G0 X+1 Y+2 Z+0\nG3 X11 Z0 R5", {11, 2}, 0, [](const Osy& P) { return std::fabs(P.y - 2); }},
        // A full turn of a helix in YZ about Y=5, Z=0, X rising 0..6.
        {"G19\nG0 X0 Y0 Z0\nG3 X6 Y0 Z0 J5 K0", {6, 0}, 10,
         [](const Osy& P) { return std::fabs(P.y - (5 - 5 * std::cos(2 * Pi * P.x / 6))); }},
        // Back in XY after G17: the arc is an arc again.
        {"G19\nG17\nG0 X0 Y0\nG2 X10 Y0 I5 J0", {10, 0}, 5, [](const Osy& P) { return std::fabs(Dist(P, Osy{5, 0}) - 5); }},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Text);
        const auto v = Read(c.Text);
        EXPECT_TRUE(Errors.empty());
        ASSERT_EQ(v.size(), 1u);
        const TObjHeader* p = v[0];
        Extended lo = AsPline(p)->S.y, hi = lo;
        for (int i = 0; i < PlineSegCount(p); ++i) {
            const Osy q = PlineSegs(p)[i].E;
            EXPECT_LT(c.Miss(q), 1e-6L) << i;
            lo = std::min(lo, q.y), hi = std::max(hi, q.y);
            if (PlineSegs(p)[i].Alfa == 0) continue;
            Osy ctr;
            Extended r;
            Arc(p, i, ctr, r);
            const Extended a = Angle(ctr, PlineSegStart(p, i)) + PlineSegs(p)[i].Alfa / 2;
            const Osy mid{ctr.x + r * std::cos(a), ctr.y + r * std::sin(a)};  // the arc's middle
            EXPECT_LT(c.Miss(mid), 1e-6L) << i;
            lo = std::min(lo, mid.y), hi = std::max(hi, mid.y);
        }
        const Osy e = PlineSegs(p)[PlineSegCount(p) - 1].E;
        EXPECT_NEAR(double(e.x), double(c.End.x), 1e-9);
        EXPECT_NEAR(double(e.y), double(c.End.y), 1e-9);
        EXPECT_NEAR(double(hi - lo), double(c.Span), 0.01);  // chords within 0.005 mm
    }
}

namespace {

// Parameters and expressions in words that do not place the move (Z, F, a cycle's R)
// change nothing of the projection: the line's XY is read. Where they place it, the
// line is left out and named, and a move from the point it left unknown is not drawn;
// so is every line of flow control (o-words), which is not run; and the count of lines
// left out tells a partial reading from a whole one.
TEST_F(GcodeReadTest, ParametersOnlyWhereTheyPlaceTheMoveLeaveItsLineOut) {
    size_t notRead = 0;
    Errors.clear();
    FreeObjList(S, E);
    ReadNcText("#<z_safe> = 5\n#1 = 2\nG0 Z#<z_safe>\nG0 X0 Y0\nG1 X10 Y5 Z[#1-0.1] F#<feed>\n"
               "G1 X[#1*2] Y0\nG1 Y7\nG0 Z#<z_safe>\nG81 X1.1 Y0.5 Z#104 R#100\nG80\n"
               "o100 repeat [800]\nG0 X20 Y20\no100 endrepeat\nO<sub> call [1]\nG2 X30 Y20 R#1\nM30\n",
               S, E, Errors, &notRead);
    std::vector<TObjHeader*> v;
    for (TObjHeader* p = S; p; p = p->Next) v.push_back(p);
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(v[0]->Type, ObjPline);
    EXPECT_EQ(AsPline(v[0])->S.x, 0);
    // To (10, 5); Y7 goes from an X the expression gave, which is not guessed: not drawn.
    ASSERT_EQ(PlineSegCount(v[0]), 1);
    EXPECT_EQ(PlineSegs(v[0])[0].E.x, 10);
    EXPECT_EQ(PlineSegs(v[0])[0].E.y, 5);
    ASSERT_EQ(v[1]->Type, ObjPoint);  // the drilling cycle's hole
    EXPECT_EQ(AsPoint(v[1])->S.x, 1.1L);
    EXPECT_EQ(Errors, (std::vector<std::string>{"Výraz ani parametr nelze načíst: G1 X[#1*2] Y0",
                                                "Pohyb z neznámého bodu (po vynechaném řádku) nenakreslen "
                                                "(řádek 7): G1 Y7",
                                                "Řízení programu (o-slovo) neprovedeno: O100 REPEAT [800]",
                                                "Řízení programu (o-slovo) neprovedeno: O100 ENDREPEAT",
                                                "Řízení programu (o-slovo) neprovedeno: O<SUB> CALL [1]",
                                                "Výraz ani parametr nelze načíst: G2 X30 Y20 R#1"}));
    EXPECT_EQ(notRead, 6u);
    // Parameters nested past any stack, brackets never closed: data, read in one pass.
    // The X the first line left unknown makes the last line a move from an unknown point.
    Read("G1 X" + std::string(200000, '#') + "1 Y2\nG1 Z" + std::string(200000, '[') + "\nG1 X1 Y1\n");
    EXPECT_EQ(Errors.size(), 2u);
}

// A coordinate beyond the drawing's range is refused at its line, also an arc's centre
// far out, which a tiny sweep once made a full circle of; the rest is read.
TEST_F(GcodeReadTest, CoordinatesBeyondTheDrawingsRangeAreRefusedAtTheirLine) {
    size_t notRead = 0;
    Errors.clear();
    FreeObjList(S, E);
    ReadNcText("G0 X0 Y0\nG2 X10 Y0 R1000000000000\nG1 X10 Y0\nG1 X2000000 Y0\nG1 X10 Y10\n"
               "G0 X0 Y0\nG2 X0 Y0 I-3000000 J0\nG81 X5 Y5 Z-1 R1\nG91 G81 X900000 Y0 L5\n",
               S, E, Errors, &notRead);
    std::vector<TObjHeader*> v;
    for (TObjHeader* p = S; p; p = p->Next) v.push_back(p);
    EXPECT_EQ(FirstBeyondDrawRange(S), nullptr);
    ASSERT_GE(v.size(), 1u);
    ASSERT_EQ(v[0]->Type, ObjPline);
    ASSERT_EQ(PlineSegCount(v[0]), 2);  // to (10, 0) and (10, 10)
    EXPECT_EQ(PlineSegs(v[0])[1].E.y, 10);
    EXPECT_EQ(Errors, (std::vector<std::string>{"Souřadnice mimo rozsah výkresu (1000000 mm): G2 X10 Y0 R1000000000000",
                                                "Souřadnice mimo rozsah výkresu (1000000 mm): G1 X2000000 Y0",
                                                "Souřadnice mimo rozsah výkresu (1000000 mm): G2 X0 Y0 I-3000000 J0"}));
    EXPECT_EQ(notRead, 3u);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:coordinate beyond the drawing's range (G1 X2000000 Y0)"));
}

}  // namespace
