// OFFSET typed through the command line: inner and outer contours, points, failures,
// the original kept or deleted, and the source link moved to the offset curve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cam/CamOpList.h"
#include "commands/ComRegen.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/WorkProgress.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "support/CmdTest.h"
#include "support/CrossingLoops.h"
#include "support/WindowOver.h"

namespace {

using Lines = std::vector<std::string>;
using Adrs = std::vector<TObjHeader*>;

class ComOffsetTest : public CmdTest {
protected:
    void Begin(bool DeleteOriginal) {
        Start();
        Glob.TabLayer[1].Show = true;
        Glob.OffsetLeave = !DeleteOriginal;
        OpList.CamCnt = 1;
        OpList.Cam[0].OpType = OpTypeContour;
        OpList.Cam[0].Status = 0;
    }
    static TObjHeader* Square() {
        EnPline.RectangleAdd({0, 0}, {10, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
        MainVars.DataEnd->Flags |= FlagSelected;
        return MainVars.DataEnd;
    }
    static Adrs Drawing() {
        Adrs A;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) A.push_back(p);
        return A;
    }
};

// A long OFFSET shows its progress in the main window's bar; Escape stops it with the
// drawing as it was, and the same selection taken again ("P") without Escape makes
// every curve.
TEST_F(ComOffsetTest, EscapeStopsALongOffsetWithTheDrawingAsItWas) {
    struct TShowAtOnce {
        TShowAtOnce() { WorkShowAfterMs = 0; }
        ~TShowAtOnce() { WorkShowAfterMs = 1000; }
    } atOnce;
    Begin(false);
    for (int i = 0; i < 30; ++i) {
        EnPline.RectangleAdd({i * 20.0L, 0}, {i * 20.0L + 10, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
        MainVars.DataEnd->Flags |= FlagSelected;
    }
    const Adrs Before = Drawing();
    TScriptResponder R;
    bool Escape = true;
    R.OnWork = [&Escape] { return Escape; };
    const struct {
        bool Escape;
        Lines Typed;
        size_t Objects;
    } Cases[] = {{true, {"OFFSET", "2", "", "-5 -5"}, Before.size()}, {false, {"P", "", "-5 -5"}, 2 * Before.size()}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Escape);
        Escape = C.Escape;
        const size_t Shown = R.WorkShown;
        if (C.Escape) R.ExpectMessage(mrOk, "Offset byl přerušen klávesou Esc");
        Mark();
        Run(C.Typed);
        EXPECT_GT(R.WorkShown, Shown);
        EXPECT_TRUE(R.Done());
        const TControl* Panel = MainForm->FindComponent("PanelDownload");
        ASSERT_NE(Panel, nullptr);
        EXPECT_FALSE(Panel->Visible);
        const Lines Log = NewLog();
        EXPECT_EQ(std::find(Log.begin(), Log.end(), "Usr:ComOffset stopped") != Log.end(), C.Escape);
        const Adrs After = Drawing();
        ASSERT_EQ(After.size(), C.Objects);
        EXPECT_TRUE(std::equal(Before.begin(), Before.end(), After.begin()));
    }
}

// An offset of a large selection shows its bar from its start, before the work's first
// second, with Escape offered (a bar that first shows where the curves are put in place
// would offer no stop at all); a small one, ending sooner, shows none. The clock is held:
// only the showings that do not wait for it come.
std::vector<std::string> OffsetShowings;
bool RecordOffsetShowing(int Percent, const std::string& Text) {
    if (Percent >= 0)
        OffsetShowings.push_back(Text + " " + std::to_string(Percent) + (TWork::CanStopNow() ? " (Esc)" : ""));
    return false;
}

TEST_F(ComOffsetTest, ALargeOffsetShowsItsBarFromItsStart) {
    const struct {
        int Squares;
        bool Shown;
    } Cases[] = {{6000, true}, {20, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Squares);
        Begin(false);
        for (int i = 0; i < C.Squares; ++i) {
            const Extended x = (i % 100) * 20.0L, y = (i / 100) * 20.0L;
            EnPline.RectangleAdd({x, y}, {x + 10, y + 10}, 1, MainVars.DataStart, MainVars.DataEnd);
            MainVars.DataEnd->Flags |= FlagSelected;
        }
        OffsetShowings.clear();
        FixClock(TDateTimeParts{});
        {
            TWorkShownBy Watch(&RecordOffsetShowing);
            Run({"OFFSET", "1", "", "-5 -5"});
        }
        ReleaseClock();
        EXPECT_EQ(CountObjs(MainVars.DataStart), 2 * C.Squares);
        if (C.Shown) {
            ASSERT_FALSE(OffsetShowings.empty());
            EXPECT_EQ(OffsetShowings.front(), "OFFSET 0 (Esc)");
        } else {
            EXPECT_TRUE(OffsetShowings.empty()) << OffsetShowings.front();
        }
        H.reset();
    }
}

TEST_F(ComOffsetTest, SquareInsideAndOutside) {
    const struct {
        const char* Side;
        Extended MinX, MaxX;
        bool Arcs;
    } Cases[] = {{"5 5", 2, 8, false}, {"20 20", -2, 12, true}};
    for (const auto& C : Cases) {
        Begin(false);
        TObjHeader* Sq = Square();
        Mark();
        Run({"OFFSET", "2", "", C.Side});
        const Adrs D = Drawing();
        ASSERT_EQ(D.size(), 2u) << C.Side;
        EXPECT_EQ(D[0], Sq);
        Osy Min, Max;
        EnPline.Envelope(D[1], Min, Max);
        EXPECT_NEAR(double(Min.x), double(C.MinX), 1e-9) << C.Side;
        EXPECT_NEAR(double(Max.x), double(C.MaxX), 1e-9) << C.Side;
        EXPECT_EQ(D[1]->Layer, Glob.LayerDraw);
        bool Arc = false;
        for (int i = 0; i < PlineSegCount(D[1]); ++i) Arc |= PlineSegs(D[1])[i].Alfa != 0;
        EXPECT_EQ(Arc, C.Arcs) << C.Side;
        // The distance is kept: the command waits for the next selection.
        EXPECT_EQ(MainVars.ComCnt, 1);
        EXPECT_EQ(NewLog().back(), "Sys:ComOffset End");
        H.reset();
    }
}

// A closed bow tie is offset loop by loop wherever it starts: from a corner as from its
// crossing, each lobe gets a closed curve round it, and nothing is reported.
TEST_F(ComOffsetTest, BowTieLobesGetClosedOffsetsWhereverItStarts) {
    const std::vector<Osy> Starts[] = {{{100, 0}, {110, 10}, {110, 0}, {100, 10}, {100, 0}},
                                       {{105, 5}, {110, 10}, {110, 0}, {100, 10}, {100, 0}, {105, 5}}};
    for (const std::vector<Osy>& Pts : Starts) {
        SCOPED_TRACE(double(Pts[0].x));
        Begin(false);
        TObjHeader* S = AllocObj(PlineSizeFor(int32_t(Pts.size() - 1)), ObjPline);
        S->Layer = 1;
        AsPline(S)->S = Pts[0];
        for (size_t i = 1; i < Pts.size(); ++i) PlineSegs(S)[i - 1] = {0, Pts[i]};
        S->Flags |= FlagSelected;
        AppendObj(S, MainVars.DataStart, MainVars.DataEnd);
        Run({"OFFSET", "1", "", "50 50"});
        const Adrs D = Drawing();
        ASSERT_EQ(D.size(), 3u);
        EXPECT_EQ(D[0], S);
        std::vector<std::pair<double, double>> Spans;
        for (size_t i = 1; i < D.size(); ++i) {
            EXPECT_FALSE(EnPline.OpenPline(D[i]));
            Osy Min, Max;
            EnPline.Envelope(D[i], Min, Max);
            Spans.push_back({double(Min.x), double(Max.x)});
        }
        std::sort(Spans.begin(), Spans.end());
        // Each lobe's outer offset reaches 1 beyond its outer side.
        EXPECT_NEAR(Spans[0].first, 99, 1e-9);
        EXPECT_NEAR(Spans[1].second, 111, 1e-9);
        EXPECT_FALSE(TCmdHarness::LogHas("Err:Offset did not fit"));
        H.reset();
    }
}

// OFFSET of a closed polyline crossing itself any number of times, from any vertex and
// either way round: every loop it is made of gets one closed curve round it.
TEST_F(ComOffsetTest, EveryLoopOfACrossingPolylineGetsAClosedOffset) {
    for (const TCrossingLoop& C : CrossingLoops(false)) {
        SCOPED_TRACE(C.Name);
        Begin(true);
        TObjHeader* S = CrossingLoopRecord(C);
        S->Flags |= FlagSelected;
        AppendObj(S, MainVars.DataStart, MainVars.DataEnd);
        Run({"OFFSET", "0.5", "", "-100 -100"});
        const Adrs D = Drawing();
        EXPECT_EQ(int(D.size()), C.Loops);
        for (TObjHeader* p : D) EXPECT_FALSE(EnPline.OpenPline(p));
        EXPECT_FALSE(TCmdHarness::LogHas("Err:Offset did not fit"));
        H.reset();
    }
}

TEST_F(ComOffsetTest, PointGivesACircleAndIsDeletedWhenAsked) {
    Begin(true);
    EnPoint.Add({3, 4}, 1, MainVars.DataStart, MainVars.DataEnd);
    MainVars.DataEnd->Flags |= FlagSelected;
    Run({"OFFSET", "3", "", "0 0"});
    ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
    Osy C;
    Extended R = 0;
    ASSERT_TRUE(EnPline.IsCircle(MainVars.DataStart, C, R));
    EXPECT_NEAR(double(R), 3, 1e-9);
    EXPECT_NEAR(double(C.x), 3, 1e-9);
}

TEST_F(ComOffsetTest, AnOffsetThatDoesNotFitIsReportedAndKeepsTheOriginal) {
    // A square too small for the inner offset, and a point with no positive radius (a
    // distance of 0 is asked for again: the table of degenerate inputs).
    const struct {
        const char* Dist;
        bool Point;
    } Cases[] = {{"6", false}, {"-2", true}};
    for (const auto& C : Cases) {
        Begin(true);
        TObjHeader* Orig = nullptr;
        if (C.Point) {
            EnPoint.Add({3, 4}, 1, MainVars.DataStart, MainVars.DataEnd);
            Orig = MainVars.DataEnd;
            Orig->Flags |= FlagSelected;
        } else {
            Orig = Square();
        }
        Run({"OFFSET", C.Dist, "", "5 5"});
        EXPECT_EQ(Drawing(), Adrs{Orig}) << C.Dist;  // kept although deletion was asked for
        EXPECT_TRUE(TCmdHarness::LogHas("Err:Offset did not fit")) << C.Dist;
        if (C.Point)
            EXPECT_TRUE(TCmdHarness::LogHas(std::string("Err:No circle around a point at the distance ") + C.Dist))
                << C.Dist;
        const auto& Shown = H->Responder().Shown;
        ASSERT_FALSE(Shown.empty()) << C.Dist;
        EXPECT_NE(Shown.back().find("1\r\n"), std::string::npos) << Shown.back();
        H.reset();
    }
}

TEST_F(ComOffsetTest, TheOffsetCurveTakesOverTheSourceLink) {
    Begin(false);
    TObjHeader* Sq = Square();
    CamOpAddParent(Sq, 0);
    Run({"OFFSET", "1", "", "5 5"});
    const Adrs D = Drawing();
    ASSERT_EQ(D.size(), 2u);
    const TCamOp& Op = OpList.Cam[0];
    EXPECT_EQ(Adrs(Op.Parents.begin(), Op.Parents.begin() + Op.ParCnt), (Adrs{D[1]}));
    EXPECT_EQ(Op.Status, 1);
    EXPECT_FALSE(TCmdHarness::LogHas("Ops:Adding OpNum:0 to regen"));
}

TEST_F(ComOffsetTest, TheNextSelectionTakesTheSameDistanceAndGroupsAreNotOffset) {
    Begin(false);
    TObjHeader* S = nullptr;
    TObjHeader* E = nullptr;
    EnPline.RectangleAdd({50, 50}, {60, 60}, 1, S, E);
    TObjHeader* G = MakeGroup(false, S, E);
    G->Flags |= FlagSelected;
    AppendObj(G, MainVars.DataStart, MainVars.DataEnd);
    CamOpAddParent(G, 0);
    Run({"OFFSET", "2", "", "0 0"});
    EXPECT_EQ(Drawing(), (Adrs{G}));
    EXPECT_EQ(OpList.Cam[0].Parents[0], G);
    EXPECT_EQ(OpList.Cam[0].Status, 0);
    TObjHeader* Sq = Square();
    Run({"", "5 5"});  // confirm the selection, then the side: no distance asked
    ASSERT_EQ(CountObjs(MainVars.DataStart), 3);
    Osy Min, Max;
    EnPline.Envelope(MainVars.DataEnd, Min, Max);
    EXPECT_NEAR(double(Max.x - Min.x), 6, 1e-9);
    EXPECT_EQ(MainVars.DataStart->Next, Sq);
    H->Esc();
}

TEST_F(ComOffsetTest, BadDistanceAndEmptySelectionEndQuietly) {
    // A distance that does not read is asked for again; nothing typed then ends.
    const Lines Scripts[] = {{"OFFSET", "x", ""}, {"OFFSET", "2", ""}};
    for (const Lines& S : Scripts) {
        Begin(false);
        EnPline.RectangleAdd({0, 0}, {10, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
        Mark();
        Run(S);
        EXPECT_EQ(MainVars.ComCnt, -1);
        EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
        EXPECT_EQ(NewLog().back(), "Sys:ComOffset End");
        H.reset();
    }
}

}  // namespace
