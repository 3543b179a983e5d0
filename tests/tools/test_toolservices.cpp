// Layer-tool defaults and the tool services: cutting radius, deepest pass, pass table
// for a depth, edge-length check and the record comparisons.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Entity.h"
#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/ToolRadii.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

class ToolServicesTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        // InitTool copies material 0 into every layer and fails when there are no materials, so
        // the materials must exist before it runs.
        InitMaterial();
        InitToolLib();
        InitTool();
        InitToolType();
    }
    // Resets every row of the pass table, including index 0, to the placeholder (-1, -1, no feed,
    // no speed). It then writes the given depths from row 1 upward. An empty list leaves no used
    // pass, and Rows(T, {0.5, 1}) makes row 2 the last used one.
    static void Rows(TTool& T, std::initializer_list<Extended> Depths) {
        T.Pruchod.fill(TPruchod{-1, -1, NoFeedValue, NoSpeedValue});
        int i = 1;
        // The tests treat rows 1..MaxPruchod as the passes, so counting starts at 1 and row 0
        // keeps its placeholder.
        for (Extended d : Depths) T.Pruchod[i++].Hloubka = d;
    }
};

// Layer n's lower diameter is 0.2 × n, so layer 64 gets 12.8. Row 2 already carries feed 5
// although only row 1 is used.
TEST_F(ToolServicesTest, InitToolGivesEveryLayerItsDefaults) {
    EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 0.2L);
    // 0.2 × 64 is not exact in long double, hence the tolerance instead of equality.
    EXPECT_NEAR(double(Glob.Tool[64].SpodniPrumer), 12.8, 1e-12);
    for (int n = 1; n <= ToolLayerCount; ++n) {
        const TTool& T = Glob.Tool[n];
        // An assert here stops the loop at the first layer with a wrong count, and reports n.
        ASSERT_EQ(LastUsedPass(T), 1) << n;
        EXPECT_EQ(T.Pruchod[1].Hloubka, 0.2L);
        EXPECT_EQ(T.Pruchod[2].Posuv, 5);
        EXPECT_EQ(T.TID, -1);
        EXPECT_EQ(T.Obrob, CelyPruchod);
        EXPECT_EQ(T.Material.Tech.Edge, 1);
        // ComparePlunge answers true for equal sets, so false means the material's plunge objects
        // differ from default-constructed ones in some compared field.
        EXPECT_FALSE(ComparePlunge(T.Material.Zapich, TPlungeObjects{}));
    }
    EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 50);
    EXPECT_EQ(Glob.SpolParObr.DepthToPlunge, 0.5L);
}

// FeedTime and Method are fields that ComparePlunge ignores. They and the name must still reach
// each layer, here layer 17, through InitTool's copy of material 0.
TEST_F(ToolServicesTest, InitToolKeepsTheMaterialsOwnFields) {
    Glob.Material[0].Zapich[0].RampPercent = true;
    Glob.Material[0].Zapich[2].IgnoreDepthDiv = true;
    Glob.Material[0].Zapich[4].FeedTime = 7;
    Glob.Material[0].Zapich[5].Method = 3;
    Glob.Material[0].Jmeno = "Dural";
    InitTool();
    const TMaterial& M = Glob.Tool[17].Material;
    EXPECT_TRUE(M.Zapich[0].RampPercent);
    EXPECT_TRUE(M.Zapich[2].IgnoreDepthDiv);
    EXPECT_EQ(M.Zapich[4].FeedTime, 7);
    EXPECT_EQ(M.Zapich[5].Method, 3);
    EXPECT_EQ(M.Jmeno, "Dural");
}

// With no materials, InitTool logs its start and an error and returns before touching any layer.
TEST_F(ToolServicesTest, InitToolWithoutMaterialsChangesNothing) {
    Glob.Material.clear();
    Glob.Tool[3].JmNastroje = "kept";
    ResetLog();
    InitTool();
    EXPECT_EQ(Glob.Tool[3].JmNastroje, "kept");
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Init Tools"));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:FAILED init Tools, no materials"));
}

TEST_F(ToolServicesTest, CuttingRadiusFollowsTheToolShape) {
    struct Case { int type; Extended Ds, R, U, Dh, depth, dist; };
    const Case cases[] = {
        {0, 0.2L, 0, 45, 3, 0, 0.1L},
        {0, 0.2L, 0, 45, 3, 1, 0.1L + std::tan(M_PIl / 8)},
        {0, 0.2L, 0, 45, 3, 4, 1.5L},
        {1, 6, 0, 45, 20, 0.5L, 3},  // cylindrical: the upper diameter does not count
        {1, 6, 0, 0, 1, 9, 3},
        {3, 0, 2, 0, 4, 0.5L, std::sqrt(4 - 2.25L)},
        {3, 0, 2, 0, 4, 2, 2},
        {3, 0, 2, 0, 4, 7, 2},
        {0, 2, 0, 0, 6, 1, 3},   // vertical flank wider above: the upper diameter at once
        {0, 6, 0, 0, 2, 1, 3},   // vertical flank narrower above: stays on the flank
        // An upper diameter below the bottom never narrows the cut: the shipped point with a
        // cutter's diameter typed over its lower one, a corner radius wider than the top.
        {0, 6, 0, 45, 3, 0.5L, 3},
        {0, 6, 0, 45, 3, 4, 3},
        {0, 2, 1, 90, 3, 5, 1 + std::sqrt(0.5L)},
    };
    for (const Case& c : cases) {
        TTool& T = Glob.Tool[5];
        T.ToolType = c.type;
        T.SpodniPrumer = c.Ds;
        T.Radius = c.R;
        T.UhelSpicky = c.U;
        T.HorniPrumer = c.Dh;
        // Starting from -5 means a call that returned true without writing d would fail the
        // comparison.
        Extended d = -5;
        // Passing false reads the live Glob.Tool table, not the working copy ToolTmp.
        ASSERT_TRUE(ToolDistLa(5, d, c.depth, false));
        EXPECT_NEAR(double(d), double(c.dist), 1e-9) << c.type << " " << double(c.depth);
    }
}

// Layers 0 and 65, depth -1 with no used pass, and tool type 9 are all refused, and d keeps 42
// through every refusal.
TEST_F(ToolServicesTest, CuttingRadiusRefusals) {
    Extended d = 42;
    EXPECT_FALSE(ToolDistLa(0, d, 1, false));
    EXPECT_FALSE(ToolDistLa(65, d, 1, false));
    Rows(Glob.Tool[2], {});
    EXPECT_FALSE(ToolDistLa(2, d, -1, false));
    Glob.Tool[4].ToolType = 9;  // beyond the type list
    EXPECT_FALSE(ToolDistLa(4, d, 1, false));
    EXPECT_EQ(d, 42);
    // -1 means the deepest pass, of the live tools or the working copy.
    ToolTmp = Glob.Tool;
    Rows(ToolTmp[1], {0.5L, 1});
    // The working copy's deepest pass is 1, giving 0.1 + tan 22.5°.
    ASSERT_TRUE(ToolDistLa(1, d, -1, true));
    EXPECT_NEAR(double(d), double(0.1L + std::tan(M_PIl / 8)), 1e-9);
    // The live layer still has its single default pass at 0.2, giving 0.1 + 0.2 × tan 22.5°.
    ASSERT_TRUE(ToolDistLa(1, d, -1, false));
    EXPECT_NEAR(double(d), double(0.1L + 0.2L * std::tan(M_PIl / 8)), 1e-9);
}

// ToolRadiusDeepest must match ToolDistLa at the live layer's deepest pass (0.2 by default), and
// ToolRadiusOfLayer must match ToolDistLa for the same arguments.
TEST_F(ToolServicesTest, DrawingHooksAnswerWithTheDeepestPass) {
    Extended d = 0, e = 0, f = 0, g = 0;
    ASSERT_TRUE(ToolRadiusDeepest(1, d));
    ASSERT_TRUE(ToolDistLa(1, e, 0.2L, false));
    EXPECT_EQ(d, e);
    // The drawing's question of a layer's tool is the tool code's own.
    ASSERT_TRUE(ToolRadiusOfLayer(1, f, 0.1L, false));
    ASSERT_TRUE(ToolDistLa(1, g, 0.1L, false));
    EXPECT_EQ(f, g);
}

// MaxDepth reports the last used row, not the largest value, so {3, 1} gives 1. A depth of 0 still
// counts as a used row. A negative depth does not, so {0.4, -0.5} gives 0.4. An empty table
// returns false and writes 0.
TEST_F(ToolServicesTest, DeepestPassIsTheLastUsedRow) {
    Extended m = 9;
    Rows(Glob.Tool[1], {3, 1});
    ASSERT_TRUE(MaxDepth(1, m, false));
    EXPECT_EQ(m, 1);
    Rows(Glob.Tool[1], {0.4L, 0});
    ASSERT_TRUE(MaxDepth(1, m, false));
    EXPECT_EQ(m, 0);
    Rows(Glob.Tool[1], {0.4L, -0.5L});
    ASSERT_TRUE(MaxDepth(1, m, false));
    EXPECT_EQ(m, 0.4L);
    Rows(Glob.Tool[1], {});
    m = 9;
    EXPECT_FALSE(MaxDepth(1, m, false));
    EXPECT_EQ(m, 0);
    EXPECT_FALSE(MaxDepth(65, m, false));
}

// With a step of 0.5, a depth of 1.2 becomes rows 0.5, 1.0 and 1.2. The short last row copies the
// feed of the row before it, and row 4 is cleared to no feed.
TEST_F(ToolServicesTest, DepthToToolSplitsIntoPasses) {
    TTool& T = Glob.Tool[1];
    T.Material.Tech.ApPercent = false;
    T.Material.Tech.Ap = 0.5L;
    ASSERT_EQ(DepthToTool(1.2L, 1, false), TPassFault::None);
    EXPECT_EQ(T.Pruchod[1].Hloubka, 0.5L);
    EXPECT_EQ(T.Pruchod[2].Hloubka, 1.0L);
    EXPECT_EQ(T.Pruchod[3].Hloubka, 1.2L);
    EXPECT_EQ(T.Pruchod[3].Posuv, T.Pruchod[2].Posuv);
    EXPECT_EQ(LastUsedPass(T), 3);
    EXPECT_EQ(T.Pruchod[4].Posuv, NoFeedValue);
    ASSERT_EQ(DepthToTool(1.0L, 1, false), TPassFault::None);
    EXPECT_EQ(LastUsedPass(T), 2);
    // A shallower request shrinks the table: 1.0 needs two rows, and 0.3 fits in one.
    ASSERT_EQ(DepthToTool(0.3L, 1, false), TPassFault::None);
    EXPECT_EQ(LastUsedPass(T), 1);
    EXPECT_EQ(T.Pruchod[1].Hloubka, 0.3L);
    // Percent of the diameter: 10 % of 0.2 mm.
    T.Material.Tech.ApPercent = true;
    T.Material.Tech.Ap = 10;
    ASSERT_EQ(DepthToTool(0.1L, 1, false), TPassFault::None);
    // The step is 10 % of the 0.2 mm lower diameter, 0.02, so 0.1 needs 5 passes.
    EXPECT_EQ(LastUsedPass(T), 5);
}

// Rows filled into an empty table get depths 1, 2, 3, no plunge, no feed, and the spindle limit
// MaxN as their speed. Passing true makes DepthToTool write into ToolTmp[7].
TEST_F(ToolServicesTest, DepthToToolOnAnEmptyTableFillsPlaceholders) {
    TTool& T = ToolTmp[7];
    T = Glob.Tool[7];
    Rows(T, {});
    T.Material.Tech.ApPercent = false;
    T.Material.Tech.Ap = 1;
    T.Material.Tech.MaxN = 5000;
    ASSERT_EQ(DepthToTool(3, 7, true), TPassFault::None);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(T.Pruchod[i].Hloubka, i);
        EXPECT_EQ(T.Pruchod[i].Zapich, -1);
        EXPECT_EQ(T.Pruchod[i].Posuv, NoFeedValue);
        EXPECT_EQ(T.Pruchod[i].Otacky, 5000);
    }
    EXPECT_EQ(LastUsedPass(T), 3);
}

TEST_F(ToolServicesTest, DepthToToolLeavesTheTableAlone) {
    TTool& T = Glob.Tool[1];
    T.Material.Tech.ApPercent = false;
    const auto before = T.Pruchod;
    // Compares depth, feed, speed and plunge of every pass row against the snapshot taken before
    // the calls.
    auto same = [&] {
        for (int i = 1; i <= MaxPruchod; ++i)
            if (T.Pruchod[i].Hloubka != before[i].Hloubka || T.Pruchod[i].Posuv != before[i].Posuv ||
                T.Pruchod[i].Otacky != before[i].Otacky || T.Pruchod[i].Zapich != before[i].Zapich)
                return false;
        return true;
    };
    T.Material.Tech.Ap = 1;
    // No depth asked: nothing to tell.
    for (Extended depth : {Extended(0), Extended(1e-7L), Extended(-2), Extended(NAN)}) {
        EXPECT_EQ(DepthToTool(depth, 1, false), TPassFault::None);
        EXPECT_TRUE(same()) << double(depth);
    }
    // A step that splits nothing, or more passes than the table holds: told by the field.
    for (Extended ap : {Extended(0), Extended(-1), Extended(NAN), Extended(INFINITY)}) {
        T.Material.Tech.Ap = ap;
        EXPECT_EQ(DepthToTool(2, 1, false), TPassFault::NoStep);
        EXPECT_TRUE(same()) << double(ap);
    }
    T.Material.Tech.Ap = 1;
    EXPECT_EQ(DepthToTool(256, 1, false), TPassFault::TooMany);
    T.Material.Tech.Ap = 0.01L;
    // 2.56 / 0.01 needs 256 passes, one more than the 255 rows.
    EXPECT_EQ(DepthToTool(2.56L, 1, false), TPassFault::TooMany);  // 255 passes + 1
    EXPECT_TRUE(same());
    EXPECT_NE(PassFaultText(TPassFault::TooMany, 2.56L, 1, false).find("nejvýše 255"), std::string::npos);
    // Passes that already end at the depth reach it: they stay, and nothing is wrong.
    T.Material.Tech.Ap = 0;
    // With Ap 0, asking for the depth the last row already reaches is no fault, because the
    // existing passes stay.
    EXPECT_EQ(DepthToTool(T.Pruchod[LastUsedPass(T)].Hloubka, 1, false), TPassFault::None);
    EXPECT_TRUE(same());
    // Layers 0 and 65 return None rather than a fault, and nothing is written.
    EXPECT_EQ(DepthToTool(1, 0, false), TPassFault::None);
    EXPECT_EQ(DepthToTool(1, 65, false), TPassFault::None);
    // 10 % of a lower diameter of 0: both fields are named.
    T.SpodniPrumer = 0;
    T.Material.Tech.ApPercent = true;
    T.Material.Tech.Ap = 10;
    // A percent step of a zero diameter is 0, so the message must name both the Ap field and the
    // Ds field.
    EXPECT_EQ(DepthToTool(3, 1, false), TPassFault::NoStep);
    const std::string Why = PassFaultText(TPassFault::NoStep, 3, 1, false);
    for (const char* Part : {"Hladina T1", "hloubku 3 mm", "„Ap - Max. hloubka“ je 10 %", "„Ds = Spodní průměr“ je 0 mm"})
        EXPECT_NE(Why.find(Part), std::string::npos) << Part << "\n" << Why;
}

// 255 passes fit the table: the last one reaches the depth exactly.
TEST_F(ToolServicesTest, DepthToToolFillsTheWholeTable) {
    // 2.55 at a step of 0.01 fills all 255 rows, and row 100 lands at 1.0 within rounding.
    TTool& T = Glob.Tool[1];
    T.Material.Tech.ApPercent = false;
    T.Material.Tech.Ap = 0.01L;
    ASSERT_EQ(DepthToTool(2.55L, 1, false), TPassFault::None);
    EXPECT_EQ(LastUsedPass(T), MaxPruchod);
    EXPECT_EQ(T.Pruchod[MaxPruchod].Hloubka, 2.55L);
    EXPECT_NEAR(double(T.Pruchod[100].Hloubka), 1.0, 1e-12);
}

// With an edge length of 1, steps of 0.5 and 1.0 pass. Steps of 0.5 and 1.1 fail, with one shown
// message, written with a decimal comma, and a log error.
TEST_F(ToolServicesTest, EdgeLengthAgainstThePassSteps) {
    TTool& T = ToolTmp[3];
    T.DelkaBritu = 1;
    Rows(T, {0.5L, 1.5L});
    EXPECT_TRUE(CheckEdgeLength(3));
    Rows(T, {0.5L, 1.6L});
    TCmdResponder R;
    // The capturing responder is swapped back before the asserts, so a failed assert cannot leave
    // it installed for later tests.
    TResponder* Prev = SetResponder(&R);
    ResetLog();
    EXPECT_FALSE(CheckEdgeLength(3));
    SetResponder(Prev);
    ASSERT_EQ(R.Shown.size(), 1u);
    EXPECT_NE(R.Shown[0].find("Pro zvolené hloubky je délka břitu malá"), std::string::npos);
    EXPECT_NE(R.Shown[0].find("pole „B = Délka břitu“ je 1 mm, ale průchod 2 ubírá 1,1 mm"), std::string::npos) << R.Shown[0];
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Edge length too short"));
    Rows(T, {});
    // An empty table, and layer 70 outside the range, both pass the check.
    EXPECT_TRUE(CheckEdgeLength(3));
    EXPECT_TRUE(CheckEdgeLength(70));
}

TEST_F(ToolServicesTest, Comparisons) {
    // CompareTool ignores the note and the pass feeds but not the edge length.
    TTool a = Glob.Tool[1], b = Glob.Tool[1];
    b.Poznamka = "note";
    b.Pruchod[1].Posuv = 1;
    EXPECT_TRUE(CompareTool(a, b));
    b.DelkaBritu = 2;
    EXPECT_FALSE(CompareTool(a, b));
    // ComparePlunge ignores FeedTime on object 0 and Method on object 5, but not TangExit on
    // object 4.
    TPlungeObjects p = a.Material.Zapich, q = p;
    q[0].FeedTime = 99;
    q[5].Method = 2;
    EXPECT_TRUE(ComparePlunge(p, q));
    q[4].TangExit = !q[4].TangExit;
    EXPECT_FALSE(ComparePlunge(p, q));
    // CompareDepth compares only the deepest passes: {1, 2, 3} and {2, 3} both end at 3.
    Rows(a, {1, 2, 3});
    Rows(b, {2, 3});
    EXPECT_TRUE(CompareDepth(a, b));
    Rows(b, {});
    Rows(a, {});
    EXPECT_TRUE(CompareDepth(a, b));
    Rows(b, {0});
    EXPECT_TRUE(CompareDepth(a, b));  // none counts as 0
    Rows(b, {2});
    EXPECT_FALSE(CompareDepth(a, b));
}

}  // namespace

namespace {

// A spindle limit of 0 is no limit: the speeds of the passes stay as they were.
TEST_F(ToolServicesTest, DepthToToolWithoutSpindleLimitKeepsTheSpeeds) {
    // For a limit of 0 and of -5, each of the three new rows must end with a positive speed.
    TTool& T = ToolTmp[7];
    T = Glob.Tool[7];
    Rows(T, {});
    T.Material.Tech.ApPercent = false;
    T.Material.Tech.Ap = 1;
    for (const int32_t Limit : {0, -5}) {
        T.Material.Tech.MaxN = Limit;
        ASSERT_EQ(DepthToTool(3, 7, true), TPassFault::None);
        for (int i = 1; i <= 3; ++i) EXPECT_GT(T.Pruchod[i].Otacky, 0) << Limit << " row " << i;
    }
}

}  // namespace
