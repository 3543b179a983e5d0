// An operation's inputs change after it was made (its layer's tool, its depth), or the
// operation was made in a way the regeneration cannot repeat (BRIDGE cut its paths, its
// areas were picked by points): the operation is rebuilt, or named where the change is
// made and at EXPORT, never cut silently with paths made for another tool. Made as a user
// makes it (commands typed, dialogs answered) and judged on the program: rs274 replays
// it and GEOS holds the tool against the drawn part.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/ErrorDg.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "core/UniWalk.h"
#include "formats/SafeFile.h"
#include "platform/Controls.h"
#include "shell/Main.h"
#include "support/CmdTest.h"
#include "support/GcodeCfgText.h"
#include "support/NcControls.h"
#include "support/NcPartCheck.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

constexpr int PartLayer = LayerOrig;

// Answers as the user does: forms by their scripts, questions from a queue (Yes when it
// is empty), files from a queue; keeps every question and every message told.
class TUser : public TResponder {
public:
    TUser() : Previous(SetResponder(this)) {}
    ~TUser() override { SetResponder(Previous); }
    TUser(const TUser&) = delete;
    TUser& operator=(const TUser&) = delete;

    std::map<std::string, std::function<void(TForm&)>> Forms;
    std::deque<int> Answers;
    std::deque<std::string> Files;
    std::vector<std::string> Asked, Told;

    int ShowModal(TForm& F) override {
        F.DoShow();
        if (&F == ErrorDialog) {
            std::string t;
            for (const std::string& l : ErrorDialog->ErrorList->Lines) t += l + "\n";
            Told.push_back(t);
        } else if (const auto it = Forms.find(F.Name); it != Forms.end()) {
            it->second(F);
        } else {
            ADD_FAILURE() << "form not expected: " << F.Name;
            F.ModalResult = mrCancel;
        }
        if (F.ModalResult == mrNone) F.ModalResult = mrOk;
        F.DoCloseQuery();
        F.DoClose();
        return F.ModalResult;
    }
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t Buttons) override {
        if (!(Buttons & mbYes)) {
            Told.push_back(Msg);
            return mrOk;
        }
        Asked.push_back(Msg);
        if (Answers.empty()) return mrYes;
        const int A = Answers.front();
        Answers.pop_front();
        return A;
    }
    bool OpenDialog(TOpenDialog& D) override { return File(D.FileName); }
    bool SaveDialog(TSaveDialog& D) override { return File(D.FileName); }
    bool ColorDialog(TColorDialog&) override { return false; }

    // The questions and messages since the last look, forgotten.
    std::vector<std::string> TakeAsked() { return std::exchange(Asked, {}); }
    std::vector<std::string> TakeTold() { return std::exchange(Told, {}); }

private:
    TResponder* Previous;
    bool File(std::string& Name) {
        if (Files.empty()) return false;
        Name = Files.front();
        Files.pop_front();
        return true;
    }
};

// Whether one of the texts holds every part.
bool AnyHas(const std::vector<std::string>& Texts, std::initializer_list<std::string> Parts) {
    for (const std::string& t : Texts) {
        bool all = true;
        for (const std::string& p : Parts) all = all && t.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& Texts) {
    std::string s;
    for (const std::string& t : Texts) s += t + "\n---\n";
    return s;
}

// The job of the engraver: a 40 x 30 rectangle and a circle R5 drawn on the part
// layer, a 3 mm mill on T1 cutting 1 mm deep in one pass, automatic regeneration off as
// shipped.
class OpInputs : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        StartForExport();
        Glob.LayerDraw = 1;
        Glob.TabLayer[PartLayer].Show = true;
        Glob.TabLayer[1].Show = true;
        TTool& T = Glob.Tool[1];
        T.JmNastroje = "T1 fréza";
        T.ToolType = 1;
        T.SpodniPrumer = T.HorniPrumer = 3;
        T.Radius = T.UhelSpicky = 0;
        T.DelkaBritu = 10;
        T.Tnum = 1;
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
        U = std::make_unique<TUser>();
    }
    void TearDown() override {
        U.reset();
        FreeObjList(OwnStart, OwnEnd);
        CmdTest::TearDown();
    }

    // The rectangle and the circle of the job, drawn as the user draws them.
    void DrawJob(bool Circle = true) {
        Glob.LayerDraw = PartLayer;
        Run({"RECTANGLE", "0 0", "40 30"});
        if (Circle) Run({"CIRCLE", "20 15", "5"});
        Glob.LayerDraw = 1;
    }
    // CONTOUR of what a window catches, outside, climb, no allowance, with the contour
    // plunge Method (0 vertical, 2 ramp 10 degrees, 3 spiral 10 degrees); a Depth typed
    // when one is given.
    void Contour(Osy From, Osy To, int Method = 0, const std::string& Depth = "") {
        U->Forms["ContourDialog"] = [Method, Depth](TForm& F) {
            if (!Depth.empty()) F.Find<TControl>("EditDepth")->TypeText(Depth);
            F.Find<TControl>("RBtnOutside")->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = "0";
            F.Find<TControl>(Method == 2 ? "RBtnToolRamp" : Method == 3 ? "RBtnToolSpiral" : "RbtnToolVert")->Click();
            F.Find<TControl>("EditToolRampAngle")->Text = "10";
            F.Find<TControl>("EditToolRampLength")->Text = "5";
            F.Find<TControl>("EditToolSpiralAngle")->Text = "10";
            F.ClickButton("BitBtnOK");
        };
        Run({"CONTOUR"});
        H->Drag(From.x, From.y, To.x, To.y);
        Run({""});
    }
    // INTELIMEANDR round the points, meander, overlap 0.5 mm.
    void InteliMeandr(const std::vector<std::string>& Points) {
        U->Forms["FillDialog"] = [](TForm& F) {
            F.Find<TControl>("RBtnMeandr")->Click();
            F.Find<TControl>("RBtnSingleTool")->Click();
            F.Find<TControl>("EditPresahSrafMm")->Text = "0.5";
            F.Find<TControl>("EditUhelSraf")->Text = "0";
            F.Find<TControl>("EditPridSrafMm")->Text = "0";
            F.Find<TControl>("EditAllError")->Text = "0";
            F.ClickButton("BitBtnOK");
        };
        std::vector<std::string> Lines{"INTELIMEANDR"};
        Lines.insert(Lines.end(), Points.begin(), Points.end());
        Lines.push_back("");
        Run(Lines);
    }
    // The bottom diameter of T1 typed into the tool dialog, OK.
    void ChangeTool(const std::string& Diameter) {
        U->Forms["ToolDialog"] = [Diameter](TForm& F) {
            auto& D = static_cast<TToolDialog&>(F);
            D.TabControl->ChoosePage(0);
            D.EditToolDSpodni->TypeText(Diameter);
            D.BitBtnOK->Click();
        };
        Run({"TOOL"});
    }
    // EXPORT to File with the question (when one comes) answered Answer; true when the
    // program was written.
    bool Export(const std::string& File, int Answer) {
        U->Files.push_back(InDir(File));
        U->Answers.push_back(Answer);
        Run({"EXPORT"});
        U->Answers.clear();
        return TextFileExists(InDir(File));
    }
    // The program written, read back by the standard interpreter.
    TMachineRun Program(const std::string& File) {
        TMachineRun Run = ReadBackProgram(TNcControl::LinuxCnc, InDir(File), Dir());
        EXPECT_TRUE(Run.Ok) << Run.Messages;
        return Run;
    }
    // The closed outlines of the part layer cut from outside (or pocketed) with a mill
    // of diameter D, 1 mm deep.
    static TPartJob Part(double D, bool Pocket = false) {
        TPartJob J;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Type == ObjPline && p->Layer == PartLayer) J.Outlines.push_back(p);
        J.WasteInside = Pocket;
        J.Cover = Pocket;
        J.Tools = {{1, TToolShape::Cylinder(D)}};
        J.Deepest = 1;
        return J;
    }
    // The circle drawn on the part layer.
    static const TObjHeader* DrawnCircle() {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Type == ObjPline && p->Layer == PartLayer && std::fabs(PlineSegs(p)[0].Alfa) > 0) return p;
        ADD_FAILURE() << "no circle drawn";
        return nullptr;
    }
    // A rectangle outline of the test's own (not in the drawing) to judge a program by.
    const TObjHeader* Outline(Osy A, Osy B) {
        EnPline.RectangleAdd(A, B, PartLayer, OwnStart, OwnEnd);
        return OwnEnd;
    }
    // The drawing as its records stand, for comparing before and after.
    std::vector<std::string> Dump() const { return H->DumpLines(); }

    std::unique_ptr<TUser> U;
    TObjHeader *OwnStart = nullptr, *OwnEnd = nullptr;
};

// ---- an operation the regeneration cannot repeat, and a change of its tool ----

// A contour of the circle bridged, or a pocket of an area the circle and a line across
// the rectangle bound (its outline is no object of the drawing): their paths stay as
// they were made. The layer's tool is changed from 3 to 6 mm in the tool dialog, or its
// depth from 1 to 3 mm by a depth typed for another contour of the layer.
struct TKeptRow {
    const char* Name;
    bool Pocket = false;     // the pocket of pieces, else the bridged contour
    bool AutoRegen = false;
    bool SavedOpened = false;  // the job saved and opened again before the change
    int Answer = mrNo;       // EXPORT's question
    bool Depth = false;      // the depth changed, not the tool
};
void PrintTo(const TKeptRow& R, std::ostream* Os) { *Os << R.Name; }

class KeptPaths : public OpInputs, public ::testing::WithParamInterface<TKeptRow> {};

TEST_P(KeptPaths, ANewToolIsNamedAtTheChangeAndAtExport) {
    const TKeptRow& Row = GetParam();
    DrawJob();
    if (Row.Pocket) {
        Glob.LayerDraw = PartLayer;
        Run({"LINE", "30 -5", "30 35", ""});
        Glob.LayerDraw = 1;
        InteliMeandr({"35 15"});
    } else {
        Contour({14, 9}, {26, 21});
        ASSERT_EQ(OpList.CamCnt, 1);
        Run({"BRIDGE", "2", "20 21.5", ""});
        const std::vector<std::string> Asked = U->TakeAsked();
        ASSERT_EQ(Asked.size(), 1u) << Joined(Asked);
        EXPECT_TRUE(AnyHas(Asked, {Msg[126] + "Kontura1", Msg[127]}));
    }
    // The operation stays listed with its paths.
    ASSERT_GE(OpList.CamCnt, 1);
    const std::string Name = OpList.Cam[0].Name;
    ASSERT_GT(OpList.Cam[0].ChilCnt, 0);
    if (Row.SavedOpened) {
        U->Files.push_back(InDir("job"));
        Run({"SAVEAS"});
        Run({"NEW"});
        ASSERT_EQ(OpList.CamCnt, 0);
        U->Files.push_back(InDir("job.ydf"));
        Run({"OPEN"});
        ASSERT_GE(OpList.CamCnt, 1);
    }
    const std::vector<std::string> Before = Dump();
    U->TakeTold();
    Glob.AutoRegen = Row.AutoRegen;
    const int Ops = OpList.CamCnt;
    if (Row.Depth) {
        // A square beside the part contoured 3 mm deep, the typed depth taken into the
        // layer's passes (in one pass).
        Glob.AutoApplyToolOpen = true;
        Glob.Tool[1].Material.Tech.Ap = 5;
        Glob.LayerDraw = PartLayer;
        Run({"RECTANGLE", "60 0", "70 10"});
        Glob.LayerDraw = 1;
        Contour({55, -5}, {75, 15}, 0, "3");
        ASSERT_EQ(OpList.CamCnt, Ops + 1);
    } else {
        ChangeTool("6");
    }
    // Named at the change; the paths are not rebuilt (a bridge is not closed again).
    const std::vector<std::string> AtChange = U->TakeTold();
    EXPECT_TRUE(AnyHas(AtChange, {"\"" + Name + "\"", "nelze regenerovat", Row.Depth ? "v hloubce 3" : "poloměr 3"}))
        << Joined(AtChange);
    if (!Row.Depth) {
        EXPECT_EQ(Dump(), Before);
    }
    ASSERT_GE(OpList.CamCnt, 1);
    EXPECT_EQ(OpList.Cam[0].Name, Name);
    EXPECT_TRUE(OpList.Cam[0].Fixed);
    // EXPORT asks before it writes the old paths for the new tool.
    const bool Written = Export("kept.nc", Row.Answer);
    const std::vector<std::string> Asked = U->TakeAsked();
    ASSERT_EQ(Asked.size(), 1u) << Joined(Asked);
    EXPECT_TRUE(AnyHas(Asked, {"\"" + Name + "\"", "nelze regenerovat"})) << Asked[0];
    EXPECT_EQ(Written, Row.Answer == mrYes);
    if (!Written) return;
    // Written as the user chose: the message says so, and the 6 mm tool does run
    // 1.5 mm into the part along the paths made for 3 mm.
    EXPECT_TRUE(AnyHas(U->TakeTold(), {"\"" + Name + "\""}));
    if (Row.Depth) return;
    // The circle contoured from outside, or the strip right of the line pocketed.
    TPartJob Job = Part(6, Row.Pocket);
    Job.Outlines = {Row.Pocket ? Outline({30, 0}, {40, 30}) : DrawnCircle()};
    const TPartReport Rep = CheckAgainstPart(Program("kept.nc"), Job);
    EXPECT_NEAR(Rep.Gouge, 1.5, 0.01) << Rep.GougeAt;
}

const TKeptRow KeptRows[] = {
    {"BridgedContourRefusedAtExport"},
    {"BridgedContourAutoRegenWrittenAsAsked", false, true, false, mrYes},
    {"BridgedContourSavedAndOpened", false, false, true},
    {"PocketOfPiecesRefusedAtExport", true},
    {"PocketOfPiecesAutoRegenWrittenAsAsked", true, true, false, mrYes},
    {"BridgedContourDeeperRefusedAtExport", false, false, false, mrNo, true},
    {"PocketOfPiecesDeeperAutoRegenWrittenAsAsked", true, true, false, mrYes, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, KeptPaths, ::testing::ValuesIn(KeptRows),
                         [](const auto& I) { return std::string(I.param.Name); });

// ---- a bridged contour whose sources changed stays out of date ----

// The circle moved 3 mm with regeneration off, after BRIDGE (the contour's paths kept as
// made), or before it (its paths already out of date as they are kept). What the job
// file then holds of it may be as written, or as a file written before the mark
// (the field left out), or damaged. The tool is changed away and back; EXPORT still asks
// about the operation and names it, as a regeneration cannot make it again.
struct TMarkRow {
    const char* Name;
    bool EditFirst = false;    // the circle moved before BRIDGE
    bool SavedOpened = false;  // the job saved and opened again after both
    const char* Field = nullptr;  // the mark's field as the file then holds it, "-" left out
    bool Asked = true;         // EXPORT asks about the operation
};
void PrintTo(const TMarkRow& R, std::ostream* Os) { *Os << R.Name; }

class SourcesEditedMark : public OpInputs, public ::testing::WithParamInterface<TMarkRow> {
protected:
    void MoveCircle() {
        ClearSelection(MainVars.DataStart);
        const_cast<TObjHeader*>(DrawnCircle())->Flags |= FlagSelected;
        Run({"MOVE", "", "0 0", "3 0"});
    }
    void Bridge() {
        Run({"BRIDGE", "2", "20 21.5", ""});
        const std::vector<std::string> Asked = U->TakeAsked();
        ASSERT_EQ(Asked.size(), 1u) << Joined(Asked);
        ASSERT_TRUE(OpList.Cam[0].Fixed);
    }
};

TEST_P(SourcesEditedMark, ToolAwayAndBackLeavesTheOperationNamed) {
    const TMarkRow& Row = GetParam();
    // Layers named as in the program, so OPEN puts each record back on its own layer.
    for (int n = 1; n <= 68; ++n) Glob.TabLayer[n].Name = "T" + std::to_string(n);
    DrawJob();
    Contour({14, 9}, {26, 21});
    ASSERT_EQ(OpList.CamCnt, 1);
    const std::string Name = OpList.Cam[0].Name;
    if (Row.EditFirst) {
        MoveCircle();
        Bridge();
    } else {
        Bridge();
        MoveCircle();
    }
    if (HasFatalFailure()) return;
    EXPECT_TRUE(OpList.Cam[0].SourcesEdited);
    EXPECT_EQ(OpList.Cam[0].Status, 1);
    if (Row.SavedOpened) {
        U->Files.push_back(InDir("job"));
        Run({"SAVEAS"});
        std::vector<std::string> Lines;
        ASSERT_TRUE(ReadTextLines(InDir("job.ydf"), Lines));
        size_t At = 0;
        while (At < Lines.size() && Lines[At].rfind("  OpFixed=", 0) != 0) ++At;
        ASSERT_LT(At, Lines.size());
        // Written with the mark: four values, then 1.
        std::string& L = Lines[At];
        const size_t Cut = L.rfind(';');
        EXPECT_EQ(L.substr(Cut), ";1") << L;
        if (Row.Field) {
            L = std::string(Row.Field) == "-" ? L.substr(0, Cut) : L.substr(0, Cut + 1) + Row.Field;
            std::string Text;
            for (const std::string& l : Lines) Text += l + "\r\n";
            std::ofstream(InDir("job.ydf"), std::ios::binary) << Text;
        }
        Run({"NEW"});
        ASSERT_EQ(OpList.CamCnt, 0);
        U->TakeTold();
        U->Files.push_back(InDir("job.ydf"));
        Run({"OPEN"});
        ASSERT_EQ(OpList.CamCnt, 1);
        // A field that does not read is told by the line it is on, with what is taken.
        const std::vector<std::string> Told = U->TakeTold();
        if (Row.Field && std::string(Row.Field) != "-")
            EXPECT_TRUE(AnyHas(Told, {"OpFixed=", "5.", "neaktuální"})) << Joined(Told);
        else
            EXPECT_FALSE(AnyHas(Told, {"OpFixed="})) << Joined(Told);
        EXPECT_TRUE(OpList.Cam[0].Fixed);
        // The paths shown, as before the save.
        Glob.TabLayer[1].Show = true;
    }
    ChangeTool("6");
    ChangeTool("3");
    U->TakeTold();
    U->TakeAsked();
    const bool Written = Export("kept.nc", mrNo);
    const std::vector<std::string> Asked = U->TakeAsked();
    EXPECT_TRUE(Written) << Joined(Asked);
    if (!Row.Asked) {
        EXPECT_TRUE(Asked.empty()) << Joined(Asked);
        return;
    }
    ASSERT_EQ(Asked.size(), 1u) << Joined(Asked);
    EXPECT_TRUE(AnyHas(Asked, {"\"" + Name + "\"", "nelze ji regenerovat"})) << Asked[0];
    // Written as answered: the old paths, the message names the operation.
    EXPECT_TRUE(AnyHas(U->TakeTold(), {"\"" + Name + "\""}));
}

const TMarkRow MarkRows[] = {
    {"EditedAfterBridge"},
    {"EditedAfterBridgeSavedAndOpened", false, true},
    {"EditedBeforeBridge", true},
    {"EditedBeforeBridgeSavedAndOpened", true, true},
    {"FileWithoutTheMarkReadAsNotEdited", false, true, "-", false},
    {"MarkThatDoesNotReadToldAndTakenAsEdited", false, true, "x"},
};
INSTANTIATE_TEST_SUITE_P(Rows, SourcesEditedMark, ::testing::ValuesIn(MarkRows),
                         [](const auto& I) { return std::string(I.param.Name); });

// ---- BRIDGE keeps the contour's plunge ----

struct TPlungeRow {
    const char* Name;
    int Method;   // 2 ramp, 3 spiral
    bool Bridged;
};
void PrintTo(const TPlungeRow& R, std::ostream* Os) { *Os << R.Name; }

class BridgedPlunge : public OpInputs, public ::testing::WithParamInterface<TPlungeRow> {};

// Every pass goes down into the material along the path (the tool never feeds straight
// down below the material's top), the bridge stays, the part is not touched and nothing
// is said of a plunge made otherwise.
TEST_P(BridgedPlunge, EveryPassGoesDownAsTheContourDid) {
    const TPlungeRow& Row = GetParam();
    // Two passes, 1 and 2 mm deep.
    Glob.Tool[1].Pruchod[2] = Glob.Tool[1].Pruchod[1];
    Glob.Tool[1].Pruchod[2].Hloubka = 2;
    DrawJob();
    Contour({14, 9}, {26, 21}, Row.Method);
    ASSERT_EQ(OpList.CamCnt, 1);
    if (Row.Bridged) {
        Run({"BRIDGE", "2", "20 21.5", ""});
        EXPECT_EQ(U->TakeAsked().size(), 1u);
    }
    ASSERT_TRUE(Export("plunge.nc", mrYes));
    EXPECT_TRUE(U->TakeAsked().empty());
    const std::vector<std::string> Told = U->TakeTold();
    EXPECT_TRUE(Told.empty()) << Joined(Told);
    const TMachineRun Run = Program("plunge.nc");
    int Down = 0;
    for (const TMachineMove& m : Run.Moves) {
        if (m.Rapid || !(m.To.z < m.From.z - 1e-6) || !(m.To.z < -1e-6)) continue;
        ++Down;
        EXPECT_GT(std::hypot(m.To.x - m.From.x, m.To.y - m.From.y), 1e-3)
            << "straight down to " << m.To.z << " at " << m.To.x << " " << m.To.y;
    }
    EXPECT_GT(Down, 0);
    TPartJob Circle = Part(3);
    Circle.Outlines = {DrawnCircle()};  // the rectangle is not contoured
    Circle.Deepest = 2;
    const TPartReport Rep = CheckAgainstPart(Run, Circle);
    EXPECT_TRUE(Rep.Faults.empty()) << Rep.Faults.front();
    EXPECT_EQ(UncutBridges(Run, Circle).size(), Row.Bridged ? 1u : 0u);
}

const TPlungeRow PlungeRows[] = {
    {"Ramp", 2, false},
    {"RampBridged", 2, true},
    {"Spiral", 3, false},
    {"SpiralBridged", 3, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, BridgedPlunge, ::testing::ValuesIn(PlungeRows),
                         [](const auto& I) { return std::string(I.param.Name); });

// ---- a pocket of areas picked by points, and a change of its tool ----

class PickedPocket : public OpInputs, public ::testing::WithParamInterface<bool> {};

// INTELIMEANDR of the rectangle keeps it as its source: a 2 mm tool gives the pocket
// again (at EXPORT with automatic regeneration off, at OK with it on), and one UNDO takes
// the tool change with its regeneration back.
TEST_P(PickedPocket, IsRebuiltForANewTool) {
    const bool Auto = GetParam();
    DrawJob(false);
    InteliMeandr({"5 5"});
    ASSERT_EQ(OpList.CamCnt, 3);
    EXPECT_EQ(OpList.Cam[0].ParCnt, 1);
    const std::vector<std::string> Made = Dump();
    Glob.AutoRegen = Auto;
    ChangeTool("2");
    ASSERT_EQ(OpList.CamCnt, 3);
    EXPECT_GT(OpList.Cam[0].ChilCnt, 0);
    EXPECT_TRUE(U->TakeTold().empty());
    if (Auto) {
        EXPECT_NE(Dump(), Made);
        EXPECT_EQ(OpList.Cam[0].Status, 0);
        Run({"UNDO"});
        EXPECT_EQ(Dump(), Made);
        EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 3);
        ASSERT_EQ(OpList.CamCnt, 3);
        EXPECT_EQ(OpList.Cam[0].Status, 0);
        // The next UNDO takes the pocket back.
        Run({"UNDO"});
        EXPECT_EQ(OpList.CamCnt, 0);
        return;
    }
    EXPECT_EQ(OpList.Cam[0].Status, 1);
    ASSERT_TRUE(Export("pocket.nc", mrYes));
    EXPECT_TRUE(AnyHas(U->TakeAsked(), {"Operace nejsou aktuální", "\"" + OpList.Cam[0].Name + "\""}));
    const TPartReport Rep = CheckAgainstPart(Program("pocket.nc"), Part(2, true));
    EXPECT_TRUE(Rep.Faults.empty()) << Rep.Faults.front();
}
INSTANTIATE_TEST_SUITE_P(AutoRegen, PickedPocket, ::testing::Bool(),
                         [](const auto& I) { return std::string(I.param ? "On" : "Off"); });

// ---- areas with their islands ----

// A point left of the circle (the probe to the right meets the island first) picks the
// area between the rectangle and the circle: INTELIMEANDR pockets it round the island,
// INTELIHATCH hatches it and leaves the island empty.
TEST_F(OpInputs, AreaPickedBesideItsIslandIsMachinedRoundIt) {
    DrawJob();
    InteliMeandr({"5 15"});
    EXPECT_TRUE(U->TakeTold().empty());
    ASSERT_EQ(OpList.CamCnt, 3);
    EXPECT_EQ(OpList.Cam[0].ParCnt, 2);
    ASSERT_TRUE(Export("island.nc", mrYes));
    const TPartReport Rep = CheckAgainstPart(Program("island.nc"), Part(3, true));
    EXPECT_TRUE(Rep.Faults.empty()) << Rep.Faults.front();

    Glob.LayerDraw = 2;
    Run({"INTELIHATCH", "2", "0", "5 15", ""});
    EXPECT_TRUE(U->TakeTold().empty());
    int Left = 0, Right = 0;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
        if (p->Layer != 2 || p->Type != ObjPline) continue;
        const Osy S = AsPline(p)->S, E = PlineEndPt(p);
        for (const Osy& Q : {S, E, Osy{(S.x + E.x) / 2, (S.y + E.y) / 2}}) {
            EXPECT_GE(std::hypot(Q.x - 20, Q.y - 15), 5 - 1e-6) << Q.x << " " << Q.y;
            EXPECT_TRUE(Q.x > -1e-6 && Q.x < 40 + 1e-6 && Q.y > -1e-6 && Q.y < 30 + 1e-6);
        }
        if (std::fabs(S.y - 15) < 4 && std::fabs(E.y - 15) < 4) (std::max(S.x, E.x) < 20 ? Left : Right)++;
    }
    EXPECT_GT(Left, 0);
    EXPECT_GT(Right, 0);
}

// A point in no area, or in an area the tool does not fit: a message, and no operation
// is left behind.
TEST_F(OpInputs, PickedPocketThatMakesNoPathLeavesNothing) {
    DrawJob();
    Glob.LayerDraw = PartLayer;
    Run({"RECTANGLE", "50 0", "52 2"});
    Glob.LayerDraw = 1;
    const std::vector<std::string> Before = Dump();
    for (const char* At : {"50 50", "51 1"}) {
        SCOPED_TRACE(At);
        InteliMeandr({At});
        EXPECT_FALSE(U->TakeTold().empty());
        EXPECT_EQ(OpList.CamCnt, 0);
        EXPECT_EQ(Dump(), Before);
    }
}

}  // namespace
