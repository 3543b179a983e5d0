// An Escape pressed at any moment after the user confirmed long work is the work's, in
// the real window: pressed before the bar first showed (the key waits in the window's
// queue while the work runs) or just after it, it stops the reading of G-code, HPGL and a
// job with the drawing as it was, and pressed once what was read is being put in place it
// takes the work back at its end; a message says which, and the key closes or cancels
// nothing else. The moments are the work's own showings, not the time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LongFiles.h"
#include "EscapeFixture.h"
#include "RealProgram.h"
#include "commands/HPInDg.h"
#include "commands/TellFile.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/WorkProgress.h"
#include "formats/UniYDF.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "support/CmdHarness.h"
#include "support/WindowOver.h"

namespace {
using namespace QtProbe;

// The window's own display, watched: the held clock moves on by the display's interval
// at each showing (so each step after it is shown too), and Escape is queued in the
// window once the showing the test chose is done, for the next time the work looks at
// its events.
struct TEscapeAfterShowing : TWindowOver {
    TQtFormView* View = nullptr;
    int From = -1;  // queued after the first showing at or above From % (-1: never)
    bool Queued = false;
    bool ShowWork(int Percent, const std::string& Text) override {
        const bool Asked = TWindowOver::ShowWork(Percent, Text);
        if (Percent >= 0) {
            AdvanceClock(100);
            if (From >= 0 && Percent >= From && !Queued) {
                Queued = true;
                QueueWindowKey(View, "Escape");
            }
        }
        return Asked;
    }
};

class EscapeKeptTest : public TEscapeFixture<TEscapeAfterShowing> {};

TEST_F(EscapeKeptTest, AnEscapeFromTheUsersWordOnStopsTheWorkOrTakesItBack) {
    // The job to open: a drawing of its own.
    for (int i = 0; i < 20000; ++i)
        EnPline.LineAdd({Extended(i), 0}, {i + 0.5L, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    const std::string Job = InDir("big.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(Job, true, true)));
    const std::string Moves = WriteFile("many.nc", ManyMoves()), Strokes = WriteFile("many.plt", ManyStrokes());
    const std::string Stopped = "byl přerušen klávesou Esc, nic nebylo načteno", Back = "až po";
    const struct {
        const char* Name;
        const char* Keys;
        const char* Type;  // the file type picked in the file dialog
        std::string File;
        bool Dialog;  // the HPGL dialog comes after the file dialog
        int From;     // Escape queued after the first showing at or above From % (-1: at the user's word)
        std::string Told, Log;
    } Cases[] = {
        {"G-code, Escape with the file dialog's Return", "import\r", "Gcode", Moves, false, -1,
         "Import souboru G-code " + Stopped, "Usr:Load G-code stopped, nothing imported"},
        {"G-code, Escape as the bar first shows", "import\r", "Gcode", Moves, false, 0,
         "Import souboru G-code " + Stopped, "Usr:Load G-code stopped, nothing imported"},
        {"G-code, Escape while the moves are put in place", "import\r", "Gcode", Moves, false, 70, Back,
         "Usr:ComImport stopped, drawing as before IMPORT"},
        {"HPGL, Escape with the dialog's OK", "import\r", "HPGL", Strokes, true, -1, "Import souboru HPGL " + Stopped,
         "Usr:Load HPGL stopped, nothing imported"},
        {"HPGL, Escape as the bar first shows", "import\r", "HPGL", Strokes, true, 0,
         "Import souboru HPGL " + Stopped, "Usr:Load HPGL stopped, nothing imported"},
        {"OPEN, Escape with the file dialog's Return", "open\r", "Yorvan", Job, false, -1,
         "bylo přerušeno klávesou Esc, otevřený výkres zůstal beze změny", "Usr:ComOpen stopped, job as it was"},
        {"OPEN, Escape as the bar first shows", "open\r", "Yorvan", Job, false, 0,
         "bylo přerušeno klávesou Esc, otevřený výkres zůstal beze změny", "Usr:ComOpen stopped, job as it was"},
        {"OPEN, Escape while the job read is shown", "open\r", "Yorvan", Job, false, 65, Back,
         "Usr:ComOpen stopped, job as it was"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        EnPline.LineAdd({-10, -10}, {-20, -10}, 1, MainVars.DataStart, MainVars.DataEnd);
        TObjHeader* const Kept = MainVars.DataStart;
        MainVars.FileSaved = true;
        const int Undos = MainVars.UndoCount;
        ResetLog();
        const size_t Cancels = Cancelled();
        Watch->From = C.From;
        Watch->Queued = false;
        AnswerFile(C.Type, C.File, C.From < 0 && !C.Dialog);
        if (C.Dialog)
            WhenModal("HPInputDialog", [this, From = C.From](TQtFormView* D) {
                ClickWidget(D, HPInputDialog->BitBtnOK);
                if (From < 0) QueueWindowKey(View, "Escape");
            });
        TMessageAnswers Messages;
        TypeKeys(View, C.Keys);
        const bool Told = PumpUntil([&] { return !Messages.Texts().empty(); }, 30000);
        EXPECT_TRUE(Told) << "no message";
        Pump(100);
        if (C.From >= 0) EXPECT_TRUE(Watch->Queued);
        // One message, the one that says what the Escape did: the key closed none.
        EXPECT_EQ(Messages.Texts().size(), 1u);
        if (Told) EXPECT_NE(Messages.Texts().front().find(C.Told), std::string::npos) << Messages.Texts().front();
        EXPECT_TRUE(TCmdHarness::LogHas(C.Log));
        // A stop leaves the records themselves, a taking back their copies from the undo step.
        if (C.Told != Back) EXPECT_EQ(MainVars.DataStart, Kept);
        EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
        if (MainVars.DataStart) EXPECT_EQ(double(AsPline(MainVars.DataStart)->S.x), -10);
        EXPECT_TRUE(MainVars.FileSaved);
        EXPECT_EQ(MainVars.UndoCount, Undos);
        EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
        // The Escape went to the work alone: the command line cancelled nothing.
        EXPECT_EQ(Cancelled(), Cancels);
        EXPECT_EQ(MainVars.ComCnt, -1);
    }
}

}  // namespace
