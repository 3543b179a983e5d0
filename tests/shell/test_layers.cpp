// The layer table, the three tool-layer operations of the view dialog, the dialog's
// OK, and the layer panel's clicks and buttons.
#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "platform/Files.h"
#include "platform/ScriptResponder.h"
#include "shell/LayPanel.h"
#include "shell/Main.h"
#include "shell/ViewDg.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"

namespace {

// Each test gets a fresh harness over the test folder and the view dialog's defaults. Tools 1–64
// are named "Tool<n>", so a check can tell by name which tool followed which layer.
class LayerTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        H = std::make_unique<TCmdHarness>(Dir());
        ViewDialog->InitView();
        for (int n = 1; n <= 64; ++n) Glob.Tool[n].JmNastroje = "Tool" + std::to_string(n);
    }
    void TearDown() override {
        H.reset();
        KestrilonTest::TearDown();
    }
    // LineAdd adds a 10-unit horizontal line at height Y to the drawing list. The helper returns
    // MainVars.DataEnd, which the tests use as that line: in DeletingT3MovesTheHigherLayersDown
    // the T4 and T64 lines end up as the list's start and end.
    TObjHeader* Line(uint8_t Layer, Extended Y = 0) {
        EnPline.LineAdd({0, Y}, {10, Y}, Layer, MainVars.DataStart, MainVars.DataEnd);
        return MainVars.DataEnd;
    }
    // Layers of the drawing's non-group objects, in list order.
    static std::vector<int> Layers() {
        std::vector<int> L;
        // Follows the Next links from DataStart, so an empty drawing gives an empty vector.
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) L.push_back(p->Layer);
        return L;
    }
    TMainForm& F() { return H->Form(); }
    std::unique_ptr<TCmdHarness> H;
};

// SetUp already ran InitView. The colours of T1–T64 repeat with a period of eight, so T9 takes
// T1's colour because (9 - 1) % 8 = 0.
TEST_F(LayerTest, InitViewDefaults) {
    EXPECT_EQ(Glob.TabLayer[1].Name, "T1");
    EXPECT_EQ(Glob.TabLayer[64].Name, "T64");
    const uint32_t Cycle[8] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF, 0xC0C0C0};
    for (int n = 1; n <= 64; ++n) {
        EXPECT_EQ(Glob.TabLayer[n].Color, Cycle[(n - 1) % 8]) << n;
        EXPECT_TRUE(Glob.TabLayer[n].Show);
    }
    EXPECT_EQ(Glob.TabLayer[65].Name, "Mat");
    EXPECT_EQ(Glob.TabLayer[67].Name, "Koty");
    EXPECT_EQ(Glob.LayerDraw, 68);
    EXPECT_EQ(Glob.Direct[dkCCW].Color, 0x0000FFu);
    EXPECT_EQ(Glob.Direct[dkText].Color, 0xFFFF00u);
    EXPECT_TRUE(Glob.Sort.Cisla);
    EXPECT_FALSE(Glob.Sort.Prejezdy);
    EXPECT_EQ(Glob.Sort.SpaceColor, 0xFF00FFu);
    EXPECT_TRUE(H->LogHas("Sys:Init View"));
}

// Only "T" or "t" followed by 1 to 64, with no leading zero and no surrounding space, gives a
// layer. Anything else gives 0, e.g. "T07", "T65" and " T7".
TEST_F(LayerTest, LayerEntries) {
    const std::pair<const char*, int> Cases[] = {{"T1", 1}, {"t7", 7}, {"T64", 64}, {"T07", 0}, {"T0", 0},
                                                 {"T65", 0}, {" T7", 0}, {"T7 ", 0}, {"", 0}, {"7", 0}};
    for (const auto& [In, Out] : Cases) EXPECT_EQ(LayerNumberOf(In), Out) << '"' << In << '"';
}

// The input box takes "t3", and the warning about a non-empty layer is answered Yes. T3's line is
// removed. Layers 4–64 and tools 4–64 each move down by one, and tool 64 keeps its own name, so
// tools 63 and 64 are both "Last".
TEST_F(LayerTest, DeletingT3MovesTheHigherLayersDown) {
    Line(3);
    TObjHeader* On4 = Line(4);
    TObjHeader* On64 = Line(64);
    Glob.Tool[64].JmNastroje = "Last";
    MainVars.FileSaved = true;
    TScriptResponder R;
    R.ExpectModal("InputBoxForm", [](TForm& Fm) {
        Fm.Find<TEdit>("EditValue")->Text = "t3";
        return mrOk;
    });
    R.ExpectMessage(mrYes, "Hladina není prázdná");
    ViewDialog->BtnDeleteClick();
    EXPECT_TRUE(R.Done());
    // The T4 line is now on T3 and the T64 line is on T63.
    EXPECT_EQ(Layers(), (std::vector<int>{3, 63}));
    EXPECT_EQ(MainVars.DataStart, On4);
    EXPECT_EQ(MainVars.DataEnd, On64);
    for (int k = 3; k <= 62; ++k) EXPECT_EQ(Glob.Tool[k].JmNastroje, "Tool" + std::to_string(k + 1));
    EXPECT_EQ(Glob.Tool[63].JmNastroje, "Last");
    EXPECT_EQ(Glob.Tool[64].JmNastroje, "Last");
    EXPECT_FALSE(MainVars.FileSaved);
    EXPECT_TRUE(H->LogHas("Usr:delete layer"));
}

// Three refusals, none of which touches the drawing or FileSaved: "T07" is rejected as invalid,
// the warning is answered No, and the change-layer input box is cancelled.
TEST_F(LayerTest, InvalidEntryOrDeclinedWarningChangesNothing) {
    Line(3);
    MainVars.FileSaved = true;
    TScriptResponder R;
    R.ExpectModal("InputBoxForm", [](TForm& Fm) {
        Fm.Find<TEdit>("EditValue")->Text = "T07";
        return mrOk;
    });
    R.ExpectMessage(mrOk, "Neplatná hladina");
    ViewDialog->BtnDeleteClick();
    R.ExpectModal("InputBoxForm", [](TForm& Fm) {
        Fm.Find<TEdit>("EditValue")->Text = "T3";
        return mrOk;
    });
    R.ExpectMessage(mrNo, "Hladina není prázdná");
    ViewDialog->BtnDeleteClick();
    // A cancelled input box is reported as a bad layer, and the second log line reads "Err:Invalid
    // layer2, T0".
    R.ExpectModal("InputBoxForm", mrCancel);
    R.ExpectMessage(mrOk, "Špatná hladina");
    ViewDialog->BtnChangeClick();
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(Layers(), (std::vector<int>{3}));
    EXPECT_TRUE(MainVars.FileSaved);
    // The invalid entry is logged as the number LayerNumberOf gave, here 0.
    EXPECT_TRUE(H->LogHas("Err:Invalid layer, T0"));
    EXPECT_TRUE(H->LogHas("Err:Invalid layer2, T0"));
}

// InsertLayer(3) asks about T64 and goes ahead on Yes. The T3 line moves to T4, the T63 line moves
// to T64, and the old T64 line is dropped. Tools shift the same way, and tool 3 keeps its name.
TEST_F(LayerTest, InsertAndExchange) {
    Line(3);
    Line(63);
    Line(64);
    TScriptResponder R;
    R.ExpectMessage(mrYes, "T64");
    ASSERT_TRUE(ViewDialog->InsertLayer(3));
    EXPECT_EQ(Layers(), (std::vector<int>{4, 64}));
    EXPECT_EQ(Glob.Tool[3].JmNastroje, "Tool3");
    EXPECT_EQ(Glob.Tool[4].JmNastroje, "Tool3");
    EXPECT_EQ(Glob.Tool[64].JmNastroje, "Tool63");
    // ExchangeLayers swaps the objects' layers and the tools of the two layers. Exchanging a layer
    // with itself changes nothing.
    ViewDialog->ExchangeLayers(4, 64);
    EXPECT_EQ(Layers(), (std::vector<int>{64, 4}));
    EXPECT_EQ(Glob.Tool[4].JmNastroje, "Tool63");
    ViewDialog->ExchangeLayers(5, 5);
    EXPECT_EQ(Layers(), (std::vector<int>{64, 4}));
    EXPECT_TRUE(R.Done());
}

// A contour operation on T4 has A (on T3) and B (on T4) as parents and A as its child.
TEST_F(LayerTest, DeletedObjectsLeaveNoOperationLinks) {
    TObjHeader* A = Line(3, 0);
    TObjHeader* B = Line(4, 5);
    InitCamOps();
    OpList.CamCnt = 1;
    TCamOp& Op = OpList.Cam[0];
    Op.La1 = 4;
    Op.Parents[0] = A;
    Op.Parents[1] = B;
    Op.ParCnt = 2;
    Op.Childs[0] = A;
    Op.ChilCnt = 1;
    TScriptResponder R;
    R.ExpectMessage(mrYes, "Hladina není prázdná");
    // DeleteLayer(3) removes A from both lists and compacts them, so B moves to index 0. The
    // operation's layer and B both move down to 3.
    ASSERT_TRUE(ViewDialog->DeleteLayer(3));
    EXPECT_EQ(Op.ParCnt, 1);
    EXPECT_EQ(Op.Parents[0], B);
    EXPECT_EQ(Op.ChilCnt, 0);
    EXPECT_EQ(Op.La1, 3);  // the operation follows its layer and its tool down
    EXPECT_EQ(B->Layer, 3);
}

// Inserting a layer empties T64: an operation of T64 is named in the question (also when
// T64 holds none of its paths) and goes only with Yes; the others follow their layers.
TEST_F(LayerTest, InsertingNamesTheOperationOfT64) {
    // At is the layer where the new one goes, and Answer is the reply to the single question.
    const struct {
        int At, Answer;
        bool Paths;  // the operation of T64 has its path there
        const char* Asked;
        std::vector<int> La1;  // of the operations left
    } Cases[] = {{3, mrYes, true, "Hladina T64 není prázdná", {4, 6}},
                 {3, mrYes, false, "Pokračovat?", {4, 6}},
                 {64, mrYes, true, "Hladina T64 není prázdná", {3, 5}},
                 {3, mrNo, true, "Hladina T64 není prázdná", {3, 64, 5}}};
    // Each case starts from an empty drawing and fresh operations: three contours on T3, T64 and
    // T5. The one on T64, "Kontura2", gets a child line only when Paths is set.
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.At) + (C.Answer == mrYes ? " yes" : " no") + (C.Paths ? " paths" : ""));
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        InitCamOps();
        const int La[3] = {3, 64, 5};
        for (int i = 0; i < 3; ++i) {
            TCamOp& Op = OpList.Cam[i];
            Op.Name = "Kontura" + std::to_string(i + 1);
            Op.OpType = OpTypeContour;
            Op.MasterOp = -1;
            Op.La1 = La[i];
            if (La[i] != 64 || C.Paths) Op.Childs[Op.ChilCnt++] = Line(uint8_t(La[i]), i);
        }
        OpList.CamCnt = 3;
        TScriptResponder R;
        R.ExpectMessage(C.Answer, "\"Kontura2\"");
        // InsertLayer returns true only when the question is answered Yes.
        EXPECT_EQ(ViewDialog->InsertLayer(C.At), C.Answer == mrYes);
        EXPECT_TRUE(R.Done());
        ASSERT_EQ(R.Shown.size(), 1u);
        // The wording differs depending on whether T64 holds the operation's path.
        EXPECT_NE(R.Shown[0].find(C.Asked), std::string::npos) << R.Shown[0];
        std::vector<int> Now;
        for (int i = 0; i < OpList.CamCnt; ++i) {
            Now.push_back(OpList.Cam[i].La1);
            // Every child line left in an operation must be on that operation's layer.
            for (int k = 0; k < OpList.Cam[i].ChilCnt; ++k) EXPECT_EQ(OpList.Cam[i].Childs[k]->Layer, Now.back());
        }
        // Inserting at 3 drops Kontura2 and moves the others up, giving {4, 6}. Inserting at 64
        // moves nothing below T64, giving {3, 5}. Answering No keeps all three unchanged.
        EXPECT_EQ(Now, C.La1);
    }
}

// Clearing check box 5 hides T5, radio button 12 makes T12 active, and the open page (index 1)
// sets the view to vDir. All of this is written only when OK is pressed, after which the draw
// panel shows the active layer's name.
TEST_F(LayerTest, OkWritesTheDialogAndTheOpenPageGivesTheMode) {
    TScriptResponder R;
    R.ExpectModal("ViewDialog", [](TForm& Fm) {
        auto& D = static_cast<TViewDialog&>(Fm);
        EXPECT_EQ(D.PageControl1->ActivePageIndex, 0);
        D.ChBox[5]->Checked = false;
        D.RBtn[12]->Click();
        D.PageControl1->ActivePageIndex = 1;  // "Směr"
        D.ClickButton("BitBtnOK");
        return mrOk;
    });
    F().ComLayer();
    EXPECT_TRUE(R.Done());
    EXPECT_FALSE(Glob.TabLayer[5].Show);
    EXPECT_EQ(Glob.LayerDraw, 12);
    EXPECT_EQ(Glob.View, vDir);
    EXPECT_EQ(F().PanelDraw->Caption, "T12");
    EXPECT_TRUE(H->LogHas("Sys:ComLayer End"));
}

// The layer menu cancels a running LINE even though the dialog itself is then cancelled. ComCnt
// goes back to -1, the command is cleared, and the last history line carries " CANCEL".
TEST_F(LayerTest, LayerInTheMiddleOfACommandCancelsItFirst) {
    H->Enter("LINE");
    ASSERT_EQ(MainVars.ComCnt, 0);
    TScriptResponder R;
    R.ExpectModal("ViewDialog", mrCancel);
    F().MenuItem("LayerMnu")->Click();
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_TRUE(MainVars.Command[0].empty());
    const auto Hist = F().HistoryList();
    ASSERT_FALSE(Hist.empty());
    EXPECT_NE(Hist.back().find(" CANCEL"), std::string::npos);
    EXPECT_TRUE(H->LogHas("Usr:Layer/Dir"));
}

// With ViewHighLayer set, panel row 3 stands for T35, the layer holding the line. A left click
// makes T35 active, shows it, and counts one object in its Use.
TEST_F(LayerTest, PanelClicksAndButtons) {
    Line(35);
    Glob.ViewHighLayer = true;
    Glob.TabLayer[35].Show = false;
    F().LayerRowMouseDown(TMouseButton::mbLeft, 3);
    EXPECT_EQ(Glob.LayerDraw, 35);
    EXPECT_TRUE(Glob.TabLayer[35].Show);
    EXPECT_TRUE(H->LogHas("Usr:Set active Layer (T35)"));
    EXPECT_EQ(F().Find<TLabel>("LbT3")->Caption, "35");
    EXPECT_EQ(Glob.TabLayer[35].Use, 1);
    EXPECT_TRUE(F().Find<TPanel>("ShDraw2")->Visible);
    // In the low bank row 3 stands for T3, and ShDraw2 is hidden because the active T35 is not in
    // that bank.
    F().SpBtnLoHiClick();  // low bank: the active T35 is not shown
    EXPECT_FALSE(F().Find<TPanel>("ShDraw2")->Visible);
    EXPECT_EQ(F().Find<TLabel>("LbT3")->Caption, "3");

    // Right click on a special row only shows the layer.
    Glob.TabLayer[67].Show = false;
    F().LayerRowMouseDown(TMouseButton::mbRight, 67);
    EXPECT_TRUE(Glob.TabLayer[67].Show);
    EXPECT_EQ(Glob.LayerDraw, 35);

    // Each press of the "all" button flips Show for all 68 rows, so two presses bring them back.
    F().SpBtnAllClick();  // first click hides all
    for (int L = 1; L <= 68; ++L) EXPECT_FALSE(Glob.TabLayer[L].Show) << L;
    F().SpBtnAllClick();
    for (int L = 1; L <= 68; ++L) EXPECT_TRUE(Glob.TabLayer[L].Show) << L;
    const TView Start = Glob.View;
    // Five presses of the style button bring Glob.View back to where it started.
    for (int i = 0; i < 5; ++i) F().SpBtnStyleClick();
    EXPECT_EQ(Glob.View, Start);

    // Hover: only a layer with objects shows its hint and highlight.
    F().LayerRowMouseEnter(4);
    EXPECT_FALSE(F().PanelHint->Visible);
    EXPECT_EQ(Glob.DrawHighLight, 0);
    Glob.ViewHighLayer = true;
    F().LayPanelUpdate();
    // Back on the high bank, row 3 is T35, which has an object, so the hint shows and
    // DrawHighLight is set. Leaving the row clears both.
    F().LayerRowMouseEnter(3);
    EXPECT_TRUE(F().PanelHint->Visible);
    EXPECT_EQ(Glob.DrawHighLight, 135);
    F().LayerRowMouseLeave();
    EXPECT_FALSE(F().PanelHint->Visible);
    EXPECT_EQ(Glob.DrawHighLight, 0);
}

// CHANGELAYER is waiting at its "Hladina>" prompt. A left click on row 65 answers it with that
// row's name, "Mat". The answer is stored as Command[2] and echoed to ComLine1 and the history,
// the prompt resets to "?>", and the command ends.
TEST_F(LayerTest, PanelAnswersChangeLayer) {
    MainVars.Command[0] = "CHANGELAYER";
    MainVars.ComCnt = 1;
    F().ComLine2->Caption = "Hladina>";
    F().LayerRowMouseDown(TMouseButton::mbLeft, 65);
    // CHANGELAYER's last step ran once with the layer's name as its answer.
    EXPECT_EQ(MainVars.Command[2], "Mat");
    EXPECT_TRUE(H->LogHas("Usr:Change layer to:65"));
    EXPECT_EQ(F().ComLine1->Caption, "Hladina>Mat");
    EXPECT_EQ(F().ComLine2->Caption, "?>");
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_EQ(Glob.LayerDraw, 68);  // not set on this path
    EXPECT_EQ(F().HistoryList().back(), "Hladina>Mat");
}

// A program folder without "Default.cfg": every layer starts shown, so a stock outline
// on "Mat" can be seen and picked.
class FreshFolderLayerTest : public KestrilonTest {};

// The program starts up in a folder without Default.cfg. The rectangle on Mat runs from (10,10) to
// (60,40), so the pick at (35,10) lies on its bottom edge. Deleting the picked object leaves the
// drawing empty.
TEST_F(FreshFolderLayerTest, EveryLayerStartsShownAndPickable) {
    TCmdHarness H(Dir(), TCmdHarness::TStartUp::Program);
    ASSERT_FALSE(FileExists(Dir() + "/Default.cfg"));
    for (int La = 1; La <= LayerCount; ++La) EXPECT_TRUE(Glob.TabLayer[La].Show) << La;
    EXPECT_NE(Glob.TabLayer[LayerMat].Color, Glob.BackColor);
    EnPline.RectangleAdd({10, 10}, {60, 40}, LayerMat, MainVars.DataStart, MainVars.DataEnd);
    H.Enter("delete");
    H.Pick(35, 10);
    H.Enter();
    EXPECT_EQ(MainVars.DataStart, nullptr);
}

}  // namespace
