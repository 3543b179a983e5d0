// FILLETONE, CHAMFERONE, FILLETALL, CHAMFERALL and FILLETOFFS typed through the
// command line.
#include <cmath>
#include <vector>

#include "cam/CamOpList.h"
#include "commands/ComRegen.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/NumText.h"
#include "core/UniGeom.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "support/CmdTest.h"

namespace {

using Lines = std::vector<std::string>;
using Adrs = std::vector<TObjHeader*>;

// Begin prepares a single contour operation, and rectangles come unselected so the one-corner
// commands act on picks; Arcs counts the segments whose Alfa is non-zero.
class ComFilletTest : public CmdTest {
protected:
    void Begin() { StartWithContours(1); }
    static TObjHeader* Rect(Osy A, Osy B, bool Selected = false) { return AddRect(A, B, Selected); }
    static int Arcs(const TObjHeader* p) {
        int n = 0;
        for (int i = 0; i < PlineSegCount(p); ++i) n += PlineSegs(p)[i].Alfa != 0;
        return n;
    }
};

TEST_F(ComFilletTest, FilletOneTreatsOnePickedCornerPerPick) {
    Begin();
    TObjHeader* R = Rect({0, 0}, {20, 20});
    CamOpAddParent(R, 0);
    Mark();
    // 5 is the radius and 19.9 0 a pick on the bottom edge next to the corner at 20 0, so only
    // that corner is treated.
    Run({"FILLETONE", "5", "19.9 0"});
    ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
    TObjHeader* F = MainVars.DataStart;
    EXPECT_NE(F, R);
    EXPECT_EQ(Arcs(F), 1);
    EXPECT_EQ(OpList.Cam[0].Parents[0], F);
    // ComCnt stays 1 after the first pick: the command waits for another, and the pick 0 19.9
    // beside the corner at 0 20 adds a second arc to the rebuilt polyline.
    EXPECT_EQ(MainVars.ComCnt, 1);
    const Lines L = NewLog();
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:ComFillerOne Start"));
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:Value:5"));
    EXPECT_TRUE(TCmdHarness::LogHas("Ops:Adding OpNum:0 to regen"));
    EXPECT_EQ(L.back(), "Sys:ComFillerOne End");
    H->Enter("0 19.9");
    EXPECT_EQ(Arcs(MainVars.DataStart), 2);
    H->Esc();
}

TEST_F(ComFilletTest, ChamferOneCutsTheCornerAtTheTangentPoints) {
    Begin();
    Rect({0, 0}, {20, 20});
    Run({"CHAMFERONE", "5", "19.9 0"});
    const TObjHeader* F = MainVars.DataStart;
    EXPECT_EQ(Arcs(F), 0);
    EXPECT_EQ(PlineSegCount(F), 5);
    // Worked length: the 20 by 20 square measures 80, the chamfer of 5 takes 5 off each of two
    // edges and adds a diagonal of 5√2, giving 80 - 10 + 5√2; one extra segment makes 4 + 1 = 5.
    EXPECT_NEAR(double(EnPline.Length(F)), 70 + 5 * std::sqrt(2.0L), 1e-9);
}

TEST_F(ComFilletTest, BadInputsOfTheOneCornerCommands) {
    const struct {
        Lines Script;
        const char* Err;
    } Cases[] = {
        // An answer that does not read is asked for again; nothing typed then ends.
        {{"FILLETONE", "x", "", "1 1"}, "Err: Wrong value (X)"},
        {{"CHAMFERONE", "2", "x", ""}, "Err:Wrong pickpoint (X)"},
    };
    for (const auto& C : Cases) {
        Begin();
        Rect({0, 0}, {20, 20});
        Run(C.Script);
        EXPECT_TRUE(TCmdHarness::LogHas(C.Err)) << C.Err;
        EXPECT_EQ(MainVars.ComCnt, -1);
        EXPECT_EQ(Arcs(MainVars.DataStart), 0);
        // H is reset so each case begins with its own harness and log.
        H.reset();
    }
}

// Each case selects two rectangles and leaves a third, Off, unselected; a readable value rebuilds
// both selected ones, a refused one leaves the drawing alone.
TEST_F(ComFilletTest, FilletAllTreatsEverySelectedPolyline) {
    const struct {
        const char* Key;
        const char* Value;
        int Arcs;     // per polyline; -1 unchanged
        const char* Line;
    } Cases[] = {
        {"FILLETALL", "2*3", 4, "Sys:ComFillerAll End"},
        {"CHAMFERALL", "1", 0, "Sys:ComChamferAll End"},
        {"FILLETALL", "x", -1, "Sys:Wrong fillet radius"},
        {"CHAMFERALL", "x", -1, "Sys:wrong chamfer len"},
    };
    for (const auto& C : Cases) {
        Begin();
        TObjHeader* A = Rect({0, 0}, {20, 20}, true);
        Rect({30, 0}, {50, 20}, true);
        TObjHeader* Off = Rect({60, 0}, {80, 20});
        CamOpAddParent(A, 0);
        Mark();
        Run({C.Key, C.Value, ""});
        EXPECT_TRUE(TCmdHarness::LogHas(C.Line)) << C.Key;
        // A refused value leaves A first; otherwise both selected rectangles are rebuilt at the
        // end of the list, so the unselected Off becomes first, with A's replacement, the new
        // source of operation 0, right after it.
        if (C.Arcs < 0) {
            EXPECT_EQ(MainVars.DataStart, A);
        } else {
            EXPECT_EQ(MainVars.DataStart, Off);
            EXPECT_EQ(Arcs(MainVars.DataEnd), C.Arcs) << C.Key;
            // Four sides plus one new segment at each of the four corners gives 4 + 4 = 8, whether
            // the corner is rounded or cut.
            EXPECT_EQ(PlineSegCount(MainVars.DataEnd), 8) << C.Key;
            EXPECT_EQ(OpList.Cam[0].Parents[0], Off->Next);
            EXPECT_EQ(OpList.Cam[0].Status, 1);
        }
        H.reset();
    }
}

// The path is on layer 5 and linked as operation 0's child with Sousledne false; the rebuilt
// outline must keep the layer, take the link, flip Sousledne and set status 4.
TEST_F(ComFilletTest, FilletOffsRoundsCornersAndSwapsTheClimbOfAPath) {
    Begin();
    TObjHeader* R = Rect({0, 0}, {20, 20}, true);
    R->Layer = 5;
    CamOpAddChild(R, 0);
    OpList.Cam[0].Sousledne = false;
    Run({"FILLETOFFS", "2", ""});
    ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
    TObjHeader* F = MainVars.DataStart;
    EXPECT_NE(F, R);
    EXPECT_EQ(F->Layer, 5);
    EXPECT_EQ(Arcs(F), 4);
    Osy Min, Max;
    EnPline.Envelope(F, Min, Max);
    // The box stays 20 wide: rounding takes nothing off the outline's extent.
    EXPECT_NEAR(double(Max.x - Min.x), 20, 1e-6);
    EXPECT_EQ(OpList.Cam[0].Childs[0], F);
    EXPECT_TRUE(OpList.Cam[0].Sousledne);
    EXPECT_EQ(OpList.Cam[0].Status, 4);
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:ComFilletOffset End"));
}

// Worked: the strip is 4 wide, less than twice the radius 3 (6), so the rectangle stays the very
// same record.
TEST_F(ComFilletTest, FilletOffsLeavesAPolylineThatAPassLoses) {
    Begin();
    TObjHeader* R = Rect({0, 0}, {20, 4}, true);
    Run({"FILLETOFFS", "3", ""});
    EXPECT_EQ(MainVars.DataStart, R);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
}

// FILLETOFFS rounds an outline whose every part is at least twice the radius wide, and
// leaves one with a narrower part as it is, saying so, over generated shapes: an L whose
// arm is w wide at radii just under and over w / 2, and sharp or short-edged shapes
// whose corners only are rounded (closed and open).
TEST_F(ComFilletTest, FilletOffsRoundsWhatTheRadiusAllowsAndLeavesTheRest) {
    // Builds a polyline of straight segments through Pts in order and appends it to the drawing.
    auto Pline = [](const std::vector<Osy>& Pts) {
        StartObj(Pts[0]);
        for (size_t k = 1; k < Pts.size(); ++k) AddSeg(Pts[k], 0, CoordTol);
        TObjHeader* P = MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
        EnPline.OpenPline(P);
        return P;
    };
    // An L whose bottom bar is 20 by 10 and whose upright arm is W wide from y 10 to 30, so its
    // narrowest part is W.
    auto Ell = [](Extended W) {
        return std::vector<Osy>{{0, 0}, {20, 0}, {20, 10}, {W, 10}, {W, 30}, {0, 30}, {0, 0}};
    };
    struct Case {
        std::string Name;
        std::vector<Osy> Pts;
        Extended R;
        bool Rounded;
        bool Box = true;  // the outline's box stays (no tip of it is rounded)
    };
    std::vector<Case> Cases;
    // Radii 0.45 W and 0.55 W sit either side of W / 2; for W 3 that is 1.35, which rounds, and
    // 1.65, which is refused.
    for (Extended W : {1.0L, 3.0L, 5.5L})
        for (Extended F : {0.45L, 0.55L})
            Cases.push_back({"L arm " + std::to_string(double(W)) + " r " + std::to_string(double(F * W)), Ell(W),
                             F * W, F < 0.5L});
    // A star of sharp tips, a rectangle with a chamfer shorter than the rounding, a
    // slot a little wider than twice the radius, an open zigzag.
    std::vector<Osy> Star;
    // Eleven points a fifth of a half turn apart, alternating radius 15 at even k and 6 at odd k:
    // five outer tips and five inner corners.
    for (int k = 0; k <= 10; ++k) {
        const Extended a = GeomPi2 + GeomPi * k / 5, r = k % 2 ? 6 : 15;
        Star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // The last point comes back to the first after a full turn; copying it closes the star exactly
    // despite rounding in cos and sin.
    Star.back() = Star.front();
    Cases.push_back({"star", Star, 0.5L, true, false});
    Cases.push_back({"chamfered", {{0, 0}, {20, 0}, {20, 9.6L}, {19.6L, 10}, {0, 10}, {0, 0}}, 2, true});
    Cases.push_back({"slot", {{0, 0}, {30, 0}, {30, 4}, {0, 4}, {0, 0}}, 1.9L, true});
    Cases.push_back({"open zigzag", {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 0}}, 1, true});
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Begin();
        TObjHeader* P = Pline(C.Pts);
        Osy Min, Max;
        EnPline.Envelope(P, Min, Max);
        P->Flags |= FlagSelected;
        Run({"FILLETOFFS", GeneralNumText(C.R), ""});
        ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
        // A rounded outline is a new record, so a changed first record means it was rounded; a
        // refusal must instead log a line starting with Err:FilletOffset radius.
        EXPECT_EQ(MainVars.DataStart != P, C.Rounded);
        bool Told = false;
        // rfind at position 0 tests whether the line starts with the text.
        for (const std::string& L : NewLog()) Told = Told || L.rfind("Err:FilletOffset radius", 0) == 0;
        EXPECT_EQ(Told, !C.Rounded);
        if (C.Rounded && C.Box) {
            // Nothing of the outline went: it still reaches as far every way.
            Osy Min2, Max2;
            EnPline.Envelope(MainVars.DataStart, Min2, Max2);
            for (Extended d : {Min2.x - Min.x, Min2.y - Min.y, Max2.x - Max.x, Max2.y - Max.y})
                EXPECT_NEAR(double(d), 0, 1e-6);
        }
        H.reset();
    }
}

}  // namespace
