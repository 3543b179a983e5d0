// Arcs at the edges of what the arc writers take, written by each export and read back
// as its control runs the program: long chains of small arcs (the engraver's grid is a
// large part of their radius) and of arcs of a large radius (an angle's last decimal
// moves their ends), and circles drawn as a short line and one nearly full arc; every
// point of the cut stays within one of the program's steps of the drawn path, every
// point of the drawn path is cut, and the cut ends where the drawing does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "NcJob.h"
#include "commands/TellFile.h"
#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "platform/ScriptResponder.h"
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
    // A circle of radius 10 drawn as a short line and one nearly full arc back to its
    // start (as DXF writers close a circle); returns its end, the start.
    static Osy NearlyFullCircle(Extended Line) {
        const Osy c{20, 20}, s{30, 20};
        const Extended a = 2 * std::asin(Line / 20);
        const Osy e{c.x + 10 * std::cos(a), c.y + 10 * std::sin(a)};
        StartObj(s);
        AddSeg(e, 0, CoordTol);
        AddSeg(s, 2 * GeomPi - a, CoordTol);
        MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
        return s;
    }
};

// The program R says was written: the engraver tells, in its list, the spindle speed and
// plunge height it has no words for; the others tell nothing.
bool Written(const TWriteResult& R, bool Engraver) {
    TScriptResponder S;
    if (Engraver) S.ExpectModal("ErrorDialog", mrOk);
    const bool ok = TellWrite(R);
    EXPECT_TRUE(S.Done());
    return ok;
}

TEST_F(ArcEdgesTest, ChainsOfSmallAndLargeArcsStayWithinAStepOfTheDrawing) {
    SetTool(1, {0.2L}).JmNastroje = "N1 rytec";  // Datron's number, without a notice
    const struct {
        const char* Name;
        TWriteResult (*Save)(const std::string&, bool);
        TMachineRun (*Read)(const std::string&);
        Extended RMin, RMax, Tol;  // the tolerance: the program's step, and a hair
        Extended Line = 0;         // a circle of this closing line instead of a chain
    } cases[] = {
        {"GravoGraph circle", SaveExp, ReadExpProgram, 10, 10, 0.0251L, 0.015L},
        {"Datron circle", SaveMcr, ReadMcrProgram, 10, 10, 0.0011L, 0.015L},
        {"Isel circle", SaveNcp, ReadNcpProgram, 10, 10, 0.0016L, 0.015L},
        {"Datron circle, tiny line", SaveMcr, ReadMcrProgram, 10, 10, 0.0011L, 0.00017L},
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
        const Osy end = c.Line > 0 ? NearlyFullCircle(c.Line) : Chain(c.RMax > 10 ? 60 : 200, c.RMin, c.RMax, 7);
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
        ASSERT_TRUE(Written(c.Save(file, true), c.Save == SaveExp));
        const TMachineRun run = c.Read(ReadFile(file));
        ASSERT_TRUE(run.Ok) << run.Messages;
        Extended worst = 0;
        Osy at{0, 0}, last{0, 0};
        TPathSet cut;
        for (const TMachineMove& m : run.Moves) {
            if (m.Rapid || !(m.To.z < 0) || !(m.From.z < 0)) continue;
            const std::vector<Osy3D> along = MovePoints(m, step);
            for (const Osy3D& p : along) {
                const Extended d = drawn.Dist(Osy{p.x, p.y}, 0.1L);
                if (d > worst) worst = d, at = Osy{p.x, p.y};
            }
            for (size_t i = 0; i < along.size(); i += 39)
                cut.Add(std::vector<Osy3D>(along.begin() + long(i), along.begin() + long(std::min(i + 40, along.size()))));
            last = Osy{m.To.x, m.To.y};
        }
        EXPECT_LT(worst, c.Tol) << "at " << double(at.x) << " " << double(at.y);
        EXPECT_LT(Dist(last, end), c.Tol);
        // And the whole drawing is cut: no arc is left out.
        Extended uncut = 0;
        for (const Osy& q : PathPoints(MainVars.DataStart, step * 4))
            if (const Extended d = cut.Dist(q, 0.1L); d > uncut) uncut = d, at = q;
        EXPECT_LT(uncut, c.Tol) << "at " << double(at.x) << " " << double(at.y);
    }
}

// A nearly straight arc (a polyline's bulge rounded by a CAD program: 0.00001 over 50
// mm) bends less than half the engraver's step: it is a line, not an arc round a centre
// kilometres away beyond the engraver's numbers.
TEST_F(ArcEdgesTest, AFlatArcGoesToTheEngraverAsALine) {
    SetTool(1, {0.2L});
    StartObj(Osy{0, 0});
    AddSeg(Osy{50, 0}, 4 * std::atan(0.00001L), CoordTol);
    MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
    const std::string file = InDir("flat.exp");
    ASSERT_TRUE(Written(SaveExp(file, true), true));
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("AA"), std::string::npos) << text;
    EXPECT_NE(text.find("PA2000,0;"), std::string::npos) << text;
    const TMachineRun run = ReadExpProgram(text);
    ASSERT_TRUE(run.Ok) << run.Messages;
}

}  // namespace
