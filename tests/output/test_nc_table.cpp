// Every setting that reaches an NC program, exported to every output (both shipped
// G-code profiles, Sinumerik, Isel, Datron, Comagrav, GravoGraph): the program read
// back as its control runs it writes the setting as asked, or the export's message
// names it, or the export is refused by name. No cell is silent; and whatever the
// output, nothing is cut under a clamp and no rapid crosses one low.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NcJob.h"
#include "cam/CamOpList.h"
#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniSpace.h"
#include "core/UniText.h"
#include "formats/UniDRL.h"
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

// What one export of one job gave: the program as written (every file of it), what it
// told, and the program read back.
struct TCell {
    TNcControl Control;
    double FeedScale = 1;  // mm/s of one unit of the run's feeds
    double Step = 0;       // the program's coordinate step beyond 0.001 mm
    bool Written = false;
    std::string Text;
    std::vector<std::string> Problems, Said;  // the run's problems; all it told
    TMachineRun Run;

    bool Has(const std::string& S) const { return Text.find(S) != std::string::npos; }
    bool Is(TNcControl C) const { return Control == C; }
    bool Gcode() const { return Is(TNcControl::LinuxCnc) || Is(TNcControl::Grbl); }
};

// A value the program carries "as asked": the one the export checks it against (half a
// per cent, and a hair for the words' own rounding).
bool AsAsked(double Written, double Asked) { return std::fabs(Written - Asked) <= std::max(1e-6, 0.005 * std::fabs(Asked)); }

bool FeedUsed(const TCell& C, double MmPerSec) {
    for (const TMachineMove& m : C.Run.Moves)
        if (!m.Rapid && AsAsked(m.Feed * C.FeedScale, MmPerSec)) return true;
    return false;
}
bool MovesXY(const TMachineMove& m) { return std::hypot(double(m.To.x - m.From.x), double(m.To.y - m.From.y)) > 1e-6; }
// A feed move along the floor of a pass Depth deep.
bool CutsAt(const TCell& C, double Depth) {
    for (const TMachineMove& m : C.Run.Moves)
        if (!m.Rapid && MovesXY(m) && AsAsked(double(-m.To.z), Depth) && AsAsked(double(-m.From.z), Depth)) return true;
    return false;
}
// A feed move that goes down while it moves across (a ramp, a descent, a helix).
bool SlopedDown(const TCell& C) {
    for (const TMachineMove& m : C.Run.Moves)
        if (!m.Rapid && MovesXY(m) && std::isfinite(double(m.From.z)) && m.To.z < m.From.z - 1e-6L) return true;
    return false;
}
// A rapid that ends at height Z.
bool RapidTo(const TCell& C, double Z) {
    for (const TMachineMove& m : C.Run.Moves)
        if (m.Rapid && !MovesXY(m) && AsAsked(double(m.To.z), Z)) return true;
    return false;
}
// Every rapid across the stock at height Z (none lower), one at least.
bool AcrossAt(const TCell& C, double Z) {
    int at = 0;
    for (const TMachineMove& m : C.Run.Moves) {
        if (!m.Rapid || !MovesXY(m) || !std::isfinite(double(m.From.z))) continue;
        if (m.To.z < Z - 1e-6) return false;
        at += AsAsked(double(m.To.z), Z);
    }
    return at > 0;
}
// Every point of the drawn paths of layer 1 lies within Tol of a cut Depth deep.
bool Engraved(const TCell& C, const std::vector<TObjHeader*>& Paths, double Depth, double Tol) {
    TPathSet cut;
    for (const TMachineMove& m : C.Run.Moves)
        if (!m.Rapid && AsAsked(double(-m.To.z), Depth) && AsAsked(double(-m.From.z), Depth)) cut.Add(MovePoints(m, 0.02L));
    for (const TObjHeader* p : Paths)
        for (const Osy& q : PathPoints(p, 0.1L))
            if (cut.Dist(q, 0.1L) > Tol) return false;
    return !Paths.empty();
}

// The clamp of the clamp job and the clearance over it.
constexpr double ClampX0 = 10, ClampX1 = 14, ClampY0 = -5, ClampY1 = 5, OverClamps = 10;
bool InClamp(double X, double Y) { return X > ClampX0 && X < ClampX1 && Y > ClampY0 && Y < ClampY1; }
// Nothing cut under the clamp, and no rapid across it below the clamp clearance.
bool KeepsOffTheClamp(const TCell& C) {
    for (const TMachineMove& m : C.Run.Moves) {
        if (!std::isfinite(double(m.From.z))) continue;
        for (const Osy3D& p : MovePoints(m, 0.05L)) {
            if (!InClamp(double(p.x), double(p.y))) continue;
            if (!m.Rapid && p.z < 0) return false;
            if (m.Rapid && MovesXY(m) && p.z < OverClamps - 1e-6) return false;
        }
    }
    return true;
}

struct TSetting {
    const char* Name;
    std::function<void(TTool&)> Make;  // the job: the tool of layer 1, the common parameters, the drawing
    std::vector<std::string> Names;    // what names the setting in a line told (any of them)
    std::function<bool(const TCell&)> Written;  // the program writes it as asked
    bool Safety = false;  // always kept, and told (an object left out)
};

// An output as EXPORT writes it, with the control that reads its program back.
struct TOutput {
    const char* Name;
    TNcControl Control;
    const char* Ext;
    std::function<TWriteResult(const std::string&)> Save;
    const char* Cfg = nullptr;  // the G-code profile taken as "Gcode.cfg"
};

void PrintTo(const TOutput& O, std::ostream* Os) { *Os << O.Name; }

const TOutput Outputs[] = {
    {"LinuxCncProfile", TNcControl::LinuxCnc, ".nc", [](const std::string& F) { return SaveNc(F, true); }, "Gcode.cfg"},
    {"GrblProfile", TNcControl::Grbl, ".nc", [](const std::string& F) { return SaveNc(F, true); }, GrblCfgName},
    {"Sinumerik", TNcControl::Sinumerik, ".mpf", [](const std::string& F) { return SaveMpf(F, true, TMpfOptions{}); }},
    {"Isel", TNcControl::Isel, ".ncp", [](const std::string& F) { return SaveNcp(F, true); }},
    {"Datron", TNcControl::Datron, ".mcr", [](const std::string& F) { return SaveMcr(F, true); }},
    {"Comagrav", TNcControl::Comagrav, ".cnc", [](const std::string& F) { return TWriteResult(SaveCnc(F, true)); }},
    {"GravoGraph", TNcControl::GravoGraph, ".hp", [](const std::string& F) { return SaveExp(F, true); }},
};

class NcTableTest : public NcJobTest, public ::testing::WithParamInterface<TOutput> {
protected:
    static void Line(Osy A, Osy B) { EnPline.LineAdd(A, B, 1, MainVars.DataStart, MainVars.DataEnd); }

    // The plain job every setting changes: the default tool called T1 D1, one pass 0.5 mm
    // deep, feed 10 mm/s, plunge 2, 12000 rpm, no dwell or coolant; two lines.
    void Reset() {
        FreeDrawnPaths();
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        OpList.CamCnt = 0;
        ResetTools();
        TTool& T = SetTool(1, {0.5L});
        T.JmNastroje = "fréza";
        T.Tnum = T.Dnum = 1;
        T.HloubkaRychloposuvem = 0;
        for (TToolPlunge& p : T.Material.Zapich) p.Method = 0;
        Line({2, 3}, {8, 3});
        Line({2, 6}, {8, 6});
    }

    // The job as it stands, exported to O as File (its extension added).
    TCell Export(const TOutput& O, const std::string& File) {
        TCell c;
        for (const TNcControlInfo& i : NcControls())
            if (i.Control == O.Control) c.FeedScale = i.FeedToMmPerSec, c.Step = i.Step;
        c.Control = O.Control;
        const std::string path = InDir(File + O.Ext);
        const TWriteResult r = O.Save(path);
        c.Written = r.Written;
        for (const TFileProblem& p : r.Problems) c.Problems.push_back(p.Text);
        c.Said = c.Problems;
        c.Said.insert(c.Said.end(), r.ErrorList.begin(), r.ErrorList.end());
        if (!c.Written) return c;
        if (O.Control == TNcControl::Comagrav) {
            for (int La = 1; La <= ToolLayerCount; ++La) c.Text += ReadFile(CncLayerFile(path, La));
        } else {
            c.Text = ReadFile(path);
        }
        c.Run = ReadBackProgram(O.Control, path, Dir());
        return c;
    }

    // Uses the G-code profile Cfg (from the files a program folder gets).
    void Profile(const char* Cfg) {
        fs::remove(InDir("Gcode.cfg"));
        fs::remove(InDir(GrblCfgName));
        ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
        if (std::string(Cfg) != "Gcode.cfg")
            fs::copy_file(InDir(Cfg), InDir("Gcode.cfg"), fs::copy_options::overwrite_existing);
    }
};

const std::vector<TSetting>& Settings() {
    static const std::vector<TSetting> all = {
        // Safety: a point under the clamp and a line across it are left out and named;
        // the rapid from the line before the clamp to the line beyond rises over it.
        {"clamps",
         [](TTool&) {
             EnPline.RectangleAdd(Osy{ClampX0, ClampY0}, Osy{ClampX1, ClampY1}, LayerUpin, MainVars.DataStart,
                                  MainVars.DataEnd);
             EnPoint.Add(Osy{12, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
             EnPline.LineAdd(Osy{12, -8}, Osy{12, 8}, 1, MainVars.DataStart, MainVars.DataEnd);
             EnPline.LineAdd(Osy{20, 0}, Osy{26, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         {"Bod pod upínkou !"},
         [](const TCell& C) { return KeepsOffTheClamp(C) && CutsAt(C, 0.5) && RapidTo(C, OverClamps); }, true},
        {"material clearance", [](TTool&) { Glob.SpolParObr.PrejezdNadMat = 3.25L; }, {"výška přejezdu nad materiálem"},
         [](const TCell& C) { return AcrossAt(C, 3.25); }},
        // As written by the output's words: a clearance a hair above the material.
        {"material clearance of 0.004 mm", [](TTool&) { Glob.SpolParObr.PrejezdNadMat = 0.004L; },
         {"výška přejezdu nad materiálem"}, [](const TCell& C) { return AcrossAt(C, 0.004); }},
        {"plunge height", [](TTool&) { Glob.SpolParObr.DepthToPlunge = 1.5L; }, {"výšku zápichu k řezu"},
         [](const TCell& C) { return RapidTo(C, 1.5); }},
        {"depth reached at rapid", [](TTool& T) { T.HloubkaRychloposuvem = 0.3L; }, {"hloubku rychloposuvem"},
         [](const TCell& C) { return RapidTo(C, 0.2); }},
        {"tool number", [](TTool& T) { T.Tnum = 5; }, {"číslo nástroje T 5"},
         [](const TCell& C) {
             if (C.Is(TNcControl::Grbl)) return C.Has("Nastroj T5 ");
             return C.Run.ToolChanges == std::vector<int>{5};
         }},
        {"correction number",
         [](TTool& T) {
             T.Tnum = 5;
             T.Dnum = 3;
         },
         {"korekce D 3"}, [](const TCell& C) { return C.Is(TNcControl::Sinumerik) && C.Has("\nT5 D3 "); }},
        {"axis A", [](TTool& T) { T.AngleA = 30; }, {"osy A 30"}, [](const TCell& C) { return C.Gcode() && C.Has("A30"); }},
        {"spindle speeds",
         [](TTool& T) {
             T.Pruchod[1].Otacky = 15500;
             T.Pruchod[2] = TPruchod{1, -1, 10, 9000};
         },
         {"otáčky vřetena 15500 a 9000"},
         [](const TCell& C) {
             switch (C.Control) {
                 case TNcControl::LinuxCnc:
                 case TNcControl::Grbl: return C.Has("S15500") && C.Has("S9000");
                 case TNcControl::Sinumerik: return C.Has("S15500 M3") && C.Has("S9000 M3");
                 case TNcControl::Isel: return C.Has("RPM15500") && C.Has("RPM9000");
                 case TNcControl::Datron: return C.Has("Rpm 3, 15.5, 0, 0;") && C.Has("Rpm 3, 9, 0, 0;");
                 default: return false;
             }
         }},
        {"spindle run-up dwell", [](TTool& T) { T.VretTime = 2; }, {"prodlevu na roztočení vřetena 2 s"},
         [](const TCell& C) {
             return (C.Gcode() && C.Has("G4 P 2")) || (C.Is(TNcControl::Sinumerik) && C.Has("G4 F2\r")) ||
                    (C.Is(TNcControl::Isel) && C.Has("WAIT2000"));
         }},
        // Both shipped profiles write whole seconds.
        {"spindle run-up dwell of 0.4 s", [](TTool& T) { T.VretTime = 0.4L; }, {"roztočení vřetena 0,4 s"},
         [](const TCell& C) {
             return (C.Gcode() && C.Has("G4 P 0.4")) || (C.Is(TNcControl::Sinumerik) && C.Has("G4 F0.4\r")) ||
                    (C.Is(TNcControl::Isel) && C.Has("WAIT400"));
         }},
        {"coolant", [](TTool& T) { T.Chlaz = Proud; }, {"chlazení (M8)"},
         [](const TCell& C) {
             return ((C.Gcode() || C.Is(TNcControl::Sinumerik)) && C.Has("M8")) ||
                    (C.Is(TNcControl::Isel) && C.Has("COOLANT ON"));
         }},
        {"coolant dwell",
         [](TTool& T) {
             T.Chlaz = Proud;
             T.ChlazTime = 3;
         },
         {"prodlevu pro spuštění chlazení 3 s"},
         [](const TCell& C) {
             return (C.Gcode() && C.Has("M8 \r\nG4 P 3")) || (C.Is(TNcControl::Sinumerik) && C.Has("M8\r\nG4 F3\r")) ||
                    (C.Is(TNcControl::Isel) && C.Has("COOLANT ON\r\nWAIT3000"));
         }},
        {"laser", [](TTool& T) { T.Material.Vystup.LaserUse = true; }, {"laser"}, [](const TCell&) { return false; }},
        {"air blow", [](TTool& T) { T.UseOfuk = true; }, {"ofuk"}, [](const TCell&) { return false; }},
        {"ramp plunge on an open line", [](TTool& T) { T.Material.Zapich[poOpen].Method = 2; }, {"zápich po rampě"},
         SlopedDown},
        {"tangential plunge on an open line", [](TTool& T) { T.Material.Zapich[poOpen].Method = 1; },
         {"tangenciální zápich"}, [](const TCell&) { return false; }},
        {"helix plunge on a closed path",
         [](TTool& T) {
             T.Material.Zapich[poOpen].Method = 3;
             EnPline.RectangleAdd(Osy{0, 10}, Osy{8, 16}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         {"zápich po šroubovici"}, SlopedDown},
        {"helix plunge at a point",
         [](TTool& T) {
             T.Material.Zapich[poPoint].Method = 3;
             EnPoint.Add(Osy{3, 8}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         {"zápich po šroubovici (Body)"},
         [](const TCell& C) {
             for (const TMachineMove& m : C.Run.Moves)
                 if (m.Arc && std::fabs(double(m.To.z - m.From.z)) > 1e-6) return true;
             return false;
         }},
        {"ramp plunge at a point",
         [](TTool& T) {
             T.Material.Zapich[poPoint].Method = 2;
             EnPoint.Add(Osy{3, 8}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         {"zápich po rampě (Body)"}, [](const TCell&) { return false; }},
        // A path a contour operation made.
        {"ramp plunge on an operation's path",
         [](TTool& T) {
             T.Material.Zapich[poContour].Method = 2;
             FreeObjList(MainVars.DataStart, MainVars.DataEnd);
             EnPline.RectangleAdd(Osy{0, 10}, Osy{8, 16}, 1, MainVars.DataStart, MainVars.DataEnd);
             TCamOp& Op = OpList.Cam[0];
             Op = TCamOp{};
             Op.OpType = OpTypeContour;
             Op.MasterOp = -1;
             Op.La1 = 1;
             Op.Childs.assign(CamOpLinkCount, nullptr);
             Op.Childs[0] = MainVars.DataEnd;
             Op.ChilCnt = 1;
             OpList.CamCnt = 1;
         },
         {"zápich po rampě (Kontury)"}, SlopedDown},
        {"feed above an output's limit", [](TTool& T) { T.Pruchod[1].Posuv = 50; }, {"posuv 50"},
         [](const TCell& C) { return FeedUsed(C, 50); }},
        {"plunge feed of 0.5 mm/s", [](TTool& T) { T.Pruchod[1].Zapich = 0.5L; }, {"posuv zápichu 0,5"},
         [](const TCell& C) { return FeedUsed(C, 0.5); }},
        {"feed of 0.0123 mm/s", [](TTool& T) { T.Pruchod[1].Posuv = 0.0123L; }, {"posuv 0,0123"},
         [](const TCell& C) { return FeedUsed(C, 0.0123); }},
        {"feed of 0", [](TTool& T) { T.Pruchod[1].Posuv = 0; }, {"posuv 0"}, [](const TCell&) { return false; }},
        // Object by object, a closed path's passes follow each other in the cut.
        {"no retract between passes",
         [](TTool& T) {
             T.Obrob = CelyObjekt;
             T.BezVyjezdu = true;
             T.Pruchod[2] = TPruchod{1, -1, 10, 12000};
             FreeObjList(MainVars.DataStart, MainVars.DataEnd);
             EnPline.RectangleAdd(Osy{0, 10}, Osy{8, 16}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         {"nevyjíždění mezi průchody"},
         [](const TCell& C) {
             int ups = 0;
             for (const TMachineMove& m : C.Run.Moves) ups += m.From.z < 0 && m.To.z > 0;
             return ups == 1 && CutsAt(C, 1);
         }},
        {"retract at the plunge feed", [](TTool& T) { T.VyjezdZapichem = Zapich; }, {"Zapich.rychlostí"},
         [](const TCell& C) {
             for (const TMachineMove& m : C.Run.Moves)
                 if (!m.Rapid && !MovesXY(m) && m.From.z < 0 && m.To.z > 0) return true;
             return false;
         }},
        // Points drilled with the spindle reversed on the way out (a tap).
        {"spindle reversal on the way out",
         [](TTool& T) {
             T.VyjezdZapichem = Revers;
             FreeObjList(MainVars.DataStart, MainVars.DataEnd);
             EnPoint.Add(Osy{3, 8}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         {"s reverzací vřetene"}, [](const TCell& C) { return C.Is(TNcControl::Sinumerik) && C.Has("S12000 M4"); }},
        {"passes",
         [](TTool& T) {
             T.Pruchod[1].Hloubka = 0.3L;
             T.Pruchod[2] = TPruchod{0.6L, -1, 10, 12000};
             T.Pruchod[3] = TPruchod{0.9L, -1, 10, 12000};
         },
         {"průchodu"}, [](const TCell& C) { return CutsAt(C, 0.3) && CutsAt(C, 0.6) && CutsAt(C, 0.9); }},
        {"pass depth of 0.125 mm", [](TTool& T) { T.Pruchod[1].Hloubka = 0.125L; }, {"hloubka 1. průchodu 0,125"},
         [](const TCell& C) { return CutsAt(C, 0.125); }},
        {"arcs", [](TTool&) { EnPline.CircleAdd(Osy{30, 30}, 5, 1, MainVars.DataStart, MainVars.DataEnd); }, {},
         [](const TCell& C) { return Engraved(C, {MainVars.DataEnd}, 0.5, 0.0115 + C.Step); }},
        // A path cut at the pass depth that rises to the material's top at its end.
        {"3D moves",
         [](TTool&) {
             StartObj3D(Osy3D{0, -10, -1});
             AddSeg3D(Osy3D{10, -10, -1}, 0, CoordTol);
             AddSeg3D(Osy3D{20, -10, 0}, 0, CoordTol);
             MakeObj3D(1, MainVars.DataStart, MainVars.DataEnd);
         },
         {"3D polyline"},
         [](const TCell& C) {
             for (const TMachineMove& m : C.Run.Moves)
                 if (!m.Rapid && MovesXY(m) && m.From.z < -0.4 && AsAsked(double(m.To.z), 0) &&
                     std::fabs(double(m.To.x) - 20) < 1e-3)
                     return true;
             return false;
         }},
        {"texts", [](TTool&) { AddStrokeText("A", 1, Osy{20, 10}); }, {},
         [](const TCell& C) {
             std::vector<TObjHeader*> strokes;
             TObjHeader *s = nullptr, *e = nullptr;
             EnText.Explode(MainVars.DataEnd, false, s, e);
             for (TObjHeader* p = s; p; p = p->Next) strokes.push_back(p);
             const bool cut = Engraved(C, strokes, 0.5, 0.0115 + C.Step);
             FreeObjList(s, e);
             return cut;
         }},
        {"points", [](TTool&) { EnPoint.Add(Osy{3, 8}, 1, MainVars.DataStart, MainVars.DataEnd); }, {},
         [](const TCell& C) {
             for (const TMachineMove& m : C.Run.Moves)
                 if (!m.Rapid && !MovesXY(m) && std::fabs(double(m.To.x) - 3) < 1e-3 && std::fabs(double(m.To.y) - 8) < 1e-3 &&
                     AsAsked(double(m.To.z), -0.5))
                     return true;
             return false;
         }},
    };
    return all;
}

TEST_P(NcTableTest, WritesEverySettingOrNamesIt) {
    const TOutput& O = GetParam();
    if (O.Cfg) Profile(O.Cfg);
    int n = 0;
    for (const TSetting& S : Settings()) {
        SCOPED_TRACE(S.Name);
        Reset();
        S.Make(Glob.Tool[1]);
        const TCell c = Export(O, "c" + std::to_string(++n));
        bool named = false, refused = false;
        for (const std::string& l : c.Said)
            for (const std::string& w : S.Names) named = named || l.find(w) != std::string::npos;
        for (const std::string& l : c.Problems)
            for (const std::string& w : S.Names) refused = refused || (!c.Written && l.find(w) != std::string::npos);
        if (c.Written) EXPECT_TRUE(c.Run.Ok) << c.Run.Messages << c.Text;
        const bool asked = c.Written && c.Run.Ok && S.Written(c);
        std::string said;
        for (const std::string& l : c.Said) said += l + "\n";
        if (S.Safety) {
            EXPECT_TRUE(asked) << said << c.Text;
            EXPECT_TRUE(named) << said;
        } else {
            EXPECT_TRUE(asked || named || refused) << "silent:\n" << said << c.Text;
        }
    }
}

// The settings that reach the drawing outputs too (an HPGL plot, drill data, a PCB
// design): each is written as drawn, named, or the export is refused by name.
class NcDrawingTableTest : public NcJobTest {};

TEST_F(NcDrawingTableTest, WritesWhatReachesItOrNamesIt) {
    Glob.TabLayer[1].Name = "T1";
    enum TOut { Plot, Pcb, Drill };
    const struct {
        const char* Name;
        std::function<void()> Draw;
        std::vector<TOut> Reaches;
        std::vector<std::string> Named;  // what names it in a line told (any)
    } Settings[] = {
        {"points", [] { EnPoint.Add(Osy{3, 8}, 1, MainVars.DataStart, MainVars.DataEnd); }, {Plot, Pcb, Drill},
         {"body", "Body"}},
        {"texts", [] { AddStrokeText("A", 1, Osy{20, 10}); }, {Plot, Pcb}, {"text"}},
        {"arcs", [] { EnPline.CircleAdd(Osy{30, 30}, 5, 1, MainVars.DataStart, MainVars.DataEnd); }, {Plot, Pcb, Drill},
         {"kružnic"}},
        {"3D moves",
         [] {
             StartObj3D(Osy3D{0, -10, -1});
             AddSeg3D(Osy3D{10, -10, -1}, 0, CoordTol);
             AddSeg3D(Osy3D{20, -10, 0}, 0, CoordTol);
             MakeObj3D(1, MainVars.DataStart, MainVars.DataEnd);
         },
         {Plot, Pcb}, {"3D"}},
    };
    for (const auto& S : Settings)
        for (const TOut O : S.Reaches) {
            SCOPED_TRACE(std::string(S.Name) + (O == Plot ? " / HPGL plot" : O == Pcb ? " / PCB design" : " / drill data"));
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            S.Draw();
            TObjHeader* drawn = MainVars.DataEnd;
            const std::string file = InDir(O == Plot ? "d.plt" : O == Pcb ? "d.pcb" : "d.drl");
            TWriteResult r;
            if (O == Plot) {
                THpglWriteOptions o;
                o.Pens[0][0] = "T1";
                r = SaveHPGL(file, true, o);
            } else if (O == Pcb) {
                TFormicaOutOptions o;
                o.Layers[0] = "T1";
                r = SaveFormica(file, o);
            } else {
                r = SaveDrl(file, true);
            }
            bool named = false;
            std::string said;
            for (const TFileProblem& p : r.Problems) {
                for (const std::string& n : S.Named) named = named || p.Text.find(n) != std::string::npos;
                said += p.Text + "\n";
            }
            // Written as drawn: what the file holds, read back where our reader takes it.
            bool asDrawn = false;
            const std::string text = r.Written ? ReadFile(file) : std::string();
            if (O == Plot && r.Written) {
                THpglInOptions in{"80", "80", "0", "0"};
                THpglRead back = LoadHPGL(file, in);
                TPathSet got;
                bool point = false;
                for (TObjHeader* p = back.First; p; p = p->Next) {
                    if (p->Type == ObjPoint) point = point || Dist(AsPoint(p)->S, Osy{3, 8}) < 0.01L;
                    if (p->Type != ObjPline) continue;
                    std::vector<Osy3D> pts;
                    for (const Osy& q : PathPoints(p, 0.02L)) pts.push_back(Osy3D{q.x, q.y, 0});
                    got.Add(pts);
                }
                // What a plot of the drawing shows: the paths, a text's strokes, a 3D
                // polyline's image from above.
                std::vector<TObjHeader*> want;
                TObjHeader *ts = nullptr, *te = nullptr;
                if (drawn->Type == ObjText) EnText.Explode(drawn, false, ts, te);
                for (TObjHeader* q = ts; q; q = q->Next) want.push_back(q);
                TObjHeader* image = drawn->Type == ObjPline3D ? EnSpace.To2D(drawn) : nullptr;
                if (drawn->Type == ObjPline) want.push_back(drawn);
                if (image) want.push_back(image);
                asDrawn = drawn->Type == ObjPoint ? point : !want.empty();
                for (const TObjHeader* w : want)
                    for (const Osy& q : PathPoints(w, 0.1L)) asDrawn = asDrawn && got.Dist(q, 0.1L) < 0.02L;
                FreeObjList(ts, te);
                if (image) FreeObjBlock(image);
                FreeObjList(back.First, back.Last);
            } else if (O == Pcb) {
                asDrawn = drawn->Type == ObjPline && text.find("Arcs (") != std::string::npos;
            } else if (O == Drill) {
                asDrawn = text.find("X003000Y003000") != std::string::npos;
            }
            EXPECT_TRUE(asDrawn || named) << "silent:\n" << said << text;
        }
}

INSTANTIATE_TEST_SUITE_P(Outputs, NcTableTest, ::testing::ValuesIn(Outputs),
                         [](const ::testing::TestParamInfo<TOutput>& I) { return std::string(I.param.Name); });

}  // namespace
