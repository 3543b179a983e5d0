// G-code programs that CAM post-processors, a control's own samples and a vector
// converter wrote, imported as their XY projection, lie on the path the standard
// interpreter (rs274) takes: millimetres and inches, centre and radius arcs, helices in
// the XY, ZX and YZ planes, heights and feeds given by parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "formats/ReadResult.h"
#include "output/GcodeRead.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"
#include "support/NcMachine.h"
#include "support/NearPieces.h"
#include "support/ReadTold.h"

namespace {

constexpr Extended Pi = 3.14159265358979323846L;

// A segment of a read path with its start.
struct TSeg {
    Osy S;
    TPlineSeg Seg;
};

using TGcodeSamplesTest = KestrilonTest;

TEST_F(TGcodeSamplesTest, SampleProgramsLieOnTheInterpretersPath) {
    const std::string nc = "/usr/share/linuxcnc/ncfiles/";
    const std::string programs[] = {
        nc + "plasmatest.ngc",  // a plasma post-processor, millimetres
        nc + "cds.ngc",         // written by hand, inches, radius arcs
        nc + "arcspiral.ngc",   // a generated spiral of modal radius arcs, inches
        nc + "tort.ngc",        // helices in all three planes
        // a CAM program's engraving of lettering, centre arcs
        "/usr/share/doc/linuxcnc/examples/sample-configs/sim/craftsman/screens/craftsmancnc.ngc",
        // heights and feeds by named parameters and expressions, as the control's own
        // examples set them: the XY words are plain numbers
        WriteFile("params.ngc", "#<z_safe> = 2\n#<z_cut> = -0.5\n#<feed> = 300\nG21 G90 G17\nG0 Z#<z_safe>\n"
                                "G0 X0 Y0\nG1 Z#<z_cut> F#<feed>\nG1 X20 Y0\nG2 X30 Y10 I0 J10\n"
                                "G1 X30 Y20 Z[#<z_cut>-0.1] F[#<feed>/2]\nG0 Z#<z_safe>\nG0 X40 Y0\n"
                                "G1 Z#<z_cut>\nG1 X50 Y5\nG0 Z#<z_safe>\nM2\n"),
    };
    int tried = 0;
    for (const std::string& f : programs) {
        if (!TextFileExists(f)) continue;
        SCOPED_TRACE(f);
        const TMachineRun run = RunOnMachine(f, Dir());
        if (!run.Ok && run.Moves.empty()) GTEST_SKIP() << "rs274 is not available: " << run.Messages;
        ++tried;
        // The interpreter's feed moves as points 0.02 mm apart, and its path as pieces.
        std::vector<Osy> feed;
        TPieces path;
        for (const TMachineMove& m : run.Moves) {
            const std::vector<Osy3D> pts = MovePoints(m, 0.05L);
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                path.push_back({Osy{pts[i].x, pts[i].y}, Osy{pts[i + 1].x, pts[i + 1].y}});
            if (!m.Rapid)
                for (const Osy3D& p : pts) feed.push_back(Osy{p.x, p.y});
        }
        ASSERT_FALSE(feed.empty());
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder R;
        // Its error list may name what the projection leaves out (plasma on/off).
        const TNcRead read = Drawn(LoadNc(f));
        ASSERT_TRUE(read.Read);
        TPieces ours;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Type == ObjPline) AddChords(p, 32, ours);
        ASSERT_FALSE(ours.empty());
        const TNearPieces toOurs(ours), toPath(path);
        double worst = 0;
        for (const Osy& p : feed) worst = std::max(worst, toOurs.Distance(p));
        EXPECT_LT(worst, 0.1);
        worst = 0;
        for (const auto& q : ours) worst = std::max(worst, toPath.Distance(q.second));
        EXPECT_LT(worst, 0.1);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    }
    if (!tried) GTEST_SKIP() << "the control's sample programs are not installed";
}

// The control's drilling samples: a bolt circle drilled by a canned cycle repeated by
// L at polar steps, and holes placed by polar words. Each hole the interpreter drills
// (a feed in Z alone) is one point of ours, and every point is such a hole; a line
// whose numbers are expressions is listed instead, and only its holes are missing.
TEST_F(TGcodeSamplesTest, CannedCycleSamplesDrillWhereTheInterpreterDoes) {
    const struct {
        const char* File;
        size_t Holes, Missing;  // the interpreter's holes; of them, those of listed lines
    } samples[] = {{"hole-circle.ngc", 6, 0}, {"polar.ngc", 26, 17}};
    int tried = 0;
    for (const auto& c : samples) {
        const std::string f = std::string("/usr/share/linuxcnc/ncfiles/") + c.File;
        if (!TextFileExists(f)) continue;
        SCOPED_TRACE(f);
        const TMachineRun run = RunOnMachine(f, Dir());
        if (!run.Ok && run.Moves.empty()) GTEST_SKIP() << "rs274 is not available: " << run.Messages;
        ++tried;
        std::vector<Osy> holes;
        for (const TMachineMove& m : run.Moves)
            if (!m.Rapid && !m.Arc && std::hypot(double(m.To.x - m.From.x), double(m.To.y - m.From.y)) < 1e-9)
                holes.push_back(Osy{m.To.x, m.To.y});
        ASSERT_EQ(holes.size(), c.Holes);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder R;
        const TNcRead read = Drawn(LoadNc(f));
        ASSERT_TRUE(read.Read);
        EXPECT_EQ(read.ErrorList.empty(), !c.Missing);
        EXPECT_TRUE(R.Shown.empty());
        std::vector<Osy> ours;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            EXPECT_EQ(p->Type, ObjPoint);
            if (p->Type == ObjPoint) ours.push_back(AsPoint(p)->S);
        }
        ASSERT_EQ(ours.size(), holes.size() - c.Missing);
        auto nearest = [](const Osy& P, const std::vector<Osy>& In) {
            double best = 1e9;
            for (const Osy& q : In) best = std::min(best, std::hypot(double(P.x - q.x), double(P.y - q.y)));
            return best;
        };
        for (const Osy& p : ours) EXPECT_LT(nearest(p, holes), 0.01);
        if (!c.Missing)
            for (const Osy& h : holes) EXPECT_LT(nearest(h, ours), 0.01);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    }
    if (!tried) GTEST_SKIP() << "the control's sample programs are not installed";
}

// Arcs in radius form are the interpreter's: the shorter arc for a positive R, the longer
// for a negative one, the half circle where R is half the chord within the interpreter's
// allowance. An arc ending where it starts, or whose radius is short of half its chord,
// the interpreter refuses: the reading names its line and draws nothing of it.
TEST_F(TGcodeSamplesTest, RadiusArcsAreTheInterpretersOrNamed) {
    struct TArc {
        Osy S, E;
        bool Cw;
        Extended R;
        int Plane = 17;
    };
    std::vector<TArc> taken, refused;
    int k = 0;
    for (const Extended half : {0.5L, 5.0L, 40.0L}) {
        for (const Extended deg : {0.0L, 130.0L}) {
            const Osy s{3, -2};
            const Extended a = deg * Pi / 180;
            const Osy e{s.x + 2 * half * std::cos(a), s.y + 2 * half * std::sin(a)};
            for (const bool cw : {true, false})
                for (const int sign : {1, -1})
                    for (const Extended over : {-0.0005L, 0.0L, 0.3L * half, 9 * half})
                        taken.push_back({s, e, cw, sign * (half + over)});
            // Directions and signs vary from row to row: the interpreter takes its time.
            for (const Extended shortBy : {0.002L, 0.3L * half}) {
                refused.push_back({s, e, k % 2 == 0, (k % 3 ? 1 : -1) * (half - shortBy)});
                ++k;
            }
        }
    }
    refused.push_back({{3, -2}, {3, -2}, true, 5});
    refused.push_back({{3, -2}, {3, -2}, false, -5});
    refused.push_back({{3, -2}, {3, -2}, false, 5, 18});
    auto word = [](char L, Extended V) {
        char b[48];
        std::snprintf(b, sizeof b, "%c%.6f", L, double(V));
        return std::string(b);
    };
    auto arcLine = [&](const TArc& A) {
        const bool xy = A.Plane == 17;
        return std::string(A.Cw ? "G2 " : "G3 ") + word('X', A.E.x) + " " + word(xy ? 'Y' : 'Z', A.E.y) + " " +
               word('R', A.R) + " F100";
    };
    auto program = [&](const std::vector<TArc>& Arcs) {
        std::string t = "G21 G90 G17\n";
        for (const TArc& A : Arcs) {
            const bool xy = A.Plane == 17;
            t += "G17 G0 " + word('X', A.S.x) + " " + word(xy ? 'Y' : 'Z', A.S.y) + "\nG" +
                 std::to_string(A.Plane) + " " + arcLine(A) + "\n";
        }
        return t + "M2\n";
    };
    auto read = [](const std::string& Text, std::vector<std::string>& Errors) {
        TObjHeader *s = nullptr, *e = nullptr;
        ReadNcText(Text, s, e, Errors);
        std::vector<std::vector<TSeg>> paths;
        for (TObjHeader* p = s; p; p = p->Next) {
            paths.emplace_back();
            for (int i = 0; i < PlineSegCount(p); ++i) paths.back().push_back({PlineSegStart(p, i), PlineSegs(p)[i]});
        }
        FreeObjList(s, e);
        return paths;
    };
    // Every arc taken: the interpreter runs them all, and each of ours has its centre,
    // end and sweep.
    const std::string text = program(taken);
    const TMachineRun run = RunOnMachine(WriteFile("taken.ngc", text), Dir());
    if (!run.Ok && run.Moves.empty()) GTEST_SKIP() << "rs274 is not available: " << run.Messages;
    // It stops at an arc it refuses: all of them made is all of them taken. (What a
    // control of 32-bit floats would make of them is no matter for the reading.)
    std::vector<TMachineMove> arcs;
    for (const TMachineMove& m : run.Moves)
        if (m.Arc) arcs.push_back(m);
    ASSERT_EQ(arcs.size(), taken.size()) << run.Messages;
    std::vector<std::string> errors;
    const auto paths = read(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(paths.size(), taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(arcLine(taken[i]));
        const TMachineMove& m = arcs[i];
        Extended theirs = std::atan2(m.To.y - m.C.y, m.To.x - m.C.x) - std::atan2(m.From.y - m.C.y, m.From.x - m.C.x);
        if (m.Turn < 0 && theirs > 0) theirs -= 2 * Pi;
        if (m.Turn > 0 && theirs < 0) theirs += 2 * Pi;
        Extended ours = 0;
        for (const TSeg& g : paths[i]) {
            Osy c;
            Extended r;
            ArcCenter(g.S, g.Seg.E, g.Seg.Alfa, c, r);
            EXPECT_NEAR(double(c.x), double(m.C.x), 1e-3);
            EXPECT_NEAR(double(c.y), double(m.C.y), 1e-3);
            ours += g.Seg.Alfa;
        }
        EXPECT_NEAR(double(paths[i].back().Seg.E.x), double(m.To.x), 1e-4);
        EXPECT_NEAR(double(paths[i].back().Seg.E.y), double(m.To.y), 1e-4);
        EXPECT_NEAR(double(ours), double(theirs), 1e-3);
    }
    // Every arc refused: the interpreter stops at it; the reading names its line.
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(arcLine(refused[i]));
        const std::string one = program({refused[i]});
        const TMachineRun no = RunOnMachine(WriteFile("refused" + std::to_string(i) + ".ngc", one), Dir());
        EXPECT_TRUE(std::none_of(no.Moves.begin(), no.Moves.end(), [](const TMachineMove& m) { return m.Arc; }));
        EXPECT_NE(no.Messages.find("end point"), std::string::npos) << no.Messages;
        errors.clear();
        EXPECT_TRUE(read(one, errors).empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("(řádek 3): G" + std::to_string(refused[i].Plane) + " " + arcLine(refused[i])),
                  std::string::npos)
            << errors[0];
    }
}

}  // namespace
