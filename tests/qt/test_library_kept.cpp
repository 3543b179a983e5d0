// What the tool library shows is what its Ok stores, and the library is never replaced
// by less unasked, through the dialog's own widgets: opened again it shows no page until
// a node is chosen, a value typed on the page shown is stored by Ok, Ok clicked twice at
// once acts once, and the program's end asks before it writes a library of fewer tools
// over the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RealProgram.h"
#include "core/Glob.h"
#include "core/UniLang.h"
#include "tools/ToolMatLibDg.h"

namespace {
using namespace QtProbe;

class LibraryKeptTest : public RealProgramTest {
protected:
    static bool Open() { return ActiveModalForm() == ToolMatLibDialog; }
    // The library dialog shown from its menu item, Step run in it; true once it closed.
    bool ShowLibrary(std::function<void(TToolMatLibDialog&, TQtFormView*)> Step) {
        bool Done = false;
        When(Open, [&, Step] {
            Step(*ToolMatLibDialog, FormViewOf(*Program, *ToolMatLibDialog));
            Done = true;
            // A dialog the step left open is cancelled, so that the test goes on.
            if (!ToolMatLibDialog->Visible || ToolMatLibDialog->ModalResult != mrNone) return;
            TMessageAnswers Yes(false);
            ToolMatLibDialog->SbtnCancelClick();
            AfterEvent();
        });
        if (!ClickMenuItem(View, "CAM", "Knihovna nástrojů")) return false;
        return PumpUntil([&] { return Done && ActiveModalForm() == nullptr; }, 30000);
    }
    // The node of tool Tid with Par (lnTool, lnGeo) clicked in the tree, its parents opened.
    static bool ChooseNode(TToolMatLibDialog& L, TQtFormView* D, int32_t Tid, int Par) {
        const std::vector<TTreeNode>& N = L.TrVLibList->Nodes;
        for (int i = 0; i < int(N.size()); ++i) {
            if (L.LibNodes[size_t(i)].Tid != Tid || L.LibNodes[size_t(i)].Par != Par) continue;
            for (int P = N[size_t(i)].Parent; P >= 0; P = N[size_t(P)].Parent) ExpandTreeNode(D, L.TrVLibList, P, true);
            Pump(50);
            if (!ClickTreeNode(D, L.TrVLibList, i)) return false;
            Pump(50);
            return L.SelTID == Tid && L.SelPar == Par;
        }
        return false;
    }
    // Ok clicked (Twice: the second click right after the first, before the window had
    // its turn to close), every question answered Yes; what they said.
    static std::vector<std::string> ClickOk(TQtFormView* D, bool Twice) {
        TMessageAnswers Yes(false);
        UserClick(D, ToolMatLibDialog->SbtnOk);
        if (Twice) UserClick(D, ToolMatLibDialog->SbtnOk);
        Pump(300);
        return Yes.Texts();
    }
};

// Opened a second time the library shows no page (nothing is chosen in its tree); what is
// typed on the page of the node then chosen is what Ok stores. Without a page shown the
// lower diameter cannot be typed where no node owns it.
TEST_F(LibraryKeptTest, OpenedAgainAValueTypedOnThePageShownIsStored) {
    ASSERT_GE(Glob.ToolLib.size(), 2u);
    std::vector<std::string> First;
    ASSERT_TRUE(ShowLibrary([&](TToolMatLibDialog& L, TQtFormView* D) {
        if (ChooseNode(L, D, 0, lnGeo)) First = ClickOk(D, false);
    }));
    ASSERT_EQ(First.size(), 1u);
    bool PageAtOpen = true, FieldAtOpen = true, Typed = false;
    int32_t SelectedAtOpen = 0, Tid = -1;
    std::vector<std::string> Second;
    ASSERT_TRUE(ShowLibrary([&](TToolMatLibDialog& L, TQtFormView* D) {
        PageAtOpen = WidgetShown(D, L.PageParams);
        FieldAtOpen = WidgetShown(D, L.EditToolDSpodni);
        SelectedAtOpen = L.TrVLibList->Selected;
        // The user types where the dialog lets him: on the page it shows, else on the
        // page of the node he chooses.
        if (FieldAtOpen) Tid = L.SelTID >= 0 ? L.SelTID : 0;
        else if (ChooseNode(L, D, 1, lnGeo)) Tid = 1;
        Typed = Tid >= 0 && TypeOver(D, L.EditToolDSpodni, "5,8");
        if (Typed) Second = ClickOk(D, false);
    }));
    EXPECT_FALSE(PageAtOpen);
    EXPECT_FALSE(FieldAtOpen);
    EXPECT_EQ(SelectedAtOpen, -1);
    ASSERT_TRUE(Typed);
    EXPECT_EQ(Second, std::vector<std::string>{Msg[94] + "\r\n" + Msg[96]});
    ASSERT_LT(size_t(Tid), Glob.ToolLib.size());
    EXPECT_EQ(double(Glob.ToolLib[size_t(Tid)].Tool.SpodniPrumer), 5.8);
}

// Ok clicked twice at once: the second click, which comes while the first closes the
// dialog, does nothing; the library keeps every tool and material with the value typed.
TEST_F(LibraryKeptTest, OkClickedTwiceAtOnceActsOnce) {
    const size_t Tools = Glob.ToolLib.size(), Materials = Glob.Material.size();
    ASSERT_GT(Tools, 0u);
    std::vector<std::string> Asked;
    bool Typed = false;
    ASSERT_TRUE(ShowLibrary([&](TToolMatLibDialog& L, TQtFormView* D) {
        Typed = ChooseNode(L, D, 0, lnGeo) && TypeOver(D, L.EditToolDSpodni, "3,2");
        if (Typed) Asked = ClickOk(D, true);
    }));
    ASSERT_TRUE(Typed);
    EXPECT_EQ(Asked, std::vector<std::string>{Msg[94] + "\r\n" + Msg[96]});
    EXPECT_EQ(Glob.ToolLib.size(), Tools);
    EXPECT_EQ(Glob.Material.size(), Materials);
    EXPECT_EQ(double(Glob.ToolLib[0].Tool.SpodniPrumer), 3.2);
    // The end has nothing fewer to write: the library file is written with every tool.
    const std::string Lib = Dir() + "/ToolLib.ylf";
    {
        TMessageAnswers Escape(true);
        MainVars.FileSaved = true;
        F->Close();
        Pump(50);
        Program.reset();
        EXPECT_TRUE(Escape.Texts().empty()) << Escape.Texts().front();
    }
    EXPECT_NE(ReadFile(Lib).find("[ToolLib]=" + std::to_string(Tools) + "\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(Lib).find("LoDia=3.2\r\n"), std::string::npos);
}

// A tool deleted in the library and kept with Ok: the program's end asks before the
// library of fewer tools replaces the file, and Zrušit leaves the file as it was.
TEST_F(LibraryKeptTest, TheEndAsksBeforeALibraryOfFewerToolsReplacesTheFile) {
    const std::string Lib = Dir() + "/ToolLib.ylf", Before = ReadFile(Lib);
    const size_t Tools = Glob.ToolLib.size();
    ASSERT_NE(Before.find("[ToolLib]=" + std::to_string(Tools) + "\r\n"), std::string::npos);
    bool Deleted = false;
    ASSERT_TRUE(ShowLibrary([&](TToolMatLibDialog& L, TQtFormView* D) {
        if (!ChooseNode(L, D, 0, lnTool)) return;
        {
            TMessageAnswers Yes(false);
            Deleted = UserClick(D, L.SbtnDelete);
            Pump(100);
        }
        if (Deleted) ClickOk(D, false);
    }));
    ASSERT_TRUE(Deleted);
    ASSERT_EQ(Glob.ToolLib.size(), Tools - 1);
    std::vector<std::string> Asked;
    {
        TMessageAnswers Escape(true);
        MainVars.FileSaved = true;
        F->Close();
        Pump(50);
        Program.reset();
        Asked = Escape.Texts();
    }
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find("má nyní méně záznamů, než kolik jich program načetl ze souboru " + Lib + " (nástrojů " +
                            std::to_string(Tools - 1) + " místo " + std::to_string(Tools) + ")"),
              std::string::npos)
        << Asked[0];
    EXPECT_EQ(ReadFile(Lib), Before);
}

}  // namespace
