// Small road blocks of the first day, in the real window: the tool dialog's check of the
// cutting edge's length names the field it is about and the tab bar shows the layer
// whose page is shown.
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

}  // namespace
