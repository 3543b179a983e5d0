// The layer dialog in the real window: a rectangle contoured with the 6 mm mill of T2
// (1 mm mills on T1 and T3), then a button of the dialog with its layers typed into their boxes, OK. The objects and
// tools move, and the contour with them: moved and regenerated at EXPORT's question, the
// program the standard interpreter replays cuts 3 mm off the rectangle, not at the
// 0.5 mm of the 1 mm mill that stands on T2 afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "cam/ContourDg.h"
#include "core/Glob.h"
#include "core/TextFile.h"
#include "core/UniDraw.h"
#include "shell/ViewDg.h"
#include "support/NcMachine.h"

namespace {
using namespace QtProbe;

struct TRow {
    const char* Name;
    const char* Button;               // the dialog's button
    std::vector<std::string> Layers;  // typed into the boxes it opens, one by one
    int ContourLa;                    // the contour's layer afterwards
};

void PrintTo(const TRow& R, std::ostream* Os) { *Os << R.Name; }

class LayerDialogOpsTest : public RealProgramTest, public ::testing::WithParamInterface<TRow> {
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
    // Answers each layer box the dialog opens with the next of Left (a fresh box is
    // empty; the one just answered may still be up when the next poll comes).
    void TypeLayers(std::shared_ptr<std::vector<std::string>> Left, int Tries = 400) {
        After(50, [this, Left, Tries, A = Alive] {
            if (!*A || Left->empty()) return;
            TForm* Box = ActiveModalForm();
            if (Box && Box->Name == "InputBoxForm" && Box->Find<TEdit>("EditValue")->Text.empty()) {
                TQtFormView* V = FormViewOf(*Program, *Box);
                if (TypeOver(V, Box->Find<TEdit>("EditValue"), Left->front()) &&
                    UserClick(V, Box->Find<TButton>("BtnOK")))
                    Left->erase(Left->begin());
            }
            if (Tries > 0) TypeLayers(Left, Tries - 1);
        });
    }
};

TEST_P(LayerDialogOpsTest, TheContourKeepsItsMill) {
    const TRow& Row = GetParam();
    Glob.AutoLayNum = Glob.AutoRegen = Glob.AutoApplyToolOpen = false;
    Mill(1, 1);
    Mill(2, 6);
    Mill(3, 1);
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

    // The row's button, its layers typed, OK in the dialog.
    auto Left = std::make_shared<std::vector<std::string>>(Row.Layers);
    TypeLayers(Left);
    bool Closed = false;
    WhenModal("ViewDialog", [&](TQtFormView* D) {
        UserClick(D, ViewDialog->Find<TButton>(Row.Button));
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
    EXPECT_TRUE(Left->empty());
    ASSERT_TRUE(Closed);
    EXPECT_EQ(OpList.Cam[0].La1, Row.ContourLa);
    EXPECT_EQ(Glob.Tool[Row.ContourLa].SpodniPrumer, 6);
    EXPECT_EQ(Glob.Tool[2].SpodniPrumer, 1);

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

INSTANTIATE_TEST_SUITE_P(
    Rows, LayerDialogOpsTest,
    ::testing::Values(
        // "Vyjmout hladinu" of the empty T1: T2 and its contour move down.
        TRow{"DeleteBelow", "BtnDelete", {"T1"}, 1},
        // "Vložit hladinu" at T1: T1's 1 mm mill is copied up to T2, the contour goes to T3.
        TRow{"InsertBelow", "BtnInsert", {"T1"}, 3},
        // "Výměna 2 hladin" of T2 and T1.
        TRow{"Exchange", "BtnChange", {"T2", "T1"}, 1}),
    [](const ::testing::TestParamInfo<TRow>& I) { return std::string(I.param.Name); });

}  // namespace
