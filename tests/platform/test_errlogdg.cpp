// The event-log viewer model.
#include <gtest/gtest.h>

#include "core/ErrLogDg.h"
#include "core/Glob.h"
#include "core/UniLog.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"
#include "support/ScriptedWindow.h"

namespace {
// The fixture points the dialog's two hooks at its own fields, so a test can switch off whether
// the main form counts as started (Started) and count how often focus is handed back (Focused).
class ErrLogTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        Dlg.FormStarted = [this] { return Started; };
        Dlg.FocusMainForm = [this] { ++Focused; };
        // With no main window shown, these size and origin values place the dialog:
        // ShowsTheLast800Lines expects Left 40 and Width 900 taken from them, with Top at 60.
        Glob.Okno = {900, 500};
        Glob.OknoStart = {40, 30};
    }
    std::vector<std::string>& Lines() { return Dlg.REditLog->Lines; }
    // Declared before Dlg, so the responder exists while the dialog is built and outlives it.
    TScriptResponder R;
    TErrLogDialog Dlg;
    bool Started = true;
    int Focused = 0;
};

TEST_F(ErrLogTest, ShowsTheLast800Lines) {
    for (int i = 0; i < 900; ++i) WriteLog("Sys:line " + std::to_string(i));
    Dlg.Show();
    ASSERT_EQ(Lines().size(), 800u);
    EXPECT_NE(Lines().front().find("line 100"), std::string::npos);
    EXPECT_NE(Lines().back().find("line 899"), std::string::npos);
    EXPECT_TRUE(Dlg.Live);
    EXPECT_EQ(Dlg.REditLog->TopLine, -1);
    EXPECT_GT(Focused, 0);
    EXPECT_EQ(Dlg.Caption, "SysLog (Zobrazeno posledních 800 záznamů)");
    EXPECT_EQ(Dlg.Top, 60);
    EXPECT_EQ(Dlg.Left, 40);
    EXPECT_EQ(Dlg.Width, 900);
}

// With the main window, the log stands over its drawing area on the screen.
TEST_F(ErrLogTest, StandsOverTheDrawingAreaOfTheWindow) {
    // Once a window is present, its drawing area gives the placement instead of the Glob values
    // from SetUp.
    TScriptedWindow W;
    W.AreaLeft = 190;
    W.AreaTop = 120;
    W.AreaWidth = 750;
    W.AreaHeight = 400;
    Dlg.Show();
    EXPECT_EQ(Dlg.Left, 190);
    EXPECT_EQ(Dlg.Top, 120);
    EXPECT_EQ(Dlg.Width, 750);
}

TEST_F(ErrLogTest, FiltersAndColours) {
    WriteLog("Sys:start");
    WriteLog("Err:broken");
    WriteLog("Usr:ZOOM");
    WriteLog("Ops:contour");
    WriteLog("CAM:path");
    WriteLog("Out:nc");
    WriteLog("ERR:loud");
    Dlg.Show();
    // One colour per entry, in the order written; ERR:loud takes the same colour as Err:broken.
    const uint32_t expected[] = {0x00FF00, 0x0000FF, 0x00BBFF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x0000FF};
    ASSERT_EQ(Dlg.REditLog->LineColors.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Dlg.REditLog->LineColors[i], expected[i]) << i;
    EXPECT_EQ(LogLineColor("[t] Err:x Usr:y"), 0x00BBFFu);  // the last match wins

    struct Case {
        TSpeedButton* Button;
        size_t Count;
    };
    // Of the seven entries, the Err and Com filters each keep one, while PLC and Sys keep all
    // seven.
    for (const Case c : {Case{Dlg.SBtnErrLog, 1}, Case{Dlg.SBtnComLog, 1}, Case{Dlg.SBtnPLCLog, 7},
                         Case{Dlg.SBtnSysLog, 7}}) {
        c.Button->Click();
        EXPECT_TRUE(c.Button->Down);
        EXPECT_EQ(Lines().size(), c.Count) << c.Button->Caption;
    }
    Dlg.SBtnComLog->Click();
    EXPECT_NE(Lines()[0].find("Usr:ZOOM"), std::string::npos);
    // Choosing the Com filter sets Filter to 2; closing resets it to 0.
    EXPECT_EQ(Dlg.Filter, 2);
    // Closing logs, and the filter goes back to "Sys log".
    Dlg.Close();
    EXPECT_EQ(Dlg.Filter, 0);
    EXPECT_FALSE(Dlg.Live);
    EXPECT_EQ(LogLastText(), "Sys:Syslog Close");
}

TEST_F(ErrLogTest, IndentationPairsTimeAndIndentButtons) {
    WriteLog("Sys:ComMove Start");
    WriteLog("Sys:inside");
    WriteLog("Sys:ComMove End");
    WriteLog("Sys:ToolDg Open");
    // ToolDg Open has opened a level, so this entry is indented like "inside"; its leading End
    // does not close the level.
    WriteLog("Sys:End of nothing");  // "END" at the 1st character: no outdent
    WriteLog("Sys:ToolDg Close");
    WriteLog("Sys:after");
    Dlg.Show();
    ASSERT_EQ(Lines().size(), 7u);
    // Drops everything up to the first ']', the time stamp, so the checks see only the indented
    // message.
    auto msg = [&](size_t i) { return Lines()[i].substr(Lines()[i].find(']') + 1); };
    EXPECT_EQ(msg(0), " Sys:ComMove Start");
    EXPECT_EQ(msg(1), " Sys: inside");
    EXPECT_EQ(msg(2), " Sys:ComMove End");
    EXPECT_EQ(msg(3), " Sys:ToolDg Open");
    EXPECT_EQ(msg(4), " Sys: End of nothing");
    EXPECT_EQ(msg(5), " Sys:ToolDg Close");
    EXPECT_EQ(msg(6), " Sys:after");
    EXPECT_EQ(Lines()[0][0], '[');

    Dlg.SBtnTime->Click();  // up: no time stamps
    EXPECT_FALSE(Dlg.SBtnTime->Down);
    EXPECT_EQ(Lines()[1], " Sys: inside");
    Dlg.SBtnIndent->Click();  // up: no indentation
    // With both buttons up, the entries show as written: no stamp and no indent.
    EXPECT_EQ(Lines()[1], " Sys:inside");
    EXPECT_EQ(Lines()[4], " Sys:End of nothing");
}

TEST_F(ErrLogTest, LiveAppendKeepsTheLength) {
    for (int i = 0; i < 5; ++i) WriteLog("Sys:old " + std::to_string(i));
    Dlg.Show();
    ASSERT_EQ(Lines().size(), 5u);
    WriteLog("Err:new one");
    // A live append drops the oldest entry, so the count stays at 5 and "old 0" is gone.
    ASSERT_EQ(Lines().size(), 5u);
    EXPECT_NE(Lines()[0].find("old 1"), std::string::npos);
    EXPECT_EQ(Lines().back(), "Err:new one");  // the text as passed, no time
    EXPECT_EQ(Dlg.REditLog->LineColors.back(), 0x0000FFu);
    // Hidden, or before the main window is open: nothing follows.
    Started = false;
    WriteLog("Sys:unseen");
    EXPECT_EQ(Lines().back(), "Err:new one");
}

TEST_F(ErrLogTest, HeightToggle) {
    Dlg.Show();
    Dlg.SBtnHeight->Click();
    // The first click sets the height to Glob.Okno's 500; the second sets it to 255.
    EXPECT_EQ(Dlg.Height, 500);
    Dlg.SBtnHeight->Click();
    EXPECT_EQ(Dlg.Height, 255);
}
}  // namespace
