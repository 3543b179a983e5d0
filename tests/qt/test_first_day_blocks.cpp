// The small road blocks of a new user's first day, met in the real window through Qt's
// own widgets: the question before NEW and OPEN stepped back from with Escape, and a
// text line longer than a text record holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "commands/Help.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "platform/qt/QtDesktop.h"
#include "shell/NewFileDg.h"
#include "RealProgram.h"
#include "support/CmdHarness.h"

namespace {
using namespace QtProbe;

class FirstDayBlocksTest : public RealProgramTest {
protected:
    int Objects() const {
        int n = 0;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) ++n;
        return n;
    }
};

// Escape (or closing the box) on "Uložit soubor ?" stops NEW and OPEN with the unsaved
// drawing kept; "Ne" still discards it.
TEST_F(FirstDayBlocksTest, EscapeOnTheSaveQuestionKeepsTheDrawing) {
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_EQ(Objects(), 1);
    ASSERT_FALSE(MainVars.FileSaved);
    // NEW from the File menu, OPEN typed on the command line: one question for both.
    const std::function<void()> Commands[] = {[&] { ClickMenuItem(View, "Soubor", "Nový"); },
                                              [&] { TypeKeys(View, "open\r"); }};
    for (const auto& Command : Commands) {
        std::vector<std::string> Asked;
        {
            TMessageAnswers Escape(true);
            Command();
            Pump(200);
            Asked = Escape.Texts();
        }
        ASSERT_EQ(Asked.size(), 1u);
        EXPECT_NE(Asked[0].find("Uložit soubor"), std::string::npos);
        EXPECT_FALSE(ForeignModalShowing());  // no file dialog followed
        EXPECT_EQ(Objects(), 1);
        EXPECT_FALSE(MainVars.FileSaved);
    }
    // "Ne" keeps its meaning: the drawing goes.
    bool Asked = false;
    When([] { return ForeignModalShowing(); }, [&] { Asked = ClickMessageBoxNo(); });
    TypeKeys(View, "new\r");
    Pump(200);
    EXPECT_TRUE(Asked);
    EXPECT_EQ(Objects(), 0);
}

// TEXT keeps at most 255 characters of a line and says so when it cuts one.
TEST_F(FirstDayBlocksTest, TextLongerThanARecordHoldsIsCutWithAMessage) {
    const std::string Long(300, 'A');
    TMessageAnswers Ok;
    TypeKeys(View, "text\r10 10\r" + Long + "\r");
    Pump(200);
    ASSERT_EQ(Ok.Texts().size(), 1u);
    EXPECT_NE(Ok.Texts()[0].find("255"), std::string::npos) << Ok.Texts()[0];
    ASSERT_NE(MainVars.DataEnd, nullptr);
    ASSERT_EQ(MainVars.DataEnd->Type, ObjText);
    EXPECT_EQ(AsText(MainVars.DataEnd)->Text.Get().size(), 255u);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Text cut to 255 characters (300)"));
}

// A click anywhere on a layer's row, its number too, makes that layer the drawing layer.
TEST_F(FirstDayBlocksTest, AClickOnALayersNumberMakesItCurrent) {
    for (const auto& [Part, Layer] : {std::pair{"LbT3", 3}, std::pair{"ShCiT5", 5}, std::pair{"ShT7", 7}}) {
        SCOPED_TRACE(Part);
        ASSERT_TRUE(UserClick(View, F->FindComponent(Part)));
        EXPECT_EQ(Glob.LayerDraw, Layer);
    }
}

// The tool hint of a layer row goes away when a command starts, though the pointer
// never left the row (a dialog or a new drawing came in front of it).
TEST_F(FirstDayBlocksTest, LayerToolHintGoesWhenACommandStarts) {
    ASSERT_TRUE(UserClick(View, F->FindComponent("ShT2")));
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_EQ(MainVars.DataEnd->Layer, 2);
    F->LayPanelUpdate();
    // The pointer enters the row (the window's own enter event is not made offscreen).
    F->LayerRowMouseEnter(2);
    Pump(100);
    ASSERT_TRUE(WidgetShown(View, F->PanelHint));
    MainVars.FileSaved = true;
    TypeKeys(View, "new\r");
    Pump(100);
    EXPECT_FALSE(WidgetShown(View, F->PanelHint));
}

// The wizard's origin: the lower left is chosen from the start, every button says
// where it puts the origin, and the view shows the whole plate afterwards.
TEST_F(FirstDayBlocksTest, WizardOriginIsChosenAndExplainedAndThePlateIsInView) {
    Glob.ShowNewFileDg = true;
    bool Seen = false;
    WhenModal("NewFileDialog", [&](TQtFormView* D) {
        TNewFileDialog& W = *NewFileDialog;
        if (!UserClick(D, W.BitBtnOk) || !UserClick(D, W.BitBtnOk)) return;  // job kind, material
        if (!UserClickItem(D, W.RGrStockShape, 1)) return;
        Pump(100);
        Seen = WidgetChecked(D, W.Origin[0]);
        for (TRadioButton* R : W.Origin) Seen = Seen && WidgetHasToolTip(D, R);
        UserClick(D, W.BitBtnOk);
        if (W.ModalResult == mrNone) UserKey(D, W.PageControl, "Escape");
    });
    TypeKeys(View, "new\r");
    Pump(100);
    EXPECT_TRUE(Seen);
    EXPECT_EQ(Glob.StockOrigin, 1);
    // The 100 x 50 plate at the origin lies inside the view.
    EXPECT_LE(double(Glob.ZoomMin.x), 0.0);
    EXPECT_LE(double(Glob.ZoomMin.y), 0.0);
    EXPECT_GE(double(Glob.ZoomMax.x), 100.0);
    EXPECT_GE(double(Glob.ZoomMax.y), 50.0);
    EXPECT_LT(double(Glob.ZoomMax.x - Glob.ZoomMin.x), 400.0);
}

// F1's help box opens the manual in the desktop's browser.
TEST_F(FirstDayBlocksTest, HelpBoxOpensTheManual) {
    WriteFile("Manual.htm", "<html></html>");
    std::string Opened;
    // The Qt desktop with the document noted, not opened.
    struct TNoteDesktop : TQtDesktop {
        std::string& Opened;
        explicit TNoteDesktop(std::string& O) : Opened(O) {}
        bool OpenDocument(const std::string& Path) override {
            Opened = Path;
            return true;
        }
    } Notes(Opened);
    TDesktop* const Saved = SetDesktop(&Notes);
    bool Clicked = false;
    WhenModal("HelpDialog", [&](TQtFormView* D) {
        Clicked = UserClick(D, HelpDialog->ButtonManual);
        Pump(50);
        UserKey(D, HelpDialog->Button1, "Escape");
    });
    WindowKey(View, "F1");
    Pump(200);
    SetDesktop(Saved);
    EXPECT_TRUE(Clicked);
    EXPECT_EQ(Opened, Glob.ProgramDir + "/Manual.htm");
}

}  // namespace
