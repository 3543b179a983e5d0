// The tool dialog, driven as a user drives it: layer tabs, fields, the pass table, OK,
// Cancel, the machining-set and report buttons, and the small dialogs it opens.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "commands/ComTool.h"
#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolSmallDgs.h"
#include "tools/UniTType.h"

namespace {

class ToolDialogTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        SetCfgDecimalSeparator('.');
        InitMaterial();
        InitToolLib();
        InitToolType();
        InitTool();
        CreateConfirmDialog();
        CreateCopyFromToolDialog();
        CreateGenParamDialog();
        CreateToolLibOpenDialog();
        CreateToolLocDialog();
        CreateToolDialog();
    }

    // The grid rows as a user types them (depth, plunge feed, feed, speed).
    static void TypeRows(TToolDialog& D, const std::vector<std::vector<std::string>>& Rows) {
        D.BtnLayClearTab->Click();
        for (size_t r = 0; r < Rows.size(); ++r)
            for (size_t c = 0; c < Rows[r].size(); ++c) D.StrGridLayParam->EditCell(int(c) + 1, int(r), Rows[r][c]);
    }

    TScriptResponder R;
};

TEST_F(ToolDialogTest, BallToolOnT3SurvivesSaveAndOpen) {
    R.ExpectModal("ToolDialog", [](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        D.TabControl->ChoosePage(2);
        D.EditToolJmNastroje->TypeText("Kulová 3mm");
        D.CboxToolTType->ChooseItem(3);
        D.EditToolDSpodni->TypeText("3");
        D.EditToolR->TypeText("1.5");
        D.EditToolU->TypeText("0");  // a vertical flank: its 3 mm neck is narrower than the bottom
        D.EditToolBrit->TypeText("5");
        TypeRows(D, {{"0.5", "?", "8", "12000"}, {"1", "2", "8", "12000"}, {"1.5", "2", "8", "12000"},
                     {"2", "2", "8", "12000"}});
        D.BitBtnOK->Click();
        return mrOk;
    });
    ComTool();
    ASSERT_TRUE(R.Done());
    const TTool want = Glob.Tool[3];
    EXPECT_EQ(want.JmNastroje, "Kulová 3mm");
    EXPECT_EQ(want.ToolType, 3);
    EXPECT_EQ(want.SpodniPrumer, 3);
    EXPECT_EQ(LastUsedPass(want), 4);
    EXPECT_EQ(want.Pruchod[1].Zapich, -1);
    EXPECT_EQ(want.Pruchod[4].Hloubka, 2);
    const std::string job = InDir("job.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(job, true, true)));
    // Start afresh, then open the job.
    InitMaterial();
    InitTool();
    TReadResult Read;
    ASSERT_TRUE(LoadYdfFile(job, TYdfLoadOptions::Whole(false), Read));
    Read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    EXPECT_TRUE(Glob.Tool[3] == want);
}

TEST_F(ToolDialogTest, CancelKeepsTheTools) {
    const TToolArr before = Glob.Tool;
    R.ExpectModal("ToolDialog", [this](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        D.TabControl->ChoosePage(2);
        D.EditToolDSpodni->TypeText("9");
        R.ExpectMessage(mrYes, Msg[95]);
        D.BitBtnCancel->Click();
        return mrNone;
    });
    ComTool();
    EXPECT_TRUE(R.Done());
    for (int n = 1; n <= ToolLayerCount; ++n) EXPECT_TRUE(Glob.Tool[n] == before[n]) << n;
}

// The dialog changes only its working copy: OK hands back the tools the user changed
// with their layers (and the layers a tool was applied to with automatic regeneration),
// and its caller puts the tools in place. Shown again and cancelled (nothing changed, so
// nothing asked), it hands back nothing confirmed.
TEST_F(ToolDialogTest, OkHandsBackTheChangedLayers) {
    const TToolArr before = Glob.Tool;
    Glob.AutoRegen = true;
    ToolDialog->TabControl->ActivePageIndex = 1;
    R.ExpectModal("ToolDialog", [](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        EXPECT_EQ(D.CurLayer(), 2);
        D.EditToolJmNastroje->TypeText("T2 edited");
        D.TabControl->ChoosePage(4);
        D.EditToolJmNastroje->TypeText("T5 applied");
        D.BtnApply->Click();
        D.BitBtnOK->Click();
        return mrOk;
    });
    ToolDialog->ShowModal();
    EXPECT_TRUE(R.Done());
    const TToolChanges C = ToolDialog->Changes;
    EXPECT_TRUE(C.Confirmed);
    std::vector<uint8_t> changed;
    for (const TToolChanges::TChanged& c : C.Changed) changed.push_back(c.Layer);
    EXPECT_EQ(changed, (std::vector<uint8_t>{2, 5}));
    ASSERT_EQ(C.Changed.size(), 2u);
    EXPECT_EQ(C.Changed[0].Tool.JmNastroje, "T2 edited");
    EXPECT_EQ(C.Applied, (std::vector<uint8_t>{5}));
    for (int n = 1; n <= ToolLayerCount; ++n) EXPECT_TRUE(Glob.Tool[n] == before[n]) << n;
    PutChangedTools(C);
    EXPECT_EQ(Glob.Tool[2].JmNastroje, "T2 edited");
    EXPECT_EQ(Glob.Tool[5].JmNastroje, "T5 applied");
    EXPECT_TRUE(Glob.Tool[3] == before[3]);
    R.ExpectModal("ToolDialog", [](TForm& F) {
        static_cast<TToolDialog&>(F).BitBtnCancel->Click();
        return mrNone;
    });
    ToolDialog->ShowModal();
    EXPECT_TRUE(R.Done());
    EXPECT_FALSE(ToolDialog->Changes.Confirmed);
    EXPECT_TRUE(ToolDialog->Changes.Changed.empty());
    EXPECT_TRUE(ToolDialog->Changes.Applied.empty());
}

// An operation that deepens a layer's live tool while the dialog is open keeps its
// passes at OK unless the user changed that layer in the dialog.
TEST_F(ToolDialogTest, OkKeepsLiveToolsChangedMeanwhile) {
    Glob.Tool[5].Material.Tech.ApPercent = false;
    Glob.Tool[5].Material.Tech.Ap = 0.5L;
    R.ExpectModal("ToolDialog", [](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        EXPECT_EQ(DepthToTool(2, 5, false), TPassFault::None);  // what an operation's depth service does
        D.TabControl->ChoosePage(1);
        D.EditToolJmNastroje->TypeText("T2 edited");
        D.BitBtnOK->Click();
        return mrOk;
    });
    ComTool();
    EXPECT_EQ(LastUsedPass(Glob.Tool[5]), 4);
    EXPECT_EQ(Glob.Tool[2].JmNastroje, "T2 edited");
}

// OK without a change keeps the tool's values exactly: the texts shown have 15 digits,
// and a value read back from them would differ in the last bits and mark the operations.
TEST_F(ToolDialogTest, OkWithoutChangeKeepsExactValues) {
    Glob.Tool[13].Pruchod[1].Hloubka = 1 / 3.0L;
    Glob.Tool[13].Pruchod[1].Posuv = 2 / 3.0L;
    Glob.Tool[13].Material.Tech.Vc = 100 / 7.0L;
    ASSERT_EQ(Glob.Tool[13].SpodniPrumer, 0.2L * 13);  // computed at start-up
    const TToolArr Before = Glob.Tool;
    for (bool MmPerMinute : {false, true}) {
        Glob.SpolParObr.VelUnit = MmPerMinute ? MmPerMin : MmPerSec;
        R.ExpectModal("ToolDialog", [](TForm& F) {
            auto& D = static_cast<TToolDialog&>(F);
            D.TabControl->ChoosePage(12);
            D.TabControl->ChoosePage(11);
            D.TabControl->ChoosePage(12);
            D.BitBtnOK->Click();
            return mrOk;
        });
        ComTool();
        ASSERT_TRUE(R.Done());
        // (The cutting data are the calculator's, recomputed when the dialog shows.)
        for (int n = 1; n <= ToolLayerCount; ++n) {
            const TTool &A = Glob.Tool[n], &B = Before[n];
            EXPECT_TRUE(CompareTool(A, B) && ComparePlunge(A.Material.Zapich, B.Material.Zapich)) << n;
            ASSERT_EQ(LastUsedPass(A), LastUsedPass(B)) << n;
            for (int i = 1; i <= LastUsedPass(B); ++i) EXPECT_TRUE(A.Pruchod[i] == B.Pruchod[i]) << n << " " << i;
        }
    }
}

TEST_F(ToolDialogTest, PassTableRows) {
    struct Case {
        const char* Name;
        std::vector<std::vector<std::string>> Rows;
        std::vector<Extended> Depths;
        Extended Feed2;
    };
    const std::vector<Case> cases = {
        {"a hole ends the table", {{"0.5", "?", "5", "10000"}, {"", "", "", ""}, {"1.5", "?", "5", "10000"}}, {0.5L}, 0},
        {"decimal comma and sum", {{"2,5", "?", "5", "1"}, {"1+1.5+1", "3", "6", "1"}}, {2.5L, 3.5L}, 6},
        {"negative feed ends it", {{"1", "?", "5", "1"}, {"2", "?", "-1", "1"}}, {1}, 0},
    };
    ToolDialog->DoShow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TypeRows(*ToolDialog, c.Rows);
        // Whether every row typed was taken: one after the end is told as lost.
        size_t typed = 0;
        for (const auto& r : c.Rows) typed += std::any_of(r.begin(), r.end(), [](const auto& t) { return !t.empty(); });
        EXPECT_EQ(ToolDialog->EditToPruchod(1), typed == c.Depths.size());
        const TTool& T = ToolTmp[1];
        ASSERT_EQ(LastUsedPass(T), int(c.Depths.size()));
        for (size_t i = 0; i < c.Depths.size(); ++i) EXPECT_EQ(T.Pruchod[i + 1].Hloubka, c.Depths[i]);
        if (c.Feed2) {
            EXPECT_EQ(T.Pruchod[2].Posuv, c.Feed2);
        }
    }
    // In mm/min a feed of 300 is stored as 5 and shown as 300 again.
    Glob.SpolParObr.VelUnit = MmPerMin;
    TypeRows(*ToolDialog, {{"1", "?", "300", "1000"}});
    EXPECT_TRUE(ToolDialog->EditToPruchod(1));
    EXPECT_EQ(ToolTmp[1].Pruchod[1].Posuv, 5);
    ToolDialog->PruchodToEdit(1);
    EXPECT_EQ(ToolDialog->StrGridLayParam->Cells[3][0], "300");
    EXPECT_EQ(ToolDialog->StrGridLayParam->Cells[2][0], "?");
}

// A cell that does not read keeps the dialog open at OK, marked red and named, and the
// layer's table stays as it was (before, the table ended there and OK emptied it).
TEST_F(ToolDialogTest, OkWithAPassTableTypoKeepsTheDialogAndTheTable) {
    struct Case {
        const char* Name;
        int Row, Col;
        const char* Text;
        const char* Head;
    } Cases[] = {
        {"depth of the first pass", 0, 1, "abc", "Hloubka"},
        {"feed of the second pass", 1, 3, "5x", "Posuv"},
        {"an empty speed in a filled row", 1, 4, "", "Otáčky"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Glob.Tool[1].Pruchod[1] = {0.5L, -1, 5, 10000};
        Glob.Tool[1].Pruchod[2] = {1, -1, 5, 10000};
        const TToolArr before = Glob.Tool;
        R.ExpectModal("ToolDialog", [&](TForm& F) {
            auto& D = static_cast<TToolDialog&>(F);
            D.TabControl->ChoosePage(0);
            TypeRows(D, {{"0.5", "?", "5", "10000"}, {"1", "?", "5", "10000"}});
            D.StrGridLayParam->EditCell(C.Col, C.Row, C.Text);
            R.ExpectMessage(mrOk, std::string(C.Head) + " (" + std::to_string(C.Row + 1) + ".)");
            D.ModalResult = mrNone;
            D.BitBtnOK->Click();
            EXPECT_EQ(D.ModalResult, mrNone);  // still open
            const auto& Colors = D.StrGridLayParam->CellColors;
            EXPECT_TRUE(size_t(C.Col) < Colors.size() && Colors[size_t(C.Col)][size_t(C.Row)] == clRed);
            // Another layer is not shown over the typo either.
            R.ExpectMessage(mrOk, C.Head);
            D.TabControl->ChoosePage(1);
            EXPECT_EQ(D.TabControl->ActivePageIndex, 0);
            R.ExpectMessage(mrYes, Msg[95]);
            D.BitBtnCancel->Click();
            return mrCancel;
        });
        ComTool();
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(TCmdHarness::LogHas(std::string("Err:Value not taken (") + C.Head + " (" + std::to_string(C.Row + 1) +
                                        ".): " + C.Text + ")"));
        EXPECT_EQ(LastUsedPass(Glob.Tool[1]), 2);
        EXPECT_TRUE(Glob.Tool[1] == before[1]);
    }
    // Mended, the table is taken.
    R.ExpectModal("ToolDialog", [](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        D.TabControl->ChoosePage(0);
        TypeRows(D, {{"0.5", "?", "5", "10000"}, {"1", "?", "5", "10000"}, {"1.5", "?", "5", "10000"}});
        D.BitBtnOK->Click();
        return D.ModalResult;
    });
    ComTool();
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(LastUsedPass(Glob.Tool[1]), 3);
}

TEST_F(ToolDialogTest, ConstantIncrementSpreadsBetweenFirstAndLast) {
    ToolDialog->DoShow();
    for (const auto& [first, want] : std::vector<std::pair<std::string, std::vector<Extended>>>{
             {"1", {1, 1.5L, 2, 2.5L, 3}}, {"", {0.6L, 1.2L, 1.8L, 2.4L, 3}}}) {
        TypeRows(*ToolDialog, {{first, "?", "5", "1"}, {"9", "?", "5", "1"}, {"9", "?", "5", "1"}, {"9", "?", "5", "1"},
                               {"3", "?", "8", "1"}});
        ToolDialog->BtnLayConstIncrement->Click();
        const TTool& T = ToolTmp[1];
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(double(T.Pruchod[i + 1].Hloubka), double(want[i]), 1e-12) << first << " " << i;
            EXPECT_EQ(T.Pruchod[i + 1].Posuv, 8);
        }
    }
}

TEST_F(ToolDialogTest, TechnologyReport) {
    ToolTmp = Glob.Tool;
    for (int n = 1; n <= ToolLayerCount; ++n) ToolTmp[n].Pruchod[1].Hloubka = -1;
    ToolTmp[1].JmNastroje = "A";
    ToolTmp[1].Pruchod[1] = TPruchod{0.5L, -1, 5, 10000};
    ToolTmp[5].JmNastroje = "B";
    ToolTmp[5].Pruchod[1] = TPruchod{1, 2.25L, 12.5L, 24000};
    ToolTmp[5].Pruchod[2] = TPruchod{12, 2.25L, 12.5L, 24000};
    Glob.JmSouboru = "job";
    const std::vector<std::string> r = ToolReportLines();
    const std::vector<std::string> want = {
        "Jméno souboru: job", "  PocatekXY:   ", "  RozmerPolot: ", "  MatPolot:    Výchozí materiál", "  Poznamka:    ",
        "", "T1: A ", "Pruchod  Hloubka   Zapich    Posuv   Otacky",
        "    1      0.500   -1.000    5.000    10000", "", "T5: B ", "Pruchod  Hloubka   Zapich    Posuv   Otacky",
        "    1      1.000    2.250   12.500    24000", "    2     12.000    2.250   12.500    24000", ""};
    EXPECT_EQ(r, want);
}

TEST_F(ToolDialogTest, MachiningSetButtonsWriteDotSet) {
    ToolDialog->DoShow();
    ToolDialog->EditToolJmNastroje->TypeText("Z množiny");
    R.ExpectSave(InDir("job.txt"));
    ToolDialog->BtnSaveSet->Click();
    ASSERT_TRUE(TextFileExists(InDir("job.set")));
    ToolDialog->EditToolJmNastroje->TypeText("jiný");
    ASSERT_TRUE(ToolDialog->EditToTool(1, true));
    R.ExpectOpen(InDir("job.set"));
    ToolDialog->BtnOpenSet->Click();
    EXPECT_EQ(ToolDialog->EditToolJmNastroje->Text, "Z množiny");
    EXPECT_TRUE(R.Done());
}

// Cancel leaves the job exactly as the dialog found it: a machining set opened in the
// dialog brings its tools and its rapid feed and clearance heights only with OK. The
// question whether to lose the changes is asked only when something was changed.
TEST_F(ToolDialogTest, CancelLeavesTheJobAsItWas) {
    TSpolParObr& S = Glob.SpolParObr;
    S.Rychloposuv = 77, S.PrejezdNadMat = 7, S.PrejezdNadUpin = 25, S.DepthToPlunge = 3;
    S.VelUnit = MmPerMin, S.PocatekXY = "střed", S.Poznamka = "z množiny";
    Glob.Tool[3].JmNastroje = "T3 z množiny";
    ASSERT_TRUE(WriteTextLinesSafe(InDir("high.set"), MillsetLines(true, false)));
    InitTool();
    S = TSpolParObr{};
    S.Rychloposuv = 50, S.PrejezdNadMat = 2, S.PrejezdNadUpin = 10, S.DepthToPlunge = 0.5L;
    const TSpolParObr job = S;
    const TToolArr tools = Glob.Tool;
    // What a user may do in the dialog before Cancel; Asked: Cancel asks first.
    const struct {
        const char* Name;
        std::function<void(TToolDialog&)> Do;
        bool Asked;
    } Cases[] = {
        {"nothing", [](TToolDialog&) {}, false},
        {"tabs and pages looked at",
         [](TToolDialog& D) {
             D.TabControl->ChoosePage(12);
             D.PageControl1->ChoosePage(2);
             D.TabControlToolPlunge->ChoosePage(3);
             D.TabControl->ChoosePage(2);
             D.TabControl->ChoosePage(12);
         },
         false},
        {"a set opened",
         [this](TToolDialog& D) {
             R.ExpectOpen(InDir("high.set"));
             D.BtnOpenSet->Click();
             D.TabControl->ChoosePage(2);
             EXPECT_EQ(D.EditToolJmNastroje->Text, "T3 z množiny");
         },
         true},
        {"a diameter typed", [](TToolDialog& D) { D.EditToolDSpodni->TypeText("9"); }, true},
        {"a number that does not read", [](TToolDialog& D) { D.EditToolTnum->TypeText("x"); }, true},
        {"a pass typed on another tab",
         [](TToolDialog& D) {
             D.TabControl->ChoosePage(4);
             D.StrGridLayParam->EditCell(1, 0, "0.25");
             D.TabControl->ChoosePage(5);
         },
         true},
        {"the common parameters changed",
         [this](TToolDialog& D) {
             R.ExpectModal("GenParamDialog", [](TForm& F) {
                 auto& G = static_cast<TGenParamDialog&>(F);
                 G.EditVyskaUpin->TypeText("4");
                 G.BitBtnOK->Click();
                 return mrOk;
             });
             D.BtnGeneralParam->Click();
         },
         true},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        R.ExpectModal("ToolDialog", [&](TForm& F) {
            auto& D = static_cast<TToolDialog&>(F);
            c.Do(D);
            if (c.Asked) R.ExpectMessage(mrYes, Msg[95]);
            D.BitBtnCancel->Click();
            return mrNone;
        });
        ComTool();
        ASSERT_TRUE(R.Done());
        size_t questions = 0;
        for (const std::string& shown : R.Shown) questions += shown.find(Msg[95]) != std::string::npos;
        EXPECT_EQ(questions, c.Asked ? 1u : 0u);
        R.Shown.clear();
        EXPECT_TRUE(Glob.SpolParObr == job);
        for (int n = 1; n <= ToolLayerCount; ++n) EXPECT_TRUE(Glob.Tool[n] == tools[n]) << n;
    }
    // OK takes the set whole.
    R.ExpectModal("ToolDialog", [this](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        R.ExpectOpen(InDir("high.set"));
        D.BtnOpenSet->Click();
        D.BitBtnOK->Click();
        return mrOk;
    });
    ComTool();
    ASSERT_TRUE(R.Done());
    EXPECT_EQ(S.Rychloposuv, 77);
    EXPECT_EQ(S.PrejezdNadMat, 7);
    EXPECT_EQ(S.PrejezdNadUpin, 25);
    EXPECT_EQ(S.VelUnit, MmPerMin);
    EXPECT_EQ(Glob.Tool[3].JmNastroje, "T3 z množiny");
}

TEST_F(ToolDialogTest, CommonParametersInMmPerMin) {
    Glob.SpolParObr.Rychloposuv = 50;
    Glob.SpolParObr.VelUnit = MmPerMin;
    R.ExpectModal("GenParamDialog", [this](TForm& F) {
        auto& G = static_cast<TGenParamDialog&>(F);
        EXPECT_EQ(G.EditRychloposuv->Text, "3000");
        G.EditRychloposuv->TypeText("6000");
        G.EditVyskaMat->TypeText("x");
        G.RBtnMmPerSec->Click();
        EXPECT_EQ(G.EditRychloposuv->Text, "100");
        G.RBtnMmPerMin->Click();
        // A height that does not read keeps the dialog open, named; nothing is taken.
        R.ExpectMessage(mrOk, "Výška přejezdu nad materálem [mm]: \"x\" není číslo");
        G.BitBtnOK->Click();
        EXPECT_EQ(G.ModalResult, mrNone);
        EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 50);
        G.EditVyskaMat->TypeText("1 mm");
        G.BitBtnOK->Click();
        return mrOk;
    });
    ToolDialog->DoShow();
    ToolDialog->BtnGeneralParam->Click();
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 100);
    EXPECT_EQ(Glob.SpolParObr.PrejezdNadMat, 1);
    EXPECT_EQ(ToolDialog->LabLayFeedUnit->Caption, "[mm/min]");
    EXPECT_EQ(ToolDialog->LabToolVf->Caption, "Vf - Posuv [mm/min]");
}

TEST_F(ToolDialogTest, LibraryPickListsToolsOfTheCurrentMaterial) {
    Glob.ToolLib[1].Tool.ToolType = 1;
    Glob.ToolLib[2].Material.push_back(Glob.ToolLib[2].Material[0]);
    Glob.ToolLib[3].Material[0].MID = 7;
    R.ExpectModal("ToolLibOpenDialog", [](TForm& F) {
        auto& P = static_cast<TToolLibOpenDialog&>(F);
        EXPECT_EQ(P.LboxTools->Items.size(), 5u);  // 2mm, 3mm, 4mm twice, 6mm
        EXPECT_EQ(P.LboxTools->Items[0], "Fréza válc. 2mm T#=0 D#=0 Dia=2.0 L=10.0");
        EXPECT_FALSE(P.BitBtnOk->Enabled);
        P.ChBoxTType[1]->Click();
        EXPECT_EQ(P.LboxTools->Items.size(), 4u);
        P.SbtnShowAll->Click();
        EXPECT_EQ(P.LboxTools->Items.size(), 5u);
        P.LboxTools->ChooseItem(4);
        EXPECT_TRUE(P.BitBtnOk->Enabled);
        P.BitBtnOk->Click();
        return mrOk;
    });
    Glob.ToolLoc = 1;
    ToolDialog->DoShow();
    ToolDialog->TabControl->ChoosePage(3);
    const auto passes = ToolTmp[4].Pruchod;
    ToolDialog->BtnOpenTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(LibPickIndex, 4);
    EXPECT_EQ(ToolTmp[4].JmNastroje, "Fréza válc. 6mm");
    ASSERT_EQ(LastUsedPass(ToolTmp[4]), LastUsedPass(Glob.Tool[4]));
    EXPECT_TRUE(ToolTmp[4].Pruchod[1] == passes[1]);
    EXPECT_EQ(ToolDialog->EditToolDSpodni->Text, "6");
}

// Per cent of a diameter of 0 is 0 mm, and a depth of cut of 0 divides no depth into
// passes: the unit buttons turn the share into millimetres for the length to be typed
// and refuse the way back (no length is a share of no diameter), and OK refuses the
// depth of cut, each naming its field; the tools stay as they were.
TEST_F(ToolDialogTest, ZeroDiameterAndZeroDepthOfCutAreRefused) {
    Glob.Tool[3].SpodniPrumer = 0;
    Glob.Tool[3].Material.Zapich[0].SpiralRadPercent = true;
    const TToolTech tech = Glob.Tool[3].Material.Tech;
    R.ExpectModal("ToolDialog", [this](TForm& F) {
        auto& D = static_cast<TToolDialog&>(F);
        D.TabControl->ChoosePage(2);
        const TToolTech& T = ToolTmp[3].Material.Tech;
        struct Case {
            TSpeedButton* Btn;
            TEdit* Edit;
            const bool* Percent;
        };
        for (const Case& c : {Case{D.SbtnToolApUnits, D.EditToolAp, &T.ApPercent},
                              Case{D.SBtnToolAeUnits, D.EditToolAe, &T.AePercent},
                              Case{D.SbtnToolSpiralRadUnits, D.EditToolSpiralRad,
                                   &ToolTmp[3].Material.Zapich[0].SpiralRadPercent}}) {
            SCOPED_TRACE(c.Btn->Name);
            EXPECT_TRUE(*c.Percent);
            c.Btn->Click();
            EXPECT_EQ(c.Edit->Text, "0");
            EXPECT_EQ(c.Btn->Caption, "[mm]");
            EXPECT_FALSE(*c.Percent);
            R.ExpectMessage(mrOk, Msg[97] + "Ds = Spodní průměr");
            c.Btn->Click();
            EXPECT_EQ(c.Btn->Caption, "[mm]");
            EXPECT_FALSE(*c.Percent);
        }
        D.EditToolAp->TypeText("0");
        R.ExpectMessage(mrOk, "Ap - Max. hloubka: \"0\" musí být větší než 0");
        D.BitBtnOK->Click();
        return mrOk;
    });
    ComTool();
    EXPECT_TRUE(R.Done());
    const TToolTech& T = Glob.Tool[3].Material.Tech;
    EXPECT_EQ(T.Ap, tech.Ap);
    EXPECT_EQ(T.ApPercent, tech.ApPercent);
    EXPECT_EQ(T.AePercent, tech.AePercent);
    EXPECT_TRUE(Glob.Tool[3].Material.Zapich[0].SpiralRadPercent);
}

// The geometry file of a layer tool: saved under another extension it is written as
// ".geo"; opened over a changed tool it brings the geometry back and keeps the passes.
TEST_F(ToolDialogTest, GeometryFileRoundTrip) {
    Glob.ToolLoc = 2;
    ToolDialog->DoShow();
    ToolDialog->TabControl->ChoosePage(3);
    TToolDialog& D = *ToolDialog;
    D.EditToolJmNastroje->TypeText("Kužel 60°");
    D.CboxToolTType->ChooseItem(2);
    D.EditToolDSpodni->TypeText("0.2");
    D.EditToolU->TypeText("60");
    D.EditToolDHorni->TypeText("6");
    D.EditToolTnum->TypeText("7");
    R.ExpectSave(InDir("tool.Tool"));
    D.BtnSaveTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    ASSERT_TRUE(TextFileExists(InDir("tool.geo")));
    const TTool saved = ToolTmp[4];
    TypeRows(D, {{"0.5", "?", "5", "10000"}, {"1", "?", "5", "10000"}});
    D.EditToolJmNastroje->TypeText("jiný");
    D.EditToolDSpodni->TypeText("3");
    D.EditToolTnum->TypeText("1");
    ASSERT_TRUE(D.EditToTool(4, true));
    R.ExpectOpen(InDir("tool.geo"));
    D.BtnOpenTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_TRUE(R.Done());
    const TTool& T = ToolTmp[4];
    EXPECT_EQ(T.JmNastroje, "Kužel 60°");
    EXPECT_EQ(T.ToolType, 2);
    EXPECT_EQ(T.SpodniPrumer, saved.SpodniPrumer);
    EXPECT_EQ(T.UhelSpicky, 60);
    EXPECT_EQ(T.HorniPrumer, 6);
    EXPECT_EQ(T.Tnum, 7);
    EXPECT_EQ(LastUsedPass(T), 2);
    EXPECT_EQ(D.EditToolDSpodni->Text, "0.2");
}

// A geometry or set file that is no file (a FIFO) or too large (3 GB of holes) is refused
// before it is read, the message naming the file and why: it said "Vstupní soubor není
// dostupný !" or took the memory of the whole file.
TEST_F(ToolDialogTest, GeometryAndSetFilesAreReadWithinTheirLimit) {
    alarm(60);  // a FIFO read would wait for ever: the test program ends instead
    ASSERT_EQ(mkfifo(InDir("pipe.geo").c_str(), 0600), 0);
    const std::string huge = WriteFile("huge.set", "TOOLS\r\n");
    ASSERT_EQ(truncate(huge.c_str(), int64_t(3) << 30), 0);
    Glob.ToolLoc = 2;  // the geometry from a file, as GeometryFileRoundTrip opens it
    ToolDialog->DoShow();
    ToolDialog->TabControl->ChoosePage(3);
    TToolDialog& D = *ToolDialog;
    R.ExpectOpen(InDir("pipe.geo"));
    R.ExpectMessage(mrOk, InDir("pipe.geo") + " není soubor");
    D.BtnOpenTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    R.ExpectOpen(huge);
    R.ExpectMessage(mrOk, "Soubor " + huge + " je příliš velký (3,0 GB), soubory tohoto druhu program čte do 64 MB.");
    D.BtnOpenSet->Click();
    EXPECT_TRUE(R.Done());
    alarm(0);
}

// The pick dialog's type filter grows with the type list: a tool of type 35 is listed
// and its filter is there for "Všechny / žádný" to switch on.
TEST_F(ToolDialogTest, PickFilterFollowsTheTypeList) {
    Glob.MillToolType.resize(40);
    ASSERT_TRUE(ToolTypeToFile(InDir("TTypeDef.ytf")));
    InitToolType();
    ASSERT_TRUE(FileToToolType(InDir("TTypeDef.ytf")));
    CreateToolLibOpenDialog();
    EXPECT_EQ(LibPickTypeFilter.size(), 40u);
    Glob.ToolLib[0].Tool.ToolType = 35;
    R.ExpectModal("ToolLibOpenDialog", [](TForm& F) {
        auto& P = static_cast<TToolLibOpenDialog&>(F);
        EXPECT_EQ(P.LboxTools->Items.size(), 5u);
        P.SbtnShowAll->Click();
        EXPECT_EQ(P.LboxTools->Items.size(), 5u);
        return mrCancel;
    });
    ToolLibOpenDialog->ShowModal();
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(LibPickTypeFilter[35]);
}

// The calculator's page flags show on the tabs: a geometry input that does not read
// turns the caption of the "Info/Geo" tab red, a cutting input that breaks its rule
// that of "RezPod", until they read again.
TEST_F(ToolDialogTest, PageTabsShowTheCalculatorsFlags) {
    ToolDialog->DoShow();
    TToolDialog& D = *ToolDialog;
    auto release = [](TEdit* E, const std::string& Text) { E->TypeText(Text); };
    auto colours = [&D] {
        return std::vector<uint32_t>{D.TabInfo->TabColor, D.TabRezPod->TabColor, D.TabZapich->TabColor,
                                     D.TabVystupy->TabColor};
    };
    const std::vector<uint32_t> none(4, clDefault);
    EXPECT_EQ(colours(), none);  // the default tool shown is valid
    EXPECT_EQ(D.EditToolN->Text, "8000");
    const std::string r = D.EditToolR->Text, ap = D.EditToolAp->Text;
    release(D.EditToolR, "x");
    EXPECT_EQ(colours(), (std::vector<uint32_t>{clRed, clDefault, clDefault, clDefault}));
    release(D.EditToolAp, "0");
    EXPECT_EQ(colours(), (std::vector<uint32_t>{clRed, clRed, clDefault, clDefault}));
    release(D.EditToolR, r);
    release(D.EditToolAp, ap);
    EXPECT_EQ(colours(), none);
}

// A set, a report or a geometry file that cannot be written is reported as not written,
// with its "Err:" line.
TEST_F(ToolDialogTest, UnwritableFilesAreReported) {
    const std::string blocked = WriteFile("file", "") + "/x";
    Glob.ToolLoc = 2;
    ToolDialog->DoShow();
    struct Case {
        const char* Name;
        std::function<void()> Press;
        std::string Err;
    };
    const Case cases[] = {
        {"set", [] { ToolDialog->BtnSaveSet->Click(); }, "Err:FAILED Save Millset (" + blocked + ".set)"},
        {"report", [] { ToolDialog->BtnReport->Click(); }, "Err:FAILED Save tool report (" + blocked + ".txt)"},
        {"geometry", [] { ToolDialog->BtnSaveTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0); },
         "Err:FAILED Save tool geo (" + blocked + ".geo)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        R.ExpectSave(c.Err.substr(c.Err.find('(') + 1, c.Err.size() - c.Err.find('(') - 2));
        R.ExpectMessage(mrOk, "Soubor se nepodarilo zapsat");
        c.Press();
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(TCmdHarness::LogHas(c.Err));
    }
}

}  // namespace

namespace {

// Answers every box (Yes to Cancel's question) and keeps what it said; the tool dialog
// runs the script given.
class TAnswered : public TScriptResponder {
public:
    std::function<void(TToolDialog&)> Script;
    std::vector<std::string> Told;
    int ShowModal(TForm& F) override {
        F.DoShow();
        if (Script) Script(static_cast<TToolDialog&>(F));
        if (F.ModalResult == mrNone) F.ModalResult = mrCancel;
        F.DoCloseQuery();
        F.DoClose();
        return F.ModalResult;
    }
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t) override {
        Told.push_back(Msg);
        return mrYes;
    }
};

// The shape and the passes as a new user types them. OK takes a shape whose sloped flank
// widens up to its upper diameter, and names the field that contradicts it (the cutter's
// diameter typed into the lower diameter of the shipped point); a shape left as shown is
// no typing. "Použít" splits the deepest pass by Ap, or tells which field keeps it.
TEST_F(ToolDialogTest, ShapeAndPassesAreTakenAsTypedOrNamed) {
    struct TRow {
        const char* Name;
        int Tab;  // 0-based
        std::vector<std::pair<TEdit* TToolDialog::*, const char*>> Typed;
        std::vector<std::vector<std::string>> Passes;  // typed; empty: as shown
        bool Apply;
        std::vector<const char*> Told;  // every part in what the user is told; empty: nothing
        bool Taken;                     // OK closed the dialog
        Extended Ds;                    // the layer's lower diameter afterwards
        int Rows;                       // its passes afterwards, the deepest at Deepest
        Extended Deepest;
    };
    using D = TToolDialog;
    const std::vector<TRow> Rows = {
        {"shipped, Ds 6", 0, {{&D::EditToolDSpodni, "6"}}, {}, false,
         {"Ds = Spodní průměr: \"6\"", "Dh = Horní průměr", "alespoň 6 mm"}, false, 0.2L, 1, 0.2L},
        {"shipped, Ds 6 and Dh 6", 0, {{&D::EditToolDSpodni, "6"}, {&D::EditToolDHorni, "6"}}, {}, false, {}, true,
         6, 1, 0.2L},
        {"shipped, Ds 6 and U 0", 0, {{&D::EditToolDSpodni, "6"}, {&D::EditToolU, "0"}}, {}, false, {}, true, 6, 1,
         0.2L},
        {"shipped T20 as shown", 19, {}, {}, false, {}, true, 4, 1, 0.2L},
        {"V-bit Ds 0, 10 %, Použít", 0, {{&D::EditToolDSpodni, "0"}}, {{"3", "?", "5", "10000"}}, true,
         {"Ap - Max. hloubka", "10 % ze spodního průměru", "Ds = Spodní průměr", "zůstávají"}, true, 0, 1, 3},
        {"256 passes, Použít", 0, {{&D::EditToolDSpodni, "1"}, {&D::EditToolAp, "1"}}, {{"2.56", "?", "5", "10000"}},
         true, {"nejvýše 255"}, true, 1, 1, 2.56L},
        {"255 passes, Použít", 0, {{&D::EditToolDSpodni, "1"}, {&D::EditToolAp, "1"}}, {{"2.55", "?", "5", "10000"}},
         true, {}, true, 1, 255, 2.55L},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        InitTool();
        const int La = Row.Tab + 1;
        for (TTool& T : Glob.Tool) T.DelkaBritu = 10;  // the edge takes every pass here
        TAnswered A;
        bool Taken = false;
        A.Script = [&](TToolDialog& Dg) {
            Dg.TabControl->ChoosePage(Row.Tab);
            for (const auto& [Field, Text] : Row.Typed) (Dg.*Field)->TypeText(Text);
            if (!Row.Passes.empty()) TypeRows(Dg, Row.Passes);
            if (Row.Apply) Dg.BtnApply->Click();
            Dg.BitBtnOK->Click();
            Taken = Dg.ModalResult == mrOk;
            if (!Taken) Dg.BitBtnCancel->Click();
        };
        ComTool();
        std::string Said;
        for (const std::string& T : A.Told) Said += T + "\n";
        if (Row.Told.empty()) EXPECT_EQ(Said, "");
        for (const char* Part : Row.Told) EXPECT_NE(Said.find(Part), std::string::npos) << Part << "\n" << Said;
        EXPECT_EQ(Taken, Row.Taken);
        const TTool& T = Glob.Tool[La];
        EXPECT_NEAR(double(T.SpodniPrumer), double(Row.Ds), 1e-12);
        EXPECT_EQ(LastUsedPass(T), Row.Rows);
        EXPECT_NEAR(double(T.Pruchod[LastUsedPass(T)].Hloubka), double(Row.Deepest), 1e-9);
    }
}

}  // namespace

namespace {

// Answers every road a button may take: a save dialog chooses File, a box says No, a
// modal form is cancelled; each is kept.
class TRoadAnswers : public TScriptResponder {
public:
    std::string File;
    std::vector<std::string> Told, Shown;
    int ShowModal(TForm& F) override {
        Shown.push_back(F.Name);
        return mrCancel;
    }
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t) override {
        Told.push_back(Msg);
        return mrNo;
    }
    bool SaveDialog(TSaveDialog& D) override {
        Shown.push_back("save");
        D.FileName = File;
        return true;
    }
};

// Every road that keeps or uses the tool without OK, with a field that does not read
// ("abc", a number beyond any the program holds): the field is named and nothing is
// written, applied or shown with the old value. The small dialog's "Do souboru" and the
// library steps ran on the stored tool in silence.
TEST_F(ToolDialogTest, RoadsWithoutOkNameAFieldThatDoesNotRead) {
    struct TRoad {
        const char* Name;
        int ToolLoc;
        std::function<void(TToolDialog&)> Press;
    };
    const TRoad Roads[] = {
        {"Uložit, do souboru", 2, [](TToolDialog& D) { D.BtnSaveTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0); }},
        {"Do souboru", 0,
         [](TToolDialog&) {
             ToolLocOpen = false;
             ToolLocDialog->SbtnFile->Click();
         }},
        {"Uložit do knihovny jako nový", 1,
         [](TToolDialog& D) { D.BtnSaveTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0); }},
        {"nový záznam knihovny", 1, [](TToolDialog& D) { D.SaveToolAsNew(0); }},
        {"přepsat záznam knihovny", 1, [](TToolDialog& D) { D.OverwriteLibTool(0); }},
        {"Použít", 1, [](TToolDialog& D) { D.BtnApply->Click(); }},
        {"Použít po výběru z knihovny", 1,
         [](TToolDialog& D) { D.ApplyToolToLay(D.CurLayer(), D.PageControl1->ActivePageIndex, D.CurPlunge); }},
        {"Společné par. obrábění", 1, [](TToolDialog& D) { D.BtnGeneralParam->Click(); }},
        {"společné parametry", 1, [](TToolDialog& D) { D.BtnGeneralParamClick(); }},
    };
    for (const TRoad& Road : Roads) {
        for (const char* Typed : {"abc", "1e309"}) {
            SCOPED_TRACE(std::string(Road.Name) + ", Ds " + Typed);
            InitToolLib();
            InitTool();
            CreateToolLocDialog();
            CreateToolDialog();
            TRoadAnswers A;
            A.File = InDir("road.geo");
            std::remove(A.File.c_str());
            Glob.ToolLoc = Road.ToolLoc;
            ToolDialog->DoShow();
            ToolDialog->TabControl->ChoosePage(3);
            TToolDialog& D = *ToolDialog;
            const TTool kept = ToolTmp[4];
            const auto lib = Glob.ToolLib;
            D.EditToolDSpodni->TypeText(Typed);
            Road.Press(D);
            std::string told;
            for (const std::string& t : A.Told) told += t + "\n";
            EXPECT_EQ(A.Told.size(), 1u) << told;
            EXPECT_NE(told.find("Ds = Spodní průměr"), std::string::npos) << told;
            EXPECT_TRUE(A.Shown.empty()) << A.Shown[0];
            EXPECT_FALSE(TextFileExists(A.File));
            EXPECT_EQ(Glob.ToolLib.size(), lib.size());
            EXPECT_TRUE(Glob.ToolLib[0].Tool == lib[0].Tool);
            EXPECT_TRUE(ToolTmp[4] == kept);
            EXPECT_EQ(D.EditToolDSpodni->Text, Typed);
        }
    }
}

}  // namespace

namespace {

// A tool's name, material and note typed in the dialog come back from the job after SAVE
// and OPEN as typed, or OK names what the job cannot keep: a character its code page
// lacks (a "?" then) and, on a layer tool's comma-separated line, a comma (a full stop).
TEST_F(ToolDialogTest, TextsTypedComeBackAfterSaveAndOpenOrAreNamed) {
    const struct {
        const char* Typed;
        const char* Kept;
        const char* Named;  // nullptr: nothing is told
    } cases[] = {
        {"Fréza válc. 2mm", "Fréza válc. 2mm", nullptr},
        {"Hloubka 0,5 mm, pozor", "Hloubka 0.5 mm. pozor", "čárky se v nástrojích hladin"},
        {"ab,cd", "ab.cd", "čárky se v nástrojích hladin"},
        {"abøcd", "ab?cd", "znaky ø kódová stránka programu (Windows-1250) nemá"},
        {"Ø 6,5 → ⌀", "? 6.5 ? ?", "znaky Ø → ⌀ kódová stránka programu (Windows-1250) nemá, a čárky"},
    };
    using TField = std::string TTool::*;
    const struct {
        const char* Name;
        TField Field;
        std::function<void(TToolDialog&, const std::string&)> Type;
    } fields[] = {
        {"název", &TTool::JmNastroje, [](TToolDialog& D, const std::string& T) { D.EditToolJmNastroje->TypeText(T); }},
        {"materiál", &TTool::MatNastroje, [](TToolDialog& D, const std::string& T) { D.EditToolMatNastroje->TypeText(T); }},
        {"poznámka", &TTool::Poznamka, [](TToolDialog& D, const std::string& T) { D.MemoLayPozn->Lines = {T}; }},
    };
    const std::string job = InDir("job.ydf");
    for (const auto& f : fields)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.Name) + " „" + c.Typed + "“");
            R.ExpectModal("ToolDialog", [&](TForm& F) {
                auto& D = static_cast<TToolDialog&>(F);
                D.TabControl->ChoosePage(1);
                f.Type(D, c.Typed);
                if (c.Named) R.ExpectMessage(mrOk, std::string("T2, ") + f.Name + " „" + c.Typed + "“: " + c.Named);
                D.BitBtnOK->Click();
                return mrOk;
            });
            ComTool();
            ASSERT_TRUE(R.Done());
            EXPECT_EQ(Glob.Tool[2].*f.Field, c.Typed);
            if (c.Named) EXPECT_NE(R.Shown.back().find(std::string("po uložení bude „") + c.Kept + "“"), std::string::npos);
            ASSERT_TRUE(TellWrite(SaveYdfFile(job, true, true)));
            InitTool();
            TReadResult Read;
            ASSERT_TRUE(LoadYdfFile(job, TYdfLoadOptions::Whole(false), Read));
            Read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
            EXPECT_EQ(Glob.Tool[2].*f.Field, c.Kept);
        }
}

}  // namespace
