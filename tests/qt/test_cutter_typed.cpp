// A new user's cutter in the real window: a 3 mm cylindrical mill typed into the tool
// dialog as "3mm ø" is named and the dialog stays open; typed "3mm" and then "3", each
// is taken as 3 mm, and CONTOUR and EXPORT give a program whose tool centre runs 1.5 mm
// outside the rectangle, as the standard interpreter replays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "RealProgram.h"
#include "cam/ContourDg.h"
#include "core/TextFile.h"
#include "core/UniDraw.h"
#include "support/NcMachine.h"
#include "tools/ToolDialog.h"

namespace {
using namespace QtProbe;

class CutterTypedTest : public RealProgramTest {
protected:
    // The tool dialog from the CAM menu: the type made a cylindrical mill, Ds typed as
    // Typed, OK; what the dialog said and whether it closed.
    struct TTry {
        bool Done = false, Closed = false;
        std::vector<std::string> Told;
    };
    TTry TypeDiameter(const std::string& Typed) {
        TTry T;
        WhenModal("ToolDialog", [&](TQtFormView* D) {
            TToolDialog& Dg = *ToolDialog;
            for (int i = 0; i < 3 && Dg.CboxToolTType->ItemIndex != 1; ++i)
                UserKey(D, Dg.CboxToolTType, Dg.CboxToolTType->ItemIndex < 1 ? "Down" : "Up");
            if (Dg.CboxToolTType->ItemIndex != 1 || !TypeOver(D, Dg.EditToolDSpodni, Typed)) return;
            {
                TMessageAnswers Answers;
                UserClick(D, Dg.BitBtnOK);
                Pump(200);
                T.Told = Answers.Texts();
            }
            // OK took the tool: the window ends once this handler returns.
            T.Closed = Dg.ModalResult == mrOk;
            T.Done = true;
            if (!T.Closed) {
                TMessageAnswers Yes;
                UserClick(D, Dg.BitBtnCancel);
                Pump(200);
            }
        });
        EXPECT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
        Pump(200);
        EXPECT_TRUE(PumpUntil([] { return ActiveModalForm() != ToolDialog; }, 10000));
        return T;
    }
};

TEST_F(CutterTypedTest, AThreeMillimetreCutterTypedWithItsUnitCutsOffsetByItsRadius) {
    // The part's outline on a drawing layer: only the contour is cut.
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_NE(MainVars.DataEnd, nullptr);
    ASSERT_GT(int(MainVars.DataEnd->Layer), ToolLayerCount);

    // Letters after the unit: named, the dialog open, the tool as it was.
    const Extended Before = Glob.Tool[1].SpodniPrumer;
    TTry Bad = TypeDiameter("3mm ø");
    ASSERT_TRUE(Bad.Done);
    EXPECT_FALSE(Bad.Closed);
    ASSERT_FALSE(Bad.Told.empty());
    EXPECT_NE(Bad.Told.front().find("Tyto hodnoty nebyly převzaty:"), std::string::npos) << Bad.Told.front();
    EXPECT_NE(Bad.Told.front().find("Ds = Spodní průměr: \"3mm ø\" není číslo"), std::string::npos) << Bad.Told.front();
    EXPECT_EQ(Glob.Tool[1].SpodniPrumer, Before);
    // With its unit, and without: taken as 3 mm.
    for (const char* Typed : {"3mm", "3"}) {
        SCOPED_TRACE(Typed);
        const TTry Good = TypeDiameter(Typed);
        ASSERT_TRUE(Good.Done);
        EXPECT_TRUE(Good.Closed);
        EXPECT_TRUE(Good.Told.empty()) << Good.Told.front();
        EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 3);
        EXPECT_EQ(Glob.Tool[1].ToolType, 1);
    }

    // CONTOUR outside the rectangle, EXPORT to G-code.
    bool Clicked = false;
    TypeKeys(View, "contour\r");
    const TPoint P = WorldToPixel({35, 10});
    ASSERT_TRUE(MouseClick(View, F->PaintBoxDraw, P.X, P.Y));
    WhenModal("ContourDialog", [&](TQtFormView* D) {
        Clicked = UserClick(D, ContourDialog->RBtnOutside) && UserClick(D, ContourDialog->BitBtnOK);
    });
    TypeKeys(View, "\r");
    Pump(200);
    ASSERT_TRUE(Clicked);
    const std::string Nc = InDir("cutter.nc");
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
    ASSERT_TRUE(PumpUntil([&] { return TextFileExists(Nc); }, 20000));
    ASSERT_TRUE(Answered);

    // Every cutting point of the replayed program lies 1.5 mm outside the rectangle.
    const TMachineRun Run = RunOnMachine(Nc, Dir());
    ASSERT_TRUE(Run.Ok) << Run.Messages;
    int Cutting = 0;
    double Nearest = 1e9, Farthest = 0;
    for (const TMachineMove& M : Run.Moves) {
        if (M.Rapid || !(M.To.z < -0.1)) continue;
        for (const Osy3D& Q : MovePoints(M, 0.25L)) {
            const double Dx = std::max({10 - double(Q.x), 0.0, double(Q.x) - 60});
            const double Dy = std::max({10 - double(Q.y), 0.0, double(Q.y) - 40});
            const double D = std::hypot(Dx, Dy);
            Nearest = std::min(Nearest, D), Farthest = std::max(Farthest, D);
            ++Cutting;
        }
    }
    EXPECT_GT(Cutting, 100);
    EXPECT_NEAR(Nearest, 1.5, 0.002);
    EXPECT_NEAR(Farthest, 1.5, 0.002);
}

}  // namespace
