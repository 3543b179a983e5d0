// Arcs of a radius of 0.05 mm to 100 km at coordinates up to 1000 mm, written by the
// G-code export in every centre form and run through GRBL 1.1's own arc routine in
// 32-bit floats (support/NcFloatArcs): no segment end it computes lies more than
// 0.001 mm off its arc. Arcs that GRBL's routine holds stay arcs (a radius of 1 to
// 100 mm always); the others go as short moves, every end within 0.001 mm of the arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "output/GcodeProfiles.h"
#include "output/NcFloatArc.h"
#include "support/GcodeCfgText.h"
#include "support/NcFloatArcs.h"

namespace {

struct TDrawnArc {
    Osy S, E, C;
    Extended R, Alfa;
    // How far P lies from the arc: from its circle within its span, else from the nearer end.
    Extended Off(const Osy& P) const {
        const Extended a = Angle(C, P) - Angle(C, S);
        Extended t = Alfa > 0 ? a : -a;
        while (t < 0) t += 2 * GeomPi;
        while (t >= 2 * GeomPi) t -= 2 * GeomPi;
        if (t <= std::fabs(Alfa) + 1e-12L) return std::fabs(Dist(P, C) - R);
        return std::min(Dist(P, S), Dist(P, E));
    }
};

class GrblArcTest : public NcJobTest {
protected:
    // Arcs of every radius, each a polyline of its own on layer 1: a few per radius, from
    // random starts within 900 mm, turning either way, their ends within 1000 mm.
    void AddArcs() {
        std::mt19937_64 gen(93);
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<Extended> radii{0.05L, 0.1L, 0.2L, 0.5L, 4999, 7000, 7900, 8191, 8193, 9000, 20000, 50000};
        for (Extended r = 1; r <= 1e8L; r *= std::sqrt(Extended(10))) radii.push_back(r);
        for (const Extended R : radii)
            for (int k = 0; k < 6;) {
                const Osy s{(u(gen) * 2 - 1) * 900, (u(gen) * 2 - 1) * 900};
                const Extended dir = u(gen) * 2 * GeomPi;
                // Up to a half circle, and a chord of 1000 mm at most.
                const Extended most = std::min<Extended>(GeomPi, 2 * std::asin(std::min<Extended>(1, 500 / R)));
                const Extended alfa = (0.05L + 0.95L * u(gen)) * most * (k % 2 ? -1 : 1);
                const Osy c{s.x - R * std::cos(dir), s.y - R * std::sin(dir)};
                const Osy e{c.x + R * std::cos(dir + alfa), c.y + R * std::sin(dir + alfa)};
                // Within reach, and no flatter than a straight move.
                if (std::fabs(e.x) > 1000 || std::fabs(e.y) > 1000 || R * (1 - std::cos(alfa / 2)) < 0.001L) continue;
                EnPline.ArcAdd(s, e, alfa, 1, MainVars.DataStart, MainVars.DataEnd);
                Arcs.push_back({s, e, c, R, alfa});
                ++k;
            }
    }
    std::vector<TDrawnArc> Arcs;
};

TEST_F(GrblArcTest, EveryArcWrittenIsHeldByGrblsArcRoutine) {
    SetTool(1, {0.5L});
    AddArcs();
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    const std::string grbl = ReadFile(InDir(GrblCfgName));
    const struct {
        const char* Name;
        std::string Cfg;
    } Forms[] = {
        {"GRBL profile", grbl},
        {"centre from the start, four decimals", GcodeCfgText("StylOblouku='R'\nDesetinnychMistSouradnic='4'\n")},
        {"absolute centre", GcodeCfgText("StylOblouku='A'\n")},
        {"radius word", GcodeCfgText("StylOblouku='P'\n")},
    };
    for (const auto& F : Forms) {
        SCOPED_TRACE(F.Name);
        WriteFile("Gcode.cfg", F.Cfg);
        const std::string text = Export();
        ASSERT_NE(text, "");
        EXPECT_EQ(FloatArcFaults(text), std::vector<std::string>{});
        // Arc by arc: its rapid to the start, then its moves and arc words.
        std::istringstream in(text);
        std::string line;
        size_t arcWords = 0, at = 0;
        int arc = -1;
        double farthest = 0;
        while (std::getline(in, line)) {
            double x, y;
            const size_t g = line.find('G');
            if (g == std::string::npos || std::sscanf(line.c_str() + g + 2, " X%lf Y%lf", &x, &y) != 2) continue;
            const char kind = line[g + 1];
            if (kind == '0') {
                arc = -1;
                for (size_t k = at; k < Arcs.size() && arc < 0; ++k)
                    if (Dist(Arcs[k].S, Osy{x, y}) < 0.001L) arc = int(k);
                if (arc >= 0) at = size_t(arc);
                continue;
            }
            ASSERT_GE(arc, 0) << line;
            if (kind == '2' || kind == '3') ++arcWords;
            farthest = std::max(farthest, double(Arcs[size_t(arc)].Off(Osy{x, y})));
        }
        EXPECT_LE(farthest, 0.001);
        size_t sure = 0;
        for (const TDrawnArc& a : Arcs) sure += a.R >= 1 && a.R <= 100;
        EXPECT_GE(arcWords, sure);
    }
}

// Random arcs written as words at three and four decimals, every form.
struct TArcWords {
    std::string X0, Y0, X, Y, I, J, R;
    bool Ccw = true, Absolute = false;
    Extended Rad = 0;
};
std::vector<TArcWords> RandomArcs(uint64_t Seed, int Count, Extended MinR, Extended MaxR, Extended Reach) {
    std::mt19937_64 gen(Seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<TArcWords> out;
    while (int(out.size()) < Count) {
        const int decimals = u(gen) < 0.5 ? 3 : 4;
        const auto text = [&](Extended V) {
            char b[64];
            std::snprintf(b, sizeof b, "%.*Lf", decimals, V);
            return std::string(b);
        };
        const Extended rad = MinR * std::pow(MaxR / MinR, Extended(u(gen)));
        const Osy s{(u(gen) * 2 - 1) * Reach, (u(gen) * 2 - 1) * Reach};
        const Extended dir = u(gen) * 2 * GeomPi, alfa = (0.02L + 0.98L * u(gen)) * GeomPi * (u(gen) < 0.5 ? 1 : -1);
        const Osy c{s.x - rad * std::cos(dir), s.y - rad * std::sin(dir)};
        const Osy e{c.x + rad * std::cos(dir + alfa), c.y + rad * std::sin(dir + alfa)};
        if (std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(e.x), std::fabs(e.y)}) > Reach) continue;
        TArcWords a;
        a.X0 = text(s.x), a.Y0 = text(s.y), a.X = text(e.x), a.Y = text(e.y);
        const Extended sx = std::strtold(a.X0.c_str(), nullptr), sy = std::strtold(a.Y0.c_str(), nullptr);
        a.Ccw = alfa > 0;
        a.Rad = rad;
        const int form = int(u(gen) * 3);
        a.Absolute = form == 1;
        if (form == 2) {
            a.R = text(rad);
        } else {
            a.I = text(a.Absolute ? c.x : c.x - sx);
            a.J = text(a.Absolute ? c.y : c.y - sy);
        }
        out.push_back(a);
    }
    return out;
}
double OffInGrbl(const TArcWords& A) { return GrblArcOff(A.X0, A.Y0, A.X, A.Y, A.I, A.J, A.R, A.Ccw, A.Absolute); }

// The bound the writer keeps arcs by without running GRBL's routine: a radius of 1 to
// 100 mm, every number within 1000 mm, four decimals at most. Within it the routine
// keeps every segment end within 0.0005 mm of the arc (the centre and radius words too
// as written, not only as the writer writes them).
TEST(GrblArcBound, ArcsWithinTheBoundAreHeldWithoutTheRoutine) {
    double farthest = 0;
    for (const TArcWords& A : RandomArcs(7, 4000, GrblSureRadiusMin, GrblSureRadiusMax, GrblSureReach)) {
        if (!A.R.empty()) continue;  // the radius form is run always
        const double off = OffInGrbl(A);
        ASSERT_GE(off, 0) << A.X0 << " " << A.Y0 << " " << A.X << " " << A.Y << " " << A.I << " " << A.J;
        farthest = std::max(farthest, off);
    }
    EXPECT_LE(farthest, 0.0005);
}

// The writer runs its own copy of GRBL's routine: it holds an arc exactly when the
// test's copy finds every segment end within 0.001 mm, in every form and at every radius.
TEST(GrblArcBound, TheWritersRoutineAgreesWithTheTests) {
    size_t held = 0, off = 0;
    for (const TArcWords& A : RandomArcs(11, 3000, 0.01L, 1e7L, 1000)) {
        TWrittenArc w;
        w.Px = A.X0, w.Py = A.Y0, w.Ex = A.X, w.Ey = A.Y;
        w.I = A.R.empty() ? std::string_view(A.I) : std::string_view(A.R);
        w.J = A.J;
        w.RadiusWord = !A.R.empty();
        w.Absolute = A.Absolute;
        w.Ccw = A.Ccw;
        const double d = OffInGrbl(A);
        const bool holds = d >= 0 && d <= 0.001;
        ASSERT_EQ(FloatsHoldArc(w, 1), holds) << A.X0 << " " << A.Y0 << " " << A.X << " " << A.Y << " " << A.I << " "
                                              << A.J << " " << A.R << " " << d;
        (holds ? held : off) += 1;
    }
    // Both kinds are among them.
    EXPECT_GT(held, 1000u);
    EXPECT_GT(off, 50u);
}

}  // namespace
