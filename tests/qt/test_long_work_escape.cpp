// Long work in the real window: while a large job opens, the bar over the drawing shows
// and Escape pressed there stops the opening; the open job stays, a message says so,
// and the key starts or cancels nothing else. An offset stopped there goes back to the
// drawing as it was before that offset alone: the undo steps before it stay, and the
// next offset of the command gets its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "RealProgram.h"
#include "WindowWork.h"
#include "commands/DxfInDg.h"
#include "commands/TellFile.h"
#include "core/Entity.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "formats/UniDXF.h"
#include "formats/UniYDF.h"
#include "platform/Controls.h"
#include "support/CmdHarness.h"

namespace {
using namespace QtProbe;

class LongWorkEscapeTest : public RealProgramTest {
protected:
    // The file dialog on top answered with File of the file type Type, tried again from
    // the event loop until it shows.
    void AnswerFile(const std::string& Type, const std::string& File, bool& Answered, int Tries = 1200) {
        After(50, [this, Type, File, &Answered, Tries, A = Alive] {
            if (!*A) return;
            Answered = AnswerFileDialog(Type, File);
            if (!Answered && Tries > 0) AnswerFile(Type, File, Answered, Tries - 1);
        });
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
    bool Answered = false;
    AnswerFile("Yorvan", Job, Answered);
    TMessageAnswers Messages;
    {
        TWindowWork Work(View);
        Work.Follow("OPEN");
        // Pressed once the job's records are being read.
        Work.EscapeFrom(1);
        TypeKeys(View, "open\r");
        ASSERT_TRUE(PumpUntil([&] { return !Messages.Texts().empty(); }, 60000));
        Pump(100);
        EXPECT_TRUE(Work.Pressed);
    }
    EXPECT_TRUE(Answered);
    EXPECT_NE(Messages.Texts().front().find("Otevírání souboru"), std::string::npos) << Messages.Texts().front();
    EXPECT_EQ(MainVars.DataStart, Kept);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
    EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:ComOpen stopped, job as it was"));
    // The Escape went to the work alone: the command line cancelled nothing.
    EXPECT_FALSE(TCmdHarness::LogHas("CANCEL"));
    EXPECT_EQ(MainVars.ComCnt, -1);
}

// IMPORT, then OFFSET stopped with Escape where its curves are put in place, a second
// offset of the same command stopped there too (its bar offers Escape all the way), a
// third run to its end, the command left with Escape: one UNDO takes back the third
// offset alone, the next one the import.
TEST_F(LongWorkEscapeTest, AStoppedOffsetTakesBackItselfAloneAndEveryOffsetIsOneUndoStep) {
    constexpr int Squares = 150;
    for (int i = 0; i < Squares; ++i) {
        const Extended x = (i % 30) * 14.0L, y = (i / 30) * 14.0L;
        EnPline.RectangleAdd({x, y}, {x + 10, y + 10}, 1, MainVars.DataStart, MainVars.DataEnd);
    }
    const std::string Dxf = InDir("squares.dxf");
    ASSERT_TRUE(TellWrite(SaveDxf(Dxf, true, TDxfWriteOptions{})));
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    MainVars.FileSaved = true;
    bool Answered = false;
    AnswerFile("AutoCAD", Dxf, Answered);
    WhenModal("DxfInputDialog", [](TQtFormView* D) { ClickWidget(D, DxfInputDialog->BitBtnOK); }, 1200);
    TypeKeys(View, "import\r");
    ASSERT_TRUE(PumpUntil([] { return CountObjs(MainVars.DataStart) == Squares; }, 60000));
    ASSERT_TRUE(Answered);
    Pump(100);

    // Where the drawing begins on the left: the squares' edge, or the offsets' a unit
    // further out.
    auto Left = [] {
        Extended X = 1e9L;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            Osy Min, Max;
            EnvelopeObj(p, Min, Max);
            X = std::min(X, Min.x);
        }
        return int(std::lround(double(X)));
    };
    const int Edge = Left();
    TMessageAnswers Messages;
    TypeKeys(View, "offset\r1\r");
    {
        TWindowWork Work(View);
        Work.Follow("OFFSET");
        for (const int StopFrom : {90, 90, -1}) {
            SCOPED_TRACE(StopFrom);
            for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
            Work.Follow("OFFSET");
            Work.EscapeFrom(StopFrom);
            TypeKeys(View, "\r-5 -5\r");
            Pump(50);
            EXPECT_EQ(Work.Pressed, StopFrom >= 0);
            ASSERT_FALSE(Work.Labels.empty());
            // Escape is offered until it is pressed; from then on the bar says the offset stops.
            bool Stopping = false;
            for (const std::string& L : Work.Labels) {
                Stopping = Stopping || L.find("(přerušuje se)") != std::string::npos;
                EXPECT_NE(L.find(Stopping ? "(přerušuje se)" : "(Esc)"), std::string::npos) << L;
            }
            EXPECT_EQ(Stopping, StopFrom >= 0);
            // The offset curves take the place of the squares (the program's default).
            EXPECT_EQ(CountObjs(MainVars.DataStart), Squares);
            EXPECT_EQ(Left(), StopFrom >= 0 ? Edge : Edge - 1);
            EXPECT_EQ(MainVars.ComCnt, 1);  // the next selection asked for
        }
    }
    EXPECT_EQ(Messages.Texts().size(), 2u);
    TypeKeys(View, "\x1b");
    TypeKeys(View, "undo\r");
    EXPECT_EQ(CountObjs(MainVars.DataStart), Squares);
    EXPECT_EQ(Left(), Edge);
    TypeKeys(View, "undo\r");
    EXPECT_EQ(CountObjs(MainVars.DataStart), 0);
}

}  // namespace
