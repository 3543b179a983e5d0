// The tool library's OK asks before it stores everything in the library, through the
// dialog's own widgets: No goes back to the dialog with what was typed in it, Cancel is
// the way to drop it and asks, and OK answered Yes stores what was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RealProgram.h"
#include "core/Glob.h"
#include "core/UniLang.h"
#include "tools/ToolMatLibDg.h"

namespace {
using namespace QtProbe;

class LibraryOkQuestionTest : public RealProgramTest {};

// Each step runs from the event loop on its own, so a dialog that closes does so before
// the next step looks at it.
TEST_F(LibraryOkQuestionTest, NoToOkStaysWithTheEditsAndYesStoresThem) {
    int Tid = -1;
    bool Typed = false, StayedAfterOk = false, StayedAfterCancel = false, Done = false;
    std::string KeptAfterOk, KeptAfterCancel;
    std::vector<std::string> OkNo, CancelNo, OkYes;
    // Clicks Button of the library, every message box answered with Escape (No) or Enter
    // (Yes); what they said into Said.
    auto Click = [this](TControl* Button, bool No, std::vector<std::string>& Said) {
        TMessageAnswers Answers(No);
        UserClick(FormViewOf(*Program, *ToolMatLibDialog), Button);
        Pump(300);
        Said = Answers.Texts();
    };
    auto Open = [] { return ActiveModalForm() == ToolMatLibDialog; };
    When(Open, [&] {
        TToolMatLibDialog& L = *ToolMatLibDialog;
        TQtFormView* D = FormViewOf(*Program, L);
        // The first tool's geometry page, its lower diameter typed over.
        const std::vector<TTreeNode>& N = L.TrVLibList->Nodes;
        int Node = -1;
        for (int i = 0; i < int(N.size()) && Node < 0; ++i)
            if (N[size_t(i)].Text == "Geometrie") Node = i;
        if (Node >= 0) {
            for (int P = N[size_t(Node)].Parent; P >= 0; P = N[size_t(P)].Parent) ExpandTreeNode(D, L.TrVLibList, P, true);
            Pump(50);
            if (ClickTreeNode(D, L.TrVLibList, Node)) {
                Pump(50);
                Tid = L.LibNodes[size_t(Node)].Tid;
                Typed = TypeOver(D, L.EditToolDSpodni, "2.5");
            }
        }
        if (!Typed) {
            Done = true;
            return Click(L.SbtnCancel, false, CancelNo);
        }
        Click(L.SbtnOk, true, OkNo);
        When([] { return true; }, [&] {
            StayedAfterOk = Open();
            if (!StayedAfterOk) {
                Done = true;
                return;
            }
            KeptAfterOk = ToolMatLibDialog->EditToolDSpodni->Text;
            Click(ToolMatLibDialog->SbtnCancel, true, CancelNo);
            When([] { return true; }, [&] {
                StayedAfterCancel = Open();
                Done = true;
                if (!StayedAfterCancel) return;
                KeptAfterCancel = ToolMatLibDialog->EditToolDSpodni->Text;
                Click(ToolMatLibDialog->SbtnOk, false, OkYes);
            });
        });
    });
    ASSERT_TRUE(ClickMenuItem(View, "CAM", "Knihovna nástrojů"));
    ASSERT_TRUE(PumpUntil([&] { return Done && ActiveModalForm() == nullptr; }, 30000));
    ASSERT_TRUE(Typed);
    ASSERT_GE(Tid, 0);
    const std::string OkAsks = Msg[94] + "\r\n" + Msg[96], CancelAsks = Msg[95] + "\r\n" + Msg[96];
    EXPECT_EQ(OkNo, std::vector<std::string>{OkAsks});
    EXPECT_TRUE(StayedAfterOk);
    EXPECT_EQ(KeptAfterOk, "2.5");
    EXPECT_EQ(CancelNo, std::vector<std::string>{CancelAsks});
    EXPECT_TRUE(StayedAfterCancel);
    EXPECT_EQ(KeptAfterCancel, "2.5");
    EXPECT_EQ(OkYes, std::vector<std::string>{OkAsks});
    ASSERT_LT(size_t(Tid), Glob.ToolLib.size());
    EXPECT_EQ(double(Glob.ToolLib[size_t(Tid)].Tool.SpodniPrumer), 2.5);
}

}  // namespace
