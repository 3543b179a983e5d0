// Small road blocks of the first day, in the real window: the tool dialog's check of the
// cutting edge's length names the field it is about and the tab bar shows the layer
// whose page is shown; Tab in the pass table stays in its value columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Glob.h"
#include "tools/ToolDialog.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

class RoadBlocksTest : public RealProgramTest {};

// T1's edge typed shorter than its first pass, then the tab T2 clicked: the message
// names the field and the values, the dialog stays on T1 with the tab T1 shown; with a
// long enough edge the tab T2 takes its page along.
TEST_F(RoadBlocksTest, ToolDialogEdgeCheckNamesTheFieldAndTheTabShownIsThePageShown) {
    std::vector<std::string> Asked;
    int TabAfterRefusal = -1, PageAfterRefusal = -1, TabAfterFix = -1, PageAfterFix = -1;
    bool Typed = false, Clicked = false, Closed = false;
    WhenModal("ToolDialog", [&](TQtFormView* D) {
        const int First = ToolDialog->TabControl->ActivePageIndex;
        Typed = First == 0 && TypeOver(D, ToolDialog->EditToolBrit, "0.05");
        {
            TMessageAnswers Ok;
            Clicked = UserClickTab(D, ToolDialog->TabControl, 1);
            Pump(300);
            Asked = Ok.Texts();
        }
        TabAfterRefusal = WidgetValue(D, ToolDialog->TabControl);
        PageAfterRefusal = ToolDialog->TabControl->ActivePageIndex;
        TypeOver(D, ToolDialog->EditToolBrit, "5");
        UserClickTab(D, ToolDialog->TabControl, 1);
        Pump(200);
        TabAfterFix = WidgetValue(D, ToolDialog->TabControl);
        PageAfterFix = ToolDialog->TabControl->ActivePageIndex;
        Closed = UserClick(D, ToolDialog->BitBtnOK);
    });
    ASSERT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
    Pump(300);
    ASSERT_TRUE(Typed);
    ASSERT_TRUE(Clicked);
    EXPECT_TRUE(Closed);
    ASSERT_EQ(Asked.size(), 1u);
    const std::string& M = Asked[0];
    EXPECT_NE(M.find("Pro zvolené hloubky je délka břitu malá"), std::string::npos) << M;
    EXPECT_NE(M.find("B = Délka břitu"), std::string::npos) << M;
    EXPECT_NE(M.find("0,05 mm"), std::string::npos) << M;
    EXPECT_NE(M.find("průchod 1"), std::string::npos) << M;
    EXPECT_EQ(PageAfterRefusal, 0);
    EXPECT_EQ(TabAfterRefusal, 0);
    EXPECT_EQ(PageAfterFix, 1);
    EXPECT_EQ(TabAfterFix, 1);
}

// The pass table typed and OK pressed at once: the edge check takes the table as typed.
// A step deeper than the cutting edge (in the first pass, or between two) is warned
// about and OK still closes the dialog with the table; steps within the edge are not.
TEST_F(RoadBlocksTest, OkWarnsOfAStepTypedDeeperThanTheCuttingEdge) {
    const struct {
        std::vector<std::string> Depths;  // typed into the depth column, row by row
        int Pass;                         // the pass warned about; 0: none
    } Cases[] = {{{"5"}, 1}, {{"0.5", "3"}, 2}, {{"0.5", "1"}, 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Depths.back());
        std::vector<std::string> Asked;
        bool Typed = true, Closed = false;
        WhenModal("ToolDialog", [&](TQtFormView* D) {
            Typed = TypeOver(D, ToolDialog->EditToolBrit, "1");
            // Each pass row whole: its depth, plunge feed, feed and speed.
            for (size_t r = 0; r < C.Depths.size(); ++r)
                for (const auto& [Col, Text] : {std::pair<int, std::string>{1, C.Depths[r]}, {2, "?"}, {3, "5"}, {4, "10000"}})
                    Typed = TypeIntoCell(D, ToolDialog->StrGridLayParam, Col, int(r), Text) && Typed;
            TMessageAnswers Ok;
            Closed = UserClick(D, ToolDialog->BitBtnOK);
            Pump(300);
            Asked = Ok.Texts();
            // A dialog that refuses its OK is the fault reported, not a hang.
            QtProbe::After(8000, [A = Alive] {
                if (*A && ActiveModalForm() == ToolDialog) EndModalWindows();
            });
        });
        ASSERT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
        Pump(300);
        ASSERT_TRUE(Typed);
        EXPECT_TRUE(Closed);
        EXPECT_EQ(ActiveModalForm(), nullptr);
        EXPECT_EQ(Glob.Tool[1].Pruchod[C.Depths.size()].Hloubka, std::stold(C.Depths.back()));
        if (C.Pass == 0) {
            EXPECT_TRUE(Asked.empty()) << Asked.front();
            continue;
        }
        ASSERT_EQ(Asked.size(), 1u);
        EXPECT_NE(Asked[0].find("Pro zvolené hloubky je délka břitu malá"), std::string::npos) << Asked[0];
        EXPECT_NE(Asked[0].find("průchod " + std::to_string(C.Pass)), std::string::npos) << Asked[0];
    }
}

// Tab from a row's last value goes to the next row's depth, not onto its number "2.",
// and Shift+Tab back; a value typed there lands in the depth column.
TEST_F(RoadBlocksTest, TabInThePassTableStaysInTheValueColumns) {
    bool Typed = false, Closed = false, AtNext = false, AtBack = false;
    int Col = -1, Row = -1, BackCol = -1, BackRow = -1;
    std::string Number, Depth;
    WhenModal("ToolDialog", [&](TQtFormView* D) {
        TStringGrid* G = ToolDialog->StrGridLayParam;
        Typed = TypeIntoCell(D, G, 4, 0, "12000");
        PressKey("Tab");
        AtNext = CurrentCell(D, G, Col, Row);
        PressKey("Shift+Tab");
        AtBack = CurrentCell(D, G, BackCol, BackRow);
        PressKey("Tab");
        // The second pass typed cell by cell, Tab between them.
        // Each key to the widget that has the focus then: the first opens the cell's
        // editor, which takes the others.
        const auto Type = [](const std::string& V) {
            for (char Ch : V) {
                TypeToFocus(std::string(1, Ch));
                Pump(20);
            }
        };
        for (const char* V : {"0.4", "?", "5"}) {
            Type(V);
            PressKey("Tab");
        }
        Type("12000");
        PressKey("Return");
        Pump(100);
        Number = G->Cells[0][1];
        Depth = G->Cells[1][1];
        // (The dialog closes once this answer has returned to its loop.)
        Closed = UserClick(D, ToolDialog->BitBtnOK);
        // A dialog that refuses its OK is the fault reported, not a hang.
        QtProbe::After(8000, [A = Alive] {
            if (*A && ActiveModalForm() == ToolDialog) EndModalWindows();
        });
    });
    const TMessageAnswers Answers;
    ASSERT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
    EXPECT_TRUE(Answers.Texts().empty()) << Answers.Texts().front();
    Pump(300);
    ASSERT_TRUE(Typed);
    EXPECT_TRUE(Closed);
    ASSERT_TRUE(AtNext);
    EXPECT_EQ(Col, 1);
    EXPECT_EQ(Row, 1);
    EXPECT_EQ(Number, "2.");
    EXPECT_EQ(Depth, "0.4");
    ASSERT_TRUE(AtBack);
    EXPECT_EQ(BackCol, 4);
    EXPECT_EQ(BackRow, 0);
    // The second pass reached T1's tool.
    EXPECT_EQ(double(Glob.Tool[1].Pruchod[2].Hloubka), 0.4);
    EXPECT_EQ(double(Glob.Tool[1].Pruchod[2].Otacky), 12000);
}

}  // namespace
