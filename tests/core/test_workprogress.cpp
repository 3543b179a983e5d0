// Long work is shown from its first second on, at most every tenth of a second, only
// as its outermost piece; a stop asked for holds until the work ends and is counted
// once, and the display hears when it ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WorkProgress.h"
#include "platform/Clock.h"
#include "support/Fixture.h"
#include "support/ScriptedWindow.h"

namespace {

// The display is the window's: the scripted window keeps each showing as "Text Percent"
// and presses Escape at the showing it is told.
class WorkProgressTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        FixClock(TDateTimeParts{});
    }
    void TearDown() override {
        ReleaseClock();
        KestrilonTest::TearDown();
    }
    TScriptedWindow Window;
    std::vector<std::string>& Shown = Window.WorkShown;
};

TEST_F(WorkProgressTest, ShownAfterASecondEveryTenthOnlyTheOutermost) {
    {
        TWork W("OFFSET");
        const struct {
            uint64_t AdvanceMs;
            int64_t Done;
            size_t ShownAfter;
        } Steps[] = {{0, 1, 0}, {999, 2, 0}, {1, 5, 1}, {50, 6, 1}, {49, 7, 1}, {1, 8, 2}, {500, 10, 3}};
        for (const auto& S : Steps) {
            AdvanceClock(S.AdvanceMs);
            TWork Inner("inner");
            EXPECT_TRUE(Inner.Step(0, 1));
            EXPECT_TRUE(W.Step(S.Done, 10));
            EXPECT_EQ(Shown.size(), S.ShownAfter) << S.Done;
        }
    }
    ASSERT_GE(Shown.size(), 3u);
    EXPECT_EQ(Shown.front().rfind("OFFSET ", 0), 0u);
    EXPECT_EQ(Shown.back(), " -1");
    // Work that ended within its first second shows nothing, not even its end.
    Shown.clear();
    {
        TWork W("SORT");
        AdvanceClock(900);
        EXPECT_TRUE(W.Step(1, 2));
    }
    EXPECT_TRUE(Shown.empty());
}

TEST_F(WorkProgressTest, AStopAskedForHoldsUntilTheWorkEnds) {
    Window.EscapeAt = 2;
    const uint64_t Stops = TWork::StopCount();
    {
        TWork W("MEANDR");
        AdvanceClock(1000);
        EXPECT_TRUE(W.Step(1, 4));
        EXPECT_FALSE(W.Stopped());
        AdvanceClock(100);
        EXPECT_FALSE(W.Step(2, 4));
        EXPECT_TRUE(W.Stopped());
        AdvanceClock(100);
        EXPECT_FALSE(W.Step(3, 4));
        EXPECT_EQ(Shown.size(), 2u);  // no more showing once stopped
    }
    // One stop counted, however often the work asked after it.
    EXPECT_EQ(TWork::StopCount(), Stops + 1);
    EXPECT_EQ(Shown.back(), " -1");
    TWork Next("OFFSET");
    EXPECT_FALSE(Next.Stopped());
    EXPECT_TRUE(Next.Step(0, 1));
}

// Work that cannot end half-way (a repaint) goes on through a stop request, counts no
// stop, and tells the display not to offer one; an outer stoppable work still does.
TEST_F(WorkProgressTest, WorkThatCannotStopIgnoresTheRequest) {
    Window.EscapeAt = 1;
    const uint64_t Stops = TWork::StopCount();
    EXPECT_TRUE(TWork::CanStopNow());
    {
        TWork W("REDRAW", false);
        EXPECT_FALSE(TWork::CanStopNow());
        AdvanceClock(1000);
        EXPECT_TRUE(W.Step(1, 4));
        AdvanceClock(100);
        EXPECT_TRUE(W.Step(2, 4));
        EXPECT_FALSE(W.Stopped());
        EXPECT_EQ(Shown.size(), 2u);
    }
    EXPECT_EQ(TWork::StopCount(), Stops);
    EXPECT_TRUE(TWork::CanStopNow());
    {
        TWork Outer("COPY");
        TWork Inner("REDRAW", false);
        EXPECT_TRUE(TWork::CanStopNow());
    }
    // A work whose last phase cannot end half-way: from there on the stop is neither
    // offered nor taken.
    {
        TWork W("OFFSET");
        W.Phase(0, 90);
        EXPECT_TRUE(TWork::CanStopNow());
        W.Phase(90, 100, false);
        EXPECT_FALSE(TWork::CanStopNow());
        Shown.clear();
        Window.EscapeAt = 1;
        AdvanceClock(1000);
        EXPECT_TRUE(W.Step(1, 2));
        EXPECT_FALSE(W.Stopped());
        EXPECT_EQ(Shown.size(), 1u);
    }
    EXPECT_EQ(TWork::StopCount(), Stops);
}

// Work of phases: each phase fills its part of the bar, the steps of work started inside
// fill the outer phase's part, and the bar never goes back.
TEST_F(WorkProgressTest, PhasesFillTheirPartOfTheBar) {
    TWork W("OFFSET");
    AdvanceClock(1000);
    W.Phase(0, 50);
    const struct {
        int From, To;     // the phase set before the step (-1: none)
        bool Inner;       // the step is made by work started inside
        int64_t Done, Total;
        const char* Bar;  // the last showing
    } Steps[] = {{-1, 0, false, 5, 10, "OFFSET 25"},  {-1, 0, false, 2, 10, "OFFSET 25"},
                 {50, 90, true, 1, 4, "OFFSET 60"},  {-1, 0, true, 4, 4, "OFFSET 90"},
                 {90, 100, false, 1, 2, "OFFSET 95"}, {-1, 0, false, 7, 2, "OFFSET 100"}};
    for (const auto& S : Steps) {
        AdvanceClock(100);
        if (S.From >= 0) W.Phase(S.From, S.To);
        AdvanceClock(100);
        if (S.Inner) {
            TWork Inner("REDRAW", false);
            Inner.Step(S.Done, S.Total);
        } else {
            W.Step(S.Done, S.Total);
        }
        EXPECT_EQ(Shown.back(), S.Bar) << S.Done << "/" << S.Total;
    }
}

// Work started inside a step of the outer work (a contour built for each region of a
// pocket) moves the bar within that step, never back to the start.
TEST_F(WorkProgressTest, InnerWorkFillsTheOuterStepItRunsIn) {
    TWork W("MEANDR");
    const struct {
        bool Inner;
        int64_t Done, Total;
        const char* Bar;
    } Steps[] = {{false, 1, 4, "MEANDR 25"}, {true, 0, 2, "MEANDR 25"}, {true, 1, 2, "MEANDR 37"},
                 {true, 2, 2, "MEANDR 50"},  {false, 2, 4, "MEANDR 50"}, {true, 1, 10, "MEANDR 52"}};
    for (const auto& S : Steps) {
        AdvanceClock(1000);
        if (S.Inner) {
            TWork Inner("CONTOUR");
            Inner.Step(S.Done, S.Total);
        } else {
            W.Step(S.Done, S.Total);
        }
        EXPECT_EQ(Shown.back(), S.Bar) << S.Inner << " " << S.Done << "/" << S.Total;
    }
}

// ShowNow shows the bar before the work's first second (a dialog just closed over the
// window); an inner work's ShowNow shows nothing of its own.
TEST_F(WorkProgressTest, ShowNowShowsTheBarAtOnce) {
    {
        TWork W("OPEN");
        {
            TWork Inner("inner");
            Inner.ShowNow();
        }
        EXPECT_TRUE(Shown.empty());
        W.ShowNow();
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0], "OPEN 0");
    }
    EXPECT_EQ(Shown.back(), " -1");
}

// A bar shown at once (the user just confirmed the work) moves from its start, every
// tenth of a second, not only from the work's first second on: an Escape pressed then is
// looked at while the work can still stop.
TEST_F(WorkProgressTest, ABarShownAtOnceMovesFromItsStart) {
    Window.EscapeAt = 3;
    TWork W("IMPORT");
    W.ShowNow();
    ASSERT_EQ(Shown.size(), 1u);
    AdvanceClock(100);
    EXPECT_TRUE(W.Step(1, 10));
    AdvanceClock(50);
    EXPECT_TRUE(W.Step(2, 10));
    EXPECT_EQ(Shown, (std::vector<std::string>{"IMPORT 0", "IMPORT 10"}));
    AdvanceClock(50);
    EXPECT_FALSE(W.Step(3, 10));
    EXPECT_TRUE(W.Stopped());
}

// An Escape pressed in a part of the work that can neither stop nor be taken back is not
// dropped: a later part that is taken back at the work's end takes it, and so does the
// look at the window's input as the bar goes at the work's end; each counts one stop.
// Nothing is shown after that end.
TEST_F(WorkProgressTest, AnEscapeIsKeptForThePartThatTakesTheWorkBack) {
    const struct {
        const char* Name;
        int EscapeAt;     // the showing where Escape is pressed
        bool Asked;       // the work is to be taken back
        size_t Showings;  // the bar says at once that the work is stopping where it goes on
    } Cases[] = {{"in the part that neither stops nor is taken back", 2, true, 5},
                 {"in the part taken back", 4, true, 6},
                 {"after the last step, as the bar goes", 5, true, 5},
                 {"after the end", 6, false, 5}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Shown.clear();
        Window.EscapeAt = C.EscapeAt;
        const uint64_t Stops = TWork::StopCount();
        bool Asked = false;
        {
            TWork W("OPEN");
            W.Phase(0, 60);
            W.ShowNow();                  // 1
            W.Phase(60, 80, false);       // 2: neither stops nor is taken back
            EXPECT_FALSE(TWork::CanStopNow());
            W.Phase(80, 100, false, true);  // 3
            EXPECT_TRUE(TWork::CanStopNow());
            AdvanceClock(100);
            W.Step(1, 2);  // 4
            EXPECT_FALSE(W.Stopped());
            Asked = W.End();  // 5: the bar goes
            EXPECT_EQ(W.End(), Asked);
            AdvanceClock(100);
            W.Step(2, 2);
            W.Phase(100, 100);
        }
        EXPECT_EQ(Asked, C.Asked);
        EXPECT_EQ(TWork::StopCount(), Stops + (C.Asked ? 1 : 0));
        EXPECT_EQ(Shown.size(), C.Showings);
        EXPECT_EQ(Shown.back(), " -1");
    }
}

// The work's last look at the input before its result is kept: an Escape up to it takes
// the work back (one stop); one after it, while the result is kept and shown under the
// bar and as the bar goes, is the work's and does nothing. The bar offers Escape no more
// from the last look on.
TEST_F(WorkProgressTest, AnEscapeAfterTheLastLookDoesNothing) {
    const struct {
        const char* Name;
        int EscapeAt;  // the showing where Escape is pressed
        bool Asked;    // the work is to be taken back
    } Cases[] = {{"in the part taken back", 3, true},
                 {"at the last look", 4, true},
                 {"while the result is kept and shown", 5, false},
                 {"as the bar goes", 6, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Shown.clear();
        Window.EscapeAt = C.EscapeAt;
        const uint64_t Stops = TWork::StopCount();
        bool Asked = false;
        {
            TWork W("OPEN");
            W.Phase(0, 60);
            W.ShowNow();                    // 1
            W.Phase(60, 100, false, true);  // 2
            AdvanceClock(100);
            W.Step(1, 2);  // 3
            if (C.EscapeAt == 3) Window.EscapeAt = 0;
            const size_t Before = Shown.size();
            Asked = W.LastLook();  // 4 (after the showing that says the work is stopping)
            EXPECT_EQ(Shown.size(), Before + 1);
            EXPECT_FALSE(TWork::CanStopNow());
            if (C.EscapeAt > 4) Window.EscapeAt = int(Shown.size()) + (C.EscapeAt - 4);
            AdvanceClock(100);
            W.Step(2, 2);  // 5: the result kept and shown
            EXPECT_EQ(W.End(), Asked);  // 6: the bar goes
        }
        EXPECT_EQ(Asked, C.Asked);
        EXPECT_EQ(TWork::StopCount(), Stops + (C.Asked ? 1 : 0));
        EXPECT_EQ(Shown.back(), " -1");
    }
}

// Work started inside a step divides that step by phases of its own.
TEST_F(WorkProgressTest, InnerWorkPhasesDivideItsPart) {
    TWork W("OPEN");
    W.ShowNow();
    W.Phase(20, 60);
    {
        TWork Inner("OPEN");
        Inner.Phase(0, 25);
        AdvanceClock(100);
        Inner.Step(1, 2);
        EXPECT_EQ(Shown.back(), "OPEN 25");
        Inner.Phase(25, 100);
        AdvanceClock(100);
        Inner.Step(1, 3);
        EXPECT_EQ(Shown.back(), "OPEN 40");
    }
    W.Phase(60, 100);
    EXPECT_EQ(Shown.back(), "OPEN 60");
}

// The bar is the window's: without a window (a tool, a test without one) long work runs
// unseen and nothing asks it to stop.
TEST_F(WorkProgressTest, WithoutAWindowNothingIsShownAndNothingStops) {
    Window.EscapeAt = 1;
    SetMainWindow(nullptr);
    {
        TWork W("OFFSET");
        W.ShowNow();
        AdvanceClock(1000);
        EXPECT_TRUE(W.Step(1, 2));
        W.Phase(50, 100);
        EXPECT_FALSE(W.Stopped());
    }
    SetMainWindow(&Window);
    EXPECT_TRUE(Shown.empty());
}

}  // namespace
