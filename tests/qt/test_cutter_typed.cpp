// A new user's cutter in the real window: a 3 mm cylindrical mill typed into the tool
// dialog as "3mm" or "3mm ø" (its diameter shows no unit) is named and the dialog stays
// open; typed "3" it is taken, and CONTOUR and EXPORT give a program whose tool centre
// runs 1.5 mm outside the rectangle, as the standard interpreter replays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RealProgram.h"
#include "cam/ContourDg.h"
#include "commands/DxfInDg.h"
#include "core/TextFile.h"
#include "core/Glob.h"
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

TEST_F(CutterTypedTest, AThreeMillimetreCutterTypedWithAUnitIsNamedAndTypedAsANumberCutsOffsetByItsRadius) {
    // The part's outline on a drawing layer: only the contour is cut.
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_NE(MainVars.DataEnd, nullptr);
    ASSERT_GT(int(MainVars.DataEnd->Layer), ToolLayerCount);

    // "3mm" where the field shows no unit, and letters after it: named, the dialog open,
    // the tool as it was.
    const Extended Before = Glob.Tool[1].SpodniPrumer;
    for (const char* Typed : {"3mm", "3mm ø"}) {
        SCOPED_TRACE(Typed);
        TTry Bad = TypeDiameter(Typed);
        ASSERT_TRUE(Bad.Done);
        EXPECT_FALSE(Bad.Closed);
        ASSERT_FALSE(Bad.Told.empty());
        EXPECT_NE(Bad.Told.front().find("Tyto hodnoty nebyly převzaty:"), std::string::npos) << Bad.Told.front();
        EXPECT_NE(Bad.Told.front().find(std::string("Ds = Spodní průměr: \"") + Typed + "\" není číslo"),
                  std::string::npos)
            << Bad.Told.front();
        EXPECT_EQ(Glob.Tool[1].SpodniPrumer, Before);
    }
    // "3": taken as 3 mm.
    const TTry Good = TypeDiameter("3");
    ASSERT_TRUE(Good.Done);
    EXPECT_TRUE(Good.Closed);
    EXPECT_TRUE(Good.Told.empty()) << Good.Told.front();
    EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 3);
    EXPECT_EQ(Glob.Tool[1].ToolType, 1);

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
    const TCutDistance Cut = CutDistanceFromRect(Run, -0.1, 10, 10, 60, 40);
    EXPECT_GT(Cut.Points, 100);
    EXPECT_NEAR(Cut.Nearest, 1.5, 0.002);
    EXPECT_NEAR(Cut.Farthest, 1.5, 0.002);
}

// A new user's DXF of block references in the real window: three inserts of a plate (a
// 10 x 6 rectangle and a circle beside it) imported, each picked and contoured outside
// with a 1 mm mill, the mill typed 1.6 mm, EXPORT answered as it asks: every outline of
// every block is cut 0.8 mm outside and nothing cuts into a part.
TEST_F(CutterTypedTest, BlockReferencesContouredFollowTheToolToTheProgram) {
    std::string Dxf;
    auto G = [&Dxf](int Code, const std::string& V) { Dxf += std::to_string(Code) + "\r\n" + V + "\r\n"; };
    G(0, "SECTION"), G(2, "BLOCKS");
    G(0, "BLOCK"), G(8, "PART"), G(2, "PLATE"), G(70, "0"), G(10, "0"), G(20, "0");
    G(0, "LWPOLYLINE"), G(8, "PART"), G(90, "4"), G(70, "1");
    for (const auto& [X, Y] : {std::pair{"0", "0"}, {"10", "0"}, {"10", "6"}, {"0", "6"}}) G(10, X), G(20, Y);
    G(0, "CIRCLE"), G(8, "PART"), G(10, "15"), G(20, "3"), G(40, "2");
    G(0, "ENDBLK"), G(0, "ENDSEC");
    G(0, "SECTION"), G(2, "ENTITIES");
    const double Ys[] = {20, 32, 44};
    for (double Y : Ys) G(0, "INSERT"), G(8, "PART"), G(2, "PLATE"), G(10, "20"), G(20, std::to_string(int(Y)));
    G(0, "ENDSEC"), G(0, "EOF");
    const std::string In = InDir("plates.dxf");
    ASSERT_TRUE(WriteFileSafe(In, Dxf));

    // The file dialog answered with Name of type Type once it shows; the tries live as
    // long as the test keeps the handle.
    std::vector<std::shared_ptr<std::function<void()>>> Answers;
    auto AnswerFile = [&](const char* Type, const std::string& Name, bool& Answered) {
        auto Tries = std::make_shared<int>(200);
        auto Answer = std::make_shared<std::function<void()>>();
        *Answer = [this, Type, Name, Tries, &Answered, A = Alive, Again = std::weak_ptr<std::function<void()>>(Answer)] {
            if (!*A || Answered) return;
            Answered = AnswerFileDialog(Type, Name);
            if (Answered || --*Tries <= 0) return;
            if (const auto F = Again.lock()) After(50, *F);
        };
        After(50, *Answer);
        Answers.push_back(Answer);
    };
    bool Opened = false;
    AnswerFile("AutoCAD", In, Opened);
    WhenModal("DxfInputDialog", [](TQtFormView* D) { UserClick(D, DxfInputDialog->BitBtnOK); });
    TypeKeys(View, "import\r");
    ASSERT_TRUE(PumpUntil([] { return MainVars.DataEnd != nullptr; }, 20000));
    Pump(300);
    ASSERT_TRUE(Opened);

    ASSERT_TRUE(TypeDiameter("1").Closed);
    bool Clicked = false;
    TypeKeys(View, "contour\r");
    for (double Y : Ys) {
        const TPoint P = WorldToPixel({25, Y});  // the rectangle's lower edge picks the block
        ASSERT_TRUE(MouseClick(View, F->PaintBoxDraw, P.X, P.Y));
        Pump(50);
    }
    WhenModal("ContourDialog", [&](TQtFormView* D) {
        Clicked = UserClick(D, ContourDialog->RBtnOutside) && UserClick(D, ContourDialog->BitBtnOK);
    });
    TypeKeys(View, "\r");
    Pump(200);
    ASSERT_TRUE(Clicked);
    ASSERT_TRUE(TypeDiameter("1.6").Closed);

    const std::string Nc = InDir("plates.nc");
    bool Answered = false;
    AnswerFile("G-code", Nc, Answered);
    std::vector<std::string> Told;
    {
        TMessageAnswers Answers;
        TypeKeys(View, "export\r");
        ASSERT_TRUE(PumpUntil([&] { return TextFileExists(Nc); }, 20000));
        Pump(300);
        Told = Answers.Texts();
    }
    ASSERT_TRUE(Answered);

    // Distance of a point from the parts: three rectangles and three circles.
    auto FromParts = [&](double X, double Yp, int& Which) {
        double Best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const double Dx = std::max({20 - X, 0.0, X - 30}), Dy = std::max({Ys[i] - Yp, 0.0, Yp - (Ys[i] + 6)});
            const double R = std::hypot(Dx, Dy), C = std::hypot(X - 35, Yp - (Ys[i] + 3)) - 2;
            if (R < Best) Best = R, Which = 2 * i;
            if (C < Best) Best = C, Which = 2 * i + 1;
        }
        return Best;
    };
    const TMachineRun Run = RunOnMachine(Nc, Dir());
    ASSERT_TRUE(Run.Ok) << Run.Messages;
    int Cut[6] = {};
    double Nearest = 1e9;
    for (const TMachineMove& M : Run.Moves) {
        if (M.Rapid || !(M.To.z < -0.1)) continue;
        for (const Osy3D& Q : MovePoints(M, 0.25L)) {
            int Which = -1;
            const double D = FromParts(double(Q.x), double(Q.y), Which);
            Nearest = std::min(Nearest, D);
            if (std::fabs(D - 0.8) < 0.002) ++Cut[Which];
        }
    }
    std::string Said;
    for (const std::string& T : Told) Said += T + "\n";
    EXPECT_NEAR(Nearest, 0.8, 0.002) << Said;
    for (int i = 0; i < 6; ++i) EXPECT_GT(Cut[i], 20) << "outline " << i << " of the blocks\n" << Said;
}

}  // namespace
