// Long work in the real window: while a large job opens, the bar over the drawing shows
// and Escape pressed there stops the opening; the open job stays, a message says so,
// and the key starts or cancels nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "RealProgram.h"
#include "commands/TellWrite.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/WorkProgress.h"
#include "formats/UniYDF.h"
#include "platform/Controls.h"
#include "support/CmdHarness.h"

namespace {
using namespace QtProbe;

class LongWorkEscapeTest : public RealProgramTest {
protected:
    void TearDown() override {
        WorkShowAfterMs = 1000;
        RealProgramTest::TearDown();
    }
};

TEST_F(LongWorkEscapeTest, EscapeInTheBarStopsOpeningAJob) {
    for (int i = 0; i < 40000; ++i)
        EnPline.LineAdd({Extended(i), 0}, {i + 0.5L, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    const std::string Job = InDir("big.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(Job, true, true)));
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    EnPline.LineAdd({0, 0}, {10, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
    TObjHeader* const Kept = MainVars.DataStart;
    MainVars.FileSaved = true;
    WorkShowAfterMs = 0;
    bool Answered = false, Pressed = false;
    const auto Tries = std::make_shared<int>(200);
    std::function<void()> Answer = [&, this, A = Alive] {
        if (!*A) return;
        Answered = AnswerFileDialog("Yorvan", Job);
        if (!Answered && --*Tries > 0) After(50, Answer);
    };
    After(50, Answer);
    When([] { return MainForm->FindComponent("PanelDownload")->Visible; },
         [&] {
             WindowKey(View, "Escape");
             Pressed = true;
         });
    TMessageAnswers Messages;
    TypeKeys(View, "open\r");
    ASSERT_TRUE(PumpUntil([&] { return !Messages.Texts().empty(); }, 60000));
    Pump(100);
    EXPECT_TRUE(Answered);
    EXPECT_TRUE(Pressed);
    EXPECT_NE(Messages.Texts().front().find("Otevírání souboru"), std::string::npos) << Messages.Texts().front();
    EXPECT_EQ(MainVars.DataStart, Kept);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
    EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:ComOpen stopped, job as it was"));
    // The Escape went to the work alone: the command line cancelled nothing.
    EXPECT_FALSE(TCmdHarness::LogHas("CANCEL"));
    EXPECT_EQ(MainVars.ComCnt, -1);
}

}  // namespace
