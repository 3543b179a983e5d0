// A new user's tools in the real window, judged by the standard interpreter's replay of
// the exported program. The shipped tool (a 45 degree point, upper diameter 3) with the
// cutter's diameter 6 typed as its lower one: OK names the upper diameter that
// contradicts it; with that fixed, CONTOUR outside and EXPORT cut 3 mm outside the part.
// A V-bit of lower diameter 0 contoured 3 mm deep: the depth step of 10 % of it is 0, so
// CONTOUR says which field keeps the depth from its passes; with the step typed in
// millimetres, the program reaches Z-3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "cam/ContourDg.h"
#include "core/Glob.h"
#include "core/TextFile.h"
#include "core/UniDraw.h"
#include "support/NcMachine.h"
#include "tools/ToolDialog.h"

namespace {
using namespace QtProbe;

class NewUserShapeTest : public RealProgramTest {
protected:
    // The tool dialog from the CAM menu; Steps runs in it (as the user types and clicks)
    // and returns whether it closed.
    bool InToolDialog(const std::function<bool(TQtFormView*, TToolDialog&)>& Steps) {
        bool Closed = false;
        WhenModal("ToolDialog", [&](TQtFormView* D) { Closed = Steps(D, *ToolDialog); });
        EXPECT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
        Pump(200);
        EXPECT_TRUE(PumpUntil([] { return ActiveModalForm() != ToolDialog; }, 10000));
        return Closed;
    }
    // OK clicked: what the user was told, and whether the dialog closed.
    static bool Ok(TQtFormView* D, TToolDialog& Dg, std::vector<std::string>& Told) {
        TMessageAnswers Answers;
        UserClick(D, Dg.BitBtnOK);
        Pump(200);
        Told = Answers.Texts();
        return Dg.ModalResult == mrOk;
    }
    // CONTOUR of the rectangle's lower edge, outside, Depth typed (null: as shown); what
    // the user was told.
    std::vector<std::string> ContourOutside(const char* Depth) {
        bool Clicked = false;
        std::vector<std::string> Told;
        TypeKeys(View, "contour\r");
        const TPoint P = WorldToPixel({35, 10});
        EXPECT_TRUE(MouseClick(View, F->PaintBoxDraw, P.X, P.Y));
        WhenModal("ContourDialog", [&](TQtFormView* D) {
            Clicked = UserClick(D, ContourDialog->RBtnOutside) &&
                      (!Depth || TypeOver(D, ContourDialog->EditDepth, Depth)) && UserClick(D, ContourDialog->BitBtnOK);
        });
        {
            TMessageAnswers Answers;
            TypeKeys(View, "\r");
            Pump(300);
            Told = Answers.Texts();
        }
        EXPECT_TRUE(Clicked);
        return Told;
    }
    // EXPORT to G-code as the user answers it, replayed by the standard interpreter.
    TMachineRun Export(const std::string& Name) {
        const std::string Nc = InDir(Name);
        bool Answered = false;
        std::function<void(int)> Answer = [&](int Tries) {
            After(50, [&, Tries, A = Alive] {
                if (!*A) return;
                Answered = AnswerFileDialog("G-code", Nc);
                if (!Answered && Tries > 0) Answer(Tries - 1);
            });
        };
        Answer(200);
        TypeKeys(View, "export\r");
        EXPECT_TRUE(PumpUntil([&] { return TextFileExists(Nc); }, 20000));
        Pump(300);
        EXPECT_TRUE(Answered);
        return RunOnMachine(Nc, Dir());
    }
    static std::string Joined(const std::vector<std::string>& T) {
        std::string S;
        for (const std::string& t : T) S += t + "\n";
        return S;
    }
};

TEST_F(NewUserShapeTest, TheShippedToolWithTheCuttersDiameterIsNamedThenCutsByIt) {
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_NE(MainVars.DataEnd, nullptr);
    std::vector<std::string> First, Second;
    bool Refused = false;
    const bool Closed = InToolDialog([&](TQtFormView* D, TToolDialog& Dg) {
        if (!TypeOver(D, Dg.EditToolDSpodni, "6")) return false;
        Refused = !Ok(D, Dg, First);
        // The field named is fixed as the user reads it: the upper diameter as wide.
        return TypeOver(D, Dg.EditToolDHorni, "6") && Ok(D, Dg, Second);
    });
    EXPECT_TRUE(Refused);
    const std::string Said = Joined(First);
    for (const char* Part : {"Ds = Spodní průměr: \"6\"", "Dh = Horní průměr", "alespoň 6 mm"})
        EXPECT_NE(Said.find(Part), std::string::npos) << Part << "\n" << Said;
    ASSERT_TRUE(Closed) << Joined(Second);
    EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 6);

    EXPECT_TRUE(ContourOutside(nullptr).empty());
    const TMachineRun Run = Export("shipped.nc");
    ASSERT_TRUE(Run.Ok) << Run.Messages;
    // Every cutting point of the replayed program lies 3 mm outside the rectangle.
    const TCutDistance Cut = CutDistanceFromRect(Run, -0.01, 10, 10, 60, 40);
    EXPECT_GT(Cut.Points, 100);
    EXPECT_NEAR(Cut.Nearest, 3, 0.002);
    EXPECT_NEAR(Cut.Farthest, 3, 0.002);
}

TEST_F(NewUserShapeTest, AVBitOfLowerDiameterZeroReachesTheDepthOrSaysWhyNot) {
    Glob.AutoApplyToolOpen = true;  // the settings' switch that opens the depth for typing
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_NE(MainVars.DataEnd, nullptr);
    std::vector<std::string> Told;
    ASSERT_TRUE(InToolDialog([&](TQtFormView* D, TToolDialog& Dg) {
        return TypeOver(D, Dg.EditToolDSpodni, "0") && Ok(D, Dg, Told);
    })) << Joined(Told);

    // 3 mm deep by 10 % of 0 mm: told by the fields to change, nothing made.
    const std::string Said = Joined(ContourOutside("3"));
    for (const char* Part : {"Ap - Max. hloubka", "10 % ze spodního průměru", "Ds = Spodní průměr", "je 0 mm"})
        EXPECT_NE(Said.find(Part), std::string::npos) << Part << "\n" << Said;
    EXPECT_EQ(OpList.CamCnt, 0);

    // The step in millimetres, as the message says: the unit button, then 0.5.
    ASSERT_TRUE(InToolDialog([&](TQtFormView* D, TToolDialog& Dg) {
        return UserClickTab(D, Dg.PageControl1, 1) && UserClick(D, Dg.SbtnToolApUnits) &&
               Dg.SbtnToolApUnits->Caption == "[mm]" && TypeOver(D, Dg.EditToolAp, "0.5") && Ok(D, Dg, Told);
    })) << Joined(Told);
    EXPECT_TRUE(ContourOutside("3").empty());
    ASSERT_EQ(OpList.CamCnt, 1);

    const TMachineRun Run = Export("vbit.nc");
    ASSERT_TRUE(Run.Ok) << Run.Messages;
    double Deepest = 0;
    std::vector<double> Levels;
    for (const TMachineMove& M : Run.Moves)
        if (!M.Rapid && M.To.z < -0.01) {
            Deepest = std::min(Deepest, double(M.To.z));
            if (std::find_if(Levels.begin(), Levels.end(), [&](double L) { return std::fabs(L - double(M.To.z)) < 1e-3; }) ==
                Levels.end())
                Levels.push_back(double(M.To.z));
        }
    EXPECT_NEAR(Deepest, -3, 1e-3);
    EXPECT_EQ(Levels.size(), 6u);  // six passes of 0.5 mm
}

}  // namespace
