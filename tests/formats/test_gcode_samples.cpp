// G-code programs that CAM post-processors, a control's own samples and a vector
// converter wrote, imported as their XY projection, lie on the path the standard
// interpreter (rs274) takes: millimetres and inches, centre and radius arcs, helices in
// the XY, ZX and YZ planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "output/GcodeRead.h"
#include "platform/ScriptResponder.h"
#include "shell/MainVars.h"
#include "support/Fixture.h"
#include "support/NcMachine.h"

namespace {

using TGcodeSamplesTest = KestrilonTest;

double SegDist(const Osy& P, const Osy& A, const Osy& B) {
    const double dx = double(B.x - A.x), dy = double(B.y - A.y), l = dx * dx + dy * dy;
    const double t = std::clamp(l > 0 ? (double(P.x - A.x) * dx + double(P.y - A.y) * dy) / l : 0.0, 0.0, 1.0);
    return std::hypot(double(P.x - A.x) - t * dx, double(P.y - A.y) - t * dy);
}

// Pieces bucketed on a 1 mm grid: the nearest piece within 0.1 mm of a point is found
// among the pieces of its cell.
class TNear {
public:
    explicit TNear(const std::vector<std::pair<Osy, Osy>>& P) : Pieces(P) {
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
    const std::vector<std::pair<Osy, Osy>>& Pieces;
    std::map<std::pair<long, long>, std::vector<size_t>> Grid;
};

TEST_F(TGcodeSamplesTest, SampleProgramsLieOnTheInterpretersPath) {
    const std::string nc = "/usr/share/linuxcnc/ncfiles/";
    const std::string programs[] = {
        nc + "plasmatest.ngc",  // a plasma post-processor, millimetres
        nc + "cds.ngc",         // written by hand, inches, radius arcs
        nc + "arcspiral.ngc",   // a generated spiral of modal radius arcs, inches
        nc + "tort.ngc",        // helices in all three planes
        // a CAM program's engraving of lettering, centre arcs
        "/usr/share/doc/linuxcnc/examples/sample-configs/sim/craftsman/screens/craftsmancnc.ngc",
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
        std::vector<std::pair<Osy, Osy>> path;
        for (const TMachineMove& m : run.Moves) {
            const std::vector<Osy3D> pts = MovePoints(m, 0.05L);
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                path.push_back({Osy{pts[i].x, pts[i].y}, Osy{pts[i + 1].x, pts[i + 1].y}});
            if (!m.Rapid)
                for (const Osy3D& p : pts) feed.push_back(Osy{p.x, p.y});
        }
        ASSERT_FALSE(feed.empty());
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        Osy mn, mx;
        TScriptResponder R;
        R.ExpectModal("ErrorDialog", mrOk);  // what the projection leaves out (plasma on/off) is listed
        ASSERT_TRUE(LoadNc(f, mn, mx));
        std::vector<std::pair<Osy, Osy>> ours;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            if (p->Type != ObjPline) continue;
            Osy s = AsPline(p)->S;
            for (int32_t i = 0; i < PlineSegCount(p); ++i) {
                const TPlineSeg& g = PlineSegs(p)[i];
                // Arcs by their chords' midpoints pushed out onto the circle.
                const int n = std::fabs(double(g.Alfa)) > 1e-9 ? 32 : 1;
                const double a = double(g.Alfa);
                const double dx = double(g.E.x - s.x), dy = double(g.E.y - s.y);
                const double h = n > 1 ? 1 / (2 * std::tan(a / 2)) : 0;
                const double cx = double(s.x + g.E.x) / 2 - dy * h, cy = double(s.y + g.E.y) / 2 + dx * h;
                const double r = std::hypot(double(s.x) - cx, double(s.y) - cy), a0 = std::atan2(double(s.y) - cy, double(s.x) - cx);
                Osy from = s;
                for (int k = 1; k <= n; ++k) {
                    const Osy to = k == n ? g.E : Osy{cx + r * std::cos(a0 + a * k / n), cy + r * std::sin(a0 + a * k / n)};
                    ours.push_back({from, to});
                    from = to;
                }
                s = g.E;
            }
        }
        ASSERT_FALSE(ours.empty());
        const TNear toOurs(ours), toPath(path);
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

}  // namespace
