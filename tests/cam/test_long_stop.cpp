// Escape while SORT, MEANDR or CONTOUR shows its progress, at the first showing, half
// way or (MEANDR, CONTOUR) after the last step as the bar goes: the job is as it was before the command (drawing, operations, tools, unsaved
// mark), the log and a message say so, and no undo step is left that would undo
// nothing. Without Escape the command does its work and leaves its undo step.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ContourFixture.h"
#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "support/WindowOver.h"
#include "support/WorkStop.h"

namespace {

class LongStopTest : public ContourTest {};

TEST_F(LongStopTest, SortStoppedLeavesTheJobAsItWas) {
    // Lines out of order, some of them best entered from their end.
    for (int i = 0; i < 200; ++i) {
        const Extended x = (i * 37) % 200;
        AddLine({x, 0}, {x, (i % 2) ? 5.0L : -5.0L}, false);
    }
    const struct {
        int StopAt;  // 0: no Escape; -1: as the bar goes
        bool Kept;
    } Cases[] = {{0, false}, {1, true}, {100, true}, {-1, true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.StopAt);
        const int At = std::max(C.StopAt, 0);
        const std::string Before = JobPrint();
        const int Undo = MainVars.UndoCount;
        R->ExpectModal("SortDialog", [](TForm& F) {
            F.Find<TCheckBox>("ChBoxT1")->Checked = true;
            F.Find<TCheckBox>("ChBoxPlineSwap1")->Checked = true;
            F.ClickButton("BitBtnStart");
            return mrOk;
        });
        if (C.StopAt) R->ExpectMessage(mrOk, "Řazení bylo přerušeno klávesou Esc");
        Mark();
        {
            TWorkStop Stop(At);
            std::optional<TWorkShownBy> AtEnd;
            if (C.StopAt < 0) AtEnd.emplace([](int Percent, const std::string&) { return Percent < 0; });
            Run({"SORT"});
            if (C.StopAt >= 0) EXPECT_GE(TWorkStop::Shown(), At ? At : 100);
        }
        EXPECT_TRUE(R->Done());
        EXPECT_EQ(PrintDifference(JobPrint(), Before).empty(), C.Kept);
        EXPECT_EQ(MainVars.UndoCount, Undo + (C.Kept ? 0 : 1));
        EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
        const auto Log = NewLog();
        EXPECT_EQ(std::find(Log.begin(), Log.end(), "Usr:Sort stopped, drawing as before SORT") != Log.end(), C.Kept);
        // A stopped sort is taken back: the next run starts from the same drawing.
        if (!C.Kept) Run({"UNDO"});
    }
}

TEST_F(LongStopTest, MeandrStoppedLeavesTheJobAsItWas) {
    Glob.AutoApplyToolOpen = true;
    Glob.Tool[1].Material.Tech.Ap = 2;  // a step that takes the pockets' depth
    const struct {
        int StopAt;  // 0: no Escape
        bool Kept;
    } Cases[] = {{1, true}, {3, true}, {7, true}, {0, false}};  // 7: as the bar goes
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.StopAt);
        // Six pockets, one region each.
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags &= uint8_t(~FlagSelected);
        for (int i = 0; i < 6; ++i) AddRect({i * 20.0L, 0}, {i * 20.0L + 10, 8}, true);
        MainVars.FileSaved = true;
        const int Undo = MainVars.UndoCount, Ops = OpList.CamCnt;
        // Taken once the dialog is confirmed: its showing sets fields of its own, and its OK
        // keeps the user's choices.
        std::string Before;
        R->ExpectModal("FillDialog", [&Before](TForm& F) {
            F.Find<TEdit>("EditDepth")->Text = "2";
            F.ClickButton("BitBtnOK");
            Before = JobPrint();
            return mrOk;
        });
        if (C.StopAt) R->ExpectMessage(mrOk, "Tvorba kapsy byla přerušena klávesou Esc");
        Mark();
        {
            TWorkStop Stop(C.StopAt);
            Run({"MEANDR", ""});
            EXPECT_GE(TWorkStop::Shown(), C.StopAt ? C.StopAt : 6);
        }
        EXPECT_TRUE(R->Done());
        EXPECT_EQ(PrintDifference(JobPrint(), Before).empty(), C.Kept);
        EXPECT_EQ(MainVars.UndoCount, Undo + (C.Kept ? 0 : 1));
        EXPECT_EQ(OpList.CamCnt, Ops + (C.Kept ? 0 : 3));
        EXPECT_EQ(MainVars.FileSaved, C.Kept);
        EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
        EXPECT_EQ(DeadOpLink(), "");
        const auto Log = NewLog();
        EXPECT_EQ(std::find(Log.begin(), Log.end(), "Usr:ComPocket stopped, drawing as before MEANDR") != Log.end(),
                  C.Kept);
    }
}

TEST_F(LongStopTest, ContourStoppedLeavesTheJobAsItWas) {
    // The dialog's depth of 2 mm becomes four passes of the tool: a stop gives them back.
    Glob.AutoApplyToolOpen = true;
    Glob.Tool[1].Material.Tech.ApPercent = false;
    Glob.Tool[1].Material.Tech.Ap = 0.5L;
    const struct {
        int StopAt;  // 0: no Escape
        bool Kept;
    } Cases[] = {{1, true}, {4, true}, {9, true}, {13, true}, {0, false}};  // 13: as the bar goes
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.StopAt);
        // Six squares: six showings while the copies are cut, six while the paths are made.
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags &= uint8_t(~FlagSelected);
        for (int i = 0; i < 6; ++i) AddRect({i * 20.0L, 0}, {i * 20.0L + 10, 8}, true);
        MainVars.FileSaved = true;
        const int Undo = MainVars.UndoCount, Ops = OpList.CamCnt;
        const int Objs = CountObjs(MainVars.DataStart);
        // Escape while the copies are cut comes before the dialog; once it is confirmed,
        // the print is taken again (its showing sets fields of its own, its OK keeps the
        // user's choices).
        std::string Before = JobPrint();
        if (C.StopAt == 0 || C.StopAt > 6)
            R->ExpectModal("ContourDialog", [&Before](TForm& F) {
                F.Find<TEdit>("EditDepth")->Text = "2";
                F.ClickButton("BitBtnOK");
                Before = JobPrint();
                return mrOk;
            });
        if (C.StopAt) R->ExpectMessage(mrOk, "Tvorba kontury byla přerušena klávesou Esc");
        Mark();
        {
            TWorkStop Stop(C.StopAt);
            Run({"CONTOUR", ""});
            EXPECT_GE(TWorkStop::Shown(), C.StopAt ? C.StopAt : 12);
        }
        EXPECT_TRUE(R->Done());
        EXPECT_EQ(PrintDifference(JobPrint(), Before).empty(), C.Kept) << PrintDifference(JobPrint(), Before);
        EXPECT_EQ(MainVars.UndoCount, Undo + (C.Kept ? 0 : 1));
        EXPECT_EQ(OpList.CamCnt, Ops + (C.Kept ? 0 : 1));
        EXPECT_EQ(CountObjs(MainVars.DataStart), Objs + (C.Kept ? 0 : 6));
        EXPECT_EQ(MainVars.FileSaved, C.Kept);
        EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
        EXPECT_EQ(DeadOpLink(), "");
        const auto Log = NewLog();
        EXPECT_EQ(std::find(Log.begin(), Log.end(), "Usr:ComContour stopped, drawing as before CONTOUR") != Log.end(),
                  C.Kept);
    }
}

// Escape while the paths of squares closer together than the tool are joined round
// each pair: the job is as it was; without Escape each pair has one path.
TEST_F(LongStopTest, ContourStoppedWhileItsPathsKeepOffTheOutlines) {
    // Escape from the contour's Nth showing on (the redraws it starts are not counted).
    struct TEscapeAt : TWindowOver {
        int At = 0, Seen = 0;
        bool ShowWork(int Percent, const std::string& Text) override {
            Under.ShowWork(Percent, Text);  // the held clock moves on
            if (Percent >= 0 && Text == "CONTOUR") ++Seen;
            return At > 0 && Seen >= At;
        }
    };
    // Three pairs of squares 1 mm apart (the tool is 2 mm wide), the pairs far apart: six
    // showings while the copies are cut, six while the paths are made, three while the
    // pairs are joined; 14: the second pair's.
    for (const int At : {14, 0}) {
        SCOPED_TRACE(At);
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags &= uint8_t(~FlagSelected);
        const Extended Y = OpList.CamCnt * 20.0L;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 2; ++k) AddRect({i * 40.0L + k * 11, Y}, {i * 40.0L + k * 11 + 10, Y + 8}, true);
        MainVars.FileSaved = true;
        const int Undo = MainVars.UndoCount, Ops = OpList.CamCnt;
        const int Objs = CountObjs(MainVars.DataStart);
        std::string Before;
        R->ExpectModal("ContourDialog", [&Before](TForm& F) {
            F.Find<TControl>("RBtnOutside")->Click();
            F.ClickButton("BitBtnOK");
            Before = JobPrint();
            return mrOk;
        });
        R->ExpectMessage(mrOk, At ? "Tvorba kontury byla přerušena klávesou Esc" : "Nástroj se nevejde mezi obrysy");
        {
            TWorkStop Stop(0);
            TEscapeAt Escape;
            Escape.At = At;
            Run({"CONTOUR", ""});
            EXPECT_EQ(Escape.Seen, At ? At : 15);
        }
        EXPECT_TRUE(R->Done());
        const bool Kept = At > 0;
        EXPECT_EQ(PrintDifference(JobPrint(), Before).empty(), Kept) << PrintDifference(JobPrint(), Before);
        EXPECT_EQ(MainVars.UndoCount, Undo + (Kept ? 0 : 1));
        EXPECT_EQ(OpList.CamCnt, Ops + (Kept ? 0 : 1));
        EXPECT_EQ(CountObjs(MainVars.DataStart), Objs + (Kept ? 0 : 3));
        EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
        EXPECT_EQ(DeadOpLink(), "");
    }
}

// An operation rebuilt by OPEDIT has no snapshot of CONTOUR to go back to: it is built
// to its end, Escape or not.
TEST_F(LongStopTest, ContourRebuiltByOpEditIsNotStopped) {
    TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
    ContourSide("in");
    ASSERT_EQ(OpList.CamCnt, 1);
    R->ExpectModal("ContourDialog", [](TForm& F) {
        F.Find<TControl>("RBtnOutside")->Click();
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    Sq->Flags |= FlagSelected;
    Mark();
    {
        TWorkStop Stop(1);
        Run({"OPEDIT", ""});
    }
    EXPECT_TRUE(R->Done());
    EXPECT_EQ(OpList.CamCnt, 1);
    EXPECT_TRUE(OpList.Cam[0].Outside);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 2);
    EXPECT_EQ(DeadOpLink(), "");
    for (const std::string& L : NewLog()) EXPECT_EQ(L.find("stopped"), std::string::npos) << L;
}

}  // namespace
