// Long work in the real window tells the truth: the bar over the drawing moves through
// every phase of OFFSET and MEANDR (it stands neither at 0 nor at 100 % for the bulk of
// the work), and Escape pressed in the window while MEANDR builds its pocket stops it
// with the drawing as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "WindowWork.h"
#include "cam/CamOpList.h"
#include "cam/FillDg.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/WorkProgress.h"
#include "platform/Controls.h"
#include "support/CmdHarness.h"

namespace {
using namespace QtProbe;

class WorkProgressWindowTest : public RealProgramTest {
protected:
    void SetUp() override {
        RealProgramTest::SetUp();
        // A fine cutter on layer 1: many paths in every pocket.
        TTool& T = Glob.Tool[1];
        T.SpodniPrumer = T.HorniPrumer = 0.6L;
        for (auto& P : T.Pruchod) P.Hloubka = -1;
        T.Pruchod[1] = TPruchod{1, 2, 10, 18000};
        Glob.LayerDraw = 1;
        Glob.TabLayer[1].Show = true;
    }
    // Squares in rows, each with a square island, all selected.
    void Squares(int Count) {
        for (int i = 0; i < Count; ++i) {
            const Extended x = (i % 40) * 14.0L, y = (i / 40) * 14.0L;
            EnPline.RectangleAdd({x, y}, {x + 10, y + 10}, 1, MainVars.DataStart, MainVars.DataEnd);
            MainVars.DataEnd->Flags |= FlagSelected;
            EnPline.RectangleAdd({x + 4, y + 4}, {x + 6, y + 6}, 1, MainVars.DataStart, MainVars.DataEnd);
            MainVars.DataEnd->Flags |= FlagSelected;
        }
        MainVars.FileSaved = true;
    }
    void OkOnFillDialog() {
        WhenModal("FillDialog", [](TQtFormView* D) { ClickWidget(D, FillDialog->BitBtnOK); });
    }
};

TEST_F(WorkProgressWindowTest, TheBarMovesThroughEveryPhase) {
    const struct {
        const char* Name;
        int Squares;
        std::string Keys;
        bool Dialog;
    } Cases[] = {{"OFFSET", 200, "offset\r1\r\r-5 -5\r", false}, {"MEANDR", 100, "meandr\r\r", true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        Squares(C.Squares);
        if (C.Dialog) OkOnFillDialog();
        std::vector<int> Bar;
        {
            TWindowWork Work(View);
            Work.Follow(C.Name);
            TypeKeys(View, C.Keys);
            Bar = Work.Bar;
        }
        std::string Seen;
        for (int v : Bar) Seen += std::to_string(v) + " ";
        SCOPED_TRACE(Seen);
        TypeKeys(View, "\x1b");
        ASSERT_GE(Bar.size(), 5u);
        EXPECT_TRUE(std::is_sorted(Bar.begin(), Bar.end()));
        // Each phase shows from its start: the first showing stands at the bar's start.
        EXPECT_EQ(Bar.front(), 0);
        const auto Stuck = std::count_if(Bar.begin(), Bar.end(), [](int v) { return v <= 0 || v >= 99; });
        EXPECT_LT(Stuck * 3, int64_t(Bar.size())) << "showings at 0 or 100 %: " << Stuck << " of " << Bar.size();
        EXPECT_EQ(MainVars.ComCnt, -1);
    }
}

// Escape pressed while OFFSET's bar stands in its last part, where the curves are put in
// place and that part cannot stop half-way: the offset is stopped all the same, the
// drawing as it was, and the key cancels nothing else.
TEST_F(WorkProgressWindowTest, EscapeWhileOffsetPutsItsCurvesInPlaceStopsItToo) {
    Squares(200);
    const int Objects = CountObjs(MainVars.DataStart);
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags &= uint8_t(~FlagSelected);
    TMessageAnswers Messages;
    TypeKeys(View, "offset\r1\r");
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
    {
        TWindowWork Work(View);
        Work.Follow("OFFSET");
        Work.EscapeFrom(90);
        TypeKeys(View, "\r-5 -5\r");
        Pump(100);
        ASSERT_TRUE(Work.Pressed);
        // The part goes on to its end: the bar says at once that the work is stopping.
        EXPECT_NE(Work.Labels.back().find("(přerušuje se)"), std::string::npos) << Work.Labels.back();
    }
    ASSERT_EQ(Messages.Texts().size(), 1u);
    EXPECT_NE(Messages.Texts().front().find("Offset byl přerušen klávesou Esc"), std::string::npos)
        << Messages.Texts().front();
    EXPECT_EQ(CountObjs(MainVars.DataStart), Objects);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:ComOffset stopped"));
    EXPECT_FALSE(TCmdHarness::LogHas("CANCEL"));
    EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
    TypeKeys(View, "\x1b");
}

// Escape in the window while MEANDR builds: the drawing and the operations as they were,
// a message says so, and the key cancels nothing else.
TEST_F(WorkProgressWindowTest, EscapeInTheWindowStopsMeandrWithTheDrawingAsItWas) {
    Squares(100);
    const int Objects = CountObjs(MainVars.DataStart);
    OkOnFillDialog();
    TMessageAnswers Messages;
    {
        TWindowWork Work(View);
        Work.Follow("MEANDR");
        Work.EscapeFrom(1);
        TypeKeys(View, "meandr\r\r");
        ASSERT_TRUE(PumpUntil([&] { return !Messages.Texts().empty(); }, 60000));
        Pump(100);
        EXPECT_TRUE(Work.Pressed);
    }
    EXPECT_NE(Messages.Texts().front().find("Tvorba kapsy byla přerušena"), std::string::npos)
        << Messages.Texts().front();
    EXPECT_EQ(CountObjs(MainVars.DataStart), Objects);
    EXPECT_EQ(OpList.CamCnt, 0);
    EXPECT_TRUE(MainVars.FileSaved);
    EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:ComPocket stopped, drawing as before MEANDR"));
    EXPECT_FALSE(TCmdHarness::LogHas("CANCEL"));
    EXPECT_EQ(MainVars.ComCnt, -1);
}

}  // namespace
