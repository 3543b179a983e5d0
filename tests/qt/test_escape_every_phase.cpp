// An Escape taken at any phase of OPEN and of every long import, in the real window, up
// to the very last moment before the result is kept: pressed with the user's word
// (before the bar), as the bar first shows (the check of the file), during the reading,
// while what was read is put in and shown, and after the last step at which the work
// can still stop. The result is never kept: the drawing, the job's settings and
// operations and the undo steps are as they were, and one message says so. An Escape
// once the result is kept, while it is put on the screen under the bar, is the work's
// and does nothing: the result stays, with no message and no command cancelled. The bar
// goes only once the picture it leaves (the result, or the drawing as it was) is the one
// on the screen. The moments are the work's own showings (counted in a run without
// Escape), not the time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LongFiles.h"
#include "EscapeFixture.h"
#include "RealProgram.h"
#include "commands/DxfInDg.h"
#include "commands/EpsInDg.h"
#include "commands/FormicaInDg.h"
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

// The window's own display, watched: each showing of the followed work is counted and
// its percent kept, the held clock moves on by the display's interval (so each step
// after it is shown too), and Escape is queued in the window once the chosen showing
// is done, for the next time the work looks at its events.
struct TEscapeAfter : TWindowOver {
    TQtFormView* View = nullptr;
    std::string Followed;
    int After = 0;  // queued after this showing (0: never)
    bool Queued = false;
    std::vector<int> Percents;
    // For each showing: an Escape then could still stop the work.
    std::vector<bool> Stoppable;
    // What the drawing area shows (its drawn pixels) as the bar goes; -1: it did not go.
    int InkAsBarGoes = -1;
    bool ShowWork(int Percent, const std::string& Text) override {
        const bool Asked = TWindowOver::ShowWork(Percent, Text);
        if (Percent >= 0) {
            AdvanceClock(100);
            if (Text == Followed) {
                Percents.push_back(Percent);
                Stoppable.push_back(TWork::CanStopNow());
                if (int(Percents.size()) == After) {
                    Queued = true;
                    QueueWindowKey(View, "Escape");
                }
            }
        }
        return Asked;
    }
    bool EndWork() override {
        InkAsBarGoes = WidgetInkPixels(View, MainForm->FindComponent("PaintBoxDraw"));
        return TWindowOver::EndWork();
    }
};

class EscapeEveryPhaseTest : public TEscapeFixture<TEscapeAfter> {};

// The OK button of the format's dialog named Name.
TControl* OkOf(const std::string& Name) {
    if (Name == "HPInputDialog") return HPInputDialog->BitBtnOK;
    if (Name == "EpsInputDialog") return EpsInputDialog->BitBtnOK;
    if (Name == "FormicaInDg") return FormicaInDg->BitBtnOK;
    return DxfInputDialog->BitBtnOK;
}

// The open job before each run, on the screen: one line, an empty operation list, a grid
// step of 5, no undo steps.
void SmallJob(TMainForm& F) {
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    EnPline.LineAdd({-10, -10}, {-20, -10}, 1, MainVars.DataStart, MainVars.DataEnd);
    ClearOpList(OpList);
    Glob.GridDist.x = 5;
    MainVars.FileSaved = true;
    F.UndoSizeChanged();
    F.ComRedraw();
    Pump(50);
}

TEST_F(EscapeEveryPhaseTest, AnEscapeTakenIsNeverFollowedByTheResult) {
    // The job to open: a drawing of its own with an operation, a grid step of 7.
    Glob.ReadYdfCfg = true;
    for (int i = 0; i < 20000; ++i)
        EnPline.LineAdd({Extended(i), 0}, {i + 0.5L, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    ContoursInList(1);
    Glob.GridDist.x = 7;
    const std::string Job = InDir("big.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(Job, true, true)));
    const struct {
        const char* Name;
        const char* Keys;
        const char* Type;    // the file type picked in the file dialog
        std::string File;
        const char* Dialog;  // the format's dialog, closed with OK
        int PutIn;           // where the bar's part that puts in and shows begins
    } Cases[] = {
        {"OPEN", "open\r", "Yorvan", Job, nullptr, 65},
        {"IMPORT of a job", "import\r", "Yorvan", Job, "DxfInputDialog", 70},
        {"IMPORT of DXF", "import\r", "AutoCAD", WriteFile("many.dxf", ManyLines()), "DxfInputDialog", 70},
        {"IMPORT of HPGL", "import\r", "HPGL", WriteFile("many.plt", ManyStrokes()), "HPInputDialog", 70},
        {"IMPORT of EPS", "import\r", "PostScript", WriteFile("many.eps", ManyPaths()), "EpsInputDialog", 70},
        {"IMPORT of G-code", "import\r", "Gcode", WriteFile("many.nc", ManyMoves()), nullptr, 70},
        {"IMPORT of drill data", "import\r", "Vrtací data", WriteFile("many.drl", ManyHoles()), nullptr, 70},
        {"IMPORT of a PCB", "import\r", "Formica", WriteFile("many.pcb", ManyTracks()), "FormicaInDg", 70},
    };
    for (const auto& C : Cases) {
        const std::string Work = C.Keys == std::string("open\r") ? "OPEN" : "IMPORT";
        Watch->Followed = Work;
        // Run: Escape queued after the At-th showing (-1: with the user's word, 0: none);
        // Told: the Escape takes the work back and the user is told.
        auto run = [&](int At, const TMessageAnswers& Messages, bool Told) {
            SmallJob(*F);
            ResetLog();
            Watch->After = At;
            Watch->Queued = false;
            Watch->Percents.clear();
            Watch->Stoppable.clear();
            Watch->InkAsBarGoes = -1;
            AnswerFile(C.Type, C.File, At < 0 && !C.Dialog);
            if (C.Dialog)
                WhenModal(C.Dialog, [this, At, Dialog = std::string(C.Dialog)](TQtFormView* D) {
                    ClickWidget(D, OkOf(Dialog));
                    if (At < 0) QueueWindowKey(View, "Escape");
                });
            TypeKeys(View, C.Keys);
            // Until the user is told (an Escape) or the result is in (none).
            PumpUntil([&] { return Told ? !Messages.Texts().empty() : CountObjs(MainVars.DataStart) > 1; }, 60000);
            Pump(200);
            // The bar went with the picture it leaves on the screen.
            EXPECT_NE(Watch->InkAsBarGoes, -1);
            EXPECT_EQ(Watch->InkAsBarGoes, WidgetInkPixels(View, MainForm->FindComponent("PaintBoxDraw")));
        };
        // Without Escape: the showings the work makes, the result kept and what it tells.
        std::vector<std::string> Told;
        {
            SCOPED_TRACE(std::string(C.Name) + ", no Escape");
            TMessageAnswers Messages;
            run(0, Messages, false);
            ASSERT_GE(Watch->Percents.size(), 3u);
            EXPECT_GT(CountObjs(MainVars.DataStart), 1);
            Told = Messages.Texts();
        }
        const std::vector<int> Shown = Watch->Percents;
        const std::vector<bool> Stoppable = Watch->Stoppable;
        const int Last = int(Shown.size());
        // The last showing after which an Escape still stops the work; the showings after
        // it are those of the result kept and put on the screen.
        int LastStop = 0;
        for (int k = 1; k <= Last; ++k)
            if (Stoppable[size_t(k - 1)]) LastStop = k;
        ASSERT_GT(LastStop, 1);
        ASSERT_LT(LastStop, Last);
        int Reading = 1, PutIn = LastStop;
        for (int k = 1; k <= LastStop; ++k)
            if (Shown[size_t(k - 1)] < C.PutIn) Reading = std::max(1, (k + 1) / 2);
            else if (PutIn == LastStop) PutIn = k;
        const struct {
            const char* Phase;
            int At;
        } Phases[] = {{"with the user's word", -1},
                      {"as the bar first shows", 1},
                      {"during the reading", Reading},
                      {"while it is put in and shown", PutIn},
                      {"after the last step that can stop", LastStop}};
        for (const auto& P : Phases) {
            SCOPED_TRACE(std::string(C.Name) + ", Escape " + P.Phase + " (showing " + std::to_string(P.At) + " of " +
                         std::to_string(Last) + ")");
            const size_t Cancels = Cancelled();
            const std::string Title = Glob.JmSouboru;
            TMessageAnswers Messages;
            run(P.At, Messages, true);
            if (P.At > 0) EXPECT_TRUE(Watch->Queued);
            // One message, the one that says what the Escape did.
            EXPECT_EQ(Messages.Texts().size(), 1u);
            if (!Messages.Texts().empty())
                EXPECT_NE(Messages.Texts().front().find("klávesou Esc"), std::string::npos) << Messages.Texts().front();
            // Nothing of the result kept.
            EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
            if (MainVars.DataStart) EXPECT_EQ(double(AsPline(MainVars.DataStart)->S.x), -10);
            EXPECT_EQ(OpList.CamCnt, 0);
            EXPECT_EQ(double(Glob.GridDist.x), 5);
            EXPECT_EQ(Glob.JmSouboru, Title);
            EXPECT_TRUE(MainVars.FileSaved);
            EXPECT_EQ(MainVars.UndoCount, 0);
            EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
            // The Escape went to the work alone.
            EXPECT_EQ(Cancelled(), Cancels);
            EXPECT_EQ(MainVars.ComCnt, -1);
        }
        // An Escape as the result shows, the bar still on the screen: the work's, and it
        // does nothing. It used to reach the command line ("?> CANCEL") while the old
        // drawing stayed on the screen.
        {
            SCOPED_TRACE(std::string(C.Name) + ", Escape as the result shows (showing " + std::to_string(Last) + ")");
            const size_t Cancels = Cancelled();
            TMessageAnswers Messages;
            run(Last, Messages, false);
            EXPECT_TRUE(Watch->Queued);
            // Told what a run without Escape tells, nothing of the Escape.
            EXPECT_EQ(Messages.Texts(), Told);
            EXPECT_GT(CountObjs(MainVars.DataStart), 1);
            EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
            EXPECT_EQ(Cancelled(), Cancels);
            EXPECT_EQ(MainVars.ComCnt, -1);
        }
    }
}

}  // namespace
