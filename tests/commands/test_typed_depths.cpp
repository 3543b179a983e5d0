// A depth typed for an operation with "Použít nástroje při otevření" on becomes its
// layer's passes, which every operation of the layer is cut with. A command that made
// nothing (it failed, or was cancelled) leaves the passes and every other operation as
// they were; one that changes the depth of the layer's other operations names them in
// the one message of its step; a depth of 0 is refused by name. Judged on the program
// EXPORT writes: the depths the standard interpreter cuts the rectangle at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "platform/Controls.h"
#include "support/OpJobTest.h"

namespace {

// A 40 x 30 rectangle contoured outside 1 mm deep with the 3 mm mill of T1; beside it a
// circle the mill does not fit in (R 1) and one it does (R 10).
const Osy RectA{10, 10}, RectB{50, 40}, Small{80, 25}, Big{110, 25};
constexpr double SmallR = 1, BigR = 10;

class TypedDepths;

struct TRow {
    const char* Name;
    std::function<void(TypedDepths&, TJobUser&)> Step;  // the second command, after the contour
    const char* Told;                // a part of the step's one message; nullptr: none
    int Ops;                         // main operations afterwards
    std::vector<double> RectZ;       // the depths the rectangle is cut at, deepest last
    const char* Asked = nullptr;     // EXPORT's question; nullptr: none
};

void PrintTo(const TRow& R, std::ostream* Os) { *Os << R.Name; }

class TypedDepths : public OpJobTest, public ::testing::WithParamInterface<TRow> {
public:
    using OpJobTest::Contour;
    using OpJobTest::Pocket;
    // MEANDR whose dialog is answered with Depth, then cancelled when it comes back with
    // what it refused.
    void PocketRefused(TJobUser& U, Osy Pick, const char* Depth) {
        Glob.LayerDraw = 1;
        auto Shown = std::make_shared<int>(0);
        U.Forms["FillDialog"] = [Shown, Depth](TForm& F) {
            if (++*Shown > 1) {
                F.ModalResult = mrCancel;
                return;
            }
            F.Find<TControl>("RBtnMeandr")->Click();
            F.Find<TControl>("RBtnSingleTool")->Click();
            F.Find<TEdit>("EditDepth")->TypeText(Depth);
            F.ClickButton("BitBtnOK");
        };
        H->Enter("MEANDR");
        H->Pick(Pick.x, Pick.y);
        H->Enter("");
    }
    // OPEDIT of the contour picked at Pick: Depth typed in its dialog, then Cancel.
    void EditCancelled(TJobUser& U, Osy Pick, const char* Depth) {
        U.Forms["ContourDialog"] = [Depth](TForm& F) {
            F.Find<TEdit>("EditDepth")->TypeText(Depth);
            F.ClickButton("BitBtnCancel");
            F.ModalResult = mrCancel;
        };
        H->Enter("OPEDIT");
        H->Pick(Pick.x, Pick.y);
        H->Enter("");
    }

protected:
    void SetUp() override {
        OpJobTest::SetUp();
        Glob.AutoApplyToolOpen = true;
        Mill(1, 3, 3);
        Rect(RectA, RectB);
        Circle(Small, SmallR);
        Circle(Big, BigR);
    }
    static int MainOps() {
        int n = 0;
        for (int i = 0; i < OpList.CamCnt; ++i) n += OpList.Cam[i].MasterOp < 0;
        return n;
    }
};

TEST_P(TypedDepths, OnlyWhatTheUserSeesChanges) {
    const TRow& Row = GetParam();
    TJobUser U;
    Contour(U, 1, {{30, RectA.y}}, "RBtnOutside", "1");
    ASSERT_EQ(MainOps(), 1) << U.Said();
    ASSERT_TRUE(U.Told.empty()) << U.Said();

    Row.Step(*this, U);
    if (Row.Told) {
        ASSERT_EQ(U.Told.size(), 1u) << U.Said();
        EXPECT_NE(U.Told[0].find(Row.Told), std::string::npos) << U.Told[0];
    } else {
        EXPECT_TRUE(U.Told.empty()) << U.Said();
    }
    EXPECT_EQ(MainOps(), Row.Ops) << U.Said();

    U.Told.clear();
    U.Asked.clear();
    const TMachineRun Run = Export(U, "job.nc");
    if (Row.Asked) {
        ASSERT_EQ(U.Asked.size(), 1u) << U.Said();
        EXPECT_NE(U.Asked[0].find(Row.Asked), std::string::npos) << U.Asked[0];
    } else {
        EXPECT_TRUE(U.Asked.empty()) << U.Said();
    }
    // The rectangle's cuts (everything left of the circles).
    TMachineRun Rect = Run;
    Rect.Moves.clear();
    for (const TMachineMove& M : Run.Moves)
        if (M.To.x < 60 && M.From.x < 60) Rect.Moves.push_back(M);
    std::vector<double> Z = CutDepths(Rect);
    std::sort(Z.begin(), Z.end(), std::greater<double>());
    std::vector<double> Want;
    for (double z : Row.RectZ) Want.push_back(-z);
    EXPECT_EQ(Z, Want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TypedDepths,
    ::testing::Values(
        // The mill does not fit in the circle: no pocket, and the contour stays 1 mm deep.
        TRow{"FailedPocketLeavesThePasses",
             [](TypedDepths& t, TJobUser& U) { t.Pocket(U, 1, {{Small.x + SmallR, Small.y}}, false, "3"); },
             "Nástroj se nevejde do 1", 1, {1}},
        // Inside the small circle no path fits: no contour is made.
        TRow{"FailedInsideContourLeavesThePasses",
             [](TypedDepths& t, TJobUser& U) { t.Contour(U, 1, {{Small.x + SmallR, Small.y}}, "RBtnInside", "3"); },
             "Operace nebyla vytvořena", 1, {1}},
        // The contour edited, a depth typed and the dialog cancelled.
        TRow{"CancelledEditLeavesThePasses",
             [](TypedDepths& t, TJobUser& U) { t.EditCancelled(U, {30, RectA.y}, "3"); }, nullptr, 1, {1}},
        // A second contour 3 mm deep on the layer: the first is cut 3 mm deep too, and said so.
        TRow{"SecondContourNamesTheFirst",
             [](TypedDepths& t, TJobUser& U) { t.Contour(U, 1, {{Big.x + BigR, Big.y}}, "RBtnOutside", "3"); },
             "\"Kontura1\" (dosud 1 mm)", 2, {1, 2, 3}, "Operace nejsou aktuální"},
        TRow{"PocketNamesTheContour",
             [](TypedDepths& t, TJobUser& U) { t.Pocket(U, 1, {{Big.x + BigR, Big.y}}, false, "2"); },
             "\"Kontura1\" (dosud 1 mm)", 2, {1, 2}, "Operace nejsou aktuální"},
        // A depth of 0 would cut the layer's 1 mm: refused by name, for a contour and a pocket.
        TRow{"ContourOfNoDepthRefused",
             [](TypedDepths& t, TJobUser& U) { t.Contour(U, 1, {{Big.x + BigR, Big.y}}, "RBtnOutside", "0"); },
             "Hloubka 0 mm nedává žádný průchod", 1, {1}},
        TRow{"PocketOfNoDepthRefused",
             [](TypedDepths& t, TJobUser& U) { t.PocketRefused(U, {Big.x + BigR, Big.y}, "0"); },
             "Hloubka 0 mm nedává žádný průchod", 1, {1}}),
    [](const ::testing::TestParamInfo<TRow>& I) { return std::string(I.param.Name); });

}  // namespace
