// WELD, DIVIDE and MARK typed through the command line.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cam/CamOpList.h"
#include "commands/ComRegen.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "support/CmdTest.h"
#include "support/CrossingLoops.h"

namespace {

using Lines = std::vector<std::string>;
using Adrs = std::vector<TObjHeader*>;

class ComWeldTest : public CmdTest {
protected:
    void Begin() { StartWithContours(1); }
    static TObjHeader* Rect(Osy A, Osy B) { return AddRect(A, B, true); }
    static TObjHeader* Line(Osy S, Osy E) { return AddLine(S, E, true); }
};

TEST_F(ComWeldTest, WeldOfTwoOverlappingRectanglesIsOneOutline) {
    Begin();
    Rect({0, 0}, {10, 10});
    Rect({5, 5}, {15, 15});
    Run({"WELD", ""});
    ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
    EXPECT_NEAR(double(EnPline.Length(MainVars.DataStart)), 60, 1e-9);
    EXPECT_FALSE(EnPline.OpenPline(MainVars.DataStart));
    EXPECT_EQ(NewLog().back(), "Sys:ComWeld End");
}

TEST_F(ComWeldTest, WeldLeavesOpenPolylinesAloneAndSaysSo) {
    Begin();
    EnPline.CircleAdd({0, 0}, 5, 1, MainVars.DataStart, MainVars.DataEnd);
    TObjHeader* Circle = MainVars.DataEnd;
    Circle->Flags |= FlagSelected;
    TObjHeader* Crossing = Line({-10, 0}, {10, 0});
    Run({"WELD", ""});
    ASSERT_EQ(CountObjs(MainVars.DataStart), 2);
    Osy C;
    Extended R = 0;
    const TObjHeader* Welded = MainVars.DataStart == Crossing ? MainVars.DataEnd : MainVars.DataStart;
    EXPECT_TRUE(EnPline.IsCircle(Welded, C, R));
    EXPECT_NEAR(double(R), 5, 1e-9);
    EXPECT_TRUE(EnPline.OpenPline(Crossing));
    EXPECT_EQ(PlineSegCount(Crossing), 1);
    EXPECT_NEAR(double(EnPline.Length(Crossing)), 20, 1e-9);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Open polylines not welded (1)"));
    ASSERT_FALSE(H->Responder().Shown.empty());
    EXPECT_EQ(H->Responder().Shown.back(), "message:Jsou vybrány otevřené objekty -> OK");
}

TEST_F(ComWeldTest, WeldRefusesAPolylineAnOperationUses) {
    Begin();
    TObjHeader* A = Rect({0, 0}, {10, 10});
    TObjHeader* B = Rect({5, 5}, {15, 15});
    TObjHeader* C = Rect({8, 8}, {20, 20});
    CamOpAddParent(B, 0);
    Run({"WELD", ""});
    EXPECT_EQ(Drawing(), (Adrs{B, C, A}));  // the first came back at the end
    ASSERT_FALSE(H->Responder().Shown.empty());
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_EQ(NewLog().back(), "Sys:ComWeld End");
}

// The pieces of a divided source stay its operation's sources: the user asked to
// machine that outline, and dividing it does not take it out of the job.
TEST_F(ComWeldTest, DivideSplitsCrossingsAndThePiecesStaySources) {
    Begin();
    TObjHeader* A = Line({0, 5}, {10, 5});
    Line({5, 0}, {5, 10});
    CamOpAddParent(A, 0);
    Run({"DIVIDE", ""});
    const Adrs D = Drawing();
    ASSERT_EQ(D.size(), 4u);
    for (TObjHeader* p : D) {
        EXPECT_NEAR(double(EnPline.Length(p)), 5, 1e-9);
        EXPECT_FALSE(p->Flags & FlagSelected);
    }
    ASSERT_EQ(OpList.Cam[0].ParCnt, 2);
    for (int k = 0; k < 2; ++k) {
        const TObjHeader* p = OpList.Cam[0].Parents[size_t(k)];
        EXPECT_NEAR(double(AsPline(const_cast<TObjHeader*>(p))->S.y), 5, 1e-9);
        EXPECT_NEAR(double(PlineSegs(p)[0].E.y), 5, 1e-9);
    }
    EXPECT_EQ(OpList.Cam[0].SourcesLost, 0);
    EXPECT_EQ(OpList.Cam[0].Status, 1);  // AutoRegen off
    EXPECT_EQ(NewLog().back(), "Sys:ComDivide End");
}

TEST_F(ComWeldTest, DivideOfAFigureEightGivesItsLoops) {
    Begin();
    TObjHeader* S = AllocObj(PlineSizeFor(4), ObjPline);
    S->Layer = 1;
    AsPline(S)->S = {0, 0};
    const Osy Pts[] = {{10, 10}, {10, 0}, {0, 10}, {0, 0}};
    for (int i = 0; i < 4; ++i) PlineSegs(S)[i] = {0, Pts[i]};
    S->Flags |= FlagSelected;
    AppendObj(S, MainVars.DataStart, MainVars.DataEnd);
    const Extended Total = EnPline.Length(S);
    Run({"DIVIDE", ""});
    // The loop away from the start is one closed polyline; the pieces together are the
    // whole path and none crosses itself.
    Extended Sum = 0;
    int Closed = 0;
    for (TObjHeader* p : Drawing()) {
        Sum += EnPline.Length(p);
        Closed += !EnPline.OpenPline(p);
        TSelfCross X;
        EXPECT_EQ(EnPline.SelfCross(p, X), 0);
    }
    EXPECT_GE(CountObjs(MainVars.DataStart), 2);
    EXPECT_GE(Closed, 1);
    EXPECT_NEAR(double(Sum), double(Total), 1e-9);
}

// A closed bow tie divides into its two closed loops wherever it starts: at a corner
// the loop through the start is no open piece.
TEST_F(ComWeldTest, DivideOfABowTieGivesTwoClosedLoopsWhereverItStarts) {
    const std::vector<Osy> Starts[] = {{{100, 0}, {110, 10}, {110, 0}, {100, 10}, {100, 0}},
                                       {{105, 5}, {110, 10}, {110, 0}, {100, 10}, {100, 0}, {105, 5}}};
    for (const std::vector<Osy>& Pts : Starts) {
        SCOPED_TRACE(double(Pts[0].x));
        Begin();
        TObjHeader* S = AllocObj(PlineSizeFor(int32_t(Pts.size() - 1)), ObjPline);
        S->Layer = 1;
        AsPline(S)->S = Pts[0];
        for (size_t i = 1; i < Pts.size(); ++i) PlineSegs(S)[i - 1] = {0, Pts[i]};
        S->Flags |= FlagSelected;
        AppendObj(S, MainVars.DataStart, MainVars.DataEnd);
        Run({"DIVIDE", ""});
        const Adrs D = Drawing();
        ASSERT_EQ(D.size(), 2u);
        std::vector<std::pair<double, double>> Spans;
        for (TObjHeader* p : D) {
            EXPECT_FALSE(EnPline.OpenPline(p));
            EXPECT_EQ(PlineSegCount(p), 3);
            Osy Min, Max;
            EnPline.Envelope(p, Min, Max);
            Spans.push_back({double(Min.x), double(Max.x)});
        }
        std::sort(Spans.begin(), Spans.end());
        EXPECT_EQ(Spans, (std::vector<std::pair<double, double>>{{100, 105}, {105, 110}}));
        H.reset();
    }
}

// DIVIDE of a closed polyline crossing itself any number of times, from any vertex and
// either way round: closed loops only, which split nothing of one another where they
// touch, and together are the whole path.
TEST_F(ComWeldTest, DivideOfAnyCrossingPolylineGivesClosedLoops) {
    for (const TCrossingLoop& C : CrossingLoops(false)) {
        SCOPED_TRACE(C.Name);
        Begin();
        TObjHeader* S = CrossingLoopRecord(C);
        S->Flags |= FlagSelected;
        AppendObj(S, MainVars.DataStart, MainVars.DataEnd);
        const Extended Total = EnPline.Length(S);
        Run({"DIVIDE", ""});
        const Adrs D = Drawing();
        EXPECT_EQ(int(D.size()), C.Loops);
        Extended Sum = 0;
        for (TObjHeader* p : D) {
            EXPECT_FALSE(EnPline.OpenPline(p));
            Sum += EnPline.Length(p);
        }
        EXPECT_NEAR(double(Sum), double(Total), 1e-9);
        H.reset();
    }
}

TEST_F(ComWeldTest, MarkCountsAreWholeFromThree) {
    const struct {
        const char* Count;
        const char* Log;
        int Points;  // -1: nothing added
    } Cases[] = {
        // A count that does not read, is not whole (a rounded one places other points
        // than typed) or marks nothing (below 3) is asked for again.
        {"5", "Usr:Count:5", 5}, {"2", "Err:Wrong count (2)", -1}, {"4.5", "Err:Wrong count (4.5)", -1},
        {"5.5", "Err:Wrong count (5.5)", -1}, {"x", "Err:Wrong count (X)", -1}, {"1e12", "Err:Wrong count (1E12)", -1},
        {"3", "Usr:Count:3", 3},
    };
    for (const auto& C : Cases) {
        Begin();
        Line({0, 0}, {100, 0});
        Run({"MARK", C.Count});
        // Asked again (nothing typed is no count either): Escape then ends.
        if (MainVars.ComCnt == 0) H->Esc();
        else Run({""});
        EXPECT_TRUE(TCmdHarness::LogHas(C.Log)) << C.Count;
        if (C.Points < 0) {
            EXPECT_EQ(CountObjs(MainVars.DataStart), 1) << C.Count;
        } else {
            ASSERT_EQ(CountObjs(MainVars.DataStart), 2) << C.Count;
            TObjHeader* G = MainVars.DataEnd;
            ASSERT_EQ(G->Type, ObjGroup);
            EXPECT_EQ(AsGroup(G)->Count, C.Points) << C.Count;
            if (C.Points == 5) {
                const TObjHeader* m = AsGroup(G)->First;
                for (int i = 0; i < 5 && m; ++i, m = m->Next)
                    EXPECT_NEAR(double(static_cast<const TPointRec*>(m)->S.x), 25.0 * i, 1e-9);
            }
        }
        if (C.Points >= 0) EXPECT_EQ(NewLog().back(), "Sys:ComMark End");
        H.reset();
    }
}

// A closed outline ends where it starts: MARK N puts N marks on N distinct places, the
// first at the start and each the same length along the outline from the one before, so
// the last is as far from the first as the others are apart. Counts and outlines
// generated: rectangles (the length along measured by walking their corners) and a circle
// (by the angle about its centre).
TEST_F(ComWeldTest, MarkOnAClosedOutlineMakesCountDistinctMarks) {
    // The length along a closed walk of corners to P, which lies on it (-1: not on it).
    const auto AlongCorners = [](const std::vector<Osy>& C, Osy P) {
        Extended Before = 0;
        for (size_t k = 0; k < C.size(); ++k) {
            const Osy A = C[k], B = C[(k + 1) % C.size()];
            const Extended L = std::hypot(B.x - A.x, B.y - A.y);
            const Extended T = ((P.x - A.x) * (B.x - A.x) + (P.y - A.y) * (B.y - A.y)) / (L * L);
            const Osy Q{A.x + T * (B.x - A.x), A.y + T * (B.y - A.y)};
            // A corner counts as the start of the side after it.
            if (T >= 0 && T < 1 - 1e-12 && std::hypot(P.x - Q.x, P.y - Q.y) < 1e-9) return Before + T * L;
            Before += L;
        }
        return Extended(-1);
    };
    const struct {
        const char* Name;
        std::vector<Osy> Corners;  // of a rectangle; none for the circle
    } Outlines[] = {
        {"square", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}},
        {"long rectangle", {{0, 0}, {60, 0}, {60, 10}, {0, 10}}},
        {"circle", {}},
    };
    constexpr Extended R = 25;
    for (const auto& O : Outlines)
        for (int Count = 3; Count <= 13; ++Count) {
            SCOPED_TRACE(std::string(O.Name) + " " + std::to_string(Count));
            Begin();
            if (O.Corners.empty()) EnPline.CircleAdd({0, 0}, R, 1, MainVars.DataStart, MainVars.DataEnd);
            else EnPline.RectangleAdd(O.Corners[0], O.Corners[2], 1, MainVars.DataStart, MainVars.DataEnd);
            TObjHeader* Outline = MainVars.DataEnd;
            Outline->Flags |= FlagSelected;
            const Extended Length = EnPline.Length(Outline);
            Run({"MARK", std::to_string(Count), ""});
            ASSERT_EQ(CountObjs(MainVars.DataStart), 2);
            TObjHeader* G = MainVars.DataEnd;
            ASSERT_EQ(G->Type, ObjGroup);
            EXPECT_EQ(AsGroup(G)->Count, Count);
            std::vector<Extended> Along;
            for (const TObjHeader* m = AsGroup(G)->First; m; m = m->Next) {
                const Osy P = static_cast<const TPointRec*>(m)->S;
                Extended A = O.Corners.empty() ? R * std::atan2(P.y, P.x) : AlongCorners(O.Corners, P);
                if (O.Corners.empty() && A < -1e-9) A += 2 * std::numbers::pi_v<Extended> * R;
                Along.push_back(A);
            }
            ASSERT_EQ(int(Along.size()), Count);
            for (int i = 0; i < Count; ++i) EXPECT_NEAR(double(Along[size_t(i)]), double(Length * i / Count), 1e-6) << i;
            H.reset();
        }
}

}  // namespace
