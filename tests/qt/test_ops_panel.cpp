// The operations panel in the real window, driven through Qt's own list: a click on a
// row chooses its operation for OPDELETE whatever row the list showed before, and the
// chosen operation's highlight goes with it when it is deleted or undone, and follows a
// zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniPline.h"
#include "cam/ContourDg.h"
#include "shell/MainView.h"
#include "shell/OpsPanel.h"
#include "support/CmdHarness.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

class OpsPanelTest : public RealProgramTest {
protected:
    // Three contours, "Kontura1".."Kontura3", each of a rectangle on the drawing layer
    // with one path on layer 1.
    void ThreeContours() {
        Sources = ContoursInList(3);
        // A click shows the chosen operation's sources in the drawing.
        Glob.OpCamOp = true;
        F->PanelOpsOn();
        F->CamOpsToPanel();
        F->ComZoomObject();
        // The widgets follow the model after an event; nothing here was one.
        AfterEvent();
        Pump(100);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> N;
        for (int i = 0; i < OpList.CamCnt; ++i) N.push_back(OpList.Cam[i].Name);
        return N;
    }
    // How many times the log says an operation was chosen.
    static int SelectOps() {
        int n = 0;
        for (const std::string& L : TCmdHarness::LogTexts()) n += L.rfind("Usr:Select Op", 0) == 0;
        return n;
    }
    std::vector<TObjHeader*> Sources;
};

TEST_F(OpsPanelTest, AClickOnAnyRowChoosesItsOperation) {
    ThreeContours();
    ASSERT_EQ(F->ListBoxOps->Items.size(), 3u);
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 0));
    ASSERT_EQ(OpList.Index, 0);
    EXPECT_EQ(Glob.DrawHighLight, OpTypeContour);
    TypeKeys(View, "opdelete\r");
    Pump(100);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Kontura2", "Kontura3"}));
    // Nothing is chosen after the deletion, and nothing of the deleted one is shown.
    EXPECT_EQ(F->ListBoxOps->ItemIndex, -1);
    EXPECT_EQ(Glob.DrawHighLight, 0);
    // The first row again: now "Kontura2", chosen by the click.
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 0));
    EXPECT_EQ(OpList.Index, 0);
    EXPECT_EQ(Glob.DrawHighLight, OpTypeContour);
    TypeKeys(View, "opdelete\r");
    Pump(100);
    EXPECT_EQ(Names(), std::vector<std::string>{"Kontura3"});
    // UNDO brings "Kontura2" back; the highlight of the row chosen before is gone.
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 0));
    EXPECT_EQ(Glob.DrawHighLight, OpTypeContour);
    TypeKeys(View, "undo\r");
    Pump(100);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kontura2", "Kontura3"}));
    EXPECT_EQ(Glob.DrawHighLight, 0);
    EXPECT_EQ(F->ListBoxOps->ItemIndex, -1);
}

// Only a click chooses: the list takes the focus back when a message box closes, and
// Qt then makes its first row current without selecting it; no operation is chosen by
// that, and the next OPDELETE deletes nothing.
TEST_F(OpsPanelTest, AMessageBoxClosingChoosesNoRow) {
    ThreeContours();
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 0));
    TypeKeys(View, "opdelete\r");
    Pump(100);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Kontura2", "Kontura3"}));
    const int Choices = SelectOps();
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> Asked;
        {
            TMessageAnswers Ok;
            TypeKeys(View, "opdelete\r");
            Pump(200);
            Asked = Ok.Texts();
        }
        ActivateWindow(View);
        ASSERT_EQ(FocusedControl(View), F->ListBoxOps);
        Pump(200);
        ASSERT_EQ(Asked.size(), 1u) << i;
        EXPECT_NE(Asked[0].find("Objekt není použit v žádné operaci"), std::string::npos) << Asked[0];
        EXPECT_EQ(OpList.Index, -1) << i;
        EXPECT_EQ(F->ListBoxOps->ItemIndex, -1) << i;
        EXPECT_EQ(SelectedRow(View, F->ListBoxOps), -1) << i;
        EXPECT_EQ(SelectOps(), Choices) << i;
        EXPECT_EQ(Names(), (std::vector<std::string>{"Kontura2", "Kontura3"})) << i;
    }
    // The list holds the focus now; a click still chooses, and the row taken is the one
    // shown selected.
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 1));
    EXPECT_EQ(OpList.Index, 1);
    EXPECT_EQ(SelectedRow(View, F->ListBoxOps), 1);
    EXPECT_EQ(SelectOps(), Choices + 1);
    TypeKeys(View, "opdelete\r");
    Pump(100);
    EXPECT_EQ(Names(), std::vector<std::string>{"Kontura2"});
}

// The focus chooses nothing either: the list reached with the Tab key, and the list
// taking the focus back when the contour dialog's Cancel closes it.
TEST_F(OpsPanelTest, FocusAndADialogClosingChooseNoRow) {
    ThreeContours();
    const int Choices = SelectOps();
    // The rectangle of "Kontura1" picked for CONTOUR.
    TypeKeys(View, "contour\r");
    const TPoint P = WorldToPixel({10, 0});
    ASSERT_TRUE(MouseClick(View, F->PaintBoxDraw, P.X, P.Y));
    ASSERT_TRUE(Sources[0]->Flags & FlagSelected);
    ASSERT_TRUE(TabFocus(View, F->ListBoxOps));
    Pump(100);
    EXPECT_EQ(OpList.Index, -1);
    EXPECT_EQ(F->ListBoxOps->ItemIndex, -1);
    EXPECT_EQ(SelectedRow(View, F->ListBoxOps), -1);
    EXPECT_EQ(SelectOps(), Choices);
    bool Clicked = false;
    WhenShown(*ContourDialog, [&](TQtFormView* D) { Clicked = ClickWidget(D, ContourDialog->BitBtnCancel); });
    TypeKeys(View, "\r");
    ASSERT_TRUE(Clicked);
    ActivateWindow(View);
    Pump(200);
    EXPECT_EQ(OpList.CamCnt, 3);
    EXPECT_EQ(OpList.Index, -1);
    EXPECT_EQ(F->ListBoxOps->ItemIndex, -1);
    EXPECT_EQ(SelectedRow(View, F->ListBoxOps), -1);
    EXPECT_EQ(SelectOps(), Choices);
    // OPDELETE finds nothing chosen.
    {
        TMessageAnswers Ok;
        TypeKeys(View, "opdelete\r");
        Pump(200);
        EXPECT_EQ(Ok.Texts().size(), 1u);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kontura1", "Kontura2", "Kontura3"}));
}

// A zoom moves the drawing on the screen: the highlight's outline moves with it.
TEST_F(OpsPanelTest, TheHighlightFollowsAZoom) {
    ThreeContours();
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 1));
    ASSERT_EQ(Glob.DrawHighLight, OpTypeContour);
    // Shown by the click, not by a row under the pointer.
    ASSERT_EQ(OpList.LastHintIndex, -1);
    TypeKeys(View, "zoomin\r");
    Pump(100);
    ASSERT_EQ(Glob.DrawHighLight, OpTypeContour);
    ASSERT_GE(HighlightPolysCnt, 1);
    ASSERT_GE(HighlightPolys[0].Cnt, 1);
    const TPoint Now = WorldToPixel(AsPline(Sources[1])->S);
    EXPECT_EQ(HighlightPolys[0].PtArr[0].X, Now.X);
    EXPECT_EQ(HighlightPolys[0].PtArr[0].Y, Now.Y);
}

}  // namespace
