// One key press is one action in the real window, wherever the keyboard focus is: keys
// typed with the focus in the operations list, on a button of the layer panel, after a
// click on the command line or in the drawing reach the command line once, and the
// widget that has the focus does nothing with them besides. Typed through Qt's widgets
// as the window system delivers them: to the widget that has the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniPline.h"
#include "shell/MainView.h"
#include "support/CmdHarness.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

class OneKeyOneActionTest : public RealProgramTest {
protected:
    // Two contours in the operations list, and four POINTs typed to the window: four
    // undo steps.
    void Job() {
        ContoursInList(2);
        F->PanelOpsOn();
        F->CamOpsToPanel();
        F->ComZoomObject();
        AfterEvent();
        for (int i = 1; i <= 4; ++i) TypeKeys(View, "point\r" + std::to_string(i) + " 0\r");
        Pump(100);
        ASSERT_EQ(Points(), 4);
        ASSERT_EQ(F->ListBoxOps->Items.size(), 2u);
    }
    static int Points() {
        int n = 0;
        for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next) n += p->Type == ObjPoint;
        return n;
    }
    static int Rectangles() {
        int n = 0;
        for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next) n += p->Type == ObjPline;
        return n;
    }
    static int LogCount(const std::string& Text) {
        const std::vector<std::string> L = TCmdHarness::LogTexts();
        return int(std::count(L.begin(), L.end(), Text));
    }
    static int LogCountStarting(const std::string& Start) {
        int n = 0;
        for (const std::string& L : TCmdHarness::LogTexts()) n += L.rfind(Start, 0) == 0;
        return n;
    }
    // UNDO typed to whatever has the focus: exactly one step goes back.
    void UndoOnce(const std::string& Where) {
        const int Before = Points(), Undos = LogCount("Usr:UNDO");
        TypeToFocus("undo\r");
        Pump(100);
        EXPECT_EQ(Points(), Before - 1) << Where;
        EXPECT_EQ(LogCount("Usr:UNDO"), Undos + 1) << Where;
        EXPECT_EQ(MainVars.ComCnt, -1) << Where;
    }
};

// The list has the focus after a click on one of its rows: UNDO undoes one step, and a
// rectangle typed there waits for its corners.
TEST_F(OneKeyOneActionTest, FocusInTheOperationsList) {
    Job();
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 1));
    ASSERT_EQ(OpList.Index, 1);
    ASSERT_EQ(FocusedControl(View), F->ListBoxOps);
    UndoOnce("operations list");
    UndoOnce("operations list, again");
    const int Rects = Rectangles();
    TypeToFocus("rectangle\r");
    Pump(100);
    EXPECT_EQ(LogCountStarting("Err:Wrong pickpoint"), 0);
    EXPECT_EQ(MainVars.Command[0], "RECTANGLE");
    TypeToFocus("100 100\r110 105\r");
    Pump(100);
    EXPECT_EQ(Rectangles(), Rects + 1);
    EXPECT_EQ(LogCountStarting("Err:Wrong pickpoint"), 0);
    EXPECT_EQ(MainVars.ComCnt, -1);
    // UNDO chose no operation: the list put back may hold others under that number.
    EXPECT_EQ(OpList.Index, -1);
    EXPECT_EQ(SelectedRow(View, F->ListBoxOps), -1);
    // Letters typed for the command line search no row of the list: the operation the
    // click chose stays chosen.
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 1));
    ASSERT_EQ(OpList.Index, 1);
    TypeToFocus("kontura\x1b");
    Pump(100);
    EXPECT_EQ(OpList.Index, 1);
    EXPECT_EQ(F->ListBoxOps->ItemIndex, 1);
    EXPECT_EQ(SelectedRow(View, F->ListBoxOps), 1);
    // An arrow key pans the drawing once and moves no row.
    const Extended Width = Glob.ZoomMax.x - Glob.ZoomMin.x, Left = Glob.ZoomMin.x;
    PressKey("Left");
    Pump(100);
    EXPECT_NEAR(double(Glob.ZoomMin.x), double(Left - Width * Glob.PanRatio), 1e-6);
    EXPECT_EQ(OpList.Index, 1);
    EXPECT_EQ(SelectedRow(View, F->ListBoxOps), 1);
}

// A button of the layer panel reached with the Tab key.
TEST_F(OneKeyOneActionTest, FocusOnALayerPanelButton) {
    Job();
    TControl* All = F->FindComponent("SpBtnAll");
    ASSERT_NE(All, nullptr);
    ASSERT_TRUE(TabFocus(View, All));
    ASSERT_EQ(FocusedControl(View), All);
    UndoOnce("layer panel");
    UndoOnce("layer panel, again");
}

// A click on the command line after a click in the list: the keys still go where the
// focus is, and reach the command line once.
TEST_F(OneKeyOneActionTest, AClickOnTheCommandLine) {
    Job();
    ASSERT_TRUE(UserClickItem(View, F->ListBoxOps, 0));
    ASSERT_TRUE(UserClick(View, F->ComLine2));
    UndoOnce("command line");
    UndoOnce("command line, again");
}

// The drawing has the focus after a click in it: UNDO undoes one step, an arrow pans once.
TEST_F(OneKeyOneActionTest, FocusInTheDrawing) {
    Job();
    ASSERT_TRUE(UserClick(View, F->PaintBoxDraw));
    ASSERT_EQ(FocusedControl(View), F->PaintBoxDraw);
    TypeToFocus("\x1b");
    Pump(100);
    UndoOnce("drawing");
    UndoOnce("drawing, again");
    const Extended Width = Glob.ZoomMax.x - Glob.ZoomMin.x, Left = Glob.ZoomMin.x;
    PressKey("Left");
    Pump(100);
    EXPECT_NEAR(double(Glob.ZoomMin.x), double(Left - Width * Glob.PanRatio), 1e-6);
}

}  // namespace
