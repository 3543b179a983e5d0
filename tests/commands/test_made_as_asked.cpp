// What EXPORT writes is what the job asks for, or the export says what it changed or
// left out: a row for each case, each typed as a user types EXPORT, the program read back
// by its control's interpreter (rs274 for G-code) and judged against what was drawn
// (GEOS against the part where a contour cuts beside it). Whatever the control, the
// export tells the user once, in one window, and the log gets its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>

#include "cam/CamOpList.h"
#include "cam/ErrorDg.h"
#include "cam/ToolChangesApply.h"
#include "commands/SinumericDg.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniText.h"
#include "formats/SafeFile.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"
#include "support/GcodeCfgText.h"
#include "support/NcControls.h"
#include "support/NcPartCheck.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"
#include <filesystem>
#include <string>
#include <vector>
#include "commands/Dorsek.h"
#include "platform/Controls.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"

namespace {

// Answers an export as its user does (the file named, OK in its dialogs, the question
// answered as the row says) and keeps what it told and asked.
class TExportUser : public TResponder {
public:
    TExportUser() : Previous(SetResponder(this)) {}
    ~TExportUser() override { SetResponder(Previous); }
    TExportUser(const TExportUser&) = delete;
    TExportUser& operator=(const TExportUser&) = delete;

    std::deque<std::string> Saves;        // the files chosen in save dialogs, in order
    int Answer = mrYes;                   // to a question
    std::function<void(TForm&)> OnModal;  // a form other than the error list
    std::vector<std::string> Told;        // each window that told something: its lines
    std::vector<std::string> Asked;

    int ShowModal(TForm& F) override {
        F.DoShow();
        if (&F == ErrorDialog) {
            std::string t;
            for (const std::string& l : ErrorDialog->ErrorList->Lines) t += l + "\n";
            Told.push_back(t);
        } else if (OnModal) {
            OnModal(F);
        }
        if (F.ModalResult == mrNone) F.ModalResult = mrOk;
        F.DoCloseQuery();
        F.DoClose();
        return F.ModalResult;
    }
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t Buttons) override {
        if (Buttons & mbYes) {
            Asked.push_back(Msg);
            return Answer;
        }
        Told.push_back(Msg);
        return mrOk;
    }
    bool OpenDialog(TOpenDialog&) override { return false; }
    bool SaveDialog(TSaveDialog& D) override {
        if (Saves.empty()) return false;
        D.FileName = Saves.front();
        Saves.pop_front();
        return true;
    }
    bool ColorDialog(TColorDialog&) override { return false; }

private:
    TResponder* Previous;
};

class MadeAsAsked;

struct TRow {
    const char* Id;
    std::function<void(MadeAsAsked&)> Make;  // the job
    const char* File;                        // the name typed in EXPORT's save dialog
    const char* Made;                        // the file that must exist afterwards; nullptr: none
    std::vector<std::string> Said;           // parts of the one message; empty: nothing told
    std::function<void(MadeAsAsked&)> Check; // the program against the job (may be empty)
    const char* Asked = nullptr;             // a part of the question before the write; nullptr: none
    int Answer = mrYes;
};

void PrintTo(const TRow& R, std::ostream* Os) { *Os << R.Id; }

class MadeAsAsked : public CmdTest, public ::testing::WithParamInterface<TRow> {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
        InitMaterial();
        InitToolLib();
        InitTool();
        InitToolType();
        WriteFile("Gcode.cfg", GcodeCfgText());
        SafeFileDiskFree = [](const std::string&) { return int64_t(1) << 40; };
        Glob.AutoRegen = false;
        Glob.SpolParObr.PrejezdNadMat = 5;
        Glob.SpolParObr.PrejezdNadUpin = 10;
        Glob.SpolParObr.DepthToPlunge = 0.5L;
        Glob.LayerDraw = 1;
    }

public:
    using CmdTest::H;
    using KestrilonTest::InDir;
    using KestrilonTest::ReadFile;
    using KestrilonTest::WriteFile;

    // Layer La shown with a cylinder of diameter D called T<La>D1 ("N<La>" for the
    // controls that number by the name): one pass 1 mm deep, feed 10 mm/s, plunges at 2.
    static TTool& Tool(int La, Extended D) {
        TTool& T = Glob.Tool[La];
        T.JmNastroje = "N" + std::to_string(La) + " fréza";
        T.ToolType = 1;
        T.SpodniPrumer = T.HorniPrumer = D;
        T.Radius = T.UhelSpicky = 0;
        T.Tnum = La;
        T.Dnum = 1;
        T.Obrob = CelyPruchod;
        T.VretTime = 0;
        T.Pruchod.fill(TPruchod{-1, -1, 10, 12000});
        T.Pruchod[1].Hloubka = 1;
        for (TToolPlunge& p : T.Material.Zapich) {
            p.Method = 0;
            p.FeedTime = 2;
            p.FeedPercent = false;
        }
        Glob.TabLayer[La].Show = true;
        return T;
    }
    static TObjHeader* Line(int La, Osy S, Osy E) {
        EnPline.LineAdd(S, E, uint8_t(La), MainVars.DataStart, MainVars.DataEnd);
        return MainVars.DataEnd;
    }
    static void Text(int La, const char* What, Osy At) {
        WorkText = ParText{};
        WorkText.Text = What;
        WorkText.JmFontu = IntFontName;
        WorkText.Vyska = 8;
        WorkText.WidthFactor = 1;
        WorkText.Origin = At;
        EnText.Add(uint8_t(La), MainVars.DataStart, MainVars.DataEnd, false);
    }
    // A 10 mm square on the origin layer (no tool cuts it), contoured outside with the
    // tool of layer 1, climb milling, no allowance.
    TObjHeader* ContouredSquare() {
        EnPline.RectangleAdd(Osy{10, 10}, Osy{20, 20}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
        TObjHeader* Part = MainVars.DataEnd;
        Part->Flags |= FlagSelected;
        TScriptResponder R;
        R.ExpectModal("ContourDialog", [](TForm& F) {
            F.Find<TControl>("RBtnOutside")->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = "0";
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        H->Enter("CONTOUR");
        H->Enter("");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(OpList.CamCnt, 1);
        return Part;
    }
    // The tool dialog's OK with layer 1's tool now of diameter D.
    static void ToolChanged(Extended D) {
        TToolChanges C;
        C.Confirmed = true;
        TTool T = Glob.Tool[1];
        T.SpodniPrumer = T.HorniPrumer = D;
        C.Changed.push_back({1, T});
        ApplyToolChanges(C);
    }

    // What the control makes of the program written.
    TMachineRun ReadBack(TNcControl Control, const std::string& File) {
        TMachineRun Run = ReadBackProgram(Control, InDir(File), Dir());
        EXPECT_TRUE(Run.Ok) << Run.Messages;
        return Run;
    }
    // Every drawn path of layer La (texts by their strokes) is cut along at Depth: each
    // of its points lies near a feed move at that depth. The first point that does not.
    static std::string Uncut(const TMachineRun& Run, int La, double Depth) {
        std::vector<Osy3D> cut;
        for (const TMachineMove& m : Run.Moves)
            if (!m.Rapid && std::fabs(m.From.z + Depth) < 1e-3 && std::fabs(m.To.z + Depth) < 1e-3)
                for (const Osy3D& p : MovePoints(m, 0.05L)) cut.push_back(p);
        TObjHeader *ts = nullptr, *te = nullptr;
        std::vector<const TObjHeader*> paths;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            if (p->Layer != La) continue;
            if (p->Type == ObjPline) paths.push_back(p);
            if (p->Type == ObjText) EnText.Explode(p, false, ts, te);
        }
        for (TObjHeader* p = ts; p; p = p->Next)
            if (p->Type == ObjPline) paths.push_back(p);
        std::string far;
        for (const TObjHeader* p : paths) {
            Osy s = AsPline(p)->S;
            for (int32_t i = 0; i < PlineSegCount(p) && far.empty(); ++i) {
                const TPlineSeg& g = PlineSegs(p)[i];
                Osy c{};
                Extended r = 0;
                if (std::fabs(g.Alfa) > CoordTol) ArcCenter(s, g.E, g.Alfa, c, r);
                for (int k = 0; k <= 20 && far.empty(); ++k) {
                    const Extended t = Extended(k) / 20;
                    Osy q{s.x + (g.E.x - s.x) * t, s.y + (g.E.y - s.y) * t};
                    if (r > 0) {
                        const Extended a = std::atan2(s.y - c.y, s.x - c.x) + g.Alfa * t;
                        q = Osy{c.x + r * std::cos(a), c.y + r * std::sin(a)};
                    }
                    Extended best = 1e9;
                    for (const Osy3D& w : cut) best = std::min(best, std::hypot(w.x - q.x, w.y - q.y));
                    if (best > 0.05L)
                        far = "(" + std::to_string(double(q.x)) + ", " + std::to_string(double(q.y)) + ") not cut";
                }
                s = g.E;
            }
        }
        FreeObjList(ts, te);
        return far;
    }
    // Whether a feed move of the run cuts across at Y.
    static bool CutsAtY(const TMachineRun& Run, double Y) {
        for (const TMachineMove& m : Run.Moves)
            if (!m.Rapid && m.To.z < 0 && std::fabs(m.From.y - Y) < 1e-3 && std::fabs(m.To.y - Y) < 1e-3 &&
                std::fabs(m.To.x - m.From.x) > 1)
                return true;
        return false;
    }

    // Set by a row's job: what the export's other dialogs are answered with.
    std::function<void(TForm&)> Modal;
    std::deque<std::string> MoreSaves;
    std::vector<int> Listed;  // the layers the Sinumerik dialog listed
};

// The square contoured with the 1 mm tool, then the tool made 2 mm with automatic
// regeneration off: the operation is out of date.
void ContourThenWiderTool(MadeAsAsked& T) {
    MadeAsAsked::Tool(1, 1);
    T.ContouredSquare();
    MadeAsAsked::ToolChanged(2);
    ASSERT_EQ(OpList.Cam[0].Status, 1);
}

// How deep the 2 mm tool of the program enters the square.
double Gouge(MadeAsAsked& T) {
    TPartJob Job;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (p->Layer == LayerOrig && p->Type == ObjPline) Job.Outlines.push_back(p);
    Job.WasteInside = false;
    Job.Tools[1] = TToolShape::Cylinder(2);
    Job.Deepest = 1;
    const TPartReport Rep = CheckAgainstPart(T.ReadBack(TNcControl::LinuxCnc, "op.nc"), Job);
    return Rep.Gouge;
}

// A line on layer 1 (cut) and one on layer 2, hidden, for every control alike.
void HiddenSecondLayer(MadeAsAsked&) {
    MadeAsAsked::Tool(1, 1);
    MadeAsAsked::Tool(2, 1);
    MadeAsAsked::Line(1, Osy{2, 3}, Osy{12, 3});
    MadeAsAsked::Line(2, Osy{2, 8}, Osy{12, 8});
    Glob.TabLayer[2].Show = false;
}
std::function<void(MadeAsAsked&)> HiddenLeftOut(TNcControl C, const char* File) {
    return [C, File](MadeAsAsked& T) {
        const TMachineRun Run = T.ReadBack(C, File);
        EXPECT_TRUE(MadeAsAsked::CutsAtY(Run, 3));
        EXPECT_FALSE(MadeAsAsked::CutsAtY(Run, 8));
    };
}
const char* const HiddenSaid = "Vrstva 2 je skrytá v panelu vrstev: její objekty nebyly vyvezeny";

// Open lines and a text's strokes with a plunge that has no way down on an open path.
std::function<void(MadeAsAsked&)> OpenLinesWithPlunge(int Method) {
    return [Method](MadeAsAsked&) {
        MadeAsAsked::Tool(1, 1).Material.Zapich[poOpen].Method = uint8_t(Method);
        MadeAsAsked::Line(1, Osy{2, 3}, Osy{12, 3});
        MadeAsAsked::Text(1, "AB", Osy{2, 10});
    };
}
void EveryOpenLineCut(MadeAsAsked& T) { EXPECT_EQ(MadeAsAsked::Uncut(T.ReadBack(TNcControl::LinuxCnc, "open.nc"), 1, 1), ""); }

// The X/Y lines of a drill file.
std::vector<std::string> HoleLines(const std::string& Bytes) {
    std::vector<std::string> out;
    std::stringstream ss(Bytes);
    std::string l;
    while (std::getline(ss, l)) {
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        if (!l.empty() && l[0] == 'X') out.push_back(l);
    }
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<TRow> Rows = {
    {"SpiralPlungeOnOpenLinesAndText", OpenLinesWithPlunge(3), "open.nc", "open.nc",
     {"Vrstva 1: zápich po šroubovici u otevřeného objektu nelze, zanořeno kolmo"}, EveryOpenLineCut},
    {"TangentialPlungeOnOpenLinesAndText", OpenLinesWithPlunge(1), "open.nc", "open.nc",
     {"Vrstva 1: tangenciální zápich u nakreslených objektů program nedělá, zanořeno kolmo"}, EveryOpenLineCut},

    // Holes read from drill data come in as points; beside a drawn circle they were
    // dropped. A point has no diameter for the file's tool table: the export is refused
    // naming them, and once they are gone the file gerbv reads holds the circle's hole.
    {"DrillDataOfPointsBesideACircle",
     [](MadeAsAsked&) {
         EnPline.CircleAdd(Osy{10, 10}, 1.5L, 1, MainVars.DataStart, MainVars.DataEnd);
         EnPoint.Add(Osy{5, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
         EnPoint.Add(Osy{20, 20}, 3, MainVars.DataStart, MainVars.DataEnd);
     },
     "holes.drl", nullptr,
     {"Ve výkresu jsou body (2): (5,000; 5,000) na vrstvě 1, (20,000; 20,000) na vrstvě 3",
      "Vrtací data nebyla zapsána"},
     [](MadeAsAsked& T) {
         for (TObjHeader* p = MainVars.DataStart; p;) {
             TObjHeader* next = p->Next;
             if (p->Type == ObjPoint) DeleteObj(p, MainVars.DataStart, MainVars.DataEnd);
             p = next;
         }
         {
             TExportUser U;
             U.Saves.push_back(T.InDir("circles.drl"));
             T.H->Enter("EXPORT");
             EXPECT_TRUE(U.Told.empty());
         }
         const std::string ours = MadeAsAsked::ReadFile(T.InDir("circles.drl"));
         EXPECT_EQ(HoleLines(ours), std::vector<std::string>{"X001000Y001000"});
         if (std::system("command -v gerbv >/dev/null 2>&1") != 0) return;
         const std::string cmd =
             "gerbv -x drill -o '" + T.InDir("gerbv.drl") + "' '" + T.InDir("circles.drl") + "' >/dev/null 2>&1";
         ASSERT_EQ(std::system(cmd.c_str()), 0);
         EXPECT_EQ(HoleLines(MadeAsAsked::ReadFile(T.InDir("gerbv.drl"))), HoleLines(ours));
     }},

    // The operator loads the magazine by the dialog's list and its sheet: a ball mill
    // (tool type 3) the program calls is listed with the cylinder.
    {"SinumerikListsEveryToolTheProgramCalls",
     [](MadeAsAsked& T) {
         MadeAsAsked::Tool(1, 2);
         MadeAsAsked::Tool(2, 3).ToolType = 3;
         MadeAsAsked::Line(1, Osy{2, 3}, Osy{12, 3});
         MadeAsAsked::Line(2, Osy{2, 8}, Osy{12, 8});
         T.MoreSaves.push_back(T.InDir("sheet.txt"));
         T.Modal = [&T](TForm& F) {
             auto& D = static_cast<TSinumericDialog&>(F);
             T.Listed = D.ListedLayers();
             D.BtnSave->Click();
         };
     },
     "calls.mpf", "calls.mpf", {},
     [](MadeAsAsked& T) {
         EXPECT_EQ(T.Listed, (std::vector<int>{1, 2}));
         const std::string sheet = Cp1250ToUtf8(MadeAsAsked::ReadFile(T.InDir("sheet.txt")));
         EXPECT_NE(sheet.find("T2   T2D1 N2 fréza"), std::string::npos) << sheet;
         const std::string mpf = MadeAsAsked::ReadFile(T.InDir("calls.mpf"));
         EXPECT_NE(mpf.find("\nT2 D1 ;"), std::string::npos) << mpf;
     }},

    // The outputs page's laser and air blow are stored with the tool, but no control
    // writes them, even with the profile's words for them set: the export says so.
    {"LaserAndAirBlowNoOutputWrites",
     [](MadeAsAsked& T) {
         TTool& Tl = MadeAsAsked::Tool(1, 1);
         Tl.Material.Vystup.LaserUse = true;
         Tl.UseOfuk = true;
         T.WriteFile("Gcode.cfg", GcodeCfgText("ZapnoutLaser='M62 P0'\r\nVypnoutLaser='M63 P0'\r\n"));
         MadeAsAsked::Line(1, Osy{2, 3}, Osy{12, 3});
     },
     "laser.nc", "laser.nc",
     {"Vrstva 1: nástroj má zapnutý laser (vodní paprsek, plazma) a ofuk (stránka Výstupy), žádný výstup je "
      "do programu nezapisuje"},
     [](MadeAsAsked& T) { EXPECT_TRUE(MadeAsAsked::CutsAtY(T.ReadBack(TNcControl::LinuxCnc, "laser.nc"), 3)); }},

    // GravoGraph's speed words take whole numbers 1..35: a plunge of 0.5 mm/s goes out
    // twice as fast, a feed of 50 slower; the export names the layer and what it wrote.
    {"GravoGraphFeedsItCannotWrite",
     [](MadeAsAsked&) {
         TTool& Tl = MadeAsAsked::Tool(1, 1);
         Tl.Pruchod[1].Posuv = 50;
         Tl.Material.Zapich[poOpen].FeedTime = 0.5L;
         MadeAsAsked::Line(1, Osy{2, 3}, Osy{12, 3});
     },
     "feeds.hp", "feeds.hp",
     {"Vrstva 1: posuv 50 mm/s zapsán jako 35 (GravoGraph bere jen celá čísla 1 až 35)",
      "Vrstva 1: posuv zápichu 0,5 mm/s zapsán jako 1"},
     [](MadeAsAsked& T) {
         EXPECT_NE(MadeAsAsked::ReadFile(T.InDir("feeds.hp")).find("VS 35; !VZ 1;"), std::string::npos);
         const TMachineRun Run = T.ReadBack(TNcControl::GravoGraph, "feeds.hp");
         EXPECT_TRUE(MadeAsAsked::CutsAtY(Run, 3));
     }},

    // A layer hidden in the layer panel is left out, on every control, and said.
    {"HiddenLayerGcode", HiddenSecondLayer, "hidden.nc", "hidden.nc", {HiddenSaid},
     HiddenLeftOut(TNcControl::LinuxCnc, "hidden.nc")},
    {"HiddenLayerIsel", HiddenSecondLayer, "hidden.ncp", "hidden.ncp", {HiddenSaid},
     HiddenLeftOut(TNcControl::Isel, "hidden.ncp")},
    {"HiddenLayerDatron", HiddenSecondLayer, "hidden.mcr", "hidden.mcr", {HiddenSaid},
     HiddenLeftOut(TNcControl::Datron, "hidden.mcr")},
    {"HiddenLayerGravoGraph", HiddenSecondLayer, "hidden.hp", "hidden.hp", {HiddenSaid},
     HiddenLeftOut(TNcControl::GravoGraph, "hidden.hp")},
    {"HiddenLayerSinumerik", HiddenSecondLayer, "hidden.mpf", "hidden.mpf", {HiddenSaid},
     HiddenLeftOut(TNcControl::Sinumerik, "hidden.mpf")},
    {"HiddenLayerComagrav", HiddenSecondLayer, "hidden.cnc", "hidden_T1.cnc", {HiddenSaid},
     HiddenLeftOut(TNcControl::Comagrav, "hidden.cnc")},

    // Points under a clamp, each left out: one message, the case counted.
    {"ClampedPointsToldOnce",
     [](MadeAsAsked&) {
         MadeAsAsked::Tool(1, 1);
         EnPline.RectangleAdd(Osy{10, -5}, Osy{14, 5}, LayerUpin, MainVars.DataStart, MainVars.DataEnd);
         for (int i = 0; i < 3; ++i) EnPoint.Add(Osy{11 + Extended(i), 0}, 1, MainVars.DataStart, MainVars.DataEnd);
         MadeAsAsked::Line(1, Osy{20, 3}, Osy{30, 3});
     },
     "clamp.nc", "clamp.nc", {"Bod pod upínkou ! (3×)"},
     [](MadeAsAsked& T) { EXPECT_TRUE(MadeAsAsked::CutsAtY(T.ReadBack(TNcControl::LinuxCnc, "clamp.nc"), 3)); }},

    // The contour made for a 1 mm tool cut with the 2 mm one runs 0.5 mm into the part.
    // EXPORT names the operation first: regenerated, the program keeps off the part;
    // written as it is, the message says so; stopped, nothing is written.
    {"NotCurrentOperationRegenerated", ContourThenWiderTool, "op.nc", "op.nc", {},
     [](MadeAsAsked& T) {
         EXPECT_EQ(OpList.Cam[0].Status, 0);
         EXPECT_LT(Gouge(T), 0.002);
     },
     "Operace nejsou aktuální", mrYes},
    {"NotCurrentOperationWrittenAsItIs", ContourThenWiderTool, "op.nc", "op.nc",
     {"Zapsány dřívější dráhy operací, které nejsou aktuální"},
     [](MadeAsAsked& T) { EXPECT_GT(Gouge(T), 0.4); }, "Operace nejsou aktuální", mrNo},
    {"NotCurrentOperationStopsTheExport", ContourThenWiderTool, "op.nc", nullptr, {}, nullptr,
     "Operace nejsou aktuální", mrCancel},
};

TEST_P(MadeAsAsked, ExportWritesWhatWasAskedOrSaysWhatItLeftOut) {
    const TRow& Row = GetParam();
    Row.Make(*this);
    if (HasFatalFailure()) return;
    Mark();
    {
        TExportUser U;
        U.Saves.push_back(InDir(Row.File));
        for (const std::string& s : MoreSaves) U.Saves.push_back(s);
        U.Answer = Row.Answer;
        U.OnModal = Modal;
        H->Enter("EXPORT");
        if (Row.Asked) {
            ASSERT_EQ(U.Asked.size(), 1u);
            EXPECT_NE(U.Asked[0].find(Row.Asked), std::string::npos) << U.Asked[0];
            EXPECT_NE(U.Asked[0].find("\"" + OpList.Cam[0].Name + "\""), std::string::npos) << U.Asked[0];
        } else {
            EXPECT_TRUE(U.Asked.empty()) << U.Asked.front();
        }
        std::string said;
        for (const std::string& t : U.Told) said += t + "\n---\n";
        EXPECT_EQ(U.Told.size(), Row.Said.empty() ? 0u : 1u) << said;
        const std::vector<std::string> log = NewLog();
        for (const std::string& s : Row.Said) {
            EXPECT_NE(said.find(s), std::string::npos) << s << "\n" << said;
            bool logged = false;
            for (const std::string& l : log) logged = logged || (l.rfind("Sys:Export told: ", 0) == 0 && l.find(s) != std::string::npos);
            EXPECT_TRUE(logged) << s;
        }
    }
    if (Row.Made) {
        EXPECT_TRUE(TextFileExists(InDir(Row.Made)));
    } else {
        EXPECT_FALSE(TextFileExists(InDir(Row.File)));
    }
    if (Row.Check && !HasFailure()) Row.Check(*this);
}

INSTANTIATE_TEST_SUITE_P(Rows, MadeAsAsked, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TRow>& I) { return std::string(I.param.Id); });

// The outputs page says what the export says: the laser and the air blow are kept, not
// written.
class OutputsPageTest : public CmdTest {};

TEST_F(OutputsPageTest, SaysNoExportWritesTheLaserOrTheAirBlow) {
    Start();
    CreateToolDialog();
    const TLabel* Note = ToolDialog->Find<TLabel>("LabToolOutsNote");
    ASSERT_NE(Note, nullptr);
    EXPECT_NE(Note->Caption.find("žádný export je však do programu nezapisuje"), std::string::npos);
}

}  // namespace

// Commands and readers: TEXT, CHANGETEXTS, OPEN, IMPORT and the batch text export.
namespace {

namespace fs = std::filesystem;

class MadeAsAskedTest : public CmdTest {
protected:
    void Begin() {
        H.reset();
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        SwitchWizardOff();
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        Glob.TabLayer[1].Show = true;
        Glob.LayerDraw = 1;
    }
    // The strings of the drawing's texts, in UTF-8.
    static std::vector<std::string> Texts() {
        std::vector<std::string> t;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Type == ObjText) t.push_back(Cp1250ToUtf8(AsText(p)->Text.Get()));
        return t;
    }
    // TEXT at Y with its string S, the message it shows answered with OK.
    void Text(const std::string& S, int Y, const std::string& Told) {
        TScriptResponder R;
        R.ExpectMessage(mrOk, Told);
        Run({"TEXT", "10 " + std::to_string(Y), S});
        EXPECT_TRUE(R.Done()) << S;
    }
    void SaveAs(const std::string& File) {
        TScriptResponder R;
        R.ExpectSave(File);
        H->Enter("SAVEAS");
        EXPECT_TRUE(R.Done());
    }
    // The batch text export of the plate's "XX" as numbers First..Last into files
    // AA_<From>...; Overwrite: the answer to a question before replacing files (0: none).
    void Batch(const std::string& First, const std::string& Last, const std::string& From, int Overwrite,
               const std::string& Told = {}) {
        TScriptResponder R;
        R.ExpectModal("DorsekDialog", [=](TForm& F) {
            auto& D = static_cast<TDorsekDialog&>(F);
            D.EditReplaced->Text = "XX";
            D.EditStart->Text = First;
            D.EditInkrement->Text = "1";
            D.EditEnd->Text = Last;
            D.EditFirst->Text = From;
            D.RBtnNumber->Click();
            D.BitBtnYDF->Click();
            return mrOk;
        });
        if (Overwrite) R.ExpectMessage(Overwrite, Told);
        H->Form().MenuItem("SpecDorsekMnu")->Click();
        EXPECT_TRUE(R.Done());
    }
    // The texts of the job File, opened.
    std::vector<std::string> TextsOf(const std::string& File) {
        TScriptResponder R;
        R.ExpectOpen(File);
        H->Enter("OPEN");
        EXPECT_TRUE(R.Done());
        return Texts();
    }
};

TEST_F(MadeAsAskedTest, EachCaseIsMadeAsAskedOrTold) {
    const struct {
        const char* Name;
        std::function<void()> Row;
    } Rows[] = {
        // The engraving is the text typed: a character the stroke font has no shape for
        // draws nothing, and the user is told which; the text keeps what was typed.
        {"TEXT names the characters its font cannot draw",
         [this] {
             Text("Grüße @ home_1", 10,
                  "Písmo YF01.SHP nemá tvar pro znaky ü ß @ _: v textu se nenakreslí ani nevygravírují.");
             Text("⌀ 6", 30,
                  "Znaky ⌀ kódová stránka programu (Windows-1250) nemá: v textu je místo každého z nich „?“.");
             Run({"TEXT", "10 50", "Šťáva 12-3"});  // every character drawn: nothing told
             EXPECT_EQ(Texts(), (std::vector<std::string>{"Grüße @ home_1", "? 6", "Šťáva 12-3"}));
         }},
        {"CHANGETEXTS names the characters its font cannot draw",
         [this] {
             Run({"TEXT", "10 10", "Cena X"});
             TScriptResponder R;
             R.ExpectModal("ChangeTextDialog", [](TForm& F) {
                 F.Find<TEdit>("EditReplaced")->Text = "X";
                 F.Find<TRadioButton>("RBtnConstText")->Click();
                 F.Find<TEdit>("EditConstText")->Text = "5 $ / 4 €";
                 F.ClickButton("BitBtnOK");
                 return mrOk;
             });
             R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky $ € (text „Cena 5 $ / 4 €“): v textu se "
                                   "nenakreslí ani nevygravírují.");
             H->Enter("CHANGETEXTS");
             H->Drag(1, 1, 150, 100);
             H->Enter("");
             EXPECT_TRUE(R.Done());
             EXPECT_EQ(Texts(), (std::vector<std::string>{"Cena 5 $ / 4 €"}));
         }},
        {"OPEN names the characters the fonts of the job's texts cannot draw",
         [this] {
             Text("Müller's", 10, "nemá tvar pro znaky ü '");
             Text("[1]", 30, "nemá tvar pro znaky [ ]");
             SaveAs(InDir("texts.ydf"));
             H->Enter("NEW");
             TScriptResponder R;
             R.ExpectOpen(InDir("texts.ydf"));
             R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky ü ' [ ] (text „Müller's“ a další 1): v "
                                   "textech se nenakreslí ani nevygravírují.");
             H->Enter("OPEN");
             EXPECT_TRUE(R.Done());
             EXPECT_EQ(Texts(), (std::vector<std::string>{"Müller's", "[1]"}));
         }},
        {"IMPORT names the characters the fonts of the texts read cannot draw",
         [this] {
             const std::string dxf = WriteFile("label.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n"
                                                            "40\n5\n1\nA_B~C\n0\nENDSEC\n0\nEOF\n");
             TScriptResponder R;
             R.ExpectOpen(dxf);
             R.ExpectModal("DxfInputDialog", mrOk);
             R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky _ ~ (text „A_B~C“): v textu se nenakreslí ani "
                                   "nevygravírují.");
             H->Enter("IMPORT");
             EXPECT_TRUE(R.Done());
             EXPECT_EQ(Texts(), (std::vector<std::string>{"A_B~C"}));
         }},
        // A batch export asks before it replaces: a second batch numbered from 1 again
        // would replace the first one's files. Not asked where nothing is there.
        {"the batch text export asks before it replaces files",
         [this] {
             Run({"TEXT", "10 10", "Plate XX"});
             fs::create_directories(InDir("jobs"));
             SaveAs(InDir("jobs/plate.ydf"));
             Batch("0001", "0003", "1", 0);
             const std::string first = InDir("jobs/AA_1.YDF");
             Batch("0004", "0006", "1", mrNo,
                   "Přepsat soubor ?\r\n" + first + "\r\n" + InDir("jobs/AA_2.YDF") + "\r\n" + InDir("jobs/AA_3.YDF"));
             EXPECT_FALSE(fs::exists(InDir("jobs/AA_4.YDF")));
             Batch("0004", "0006", "3", mrYes, "Přepsat soubor ?\r\n" + InDir("jobs/AA_3.YDF"));
             EXPECT_EQ(TextsOf(first), std::vector<std::string>{"Plate 0001"});
             EXPECT_EQ(TextsOf(InDir("jobs/AA_3.YDF")), std::vector<std::string>{"Plate 0004"});
             EXPECT_EQ(TextsOf(InDir("jobs/AA_5.YDF")), std::vector<std::string>{"Plate 0006"});
         }},
    };
    for (const auto& r : Rows) {
        SCOPED_TRACE(r.Name);
        Begin();
        r.Row();
    }
}

}  // namespace
