// G-code programs that CAM post-processors, a control's own samples and a vector
// converter wrote, imported as their XY projection, lie on the path the standard
// interpreter (rs274) takes: millimetres and inches, centre and radius arcs, helices in
// the XY, ZX and YZ planes, heights and feeds given by parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "formats/ReadResult.h"
#include "output/GcodeRead.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"
#include "support/NcMachine.h"
#include "support/NearPieces.h"
#include "support/ReadTold.h"

namespace {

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

}  // namespace
