// The layer dialog in the real window: a rectangle contoured with the 6 mm mill of T2,
// "Vyjmout hladinu" clicked for the empty T1, the layer typed into its box, OK. The
// contour moves to T1 with its mill: moved and regenerated at EXPORT's question, the
// program the standard interpreter replays cuts 3 mm off the rectangle, not at the
// 1 mm mill's 0.5 mm that now stands on T2.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RealProgram.h"
#include "cam/ContourDg.h"
#include "core/Glob.h"
#include "core/TextFile.h"
#include "core/UniDraw.h"
#include "shell/ViewDg.h"
#include "support/NcMachine.h"

namespace {
using namespace QtProbe;

class LayerDialogOpsTest : public RealProgramTest {
protected:
    static void Mill(int La, double D) {
        TTool& T = Glob.Tool[La];
        T.JmNastroje = "Fréza " + std::to_string(D);
        T.ToolType = 1;
        T.SpodniPrumer = T.HorniPrumer = D;
        T.Radius = T.UhelSpicky = 0;
        T.Tnum = La;
    }
    bool Click(Osy At) {
        const TPoint P = WorldToPixel(At);
        return MouseClick(View, F->PaintBoxDraw, P.X, P.Y);
    }
};

TEST_F(LayerDialogOpsTest, DeletingALayerBelowAContourKeepsItsMill) {
    Glob.AutoLayNum = Glob.AutoRegen = Glob.AutoApplyToolOpen = false;
    Mill(1, 1);
    Mill(2, 6);
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_NE(MainVars.DataEnd, nullptr);
    ASSERT_GT(int(MainVars.DataEnd->Layer), ToolLayerCount);

    // CONTOUR outside with the active layer T2.
    Glob.LayerDraw = 2;
    bool Clicked = false;
    TypeKeys(View, "contour\r");
    ASSERT_TRUE(Click({35, 10}));
    WhenModal("ContourDialog", [&](TQtFormView* D) {
        Clicked = UserClick(D, ContourDialog->RBtnOutside) && UserClick(D, ContourDialog->BitBtnOK);
    });
    TypeKeys(View, "\r");
    Pump(200);
    ASSERT_TRUE(Clicked);
    ASSERT_EQ(OpList.CamCnt, 1);
    ASSERT_EQ(OpList.Cam[0].La1, 2);

    // "Vyjmout hladinu", T1 typed into the box, OK there and in the dialog.
    bool Typed = false, Closed = false;
    WhenModal("InputBoxForm", [&](TQtFormView* D) {
        TForm* Box = ActiveModalForm();
        Typed = TypeOver(D, Box->Find<TEdit>("EditValue"), "T1") && UserClick(D, Box->Find<TButton>("BtnOK"));
    });
    WhenModal("ViewDialog", [&](TQtFormView* D) {
        UserClick(D, ViewDialog->BtnDelete);
        Pump(200);
        Closed = UserClick(D, ViewDialog->BitBtnOK);
    });
    {
        TMessageAnswers Answers;
        TypeKeys(View, "layer\r");
        ASSERT_TRUE(PumpUntil([] { return ActiveModalForm() == nullptr; }, 20000));
        Pump(200);
        EXPECT_TRUE(Answers.Texts().empty()) << Answers.Texts().front();
    }
    ASSERT_TRUE(Typed);
    ASSERT_TRUE(Closed);
    EXPECT_EQ(OpList.Cam[0].La1, 1);
    EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 6);

    // The rectangle moved 20 mm up; EXPORT regenerates the contour (its question answered
    // with its default, Ano).
    TypeKeys(View, "move\r");
    ASSERT_TRUE(Click({35, 10}));
    TypeKeys(View, "\r0 0\r0 20\r");
    Pump(200);
    const std::string Nc = InDir("layers.nc");
    bool Answered = false;
    std::function<void(int)> Answer = [&](int Tries) {
        After(50, [&, Tries, A = Alive] {
            if (!*A) return;
            Answered = AnswerFileDialog("G-code", Nc);
            if (!Answered && Tries > 0) Answer(Tries - 1);
        });
    };
    Answer(200);
    std::vector<std::string> Asked;
    {
        TMessageAnswers Answers;
        TypeKeys(View, "export\r");
        ASSERT_TRUE(PumpUntil([&] { return TextFileExists(Nc); }, 20000));
        Pump(300);
        Asked = Answers.Texts();
    }
    ASSERT_TRUE(Answered);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find("Kontura1"), std::string::npos) << Asked[0];
    EXPECT_EQ(OpList.Cam[0].Status, 0);

    const TMachineRun Run = RunOnMachine(Nc, Dir());
    ASSERT_TRUE(Run.Ok) << Run.Messages;
    const TCutDistance Cut = CutDistanceFromRect(Run, -0.1, 10, 30, 60, 60);
    EXPECT_GT(Cut.Points, 100);
    EXPECT_NEAR(Cut.Nearest, 3, 0.002);
    EXPECT_NEAR(Cut.Farthest, 3, 0.002);
}

}  // namespace
