// The machining side reaches the main window only through the window's interface: it
// reaches the window while it lives, and nothing once it is gone (a tool or a test
// without a window), or the stand-in a test installs.
#include "cam/CamOpList.h"
#include "core/CommandSnapshot.h"
#include "core/Glob.h"
#include "core/MainCursor.h"
#include "core/MainVars.h"
#include "core/MainWindow.h"
#include "core/DebugMode.h"
#include "core/WindowOpsList.h"
#include "shell/Main.h"
#include "support/CmdTest.h"
#include "support/ScriptedWindow.h"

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
    ASSERT_EQ(&MainWindow(), &F);
    MainWindow().ShowPanelLayer("Vrstva 7", 0x123456);
    EXPECT_EQ(F.PanelDraw->Caption, "Vrstva 7");
    EXPECT_EQ(F.PanelDraw->Color, 0x123456u);
    F.Left = 40;
    F.Top = 30;
    int32_t L = 0, T = 0;
    MainWindow().Corner(L, T);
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
    EXPECT_EQ(&MainWindow(), &NoMainWindow());
    ResetMainCursor();
    BusyMainCursor();
    RefreshOpsPanel();
    DropCommandSnapshot("POINT");
    EXPECT_EQ(ChosenOpsRow(), -1);
    EXPECT_FALSE(DebugModeOn());
    EXPECT_FALSE(HasCommandSnapshot("POINT"));
    EXPECT_FALSE(BackToCommandSnapshot("POINT"));

    // A stand-in installed in its place gets what the window would.
    {
        TScriptedWindow W;
        W.Snapshots = {"POINT"};
        W.ChosenRow = 3;
        W.Debug = true;
        Glob.CursorType = 1;
        BusyMainCursor();
        EXPECT_EQ(W.Pointer, TCursor::crAppStart);
        RefreshOpsPanel();
        EXPECT_EQ(W.OpsRefills, 1);
        EXPECT_EQ(ChosenOpsRow(), 3);
        EXPECT_TRUE(DebugModeOn());
        EXPECT_FALSE(HasCommandSnapshot("LINE"));
        EXPECT_TRUE(BackToCommandSnapshot("POINT"));
        EXPECT_TRUE(W.Snapshots.empty());
    }
    EXPECT_EQ(&MainWindow(), &NoMainWindow());
}

}  // namespace
