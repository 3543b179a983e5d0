// The machining side reaches the main window only through the kernel's hooks: they
// reach the window while it lives, and do nothing once it is gone (a tool or a test
// without a window).
#include "cam/CamOpList.h"
#include "core/CommandSnapshot.h"
#include "core/Glob.h"
#include "core/MainCursor.h"
#include "core/MainVars.h"
#include "core/MainWindowHooks.h"
#include "core/OpsPanelHooks.h"
#include "shell/Main.h"
#include "support/CmdTest.h"

namespace {

class WindowHooksTest : public CmdTest {};

TEST_F(WindowHooksTest, PointerFollowsTheCursorTypeWhileWaitingAndWorking) {
    Start();
    const struct {
        uint8_t Type;
        TCursor Idle, Busy;
    } Cases[] = {{0, TCursor::crDefault, TCursor::crDefault},
                 {1, TCursor::crNone, TCursor::crAppStart},
                 {2, TCursor::crDefault, TCursor::crDefault}};
    for (const auto& C : Cases) {
        Glob.CursorType = C.Type;
        BusyMainCursor();
        EXPECT_EQ(H->Form().Cursor, C.Busy) << int(C.Type);
        ResetMainCursor();
        EXPECT_EQ(H->Form().Cursor, C.Idle) << int(C.Type);
    }
}

TEST_F(WindowHooksTest, HooksReachTheWindowWhileItLivesAndNothingAfter) {
    StartWithContours(2);
    TMainForm& F = H->Form();
    RefreshOpsPanel();
    ASSERT_EQ(F.ListBoxOps->Items.size(), 2u);
    F.ListBoxOps->ItemIndex = 1;
    EXPECT_EQ(ChosenOpsRow(), 1);
    F.DebugMode = true;
    EXPECT_TRUE(DebugModeOn());
    ASSERT_TRUE(ShowPanelLayerHook);
    ShowPanelLayerHook("Vrstva 7", 0x123456);
    EXPECT_EQ(F.PanelDraw->Caption, "Vrstva 7");
    EXPECT_EQ(F.PanelDraw->Color, 0x123456u);
    F.Left = 40;
    F.Top = 30;
    int32_t L = 0, T = 0;
    ASSERT_TRUE(MainWindowCornerHook && MainWindowCornerHook(L, T));
    EXPECT_EQ(L, 40);
    EXPECT_EQ(T, 30);
    // A command's snapshot goes back through the window's undo ring.
    Run({"POINT", "1 0"});
    ASSERT_NE(MainVars.DataStart, nullptr);
    EXPECT_TRUE(HasCommandSnapshot("POINT"));
    EXPECT_FALSE(HasCommandSnapshot("LINE"));
    EXPECT_TRUE(BackToCommandSnapshot("POINT"));
    EXPECT_EQ(MainVars.DataStart, nullptr);
    EXPECT_FALSE(HasCommandSnapshot("POINT"));

    H.reset();
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_FALSE(SetMainCursorHook || RefreshOpsPanelHook || ChosenOpsRowHook || DebugModeHook ||
                 RunKeywordHook || ShowPanelLayerHook || MainWindowCornerHook || FocusMainWindowHook ||
                 CommandSnapshotHooks.Has || CommandSnapshotHooks.BackTo || CommandSnapshotHooks.Drop);
    ResetMainCursor();
    BusyMainCursor();
    RefreshOpsPanel();
    DropCommandSnapshot("POINT");
    EXPECT_EQ(ChosenOpsRow(), -1);
    EXPECT_FALSE(DebugModeOn());
    EXPECT_FALSE(HasCommandSnapshot("POINT"));
    EXPECT_FALSE(BackToCommandSnapshot("POINT"));
}

}  // namespace
