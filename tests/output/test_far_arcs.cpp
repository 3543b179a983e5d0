// Arcs of a huge radius (an 800 mm chord 0.04 mm high: a centre 2 km away, as CAD
// programs write from rounding) on every output: written as short moves along the arc
// where a control or the program's own reader cannot hold the centre (GRBL computes in
// 32-bit floats, the readers refuse numbers beyond the drawing's range), and read back
// by the program's own IMPORT within 0.001 mm (HPGL: within its step).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "formats/UniHPGL.h"
#include "output/Comagrav.h"
#include "output/GcodeRead.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "support/NcFloatArcs.h"

namespace {

class FarArcTest : public NcJobTest {
protected:
    // A counter-clockwise arc of radius R from (0, 0) to (800, 0) on layer 1: its centre
    // lies above, R away.
    void AddArc(Extended R) {
        Rad = R;
        Alfa = 2 * std::asin(400 / R);
        Centre = Osy{400, std::sqrt(R * R - 400 * 400)};
        EnPline.ArcAdd(Osy{0, 0}, Osy{800, 0}, Alfa, 1, MainVars.DataStart, MainVars.DataEnd);
    }
    // How far P lies from the arc (its circle, within its ends' span of x).
    Extended Off(const Osy& P) const {
        const Extended d = std::fabs(Dist(P, Centre) - Rad);
        return P.x < -0.001L || P.x > 800.001L ? std::max(d, Extended(1)) : d;
    }
    // The farthest any vertex or segment middle of the paths read lies from the arc, and
    // the x span the paths cover.
    Extended Farthest(const TObjHeader* First, Extended& Lo, Extended& Hi) const {
        Extended most = 0;
        Lo = INFINITY;
        Hi = -INFINITY;
        for (const TObjHeader* p = First; p; p = p->Next) {
            if (p->Type != ObjPline) continue;
            for (const Osy& q : PathPoints(p, 1)) {
                most = std::max(most, Off(q));
                Lo = std::min(Lo, q.x);
                Hi = std::max(Hi, q.x);
            }
        }
        return most;
    }
    Extended Rad = 0, Alfa = 0;
    Osy Centre;
};

// The program's own IMPORT takes back what EXPORT wrote: the G-code program within
// 0.001 mm of the arc, the plot within its step.
TEST_F(FarArcTest, TheProgramsOwnImportReadsTheArcBack) {
    AddArc(2001599.258L);
    {
        SCOPED_TRACE("G-code");
        const std::string text = Export();
        ASSERT_NE(text, "");
        EXPECT_EQ(FloatArcFaults(text), std::vector<std::string>{});
        TNcRead r = LoadNc(NcPath());
        ASSERT_TRUE(r.Read);
        EXPECT_EQ(r.NotRead, 0u);
        EXPECT_TRUE(r.Problems.empty());
        Extended lo, hi;
        EXPECT_LE(double(Farthest(r.First, lo, hi)), 0.001);
        EXPECT_NEAR(double(lo), 0, 0.001);
        EXPECT_NEAR(double(hi), 800, 0.001);
        FreeObjList(r.First, r.Last);
    }
    {
        SCOPED_TRACE("HPGL");
        THpglWriteOptions o;
        o.Pens[0][0] = "T1";
        ASSERT_TRUE(SaveHPGL(InDir("job.plt"), true, o).Written);
        THpglRead r = LoadHPGL(InDir("job.plt"), THpglInOptions{"80", "80", "0", "0"});
        ASSERT_TRUE(r.Read);
        EXPECT_EQ(r.Report.Broken, 0);
        EXPECT_TRUE(r.Problems.empty());
        Extended lo, hi;
        EXPECT_LE(double(Farthest(r.First, lo, hi)), 1.0 / 80);
        EXPECT_NEAR(double(lo), 0, 1.0 / 80);
        EXPECT_NEAR(double(hi), 800, 1.0 / 80);
        FreeObjList(r.First, r.Last);
    }
}

// Every output: no number beyond the drawing's range (in the output's units) and no
// G-code arc that 32-bit floats do not hold. An arc of 20 km radius is within the range:
// the controls of 64-bit numbers keep it as an arc, G-code as floats take it.
TEST_F(FarArcTest, EveryOutputWritesOnlyNumbersItsReadersHold) {
    SetTool(1, {0.5L}).Tnum = 1;
    Glob.Tool[1].Dnum = 1;
    const struct {
        const char* Name;
        std::function<TWriteResult(const std::string&)> Save;
        Extended Units;       // of the file per millimetre
        const char* ArcWord;  // what the control's arc is written with; nullptr: always chords
    } Outputs[] = {
        {"G-code", [](const std::string& F) { return SaveNc(F, true); }, 1, nullptr},
        {"Isel", [](const std::string& F) { return SaveNcp(F, true); }, 1000, "CCWABS"},
        {"Datron", [](const std::string& F) { return SaveMcr(F, true); }, 1, "Circle "},
        {"Sinumerik", [](const std::string& F) { return SaveMpf(F, true, TMpfOptions{}); }, 1, "G3 "},
        {"GravoGraph", [](const std::string& F) { return SaveExp(F, true); }, 40, "AA"},
        {"Comagrav", [](const std::string& F) { return SaveCnc(F, true); }, 1, nullptr},
    };
    const std::regex number("[-+]?[0-9]+(\\.[0-9]+)?");
    for (const Extended R : {2001599.258L, 20000.0L}) {
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        AddArc(R);
        for (const auto& O : Outputs) {
            SCOPED_TRACE(std::string(O.Name) + ", radius " + std::to_string(double(R)));
            ASSERT_TRUE(O.Save(InDir("job.out")).Written);
            const std::string file = std::string(O.Name) == "Comagrav" ? "job_T1.out" : "job.out";
            const std::string text = ReadFile(InDir(file));
            for (std::sregex_iterator m(text.begin(), text.end(), number), end; m != end; ++m)
                EXPECT_LE(std::fabs(std::stod(m->str())), 1e6 * double(O.Units)) << m->str();
            if (O.ArcWord) EXPECT_EQ(text.find(O.ArcWord) != std::string::npos, R < 1e5L) << text.substr(0, 2000);
            if (std::string(O.Name) == "G-code") {
                EXPECT_EQ(FloatArcFaults(text), std::vector<std::string>{});
                if (R > 1e5L) EXPECT_FALSE(std::regex_search(text, std::regex("G0?[23][^0-9]")));
            }
        }
    }
}

// What the oracles of the suite check on every G-code program they run: an arc 2 km
// round, as written before, goes off its arc in GRBL's routine, and so does one of 4 m
// at 800 mm, whose radius vector drifts between the exact corrections; an ordinary one
// is held. Words run together are read as GRBL reads them ("G0X20" is G0 and X20).
TEST(FloatArcCheck, TellsAnArcGrblsRoutineTakesOffItsArc) {
    const struct {
        const char* Program;
        size_t Faults;
    } Cases[] = {
        {"G21\nG90\nG0 X0 Y0\nG1 X0 Y0\nG3 X800.000 Y0.000 I400.000 J2001599.258\n", 1},
        {"G21\nG90\nG0 X0 Y0\nG3 X800.000 Y0.000 I400.000 J4000.000\n", 1},
        {"G21\nG90\nG0 X0 Y0\nG3 X80.000 Y0.000 I40.000 J40.000\n", 0},
        {"G21\nG90\nG0X20.000Y0.000\nG2X30.000Y0.000I5.000J0.000\n", 0},
        // In inches the same numbers are 25.4 times as far.
        {"G20\nG0 X0 Y0\nG3 X0 Y0 I5000.0003 J0\n", 1},
    };
    for (const auto& C : Cases) EXPECT_EQ(FloatArcFaults(C.Program).size(), C.Faults) << C.Program;
}

}  // namespace
