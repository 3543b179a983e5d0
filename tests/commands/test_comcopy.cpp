// COPY, COPYTOACTIVE, RECTARR and POLARARR with their dialogs and operation links.
#include <cmath>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/CamOpRegen.h"
#include "commands/ArPolDg.h"
#include "commands/ArRectDg.h"
#include "commands/ComRegen.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniWalk.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"

namespace {

using Lines = std::vector<std::string>;

// Operation numbers handed to RecordRegen, in call order. It is shared by every test here, so
// SetUp and the loops that start several times clear it, and each check sees only its own
// regenerations.
std::vector<int> Regenerated;
// Stands in for a kind's regeneration: it only appends the operation number and touches neither
// the drawing nor the operation list, so a test can compare which operations were regenerated, and
// how often.
void RecordRegen(int OpNum) { Regenerated.push_back(OpNum); }
// Every kind of main operation regenerates through the recorder.
void RecordRegens() {
    for (const int Type : {OpTypeContour, OpTypePocket, OpTypeSurface}) RegisterCamOpKind(Type, {&RecordRegen});
}

// SetUp and Start both install the recorder, so whichever ran last before a command, regenerations
// land in Regenerated and not in the program's own code.
class ComCopyTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        // Cleared before the recorder is registered, so nothing left by an earlier test can show
        // up in this test's checks.
        Regenerated.clear();
        RecordRegens();
    }
    // A start resets the program, which registers the machining kinds' regeneration: the
    // recorder takes its place again.
    void Start() {
        CmdTest::Start();
        RecordRegens();
    }
    // Appends a one-segment polyline from S to E at the end of the drawing list and returns that
    // record. With Selected set, the next command that takes the current selection picks it up.
    static TObjHeader* Line(Osy S, Osy E, bool Selected = false) {
        EnPline.LineAdd(S, E, 1, MainVars.DataStart, MainVars.DataEnd);
        if (Selected) MainVars.DataEnd->Flags |= FlagSelected;
        return MainVars.DataEnd;
    }
    // The start points of the records after First.
    static std::vector<Osy> StartsAfter(const TObjHeader* First) {
        std::vector<Osy> R;
        // Reads every record after First as a polyline, so callers append only lines after First.
        // The order is list order, which is the order the copies were appended.
        for (const TObjHeader* p = First->Next; p; p = p->Next) R.push_back(AsPline(p)->S);
        return R;
    }
    static int Count() {
        int n = 0;
        for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next) ++n;
        return n;
    }
};

// The empty input confirms the selection, "0 0" is the base point, then two placements. "@0 5"
// counts from the base point, so the copies start at (10,0) and (0,5). The last empty input is no
// point: it logs as a wrong pickpoint just before the single end line and ends the command.
TEST_F(ComCopyTest, CopyPlacesSetsUntilAnInputIsNoPoint) {
    Start();
    TObjHeader* A = Line({0, 0}, {1, 0}, true);
    Mark();
    Run({"COPY", "", "0 0", "10 0", "@0 5", ""});
    const std::vector<Osy> S = StartsAfter(A);
    ASSERT_EQ(S.size(), 2u);
    EXPECT_EQ(S[0].x, 10);
    EXPECT_EQ(S[1].y, 5);  // relative to the base point
    EXPECT_EQ(MainVars.ComCnt, -1);
    const Lines L = NewLog();
    int Ends = 0;
    for (const auto& T : L) Ends += T == "Sys:ComCopy End";
    EXPECT_EQ(Ends, 1);
    ASSERT_GE(L.size(), 2u);
    EXPECT_EQ(L[L.size() - 2], "Err:Wrong pickpoint ()");
    EXPECT_EQ(L.back(), "Sys:ComCopy End");
    // The working list is left empty when COPY ends.
    EXPECT_EQ(MainVars.SaveStart, nullptr);
}

// One operation has Src as its source and Path as its path. Two placements copy both lines twice,
// so 2 records become 6. With inheritance each copy of Src becomes another source, 1 + 2 = 3. With
// AutoRegen on, operation 0 is regenerated once for the whole command, not once per copy, and
// nothing stays queued.
TEST_F(ComCopyTest, CopiesInheritLinksOnlyWithCopyCamOps) {
    for (const bool Inherit : {false, true}) {
        Start();
        TObjHeader* Src = Line({0, 0}, {1, 0}, true);
        TObjHeader* Path = Line({0, 1}, {1, 1}, true);
        OpList.CamCnt = 1;
        OpList.Cam[0].OpType = 1;
        OpList.Cam[0].Status = 0;
        CamOpAddParent(Src, 0);
        CamOpAddChild(Path, 0);
        Glob.CopyCamOps = Inherit;
        Glob.AutoRegen = true;
        Run({"COPY", "", "0 0", "10 0", "20 0", ""});
        EXPECT_EQ(Count(), 6);
        EXPECT_EQ(OpList.Cam[0].ParCnt, Inherit ? 3 : 1) << Inherit;
        // A copied path stays the user's: the operation's regeneration would delete it.
        EXPECT_EQ(OpList.Cam[0].ChilCnt, 1) << Inherit;
        EXPECT_EQ(OpList.Cam[0].Status, 0) << Inherit;  // copied paths mark nothing
        EXPECT_EQ(Regenerated, Inherit ? std::vector<int>{0} : std::vector<int>{}) << Inherit;
        EXPECT_TRUE(CopyRegenQueue.Empty());
        // The harness is dropped so the next Start begins a fresh program. Regenerated is cleared
        // by hand because SetUp runs only once for both passes.
        H.reset();
        Regenerated.clear();
    }
}

// Other is the source of operation 0 and Src the source of operation 1. The escaped COPY leaves 1
// queued because AutoRegen is off. Removing or replacing operations makes that number stale, so
// each of NEW, UNDO and DELETE must empty the queue.
TEST_F(ComCopyTest, EscapedCopysQueueGoesWhenTheOperationsChange) {
    // After each command the queued number would name another operation, or none.
    const Lines Commands[] = {{"NEW"}, {"UNDO"}, {"DELETE", ""}};
    for (const Lines& Cmd : Commands) {
        Start();
        TObjHeader* Src = Line({0, 0}, {1, 0}, true);
        TObjHeader* Other = Line({5, 0}, {6, 0});
        OpList.CamCnt = 2;
        for (int i = 0; i < 2; ++i) OpList.Cam[i].OpType = 1, OpList.Cam[i].Status = 0;
        CamOpAddParent(Other, 0);
        CamOpAddParent(Src, 1);
        Glob.CopyCamOps = true;
        Glob.AutoRegen = false;
        Run({"COPY", "", "0 0", "10 0"});
        H->Esc();
        ASSERT_EQ(CopyRegenQueue.Ops(), std::vector<int>{1}) << Cmd[0];
        // Only Other stays selected, so DELETE removes just it and its operation 0.
        ClearSelection(MainVars.DataStart);
        Other->Flags |= FlagSelected;
        // NEW asks whether to save the drawing. Answering no lets it go on and clear everything.
        if (Cmd[0] == "NEW") H->Answer(mrNo);  // the drawing is not saved: NEW goes on
        Run(Cmd);
        EXPECT_TRUE(CopyRegenQueue.Empty()) << Cmd[0];
        H.reset();
    }
}

// With AutoRegen off, an escaped COPY keeps the copy's link (ParCnt 2) and queues operation 0
// without handing it over (Status stays 0).
TEST_F(ComCopyTest, EscapedCopyLeavesItsQueueForTheNextCopy) {
    Start();
    TObjHeader* Src = Line({0, 0}, {1, 0}, true);
    OpList.CamCnt = 1;
    OpList.Cam[0].OpType = 1;
    OpList.Cam[0].Status = 0;
    CamOpAddParent(Src, 0);
    Glob.CopyCamOps = true;
    Glob.AutoRegen = false;
    Run({"COPY", "", "0 0", "10 0"});
    H->Esc();
    EXPECT_EQ(OpList.Cam[0].ParCnt, 2);   // the copy's link stays
    EXPECT_EQ(OpList.Cam[0].Status, 0);   // nothing handed over
    EXPECT_EQ(CopyRegenQueue.Ops(), std::vector<int>{0});
    // The next COPY that ends through its last step hands the number over.
    Line({5, 5}, {6, 5}, true);
    // This COPY places nothing: the empty input after the base point ends it. Ending through that
    // step still hands the queued number over, which shows as Status 1, and empties the queue.
    Run({"COPY", "", "0 0", ""});
    EXPECT_EQ(OpList.Cam[0].Status, 1);
    EXPECT_TRUE(CopyRegenQueue.Empty());
}

// For 2 rows by 3 columns, row distance 10 and column distance 20, the original fills cell (0,0).
// The first row goes right to (20,0) and (40,0), and the second comes back through (40,10),
// (20,10) and (0,10). The five copies run in that order. "0" rows gives one copy at (-3,0), as one
// row would.
TEST_F(ComCopyTest, RectArrayMakesSerpentineCells) {
    const struct {
        const char *Rows, *Cols, *RowDist, *ColDist;
        std::vector<Osy> Starts;
        const char* Last;  // the last log line
    } Cases[] = {
        {"2", "3", "10", "20", {{20, 0}, {40, 0}, {40, 10}, {20, 10}, {0, 10}}, "Sys:ComArrRect End"},
        {"1", "1", "10", "20", {}, "Sys:RectArrayDg Close (H.Dist:20 V.Dist:10 H.Cnt:1 V.Cnt:1"},
        {"0", "2", "5", "-3", {{-3, 0}}, "Sys:ComArrRect End"},
        {"2.5", "1", "-4", "1", {{0, -4}}, "Sys:ComArrRect End"},  // 2.5 rounds to 2
        {"x", "2", "1", "1", {}, "Sys:ComArrRect End"},
        {"2", "2", "1", "y", {}, "Sys:ComArrRect End"},
        // Too many elements: refused before anything is copied.
        {"1e30", "1", "1", "1", {}, "Sys:ComArrRect End"},
        {"101", "100", "1", "1", {}, "Sys:ComArrRect End"},
    };
    for (const auto& C : Cases) {
        Start();
        // The dialog is created first so its edits can be filled before RECTARR shows it. The
        // queued mrOk then closes it with OK.
        CreateArrRectDialog();
        ArrRectDialog->EditRowCount->Text = C.Rows;
        ArrRectDialog->EditColCount->Text = C.Cols;
        ArrRectDialog->EditRowDist->Text = C.RowDist;
        ArrRectDialog->EditColDist->Text = C.ColDist;
        TObjHeader* A = Line({0, 0}, {1, 0}, true);
        H->Answer(mrOk);
        Mark();
        Run({"RECTARR", ""});
        const std::vector<Osy> S = StartsAfter(A);
        ASSERT_EQ(S.size(), C.Starts.size()) << C.Rows << " " << C.Cols;
        for (size_t i = 0; i < S.size(); ++i) {
            EXPECT_EQ(S[i].x, C.Starts[i].x) << i;
            EXPECT_EQ(S[i].y, C.Starts[i].y) << i;
        }
        // For 1 by 1 there is nothing to copy, and the dialog's close line stays the last one
        // logged.
        EXPECT_EQ(NewLog().back(), C.Last) << C.Rows << " " << C.Cols;
        // Only the two oversized row counts must log the limit and show a message naming it; every
        // other case must do neither.
        const bool Huge = std::string(C.Rows) == "1e30" || std::string(C.Rows) == "101";
        EXPECT_EQ(TCmdHarness::LogHas("Err:Array too large (Cnt:" + std::string(C.Rows) + " x " + C.Cols +
                                      ", max 10000)"),
                  Huge)
            << C.Rows;
        const auto& Shown = H->Responder().Shown;
        EXPECT_EQ(!Shown.empty() && Shown.back().find("(max 10000)") != std::string::npos, Huge) << C.Rows;
        H.reset();
    }
}

// The line starts 10 to the right of centre (0,0). A count of 4 with 90 degrees gives three
// copies, each turned 90 degrees further counter-clockwise: (0,10), (-10,0), (0,-10).
TEST_F(ComCopyTest, PolarArrayTurnsCopiesAboutTheCentre) {
    const struct {
        const char *Count, *Angle;
        size_t Copies;
        const char* Log;
    } Cases[] = {
        {"4", "90", 3, "Usr:Angle:90"},
        {"1", "90", 0, "Err:no elements to array"},
        {"abc", "90", 0, "Usr:Count:abc"},
        {"3", "z", 0, "Err:Wrong angle (z)"},
        {"1e30", "1", 0, "Err:Array too large (Cnt:1e30, max 10000)"},
        {"10001", "1", 0, "Err:Array too large (Cnt:10001, max 10000)"},
    };
    for (const auto& C : Cases) {
        Start();
        CreateArrPolarDialog();
        ArrPolarDialog->EditCount->Text = C.Count;
        ArrPolarDialog->EditAngle->Text = C.Angle;
        TObjHeader* A = Line({10, 0}, {11, 0}, true);
        H->Answer(mrOk);
        Mark();
        // The empty input confirms the selection, and "0 0" is the centre.
        Run({"POLARARR", "", "0 0"});
        const std::vector<Osy> S = StartsAfter(A);
        ASSERT_EQ(S.size(), C.Copies) << C.Count;
        const Osy Want[] = {{0, 10}, {-10, 0}, {0, -10}};
        for (size_t i = 0; i < S.size(); ++i) {
            // The turned points come out of angle arithmetic, so they are compared within 1e-9
            // rather than exactly.
            EXPECT_NEAR(double(S[i].x), double(Want[i].x), 1e-9) << i;
            EXPECT_NEAR(double(S[i].y), double(Want[i].y), 1e-9) << i;
        }
        EXPECT_TRUE(TCmdHarness::LogHas(C.Log)) << C.Log;
        EXPECT_EQ(NewLog().back(), "Sys:ComArrPolar End");
        H.reset();
    }
}

// A selected group on layer 1 is copied right after itself onto drawing layer 68, and so is its
// member. The original keeps layer 1 and loses its selection, and no operation is created.
TEST_F(ComCopyTest, CopyToActiveCopiesGroupsOntoTheDrawingLayer) {
    Start();
    TObjHeader *S = nullptr, *E = nullptr;
    EnPline.LineAdd({0, 0}, {1, 0}, 1, S, E);
    TObjHeader* G = MakeGroup(false, S, E);
    G->Layer = 1;
    G->Flags |= FlagSelected;
    AppendObj(G, MainVars.DataStart, MainVars.DataEnd);
    Glob.LayerDraw = 68;
    Run({"COPYTOACTIVE", ""});
    ASSERT_NE(G->Next, nullptr);
    TObjHeader* C = G->Next;
    EXPECT_EQ(C->Type, ObjGroup);
    EXPECT_EQ(C->Layer, 68);
    EXPECT_EQ(AsGroup(C)->First->Layer, 68);
    EXPECT_EQ(G->Layer, 1);
    EXPECT_EQ(AsGroup(G)->First->Layer, 1);
    EXPECT_FALSE(G->Flags & FlagSelected);
    EXPECT_EQ(OpList.CamCnt, 0);
}


// An array's count is a whole number of 1 or more: anything else is named at OK and the
// dialog stays open, so that no count is rounded or raised in silence.
TEST_F(ComCopyTest, ArrayCountsThatAreNoCountAreNamedAtOk) {
    Start();
    CreateArrRectDialog();
    CreateArrPolarDialog();
    const struct {
        TForm* F;
        TEdit* E;
        const char *Typed, *Told;
    } Cases[] = {
        {ArrRectDialog, ArrRectDialog->EditRowCount, "2.5", "Počet řádků: \"2.5\" není celé číslo"},
        {ArrRectDialog, ArrRectDialog->EditColCount, "0", "Počet sloupců: \"0\" musí být nejméně 1"},
        {ArrPolarDialog, ArrPolarDialog->EditCount, "-3", "Počet elementů: \"-3\" musí být nejméně 1"},
        {ArrPolarDialog, ArrPolarDialog->EditCount, "2,5", "Počet elementů: \"2,5\" není celé číslo"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Typed);
        C.E->TypeText(C.Typed);
        TScriptResponder R;
        R.ExpectMessage(mrOk, C.Told);
        // ModalResult is reset before OK so the check shows that OK itself left it at mrNone,
        // which keeps the dialog open.
        C.F->ModalResult = mrNone;
        C.F->ClickButton("BitBtnOK");
        EXPECT_EQ(C.F->ModalResult, mrNone);
        EXPECT_TRUE(R.Done());
        // A valid count is typed back so the next case sees only its own bad field.
        C.E->TypeText("2");
    }
}

}  // namespace
