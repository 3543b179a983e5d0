// Arcs at the edges of what the arc writers take, written by each export and read back
// as its control runs the program: long chains of small arcs (the engraver's grid is a
// large part of their radius) and of arcs of a large radius (an angle's last decimal
// moves their ends); every point of the cut stays within one of the program's steps of
// the drawn path, and the cut ends where the drawing does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "NcJob.h"
#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "support/NcDialectRead.h"

namespace {

class ArcEdgesTest : public NcJobTest {
protected:
    // An open chain of Count arcs of radii in [RMin, RMax] turning either way, each
    // heading on from a random bend; returns its end.
    static Osy Chain(int Count, Extended RMin, Extended RMax, unsigned Seed) {
        std::mt19937_64 gen(Seed);
        std::uniform_real_distribution<double> u(0, 1);
        Osy p{3, 4};
        Extended heading = 0.3L;
        StartObj(p);
        for (int i = 0; i < Count; ++i) {
            const Extended r = RMin + (RMax - RMin) * Extended(u(gen));
            // Sweeps of small arcs up to a half circle; of large ones a few degrees.
            const Extended sweep = (i % 2 ? -1 : 1) * (RMax > 10 ? 0.004L + 0.01L * Extended(u(gen))
                                                                 : 0.4L + 2.6L * Extended(u(gen)));
            const Extended chord = 2 * r * std::sin(std::fabs(sweep) / 2);
            heading += (Extended(u(gen)) - 0.5L) * 0.6L;
            const Osy e{p.x + chord * std::cos(heading), p.y + chord * std::sin(heading)};
            AddSeg(e, sweep, CoordTol);
            p = e;
        }
        MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
        return p;
    }
};

TEST_F(ArcEdgesTest, ChainsOfSmallAndLargeArcsStayWithinAStepOfTheDrawing) {
    SetTool(1, {0.2L}).JmNastroje = "N1 rytec";  // Datron's number, without a notice
    const struct {
        const char* Name;
        bool (*Save)(const std::string&, bool);
        TMachineRun (*Read)(const std::string&);
        Extended RMin, RMax, Tol;  // the tolerance: the program's step, and a hair
    } cases[] = {
        {"GravoGraph small", SaveExp, ReadExpProgram, 0.05L, 0.2L, 0.0251L},
        {"Datron small", SaveMcr, ReadMcrProgram, 0.05L, 0.2L, 0.0011L},
        {"Datron large", SaveMcr, ReadMcrProgram, 480, 520, 0.0011L},
        // Isel's absolute centre is rounded on its own: a step and a half.
        {"Isel small", SaveNcp, ReadNcpProgram, 0.05L, 0.2L, 0.0016L},
        {"Isel large", SaveNcp, ReadNcpProgram, 480, 520, 0.0016L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        const Osy end = Chain(c.RMax > 10 ? 60 : 200, c.RMin, c.RMax, 7);
        // The drawn path in short pieces, each with its box, for quick distances.
        TPathSet drawn;
        std::vector<Osy3D> pts;
        // Samples far closer than the arcs' bend could hide a stray.
        const Extended step = std::clamp(c.RMin / 25, 0.002L, 0.05L);
        for (const Osy& q : PathPoints(MainVars.DataStart, step)) {
            pts.push_back(Osy3D{q.x, q.y, 0});
            if (pts.size() < 40) continue;
            drawn.Add(pts);
            pts = {pts.back()};
        }
        drawn.Add(pts);
        const std::string file = InDir("chain.nc");
        ASSERT_TRUE(c.Save(file, true));
        const TMachineRun run = c.Read(ReadFile(file));
        ASSERT_TRUE(run.Ok) << run.Messages;
        Extended worst = 0;
        Osy at{0, 0}, last{0, 0};
        for (const TMachineMove& m : run.Moves) {
            if (m.Rapid || !(m.To.z < 0) || !(m.From.z < 0)) continue;
            for (const Osy3D& p : MovePoints(m, step)) {
                const Extended d = drawn.Dist(Osy{p.x, p.y}, 0.1L);
                if (d > worst) worst = d, at = Osy{p.x, p.y};
            }
            last = Osy{m.To.x, m.To.y};
        }
        EXPECT_LT(worst, c.Tol) << "at " << double(at.x) << " " << double(at.y);
        EXPECT_LT(Dist(last, end), c.Tol);
    }
}

}  // namespace
