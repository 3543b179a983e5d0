// What a user asks of an operation, an export or an engraving is made as asked, or the
// program says what it left out: one table, a row for each case, each made as a user
// makes it (commands typed, dialogs answered, EXPORT typed) and judged by programs nobody
// here wrote: the control's interpreter reads the program back (rs274 for G-code) and
// GEOS holds the tool against the drawn part. Whatever the control, an export tells the
// user once, in one window, and the log gets its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/ErrorDg.h"
#include "cam/ToolChangesApply.h"
#include "commands/Dorsek.h"
#include "commands/SinumericDg.h"
#include "core/Builder.h"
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
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "support/CmdTest.h"
#include "support/GcodeCfgText.h"
#include "support/NcControls.h"
#include "support/NcPartCheck.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

namespace fs = std::filesystem;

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

// What the contour dialog is given besides its defaults, and the message the build is
// expected to show.
struct TContourAsk {
    bool Fillet = false;
    const char* Told = nullptr;
};

class MadeAsAsked;

// A row: the job made as its user makes it; then, where the row names a file, EXPORT
// typed with that name; then the check of what came of it.
struct TCase {
    const char* Name;
    std::function<void(MadeAsAsked&)> Make;  // the job
    const char* File = nullptr;              // the name typed in EXPORT's save dialog; nullptr: no export
    const char* Made = nullptr;              // the file that must exist afterwards; nullptr: none
    std::vector<std::string> Said = {};      // parts of the export's one message; empty: nothing told
    std::function<void(MadeAsAsked&)> Check = nullptr;  // what came of it (may be empty)
    const char* Asked = nullptr;             // a part of the question before the write; nullptr: none
    int Answer = mrYes;
};

void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Name; }

class MadeAsAsked : public CmdTest, public ::testing::WithParamInterface<TCase> {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        StartForExport();
        Glob.LayerDraw = 1;
        Glob.TabLayer[PartLayer].Show = true;
        Tool(1, 1);
        R = std::make_unique<TScriptResponder>();
    }
    void TearDown() override {
        R.reset();
        CmdTest::TearDown();
    }

public:
    using CmdTest::Drawing;
    using CmdTest::H;
    using CmdTest::Run;
    using KestrilonTest::InDir;
    using KestrilonTest::ReadFile;
    using KestrilonTest::WriteFile;
    // Drawn parts lie on the layer without a tool; the tool layers cut them.
    static constexpr int PartLayer = LayerOrig;

    // The program restarted as it is installed (its program folder written, no wizard)
    // with an empty drawing. The responders go in the order they came.
    void StartAsInstalled() {
        R.reset();
        H.reset();
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        SwitchWizardOff();
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        R = std::make_unique<TScriptResponder>();
        Glob.TabLayer[1].Show = true;
        Glob.LayerDraw = 1;
    }

    // Layer La shown with a cylinder of diameter D called T<La>D1 ("N<La>" for the
    // controls that number by the name): one pass 1 mm deep, feed 10 mm/s, plunges
    // vertically at 2.
    static TTool& Tool(int La, Extended D) {
        TTool& T = Glob.Tool[La];
        T.JmNastroje = "N" + std::to_string(La) + " fréza";
        T.ToolType = 1;
        T.SpodniPrumer = T.HorniPrumer = D;
        T.Radius = T.UhelSpicky = 0;
        T.DelkaBritu = 10;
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
    static TObjHeader* Rect(Osy A, Osy B) {
        TObjHeader* P = AddRect(A, B, false);
        P->Layer = PartLayer;
        return P;
    }
    // A 3D polyline of one line on the part layer.
    static TObjHeader* Polyline3D(Osy3D S, Osy3D E) {
        StartObj3D(S);
        AddSeg3D(E, 0, CoordTol);
        return MakeObj3D(PartLayer, MainVars.DataStart, MainVars.DataEnd);
    }
    // An L: a 20 x 10 foot and an arm W wide and 20 long.
    static TObjHeader* Ell(Extended W) {
        StartObj({0, 0});
        for (const Osy& P : std::vector<Osy>{{20, 0}, {20, 10}, {W, 10}, {W, 30}, {0, 30}, {0, 0}})
            AddSeg(P, 0, CoordTol);
        TObjHeader* L = MakeObj(PartLayer, MainVars.DataStart, MainVars.DataEnd);
        EnPline.OpenPline(L);
        return L;
    }
    // Count rectangles of 8 x 6 in a row, grouped.
    void GroupedRects(int Count) {
        for (int k = 0; k < Count; ++k) Rect({15.0L * k, 0}, {15.0L * k + 8, 6});
        SelectAllDrawn();
        Run({"GROUP", ""});
    }
    static void SelectAllDrawn() {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
    }
    // Contour records (of no objects) behind the operations made, up to Count.
    static void FillOps(int Count) {
        for (int i = OpList.CamCnt; i < Count; ++i) {
            OpList.Cam[i].OpType = OpTypeContour;
            OpList.Cam[i].MasterOp = -1;
            OpList.Cam[i].Name = "Kontura" + std::to_string(i + 1);
        }
        OpList.CamCnt = Count;
    }

    // CONTOUR of what a window round the drawing catches (a group with its members, as
    // a pick selects them), from outside, climb milling, no allowance.
    void ContourOutside(TContourAsk Ask = {}, Osy From = {-20, -20}, Osy To = {400, 400}) {
        R->ExpectModal("ContourDialog", [Ask](TForm& F) {
            F.Find<TControl>("RBtnOutside")->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = "0";
            F.Find<TCheckBox>("ChBoxFillet")->Checked = Ask.Fillet;
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        if (Ask.Told) R->ExpectMessage(mrOk, Ask.Told);
        Run({"CONTOUR"});
        SelectByWindow(From, To);
        EXPECT_TRUE(R->Done());
    }
    void SelectByWindow(Osy From = {-20, -20}, Osy To = {400, 400}) {
        H->Drag(From.x, From.y, To.x, To.y);
        Run({""});
    }
    // A 10 mm square on the part layer, contoured outside with the tool of layer 1.
    TObjHeader* ContouredSquare() {
        TObjHeader* Part = Rect({10, 10}, {20, 20});
        ContourOutside();
        EXPECT_EQ(OpList.CamCnt, 1);
        return Part;
    }
    // MEANDR of what a window round the drawing catches, with one tool or with a rest
    // tool on layer 2.
    void Meander(bool TwoTools = false) {
        R->ExpectModal("FillDialog", [TwoTools](TForm& F) {
            F.Find<TControl>("RBtnMeandr")->Click();
            F.Find<TControl>(TwoTools ? "RBtnDoubleTool" : "RBtnSingleTool")->Click();
            F.Find<TControl>("EditSmPresahSraf")->Text = "0.2";
            F.Find<TControl>("EditSmPridSraf")->Text = "0";
            F.Find<TControl>("EditSmUhelSraf")->Text = "90";
            F.Find<TControl>("EditPresahSrafMm")->Text = "0.3";
            F.Find<TControl>("EditUhelSraf")->Text = "0";
            F.Find<TControl>("EditPridSrafMm")->Text = "0";
            F.Find<TControl>("EditAllError")->Text = "0";
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        Run({"MEANDR"});
        SelectByWindow();
        EXPECT_TRUE(R->Done());
    }
    // The diameter of layer 1's mill typed into the tool dialog, OK: with automatic
    // regeneration on, its operations are rebuilt for it.
    void ChangeTool(const char* Diameter) {
        Glob.AutoRegen = true;
        R->ExpectModal("ToolDialog", [=](TForm& F) {
            auto& D = static_cast<TToolDialog&>(F);
            D.TabControl->ChoosePage(0);
            D.EditToolDSpodni->TypeText(Diameter);
            D.BitBtnOK->Click();
            return mrOk;
        });
        Run({"TOOL"});
        EXPECT_TRUE(R->Done());
    }
    // The tool dialog's OK with layer 1's tool now of diameter D (automatic
    // regeneration as it is set).
    static void ToolChanged(Extended D) {
        TToolChanges C;
        C.Confirmed = true;
        TTool T = Glob.Tool[1];
        T.SpodniPrumer = T.HorniPrumer = D;
        C.Changed.push_back({1, T});
        ApplyToolChanges(C);
    }
    // SAVE AS, NEW, OPEN: the job as the file holds it.
    void SaveAndOpen() {
        const int Ops = OpList.CamCnt;
        R->ExpectSave(InDir("job"));
        Run({"SAVEAS"});
        Run({"NEW"});
        ASSERT_EQ(OpList.CamCnt, 0);
        R->ExpectOpen(InDir("job.ydf"));
        Run({"OPEN"});
        ASSERT_EQ(OpList.CamCnt, Ops);
        EXPECT_TRUE(R->Done());
    }
    // IMPORT of a DXF text written into the job's folder.
    void ImportDxf(const std::string& Text) {
        const std::string File = InDir("parts.dxf");
        std::ofstream(File, std::ios::binary) << Text;
        R->ExpectOpen(File);
        R->ExpectModal("DxfInputDialog", [](TForm& F) {
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        Run({"IMPORT"});
        EXPECT_TRUE(R->Done());
    }
    // The operation's paths: one per source outline (every member of a source group).
    static void ExpectPathPerOutline(int Op, int Outlines) { EXPECT_EQ(OpList.Cam[Op].ChilCnt, Outlines); }

    // What the control makes of the program written.
    TMachineRun ReadBack(TNcControl Control, const std::string& File) {
        TMachineRun Run = ReadBackProgram(Control, InDir(File), Dir());
        EXPECT_TRUE(Run.Ok) << Run.Messages;
        return Run;
    }
    // How a program is judged against the part: its outlines cut from outside (every
    // wall reached), only that no tool enters a part, or its outlines pocketed (every
    // reachable place inside cut).
    enum class TJudge { Walls, NoGouge, Pocket };
    // Every closed outline drawn on the part layer (members of groups too) with the
    // tool of layer 1 of the given diameter, at the deepest pass.
    static TPartJob PartJob(double Diameter, TJudge How) {
        TPartJob Job;
        Job.WasteInside = How == TJudge::Pocket;
        Job.Tools = {{1, TToolShape::Cylinder(Diameter)}};
        Job.Deepest = 1;
        Job.Walls = How == TJudge::Walls;
        Job.Cover = How == TJudge::Pocket;
        std::function<void(TObjHeader*)> Walk = [&](TObjHeader* First) {
            for (TObjHeader* p = First; p; p = p->Next)
                if (p->Type == ObjGroup)
                    Walk(AsGroup(p)->First);
                else if (p->Type == ObjPline && p->Layer == PartLayer)
                    Job.Outlines.push_back(p);
        };
        Walk(MainVars.DataStart);
        return Job;
    }
    // The G-code program exported, read back and judged against the part.
    TPartReport AgainstPart(const std::string& File, double Diameter, TJudge How) {
        const TPartJob Job = PartJob(Diameter, How);
        EXPECT_FALSE(Job.Outlines.empty());
        return CheckAgainstPart(ReadBack(TNcControl::LinuxCnc, File), Job);
    }
    void ExpectEveryPartCutAsDrawn(double Diameter, TJudge How) {
        const TPartReport Rep = AgainstPart(GetParam().File, Diameter, How);
        std::string Faults;
        for (const std::string& f : Rep.Faults) Faults += f + "\n";
        EXPECT_TRUE(Rep.Faults.empty()) << Faults << "gouge " << Rep.Gouge << " at " << Rep.GougeAt;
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

    // The strings of the drawing's texts, in UTF-8.
    static std::vector<std::string> Texts() {
        std::vector<std::string> t;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Type == ObjText) t.push_back(Cp1250ToUtf8(AsText(p)->Text.Get()));
        return t;
    }
    // TEXT at Y with its string S, the message it shows answered with OK.
    void TypeText(const std::string& S, int Y, const std::string& Told) {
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

    // EXPORT typed as the row says, its question answered, what it told and asked
    // held against the row.
    void Export(const TCase& Row) {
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
                for (const std::string& l : log)
                    logged = logged || (l.rfind("Sys:Export told: ", 0) == 0 && l.find(s) != std::string::npos);
                EXPECT_TRUE(logged) << s;
            }
        }
        if (Row.Made) {
            EXPECT_TRUE(TextFileExists(InDir(Row.Made)));
        } else {
            EXPECT_FALSE(TextFileExists(InDir(Row.File)));
        }
    }

    std::unique_ptr<TScriptResponder> R;
    // Set by a row's job: what the export's other dialogs are answered with.
    std::function<void(TForm&)> Modal;
    std::deque<std::string> MoreSaves;
    std::vector<int> Listed;  // the layers the Sinumerik dialog listed
};

using T = MadeAsAsked;

// The program of the row judged against the part with a tool of diameter D.
std::function<void(T&)> PartCut(double D, T::TJudge How = T::TJudge::Walls) {
    return [D, How](T& t) { t.ExpectEveryPartCutAsDrawn(D, How); };
}

// A block of two outlines (a 10 x 6 rectangle and a circle of radius 2 beside it),
// inserted three times (each insert comes in as a group), and a circle of its own.
std::string BlockRefsDxf() {
    std::string S;
    auto G = [&S](int Code, const std::string& V) { S += std::to_string(Code) + "\r\n" + V + "\r\n"; };
    G(0, "SECTION"), G(2, "BLOCKS");
    G(0, "BLOCK"), G(8, "PART"), G(2, "PLATE"), G(70, "0"), G(10, "0"), G(20, "0");
    G(0, "LWPOLYLINE"), G(8, "PART"), G(90, "4"), G(70, "1");
    for (const char* XY : {"0 0", "10 0", "10 6", "0 6"}) {
        const std::string P(XY);
        G(10, P.substr(0, P.find(' '))), G(20, P.substr(P.find(' ') + 1));
    }
    G(0, "CIRCLE"), G(8, "PART"), G(10, "15"), G(20, "3"), G(40, "2");
    G(0, "ENDBLK"), G(0, "ENDSEC");
    G(0, "SECTION"), G(2, "ENTITIES");
    for (const char* Y : {"0", "12", "24"}) G(0, "INSERT"), G(8, "PART"), G(2, "PLATE"), G(10, "5"), G(20, Y);
    G(0, "CIRCLE"), G(8, "PART"), G(10, "40"), G(20, "3"), G(40, "2");
    G(0, "ENDSEC"), G(0, "EOF");
    return S;
}

// The square contoured with the 1 mm tool, then the tool made 2 mm with automatic
// regeneration off: the operation is out of date.
void ContourThenWiderTool(T& t) {
    T::Tool(1, 1);
    t.ContouredSquare();
    T::ToolChanged(2);
    ASSERT_EQ(OpList.Cam[0].Status, 1);
}

// How deep the 2 mm tool of the program enters the square.
double Gouge(T& t) { return t.AgainstPart("op.nc", 2, T::TJudge::NoGouge).Gouge; }

// A line on layer 1 (cut) and one on layer 2, hidden, for every control alike.
void HiddenSecondLayer(T&) {
    T::Tool(1, 1);
    T::Tool(2, 1);
    T::Line(1, Osy{2, 3}, Osy{12, 3});
    T::Line(2, Osy{2, 8}, Osy{12, 8});
    Glob.TabLayer[2].Show = false;
}
std::function<void(T&)> HiddenLeftOut(TNcControl C, const char* File) {
    return [C, File](T& t) {
        const TMachineRun Run = t.ReadBack(C, File);
        EXPECT_TRUE(T::CutsAtY(Run, 3));
        EXPECT_FALSE(T::CutsAtY(Run, 8));
    };
}
const char* const HiddenSaid = "Vrstva 2 je skrytá v panelu vrstev: její objekty nebyly vyvezeny";

// A clamp drawn on the clamp layer over a line, a line each side of it, and layer 1's
// tool given flood coolant and a ramp plunge into open paths in the tool dialog.
void ClampOverALine(T& t) {
    AllowBuiltInPlunges();  // the plunges the installed program's tool types allow
    Glob.LayerDraw = LayerUpin;  // the clamp layer chosen in the layer panel
    t.Run({"RECTANGLE", "10 -5", "14 5"});
    Glob.LayerDraw = 1;
    for (const auto& [From, To] : {std::pair{"2 3", "8 3"}, {"12 -8", "12 8"}, {"18 3", "24 3"}}) {
        t.Run({"LINE", From, To});
        t.H->Esc();
    }
    t.R->ExpectModal("ToolDialog", [](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        D.TabControl->ChoosePage(0);
        D.RBtnLayChlaz[Proud]->Click();
        D.PageControl1->ChoosePage(2);
        D.TabControlToolPlunge->ChoosePage(poOpen);
        D.RBtnToolRamp->Click();
        D.BitBtnOK->Click();
        return mrOk;
    });
    t.Run({"TOOL"});
    EXPECT_TRUE(t.R->Done());
    ASSERT_EQ(Glob.Tool[1].Chlaz, Proud);
    ASSERT_EQ(Glob.Tool[1].Material.Zapich[poOpen].Method, 2);
}
// Nothing cut under the clamp; the rapid from the line before it to the line beyond
// goes over it at the clamp clearance (10); both lines beside it cut.
std::function<void(T&)> KeptOffTheClamp(TNcControl C, const char* File) {
    return [C, File](T& t) {
        const TMachineRun Run = t.ReadBack(C, File);
        EXPECT_TRUE(T::CutsAtY(Run, 3));
        bool over = false;
        for (const TMachineMove& m : Run.Moves) {
            const bool across = std::min(m.From.x, m.To.x) < 10 && std::max(m.From.x, m.To.x) > 14;
            for (const Osy3D& p : MovePoints(m, 0.05L)) {
                if (p.x <= 10 || p.x >= 14 || p.y <= -5 || p.y >= 5) continue;
                EXPECT_FALSE(!m.Rapid && p.z < 0) << "cut under the clamp at " << double(p.x) << " " << double(p.y);
                if (m.Rapid && across) EXPECT_GE(double(p.z), 10 - 1e-6) << "across the clamp low";
            }
            over = over || (m.Rapid && across && m.To.z >= 10 - 1e-6);
        }
        EXPECT_TRUE(over);
    };
}

// Open lines and a text's strokes with a plunge that has no way down on an open path.
std::function<void(T&)> OpenLinesWithPlunge(int Method) {
    return [Method](T&) {
        T::Tool(1, 1).Material.Zapich[poOpen].Method = uint8_t(Method);
        T::Line(1, Osy{2, 3}, Osy{12, 3});
        T::Text(1, "AB", Osy{2, 10});
    };
}
void EveryOpenLineCut(T& t) { EXPECT_EQ(T::Uncut(t.ReadBack(TNcControl::LinuxCnc, "open.nc"), 1, 1), ""); }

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

const std::vector<TCase> Rows = {
    // Operations keep what they made: an operation of a group or of a thousand objects,
    // regenerated for a wider tool, is exported cut as drawn.
    {"ContourOfAGroupFollowsTheTool",
     [](T& t) {
         // Three rectangles grouped and one beside the group.
         t.GroupedRects(3);
         T::Rect({0, 20}, {8, 26});
         t.ContourOutside();
         t.ChangeTool("1.6");
         T::ExpectPathPerOutline(0, 4);
     },
     "group.nc", "group.nc", {}, PartCut(1.6)},
    {"ContourOfBlockReferencesFollowsTheTool",
     [](T& t) {
         t.ImportDxf(BlockRefsDxf());
         ASSERT_EQ(T::Drawing().size(), 4u);
         t.ContourOutside();
         t.ChangeTool("1.6");
         T::ExpectPathPerOutline(0, 7);
     },
     "blocks.nc", "blocks.nc", {}, PartCut(1.6)},
    {"ContourOfAGroupSavedOpenedFollowsTheTool",
     [](T& t) {
         t.GroupedRects(2);
         t.ContourOutside();
         t.SaveAndOpen();
         t.ChangeTool("1.6");
         T::ExpectPathPerOutline(0, 2);
     },
     "opened.nc", "opened.nc", {}, PartCut(1.6)},
    {"MeanderOfAGroupFollowsTheTool",
     [](T& t) {
         t.GroupedRects(2);
         t.Meander();
         ASSERT_EQ(OpList.CamCnt, 3);
         const int Before = OpList.Cam[0].ChilCnt;
         ASSERT_GT(Before, 0);
         t.ChangeTool("1.6");
         EXPECT_EQ(OpList.Cam[0].ChilCnt, Before);
     },
     "pocket.nc", "pocket.nc", {}, PartCut(1.6, T::TJudge::Pocket)},
    // A path left for the old tool cuts 0.3 mm into its part; the walls of a thousand
    // parts would keep GEOS busy for minutes and are not in question.
    {"ContourOfMoreThanAThousandObjectsFollowsTheTool",
     [](T& t) {
         // 1010 squares of 2 mm, 4 mm apart: a 1 mm mill, then a 1.6 mm one.
         for (int k = 0; k < 1010; ++k) {
             const Osy A{4.0L * (k % 40), 4.0L * (k / 40)};
             T::Rect(A, {A.x + 2, A.y + 2});
         }
         t.ContourOutside();
         EXPECT_EQ(OpList.Cam[0].ParCnt, 1010);
         t.ChangeTool("1.6");
         T::ExpectPathPerOutline(0, 1010);
     },
     "many.nc", "many.nc", {}, PartCut(1.6, T::TJudge::NoGouge)},
    {"A101stContourSaysTheListIsFull",
     [](T& t) {
         T::FillOps(MaxCamOps);
         T::Rect({0, 0}, {8, 6});
         T::SelectAllDrawn();
         t.R->ExpectMessage(mrOk, "nejvýše 100 operací. Volných míst: 0, CONTOUR potřebuje: 1");
         t.Run({"CONTOUR"});
         EXPECT_TRUE(t.R->Done());
         EXPECT_EQ(OpList.CamCnt, MaxCamOps);
         EXPECT_EQ(MainVars.ComCnt, -1);
     }},
    {"MeanderWithTwoFreeRecordsSaysSo",
     [](T& t) {
         T::FillOps(MaxCamOps - 2);
         T::Rect({0, 0}, {8, 6});
         T::SelectAllDrawn();
         t.R->ExpectMessage(mrOk, "Volných míst: 2, MEANDR potřebuje: 3");
         t.Run({"MEANDR"});
         EXPECT_TRUE(t.R->Done());
         EXPECT_EQ(OpList.CamCnt, MaxCamOps - 2);
     }},
    {"EditedPocketWithoutRoomForItsSubOperationsSaysSo",
     [](T& t) {
         // A pocket with a rest tool (no sub-operations), a contour behind it, the
         // list filled up; the pocket edited to one tool would need two records.
         T::Tool(2, 0.5);
         TObjHeader* B = T::Rect({0, 0}, {20, 14});
         t.Meander(true);
         ASSERT_EQ(OpList.CamCnt, 1);
         T::Rect({30, 0}, {38, 6});
         t.ContourOutside({}, {25, -5}, {45, 10});
         ASSERT_EQ(OpList.CamCnt, 2);
         const TCamOp Contour = OpList.Cam[1];
         T::FillOps(MaxCamOps);
         t.R->ExpectModal("FillDialog", [](TForm& F) {
             F.Find<TControl>("RBtnSingleTool")->Click();
             F.ClickButton("BitBtnOK");
             return mrOk;
         });
         t.R->ExpectMessage(mrOk, "Volných míst: 0, MEANDR potřebuje: 2.\r\nOperace zůstala beze změny.");
         B->Flags |= FlagSelected;
         t.Run({"OPEDIT", ""});
         EXPECT_TRUE(t.R->Done());
         EXPECT_EQ(OpList.CamCnt, MaxCamOps);
         EXPECT_EQ(OpList.Cam[0].Strategy, 2);
         EXPECT_TRUE(OpList.Cam[1] == Contour);
     }},
    // An L whose arm (1.5 mm) is narrower than twice the rounding radius (the 2 mm
    // mill's radius): rounded, the arm would go and the path cross it.
    {"ContourWithFilletKeepsANarrowArmAndSaysWhy",
     [](T& t) {
         T::Tool(1, 2);
         T::Ell(1.5L);
         t.ContourOutside({true, "Zaoblení poloměrem 1 je větší, než obrys dovolí: část obrysu užší než 2 by zmizela"});
         ASSERT_EQ(OpList.CamCnt, 1);
     },
     "fillet.nc", "fillet.nc", {}, PartCut(2, T::TJudge::NoGouge)},
    {"FilletOffsAboveANarrowArmLeavesTheOutlineAndSaysWhy",
     [](T& t) {
         // An arm 3 mm wide: a radius of 2 would take it.
         TObjHeader* L = T::Ell(3);
         L->Flags |= FlagSelected;
         t.R->ExpectMessage(mrOk, "Poloměr 2 je větší, než obrys dovolí: část obrysu užší než 4 by zmizela");
         t.Run({"FILLETOFFS", "2", ""});
         EXPECT_TRUE(t.R->Done());
         ASSERT_EQ(T::Drawing().size(), 1u);
         EXPECT_EQ(MainVars.DataStart, L);
         EXPECT_EQ(PlineSegCount(L), 6);
     }},
    // A contour is offset in the plane: the 3D polylines of a selection are named, and
    // a selection of nothing else makes no operation.
    {"ContourOfOnly3DPolylinesIsRefused",
     [](T& t) {
         T::Polyline3D({0, 0, 0}, {10, 0, -1});
         t.R->ExpectMessage(mrOk, "Ve výběru jsou jen 3D polyline (1), kontura se dělá jen z rovinných objektů");
         t.Run({"CONTOUR"});
         t.SelectByWindow();
         EXPECT_TRUE(t.R->Done());
         EXPECT_EQ(OpList.CamCnt, 0);
     }},
    {"ContourNamesThe3DPolylinesItLeavesOut",
     [](T& t) {
         T::Rect({0, 0}, {8, 6});
         T::Polyline3D({0, 10, 0}, {10, 10, -1});
         t.ContourOutside({false, "3D polyline ve výběru (1) kontura nebere: dráhy jsou jen z rovinných objektů"});
         ASSERT_EQ(OpList.CamCnt, 1);
         T::ExpectPathPerOutline(0, 1);
     },
     "flat.nc", "flat.nc", {}, PartCut(1)},
    // One layer per operation, layer 64 taken: no layer is proposed after it, and OK
    // says why nothing was made.
    {"ContourAfterTheLastToolLayerSaysNoneIsLeft",
     [](T& t) {
         Glob.AutoLayNum = Glob.AutoApplyToolOpen = true;
         T::FillOps(1);
         OpList.Cam[0].La1 = ToolLayerCount;
         OpList.LastLa = ToolLayerCount;
         OpList.LastTID = Glob.Tool[ToolLayerCount].TID;
         T::Rect({0, 0}, {8, 6});
         const char* const NoneLeft = "Volná vrstva nástroje už není: operace zabírají všech 64 vrstev nástrojů.";
         t.R->ExpectModal("ContourDialog", [NoneLeft](TForm& F) {
             F.Find<TControl>("EditDepth")->TypeText("0.7");
             EXPECT_EQ(F.Find<TControl>("LabToolActive")->Caption, NoneLeft);
             F.ClickButton("BitBtnOK");
             return mrOk;
         });
         t.R->ExpectMessage(mrOk, std::string(NoneLeft) + "\r\nOperace nebyla vytvořena.");
         t.Run({"CONTOUR"});
         t.SelectByWindow();
         EXPECT_TRUE(t.R->Done());
         EXPECT_EQ(OpList.CamCnt, 1);
     }},

    // Exports write what the job asks, or say what they left out.
    {"SpiralPlungeOnOpenLinesAndText", OpenLinesWithPlunge(3), "open.nc", "open.nc",
     {"Vrstva 1: zápich po šroubovici u otevřeného objektu nelze, zanořeno kolmo"}, EveryOpenLineCut},
    {"TangentialPlungeOnOpenLinesAndText", OpenLinesWithPlunge(1), "open.nc", "open.nc",
     {"Vrstva 1: tangenciální zápich u nakreslených objektů program nedělá, zanořeno kolmo"}, EveryOpenLineCut},

    // Holes read from drill data come in as points; beside a drawn circle they were
    // dropped. A point has no diameter for the file's tool table: the export is refused
    // naming them, and once they are gone the file gerbv reads holds the circle's hole.
    {"DrillDataOfPointsBesideACircle",
     [](T&) {
         EnPline.CircleAdd(Osy{10, 10}, 1.5L, 1, MainVars.DataStart, MainVars.DataEnd);
         EnPoint.Add(Osy{5, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
         EnPoint.Add(Osy{20, 20}, 3, MainVars.DataStart, MainVars.DataEnd);
     },
     "holes.drl", nullptr,
     {"Ve výkresu jsou body (2): (5,000; 5,000) na vrstvě 1, (20,000; 20,000) na vrstvě 3",
      "Vrtací data nebyla zapsána"},
     [](T& t) {
         for (TObjHeader* p = MainVars.DataStart; p;) {
             TObjHeader* next = p->Next;
             if (p->Type == ObjPoint) DeleteObj(p, MainVars.DataStart, MainVars.DataEnd);
             p = next;
         }
         {
             TExportUser U;
             U.Saves.push_back(t.InDir("circles.drl"));
             t.H->Enter("EXPORT");
             EXPECT_TRUE(U.Told.empty());
         }
         const std::string ours = T::ReadFile(t.InDir("circles.drl"));
         EXPECT_EQ(HoleLines(ours), std::vector<std::string>{"X001000Y001000"});
         if (std::system("command -v gerbv >/dev/null 2>&1") != 0) return;
         const std::string cmd =
             "gerbv -x drill -o '" + t.InDir("gerbv.drl") + "' '" + t.InDir("circles.drl") + "' >/dev/null 2>&1";
         ASSERT_EQ(std::system(cmd.c_str()), 0);
         EXPECT_EQ(HoleLines(T::ReadFile(t.InDir("gerbv.drl"))), HoleLines(ours));
     }},

    // The operator loads the magazine by the dialog's list and its sheet: a ball mill
    // (tool type 3) the program calls is listed with the cylinder.
    {"SinumerikListsEveryToolTheProgramCalls",
     [](T& t) {
         T::Tool(1, 2);
         T::Tool(2, 3).ToolType = 3;
         T::Line(1, Osy{2, 3}, Osy{12, 3});
         T::Line(2, Osy{2, 8}, Osy{12, 8});
         t.MoreSaves.push_back(t.InDir("sheet.txt"));
         t.Modal = [&t](TForm& F) {
             auto& D = static_cast<TSinumericDialog&>(F);
             t.Listed = D.ListedLayers();
             D.BtnSave->Click();
         };
     },
     "calls.mpf", "calls.mpf", {},
     [](T& t) {
         EXPECT_EQ(t.Listed, (std::vector<int>{1, 2}));
         const std::string sheet = Cp1250ToUtf8(T::ReadFile(t.InDir("sheet.txt")));
         EXPECT_NE(sheet.find("T2   T2D1 N2 fréza"), std::string::npos) << sheet;
         const std::string mpf = T::ReadFile(t.InDir("calls.mpf"));
         EXPECT_NE(mpf.find("\nT2 D1 ;"), std::string::npos) << mpf;
     }},

    // The outputs page's laser and air blow are stored with the tool, but no control
    // writes them, even with the profile's words for them set: the export says so.
    {"LaserAndAirBlowNoOutputWrites",
     [](T& t) {
         TTool& Tl = T::Tool(1, 1);
         Tl.Material.Vystup.LaserUse = true;
         Tl.UseOfuk = true;
         t.WriteFile("Gcode.cfg", GcodeCfgText("ZapnoutLaser='M62 P0'\r\nVypnoutLaser='M63 P0'\r\n"));
         T::Line(1, Osy{2, 3}, Osy{12, 3});
     },
     "laser.nc", "laser.nc",
     {"Vrstva 1: nástroj má zapnutý laser (vodní paprsek, plazma) a ofuk (stránka Výstupy), žádný výstup je "
      "do programu nezapisuje"},
     [](T& t) { EXPECT_TRUE(T::CutsAtY(t.ReadBack(TNcControl::LinuxCnc, "laser.nc"), 3)); }},
    // The outputs page says what the export says: the laser and the air blow are kept,
    // not written.
    {"OutputsPageSaysNoExportWritesTheLaserOrTheAirBlow",
     [](T&) {
         const TLabel* Note = ToolDialog->Find<TLabel>("LabToolOutsNote");
         ASSERT_NE(Note, nullptr);
         EXPECT_NE(Note->Caption.find("žádný export je však do programu nezapisuje"), std::string::npos);
     }},

    // GravoGraph's speed words take whole numbers 1..35: a plunge of 0.5 mm/s goes out
    // twice as fast, a feed of 50 slower; the export names the layer and what it wrote.
    {"GravoGraphFeedsItCannotWrite",
     [](T&) {
         TTool& Tl = T::Tool(1, 1);
         Tl.Pruchod[1].Posuv = 50;
         Tl.Material.Zapich[poOpen].FeedTime = 0.5L;
         T::Line(1, Osy{2, 3}, Osy{12, 3});
     },
     "feeds.hp", "feeds.hp",
     {"Vrstva 1: posuv 50 mm/s zapsán jako 35 (GravoGraph bere jen celá čísla 1 až 35)",
      "Vrstva 1: posuv zápichu 0,5 mm/s zapsán jako 1"},
     [](T& t) {
         EXPECT_NE(T::ReadFile(t.InDir("feeds.hp")).find("VS 35; !VZ 1;"), std::string::npos);
         const TMachineRun Run = t.ReadBack(TNcControl::GravoGraph, "feeds.hp");
         EXPECT_TRUE(T::CutsAtY(Run, 3));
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

    // Every control keeps off the clamps alike, and names what it cannot write: the
    // engravers have no coolant word and plunge straight down.
    {"ClampCoolantAndRampOnComagrav", ClampOverALine, "clamp.cnc", "clamp_T1.cnc",
     {"Polyline pod upínkou !", "Vrstva 1: Comagrav nezapisuje chlazení (M8), program je bez něj",
      "Vrstva 1: Comagrav nezapisuje zápich po rampě (Otevřené), zanořeno kolmo"},
     KeptOffTheClamp(TNcControl::Comagrav, "clamp.cnc")},
    {"ClampCoolantAndRampOnGravoGraph", ClampOverALine, "clamp.hp", "clamp.hp",
     {"Polyline pod upínkou !", "Vrstva 1: GravoGraph nezapisuje chlazení (M8), program je bez něj",
      "Vrstva 1: GravoGraph nezapisuje zápich po rampě (Otevřené), zanořeno kolmo"},
     KeptOffTheClamp(TNcControl::GravoGraph, "clamp.hp")},

    // Points under a clamp, each left out: one message, the case counted.
    {"ClampedPointsToldOnce",
     [](T&) {
         T::Tool(1, 1);
         EnPline.RectangleAdd(Osy{10, -5}, Osy{14, 5}, LayerUpin, MainVars.DataStart, MainVars.DataEnd);
         for (int i = 0; i < 3; ++i) EnPoint.Add(Osy{11 + Extended(i), 0}, 1, MainVars.DataStart, MainVars.DataEnd);
         T::Line(1, Osy{20, 3}, Osy{30, 3});
     },
     "clamp.nc", "clamp.nc", {"Bod pod upínkou ! (3×)"},
     [](T& t) { EXPECT_TRUE(T::CutsAtY(t.ReadBack(TNcControl::LinuxCnc, "clamp.nc"), 3)); }},

    // The contour made for a 1 mm tool cut with the 2 mm one runs 0.5 mm into the part.
    // EXPORT names the operation first: regenerated, the program keeps off the part;
    // written as it is, the message says so; stopped, nothing is written.
    {"NotCurrentOperationRegenerated", ContourThenWiderTool, "op.nc", "op.nc", {},
     [](T& t) {
         EXPECT_EQ(OpList.Cam[0].Status, 0);
         EXPECT_LT(Gouge(t), 0.002);
     },
     "Operace nejsou aktuální", mrYes},
    {"NotCurrentOperationWrittenAsItIs", ContourThenWiderTool, "op.nc", "op.nc",
     {"Zapsány dřívější dráhy operací, které nejsou aktuální"}, [](T& t) { EXPECT_GT(Gouge(t), 0.4); },
     "Operace nejsou aktuální", mrNo},
    {"NotCurrentOperationStopsTheExport", ContourThenWiderTool, "op.nc", nullptr, {}, nullptr,
     "Operace nejsou aktuální", mrCancel},

    // An operation whose last build failed (an edit with an allowance that cannot be
    // read) is named with the others before the write: written as it is, the message
    // says so.
    {"OperationThatCouldNotBeMadeIsNamed",
     [](T& t) {
         t.ContouredSquare();
         // The contour dialog names a value that does not read at its OK: the operation
         // is marked as one that could not be made, as a job read may hold it.
         OpList.Cam[0].Status = 3;
     },
     "failed.nc", "failed.nc", {"(vrstva 1: operaci se nepodařilo vytvořit)"}, nullptr,
     "(vrstva 1: operaci se nepodařilo vytvořit)", mrNo},

    // The engraving is the text typed: a character the stroke font has no shape for
    // draws nothing, and the user is told which; the text keeps what was typed.
    {"TextNamesTheCharactersItsFontCannotDraw",
     [](T& t) {
         t.StartAsInstalled();
         t.TypeText("Grüße @ home_1", 10,
                    "Písmo YF01.SHP nemá tvar pro znaky ü ß @ _: v textu se nenakreslí ani nevygravírují.");
         t.TypeText("⌀ 6", 30,
                    "Znaky ⌀ kódová stránka programu (Windows-1250) nemá: v textu je místo každého z nich „?“.");
         t.Run({"TEXT", "10 50", "Šťáva 12-3"});  // every character drawn: nothing told
         EXPECT_EQ(T::Texts(), (std::vector<std::string>{"Grüße @ home_1", "? 6", "Šťáva 12-3"}));
     }},
    {"ChangeTextsNamesTheCharactersItsFontCannotDraw",
     [](T& t) {
         t.StartAsInstalled();
         t.Run({"TEXT", "10 10", "Cena X"});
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
         t.H->Enter("CHANGETEXTS");
         t.H->Drag(1, 1, 150, 100);
         t.H->Enter("");
         EXPECT_TRUE(R.Done());
         EXPECT_EQ(T::Texts(), (std::vector<std::string>{"Cena 5 $ / 4 €"}));
     }},
    {"OpenNamesTheCharactersTheFontsOfTheJobsTextsCannotDraw",
     [](T& t) {
         t.StartAsInstalled();
         t.TypeText("Müller's", 10, "nemá tvar pro znaky ü '");
         t.TypeText("[1]", 30, "nemá tvar pro znaky [ ]");
         t.SaveAs(t.InDir("texts.ydf"));
         t.H->Enter("NEW");
         TScriptResponder R;
         R.ExpectOpen(t.InDir("texts.ydf"));
         R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky ü ' [ ] (text „Müller's“ a další 1): v "
                               "textech se nenakreslí ani nevygravírují.");
         t.H->Enter("OPEN");
         EXPECT_TRUE(R.Done());
         EXPECT_EQ(T::Texts(), (std::vector<std::string>{"Müller's", "[1]"}));
     }},
    {"ImportNamesTheCharactersTheFontsOfTheTextsReadCannotDraw",
     [](T& t) {
         t.StartAsInstalled();
         const std::string dxf = t.WriteFile("label.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n"
                                                          "40\n5\n1\nA_B~C\n0\nENDSEC\n0\nEOF\n");
         TScriptResponder R;
         R.ExpectOpen(dxf);
         R.ExpectModal("DxfInputDialog", mrOk);
         R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky _ ~ (text „A_B~C“): v textu se nenakreslí ani "
                               "nevygravírují.");
         t.H->Enter("IMPORT");
         EXPECT_TRUE(R.Done());
         EXPECT_EQ(T::Texts(), (std::vector<std::string>{"A_B~C"}));
     }},

    // A batch export asks before it replaces: a second batch numbered from 1 again
    // would replace the first one's files. Not asked where nothing is there.
    {"BatchTextExportAsksBeforeItReplacesFiles",
     [](T& t) {
         t.StartAsInstalled();
         t.Run({"TEXT", "10 10", "Plate XX"});
         fs::create_directories(t.InDir("jobs"));
         t.SaveAs(t.InDir("jobs/plate.ydf"));
         t.Batch("0001", "0003", "1", 0);
         const std::string first = t.InDir("jobs/AA_1.YDF");
         t.Batch("0004", "0006", "1", mrNo,
                 "Přepsat soubor ?\r\n" + first + "\r\n" + t.InDir("jobs/AA_2.YDF") + "\r\n" + t.InDir("jobs/AA_3.YDF"));
         EXPECT_FALSE(fs::exists(t.InDir("jobs/AA_4.YDF")));
         t.Batch("0004", "0006", "3", mrYes, "Přepsat soubor ?\r\n" + t.InDir("jobs/AA_3.YDF"));
         EXPECT_EQ(t.TextsOf(first), std::vector<std::string>{"Plate 0001"});
         EXPECT_EQ(t.TextsOf(t.InDir("jobs/AA_3.YDF")), std::vector<std::string>{"Plate 0004"});
         EXPECT_EQ(t.TextsOf(t.InDir("jobs/AA_5.YDF")), std::vector<std::string>{"Plate 0006"});
     }},
};

TEST_P(MadeAsAsked, OrSaysWhatItLeftOut) {
    const TCase& Row = GetParam();
    Row.Make(*this);
    if (HasFatalFailure()) return;
    if (Row.File) Export(Row);
    if (Row.Check && !HasFailure()) Row.Check(*this);
}

INSTANTIATE_TEST_SUITE_P(Rows, MadeAsAsked, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TCase>& I) { return std::string(I.param.Name); });

}  // namespace
