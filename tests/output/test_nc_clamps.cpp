// The clamps, the heights and the tool numbers on every output: a clamp drawn in each
// way a user draws one, each program read back as its control runs it (the standard
// interpreter for RS-274/NGC, readers written from the other controls' documentation),
// never cuts into it nor crosses it below the clamp clearance, drill data leave out the
// holes under it, and a drawing output (an HPGL plot, a PCB design) names what it draws
// under it;
// every rise over a clamp goes up, never a rapid into uncut material; one number never
// calls two different tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/ToolRadii.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "formats/UniDRL.h"
#include "formats/UniDXF.h"
#include "formats/UniFormica.h"
#include "formats/UniHPGL.h"
#include "output/Comagrav.h"
#include "output/GcodeProfiles.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "support/NcControls.h"

namespace {

namespace fs = std::filesystem;

enum class TOut { LinuxCnc, Grbl, Sinumerik, Isel, Datron, Comagrav, GravoGraph, Drill, Plot, Pcb };

struct TOutput {
    const char* Name;
    TOut Out;
    TNcControl Control;  // the reader of an NC program
    const char* Ext;
};

const TOutput NcOutputs[] = {
    {"LinuxCNC profile", TOut::LinuxCnc, TNcControl::LinuxCnc, ".nc"},
    {"GRBL profile", TOut::Grbl, TNcControl::Grbl, ".nc"},
    {"Sinumerik", TOut::Sinumerik, TNcControl::Sinumerik, ".mpf"},
    {"Isel", TOut::Isel, TNcControl::Isel, ".ncp"},
    {"Datron", TOut::Datron, TNcControl::Datron, ".mcr"},
    {"Comagrav", TOut::Comagrav, TNcControl::Comagrav, ".cnc"},
    {"GravoGraph", TOut::GravoGraph, TNcControl::GravoGraph, ".hp"},
};

// What one export gave: written or not, all it told, the program read back.
struct TCell {
    bool Written = false;
    std::string Said;
    TMachineRun Run;
    bool Says(const std::string& S) const { return Said.find(S) != std::string::npos; }
};

// The jaw of a vice, and the clearance over the clamps.
constexpr double JawX0 = 10, JawX1 = 14, JawY0 = -5, JawY1 = 5, OverClamps = 10;

class NcClampsTest : public NcJobTest {
protected:
    static TObjHeader*& DS() { return MainVars.DataStart; }
    static TObjHeader*& DE() { return MainVars.DataEnd; }

    // The job as it stands exported to O; Tag names its file.
    TCell Export(const TOutput& O, const std::string& Tag) {
        TCell c;
        const std::string path = InDir(Tag + O.Ext);
        if (O.Out == TOut::LinuxCnc || O.Out == TOut::Grbl) {
            fs::remove(InDir("Gcode.cfg"));
            fs::remove(InDir(GrblCfgName));
            EXPECT_TRUE(WriteGcodeProfileFiles(Dir()));
            if (O.Out == TOut::Grbl)
                fs::copy_file(InDir(GrblCfgName), InDir("Gcode.cfg"), fs::copy_options::overwrite_existing);
        }
        TWriteResult r;
        switch (O.Out) {
            case TOut::LinuxCnc:
            case TOut::Grbl: r = SaveNc(path, true); break;
            case TOut::Sinumerik: r = SaveMpf(path, true, TMpfOptions{}); break;
            case TOut::Isel: r = SaveNcp(path, true); break;
            case TOut::Datron: r = SaveMcr(path, true); break;
            case TOut::Comagrav: r = TWriteResult(SaveCnc(path, true)); break;
            case TOut::GravoGraph: r = SaveExp(path, true); break;
            case TOut::Drill: r = SaveDrl(path, true); break;
            case TOut::Plot: {
                THpglWriteOptions o;
                o.Pens[0][0] = "T1";
                r = SaveHPGL(path, true, o);
                break;
            }
            case TOut::Pcb: {
                TFormicaOutOptions o;
                o.Layers[0] = "T1";
                r = SaveFormica(path, o);
                break;
            }
        }
        c.Written = r.Written;
        for (const TFileProblem& p : r.Problems) c.Said += p.Text + "\n";
        for (const std::string& l : r.ErrorList) c.Said += l + "\n";
        if (c.Written && O.Out < TOut::Drill) c.Run = ReadBackProgram(O.Control, path, Dir());
        return c;
    }
};

bool MovesXY(const TMachineMove& m) { return std::hypot(double(m.To.x - m.From.x), double(m.To.y - m.From.y)) > 1e-6; }

// How far P lies from the clamp: the jaw (0 inside it) or the strap, a line across it.
double FromClamp(const Osy& P, bool Strap) {
    if (Strap) {
        const double dy = std::max({double(JawY0) - double(P.y), 0.0, double(P.y) - JawY1});
        return std::hypot(double(P.x) - 12, dy);
    }
    const double dx = std::max({JawX0 - double(P.x), 0.0, double(P.x) - JawX1});
    const double dy = std::max({JawY0 - double(P.y), 0.0, double(P.y) - JawY1});
    return std::hypot(dx, dy);
}

// Faults of a run against the clamp: a cut whose tool disc (Radius) reaches into it, a
// rapid across it lower than Over.
std::vector<std::string> ClampFaults(const TMachineRun& Run, bool Strap, double Radius, double Over) {
    std::vector<std::string> bad;
    for (const TMachineMove& m : Run.Moves) {
        if (!std::isfinite(double(m.From.z))) continue;
        for (const Osy3D& p : MovePoints(m, 0.05L)) {
            if (FromClamp(Osy{p.x, p.y}, Strap) >= Radius - 1e-3) continue;
            if (!m.Rapid && p.z < 0)
                bad.push_back("cut into the clamp at " + std::to_string(double(p.x)) + ", " + std::to_string(double(p.y)));
            else if (m.Rapid && MovesXY(m) && p.z < Over - 1e-6)
                bad.push_back("rapid across the clamp at Z" + std::to_string(double(p.z)));
            else
                continue;
            break;
        }
    }
    return bad;
}

// The clamp kinds: how a user draws the jaw (or a strap across it) on the clamp layer.
struct TKind {
    const char* Name;
    std::function<void(const std::string& Dir)> Draw;
    bool Strap = false;
};

void Jaw(const std::vector<Osy>& Pts) {
    StartObj(Pts[0]);
    for (size_t i = 1; i < Pts.size(); ++i) AddSeg(Pts[i], 0, CoordTol);
    MakeObj(LayerUpin, MainVars.DataStart, MainVars.DataEnd);
}
const std::vector<Osy> JawPts{{JawX0, JawY0}, {JawX1, JawY0}, {JawX1, JawY1}, {JawX0, JawY1}, {JawX0, JawY0}};

const std::vector<TKind>& Kinds() {
    static const std::vector<TKind> all = {
        {"closed polyline", [](const std::string&) { Jaw(JawPts); }},
        {"opened by 0.001 mm",
         [](const std::string&) {
             std::vector<Osy> p = JawPts;
             p.back().x += 0.001L;
             Jaw(p);
         }},
        {"four lines",
         [](const std::string&) {
             for (size_t i = 0; i + 1 < JawPts.size(); ++i)
                 EnPline.LineAdd(JawPts[i], JawPts[i + 1], LayerUpin, MainVars.DataStart, MainVars.DataEnd);
         }},
        {"one line", [](const std::string&) { EnPline.LineAdd({12, JawY0}, {12, JawY1}, LayerUpin, MainVars.DataStart, MainVars.DataEnd); },
         true},
        // With its screw, to move and copy it.
        {"group",
         [](const std::string&) {
             TObjHeader *s = nullptr, *e = nullptr;
             EnPline.RectangleAdd({JawX0, JawY0}, {JawX1, JawY1}, LayerUpin, s, e);
             EnPline.CircleAdd({12, 3}, 1, LayerUpin, s, e);
             TObjHeader* g = MakeGroup(false, s, e);
             g->Layer = LayerUpin;
             AppendObj(g, MainVars.DataStart, MainVars.DataEnd);
         }},
        // A fixture drawing's clamp block (drawn on layer "0", inserted on the clamp layer).
        {"block reference from DXF", [](const std::string& Dir) {
             const std::string file = Dir + "/fixture.dxf";
             const std::string py = "import ezdxf\n"
                                    "doc = ezdxf.new('R2000')\n"
                                    "doc.header['$INSUNITS'] = 4\n"
                                    "doc.layers.add('Upin')\n"
                                    "b = doc.blocks.new('JAW')\n"
                                    "b.add_lwpolyline([(0, 0), (4, 0), (4, 10), (0, 10)], close=True)\n"
                                    "b.add_circle((2, 8), 1)\n"
                                    "doc.modelspace().add_blockref('JAW', (10, -5), dxfattribs={'layer': 'Upin'})\n"
                                    "doc.saveas('" + file + "')\n";
             std::ofstream(Dir + "/fixture.py") << py;
             ASSERT_EQ(std::system(("/usr/bin/python3 " + Dir + "/fixture.py").c_str()), 0);
             Glob.TabLayer[LayerUpin].Name = "Upin";  // as the program names it
             TReadResult r = LoadDxf(file);
             ASSERT_NE(r.First, nullptr);
             r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
         }},
    };
    return all;
}

// The part: a line before the jaw and one beyond it (the rapid between them crosses it),
// an outline, a point and a line under it, holes under it and beside it.
void Part(bool Points) {
    EnPline.LineAdd({2, 0}, {6, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPline.RectangleAdd({11, -2}, {13, 2}, 1, MainVars.DataStart, MainVars.DataEnd);
    if (Points) EnPoint.Add({12, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPline.LineAdd({12, -8}, {12, 8}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPline.CircleAdd({12, 1}, 0.5L, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPline.LineAdd({20, 0}, {26, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPline.CircleAdd({30, 1}, 0.5L, 1, MainVars.DataStart, MainVars.DataEnd);
}

TEST_F(NcClampsTest, EveryKindOfClampOnEveryOutputKeepsTheToolOff) {
    std::vector<TOutput> outputs(std::begin(NcOutputs), std::end(NcOutputs));
    outputs.push_back({"drill data", TOut::Drill, TNcControl::LinuxCnc, ".drl"});
    outputs.push_back({"HPGL plot", TOut::Plot, TNcControl::LinuxCnc, ".plt"});
    outputs.push_back({"PCB design", TOut::Pcb, TNcControl::LinuxCnc, ".pcb"});
    Glob.TabLayer[1].Name = "T1";
    int n = 0;
    for (const TKind& K : Kinds())
        for (const TOutput& O : outputs) {
            SCOPED_TRACE(std::string(K.Name) + " / " + O.Name);
            FreeObjList(DS(), DE());
            ResetTools();
            SetTool(1, {0.5L}).Tnum = Glob.Tool[1].Dnum = 1;
            K.Draw(Dir());
            Part(O.Out != TOut::Drill);
            Extended radius = 0;
            ASSERT_TRUE(ToolRadiusOfLayer(1, radius, -1, false));
            const TCell c = Export(O, "k" + std::to_string(++n));
            ASSERT_TRUE(c.Written) << c.Said;
            // Whatever lies under the clamp is named (the plot draws it as drawn).
            EXPECT_TRUE(c.Says("pod upínkou")) << c.Said;
            EXPECT_EQ(c.Says("Upin: otevřená čára"), K.Strap) << c.Said;
            if (O.Out == TOut::Drill) {
                // The hole under the jaw is left out, the one beside it drilled.
                TReadResult back = LoadDrl(InDir("k" + std::to_string(n) + O.Ext));
                int beside = 0;
                for (TObjHeader* p = back.First; p; p = p->Next) {
                    EXPECT_GE(FromClamp(FirstPt(p), K.Strap), 0.5 - 1e-3);
                    beside += std::fabs(double(FirstPt(p).x) - 30) < 1e-3;
                }
                EXPECT_EQ(beside, 1);
                continue;
            }
            // A drawing output writes the drawing as drawn: naming it is all it can do.
            if (O.Out >= TOut::Plot) continue;
            ASSERT_TRUE(c.Run.Ok) << c.Run.Messages;
            const std::vector<std::string> faults = ClampFaults(c.Run, K.Strap, double(radius), OverClamps);
            EXPECT_TRUE(faults.empty()) << faults.front() << "\n" << c.Said;
            // The part beside the clamp is cut, both sides of it.
            int cuts = 0;
            for (const TMachineMove& m : c.Run.Moves)
                cuts += !m.Rapid && MovesXY(m) && m.To.z < -0.4 && (m.To.x < 7 || m.To.x > 19);
            EXPECT_GT(cuts, 1);
        }
}

// The clearance over the material above the one over the clamps, and a depth at rapid
// below the first pass: the rapid across the clamp goes at the higher clearance (never
// down over it), and the tool never comes down at rapid below the first pass.
TEST_F(NcClampsTest, RisesGoUpAndRapidsStayOutOfUncutMaterial) {
    int n = 0;
    for (const TOutput& O : NcOutputs) {
        SCOPED_TRACE(O.Name);
        FreeObjList(DS(), DE());
        ResetTools();
        TTool& T = SetTool(1, {0.5L, 1});
        T.HloubkaRychloposuvem = 2;
        T.Tnum = T.Dnum = 1;
        Glob.SpolParObr.PrejezdNadMat = 15;
        Glob.SpolParObr.PrejezdNadUpin = 10;
        Jaw(JawPts);
        EnPline.LineAdd({2, 0}, {6, 0}, 1, DS(), DE());
        EnPoint.Add({20, 3}, 1, DS(), DE());
        EnPline.LineAdd({20, 0}, {26, 0}, 1, DS(), DE());
        Extended radius = 0;
        ASSERT_TRUE(ToolRadiusOfLayer(1, radius, -1, false));
        const TCell c = Export(O, "h" + std::to_string(++n));
        ASSERT_TRUE(c.Written) << c.Said;
        ASSERT_TRUE(c.Run.Ok) << c.Run.Messages;
        const std::vector<std::string> faults = ClampFaults(c.Run, false, double(radius), 15);
        EXPECT_TRUE(faults.empty()) << faults.front();
        const std::vector<std::string> unsafe = SafetyViolations(c.Run, 15, 1);
        EXPECT_TRUE(unsafe.empty()) << unsafe.front();
        // The depth at rapid the program does not go to is named.
        EXPECT_TRUE(c.Says("hloubk") && c.Says("rychloposuvem 2 mm")) << c.Said;
        bool across = false;
        for (const TMachineMove& m : c.Run.Moves) across = across || (m.Rapid && MovesXY(m) && m.From.x < 10 && m.To.x > 14);
        EXPECT_TRUE(across);
    }
}

// Two layers whose different tools carry one number (a 4 mm and a 1 mm mill, both T 3):
// refused by name, or called by two numbers.
TEST_F(NcClampsTest, OneNumberNeverCallsTwoTools) {
    int n = 0;
    for (const TOutput& O : NcOutputs) {
        SCOPED_TRACE(O.Name);
        FreeObjList(DS(), DE());
        ResetTools();
        for (int La : {1, 2}) {
            TTool& T = SetTool(La, {0.5L});
            T.Tnum = 3;
            T.Dnum = 1;
            T.SpodniPrumer = La == 1 ? 4 : 1;
            T.JmNastroje = La == 1 ? "fréza 4" : "fréza 1";
            EnPline.LineAdd({2, Extended(10 * La)}, {8, Extended(10 * La)}, uint8_t(La), DS(), DE());
        }
        const TCell c = Export(O, "t" + std::to_string(++n));
        if (!c.Written) {
            EXPECT_TRUE(c.Says("vrstva 2 (fréza 1): různé nástroje mají") && c.Says("stejné číslo nástroje 3")) << c.Said;
            continue;
        }
        ASSERT_TRUE(c.Run.Ok) << c.Run.Messages;
        std::vector<int> tools = c.Run.ToolChanges;
        ASSERT_EQ(tools.size(), 2u) << c.Said;
        EXPECT_NE(tools[0], tools[1]) << c.Said;
    }
    // One tool on two layers keeps its one number.
    Glob.Tool[2] = Glob.Tool[1];
    EXPECT_TRUE(Export(NcOutputs[0], "same").Written);
}

}  // namespace
