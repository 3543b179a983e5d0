// A library tool taken into a layer through the tool dialog's own widgets, as a new
// engraver does: a V-bit picked with "Použít parametry nástroje do nastavení hladiny"
// ticked brings its type and its cutting data into the layer, and the layer's passes
// are divided again by the V-bit's depth of one pass.
#include <gtest/gtest.h>

#include <functional>

#include "RealProgram.h"
#include "core/Glob.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolPageControls.h"

namespace {
using namespace QtProbe;

class LibraryPickTest : public RealProgramTest {};

int RowOf(const std::string& Name) {
    for (size_t r = 0; r < LibPickRowMap.size(); ++r) {
        const int32_t i = LibPickRowMap[r];
        if (i >= 0 && size_t(i) < Glob.ToolLib.size() && Glob.ToolLib[size_t(i)].Tool.JmNastroje == Name) return int(r);
    }
    return -1;
}

TEST_F(LibraryPickTest, AVBitPickedWithItsParametersBringsTypeAndCuttingData) {
    int La = 0;
    bool Picked = false, Ticked = false, Typed = false;
    std::string TypeShown, SpeedShown;
    std::vector<std::string> Depths;
    WhenModal("ToolDialog", [&](TQtFormView* D) {
        La = ToolDialog->CurLayer();
        // The layer's work goes 1 mm deep.
        Typed = TypeIntoCell(D, ToolDialog->StrGridLayParam, 1, 0, "1");
        auto Pick = [&](TQtFormView* P) {
            if (Picked) return;
            const int Row = RowOf("V-fréza 60°");
            if (Row < 0 || !UserClickItem(P, ToolLibOpenDialog->LboxTools, Row)) return;
            if (!ToolLibOpenDialog->ChBoxApply->Checked) UserClick(P, ToolLibOpenDialog->ChBoxApply);
            Ticked = ToolLibOpenDialog->ChBoxApply->Checked && WidgetChecked(P, ToolLibOpenDialog->ChBoxApply);
            Picked = UserClick(P, ToolLibOpenDialog->BitBtnOk);
        };
        WhenModal("ToolLibOpenDialog", Pick);
        WhenModal("ToolLocDialog", [&, Pick](TQtFormView* L) {
            WhenModal("ToolLibOpenDialog", Pick);
            UserClick(L, ToolLocDialog->SbtnLib);
        });
        UserClick(D, ToolDialog->BtnOpenTool);
        std::function<void(TQtFormView*)> Ok = [&](TQtFormView* D2) {
            if (!Picked) return WhenModal("ToolDialog", Ok);
            TypeShown = WidgetText(D2, ToolDialog->CboxToolTType);
            SpeedShown = WidgetText(D2, ToolDialog->EditToolN);
            for (int r = 0; r < 5; ++r) Depths.push_back(CellText(D2, ToolDialog->StrGridLayParam, 1, r));
            UserClick(D2, ToolDialog->BitBtnOK);
        };
        WhenModal("ToolDialog", Ok);
    });
    ASSERT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
    Pump(200);
    ASSERT_TRUE(Typed);
    ASSERT_TRUE(Picked);
    EXPECT_TRUE(Ticked);
    EXPECT_EQ(TypeShown, "Fréza kuželová");
    EXPECT_EQ(SpeedShown, "18000");
    const std::vector<std::string> Want = {"0.3", "0.6", "0.9", "1", ""};
    EXPECT_EQ(Depths, Want);
    ASSERT_GE(La, 1);
    ASSERT_LE(La, ToolLayerCount);
    const TTool& T = Glob.Tool[size_t(La)];
    EXPECT_EQ(double(T.Pruchod[3].Hloubka), 0.9);
    EXPECT_EQ(T.JmNastroje, "V-fréza 60°");
    EXPECT_EQ(T.ToolType, 2);
    EXPECT_EQ(double(T.UhelSpicky), 60);
    EXPECT_EQ(T.Material.Tech.N, 18000);
    EXPECT_FALSE(T.Material.Tech.ApPercent);
    EXPECT_EQ(double(T.Material.Tech.Ap), 0.3);
}

}  // namespace
