// What the drawing area does for the user beside the drawing, in the real window: the
// backdrop picture chosen in the settings, the pointer following a centred wheel zoom,
// the operation picker's hint going once the pointer is back over the drawing, and the
// operations panel following settings read from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/ContourDg.h"
#include "cam/SelOpsDg.h"
#include "commands/Help.h"
#include "core/ErrLogDg.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniDraw.h"
#include "core/UniPline.h"
#include "shell/DefaultCfg.h"
#include "shell/SetDg.h"
#include "shell/SetDgFields.h"
#include "support/CmdHarness.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

class WindowServicesTest : public RealProgramTest {
protected:
    bool Showing(TForm& Form) { return ViewVisible(FormViewOf(*Program, Form)); }
    // The pixel of world point P as the drawing area shows it.
    uint32_t ShownAt(const Osy& P) {
        const TPoint Px = WorldToPixel(P);
        return ShownPixel(View, F->PaintBoxDraw, Px.X, Px.Y);
    }
    // Two contours of the same rectangle, "Kontura1" and "Kontura2", each with its path
    // on layer 1; the rectangle selected.
    void TwoContoursOfOneRectangle() {
        Glob.TabLayer[1].Show = Glob.TabLayer[LayerOrig].Show = true;
        EnPline.RectangleAdd(Osy{10, 10}, Osy{30, 20}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
        Source = MainVars.DataEnd;
        for (int n = 0; n < 2; ++n) {
            EnPline.RectangleAdd(Osy{9.0L - n, 9.0L - n}, Osy{31.0L + n, 21.0L + n}, 1, MainVars.DataStart,
                                 MainVars.DataEnd);
            TCamOp& Op = OpList.Cam[n];
            Op.Name = "Kontura" + std::to_string(n + 1);
            Op.OpType = OpTypeContour;
            Op.MasterOp = -1;
            Op.La1 = 1;
            CamOpAddParent(Source, n);
            CamOpAddChild(MainVars.DataEnd, n);
        }
        OpList.CamCnt = 2;
        Source->Flags |= FlagSelected;
        F->CamOpsToPanel();
    }
    TObjHeader* Source = nullptr;
};

// A picture chosen with "Načíst" on the "BitMapa" page, its size typed and "Použít"
// ticked: after OK the drawing area shows it with its lower left corner at the origin
// and its longer side as long as typed.
TEST_F(WindowServicesTest, TheBackdropChosenInTheSettingsShowsUnderTheDrawing) {
    constexpr uint32_t Red = 0x0000FF, Blue = 0xFF0000;
    const std::string Picture = Dir() + "/podklad.png";
    ASSERT_TRUE(WritePicture(Picture, 40, 20, Red, Blue));
    Glob.BitmapUse = false;
    bool Answered = false;
    When([this] { return SetDialog && Showing(*SetDialog); },
         [&, this] {
             TQtFormView* D = FormViewOf(*Program, *SetDialog);
             ASSERT_TRUE(UserClickItem(D, SetDialog->LBoxTabs, spBitmap));
             TControl* Load = SetDialog->FindComponent("BtnLoadBitMap");
             ASSERT_TRUE(PumpUntil([&] { return WidgetShown(D, Load); }, 5000));
             When([&] { return AcceptFileDialog(Picture); }, [] {});
             ASSERT_TRUE(ClickWidget(D, Load));
             ASSERT_TRUE(PumpUntil([&] { return SetDialog->LblBitMapFile->Caption == Picture; }, 10000));
             ASSERT_TRUE(TypeOver(D, SetDialog->FindComponent("EditSizeBitMap"), "100"));
             ASSERT_TRUE(UserClick(D, SetDialog->FindComponent("ChBoxUseBitMap")));
             Answered = true;
             ClickWidget(D, SetDialog->BitBtnOK);
         });
    TypeKeys(View, "set\r");
    ASSERT_TRUE(PumpUntil([&] { return SetDialog && !Showing(*SetDialog); }, 20000));
    ASSERT_TRUE(Answered);
    EXPECT_TRUE(Glob.BitmapUse);
    EXPECT_EQ(Glob.BitmapFile, Picture);
    // 100 x 50 mm: red left of x = 50, blue right of it, the background above y = 50.
    TypeKeys(View, "zoomlim\r");
    Pump(200);
    EXPECT_EQ(ShownAt({23.7L, 21.3L}), Red);
    EXPECT_EQ(ShownAt({73.7L, 31.3L}), Blue);
    EXPECT_EQ(ShownAt({73.7L, 61.3L}), ColorRoundTrip(Glob.BackColor));
    // "Použít" off again: the picture goes.
    Glob.BitmapUse = false;
    TypeKeys(View, "redraw\r");
    Pump(200);
    EXPECT_EQ(ShownAt({23.7L, 21.3L}), ColorRoundTrip(Glob.BackColor));
}

// With "ZoomCenter" on, a wheel turn over the drawing puts the point under the pointer in
// the middle of the window, and the system pointer follows it there.
TEST_F(WindowServicesTest, ACentredWheelZoomMovesThePointerToTheMiddle) {
    Glob.ZoomCenter = true;
    const int X = int(Glob.OknoStart.x + Glob.Okno.x / 4), Y = int(Glob.OknoStart.y + Glob.Okno.y / 4);
    ASSERT_TRUE(MouseMove(View, F->PaintBoxDraw, X, Y));
    Pump(100);
    const int MidX = F->Left + F->Width / 2, MidY = F->Top + F->Height / 2;
    int PX = 0, PY = 0;
    PointerPos(PX, PY);
    ASSERT_FALSE(PX == MidX && PY == MidY);
    const Extended Width = Glob.ZoomMax.x - Glob.ZoomMin.x;
    ASSERT_TRUE(MouseWheel(View, F->PaintBoxDraw, X, Y, Glob.WheelCheck ? -120 : 120));
    Pump(100);
    EXPECT_LT(Glob.ZoomMax.x - Glob.ZoomMin.x, Width);
    PointerPos(PX, PY);
    EXPECT_EQ(PX, MidX);
    EXPECT_EQ(PY, MidY);
}

// The operation picker of OPEDIT shows the status of the row under the pointer; once the
// pointer moves over the drawing that hint is gone.
TEST_F(WindowServicesTest, APointerMoveOverTheDrawingReleasesThePickersHint) {
    TwoContoursOfOneRectangle();
    const TMessageAnswers Messages;
    // OPEDIT on the selection as it is; in the picker the pointer first goes over row
    // Hover, then the first row is taken and the contour dialog cancelled.
    auto OpEdit = [this](int Hover, bool& Hinted) {
        bool Opened = false;
        Source->Flags |= FlagSelected;
        WhenModal("SelOpsDialog", [&Hinted, &Opened, Hover](TQtFormView* D) {
            Opened = true;
            Pump(100);
            Hinted = WidgetHasToolTip(D, SelOpsDialog->ListBoxOps);
            if (Hover >= 0) {
                ASSERT_TRUE(UserMoveOverItem(D, SelOpsDialog->ListBoxOps, Hover));
                // The hint reaches the widget from the event loop: wait for it, not for a time.
                Hinted = PumpUntil([&] {
                    return OpList.LastHintIndex == Hover && WidgetHasToolTip(D, SelOpsDialog->ListBoxOps);
                }, 10000);
            }
            ASSERT_TRUE(UserClickItem(D, SelOpsDialog->ListBoxOps, 0));
            ClickWidget(D, SelOpsDialog->SbtnOk);
        });
        WhenModal("ContourDialog", [](TQtFormView* D) { ClickWidget(D, ContourDialog->BitBtnCancel); });
        TypeKeys(View, "opedit\r\r");
        return PumpUntil([&] { return !ActiveModalForm(); }, 20000) && Opened;
    };
    bool Hinted = false;
    ASSERT_TRUE(OpEdit(1, Hinted));
    ASSERT_TRUE(Hinted);
    ASSERT_FALSE(SelOpsDialog->ListBoxOps->Hint.empty());
    ASSERT_TRUE(MouseMove(View, F->PaintBoxDraw, int(Glob.OknoStart.x + Glob.Okno.x / 2),
                          int(Glob.OknoStart.y + Glob.Okno.y / 2)));
    PumpUntil([] { return OpList.LastHintIndex == -1 && SelOpsDialog->ListBoxOps->Hint.empty(); }, 10000);
    EXPECT_EQ(OpList.LastHintIndex, -1);
    EXPECT_TRUE(SelOpsDialog->ListBoxOps->Hint.empty());
    // The picker opened again shows no hint before the pointer is over a row.
    ASSERT_TRUE(OpEdit(-1, Hinted));
    EXPECT_FALSE(Hinted);
}

// "Načíst Default.cfg" in the settings dialog: a file that hides the contours leaves none
// in the operations panel.
TEST_F(WindowServicesTest, TheOperationsPanelFollowsTheSettingsRead) {
    TwoContoursOfOneRectangle();
    Glob.ViewPanelOps = 1;
    F->PanelOpsOn();
    ASSERT_EQ(F->ListBoxOps->Items.size(), 2u);
    std::vector<std::string> Lines;
    ASSERT_TRUE(ReadTextLines(DefaultCfgPath(), Lines));
    bool Found = false;
    for (std::string& L : Lines)
        if (L.find("ShowContours=") != std::string::npos) {
            L = L.substr(0, L.find('=') + 1) + "FALSE";
            Found = true;
        }
    ASSERT_TRUE(Found);
    ASSERT_TRUE(WriteTextLinesSafe(DefaultCfgPath(), Lines));
    When([this] { return SetDialog && Showing(*SetDialog); },
         [this] { ClickWidget(FormViewOf(*Program, *SetDialog), SetDialog->BtnLoad); });
    TypeKeys(View, "set\r");
    ASSERT_TRUE(PumpUntil([&] { return SetDialog && !Showing(*SetDialog); }, 20000));
    EXPECT_FALSE(Glob.OpShowContours);
    EXPECT_TRUE(F->ListBoxOps->Items.empty());
}

// Started with "debug", the window shows its debug panel at the side, beside the layer
// panel. Wherever the desktop puts the window, the drawing ends where those panels
// begin, and the event log opened from the about box stands over the drawing, leaving
// both panels in sight.
class DebugWindowTest : public WindowServicesTest {
protected:
    std::vector<std::string> StartArgs() const override { return {"debug"}; }
    static bool Meet(const TWidgetRect& A, const TWidgetRect& B) {
        return A.Left < B.Left + B.Width && B.Left < A.Left + A.Width && A.Top < B.Top + B.Height &&
               B.Top < A.Top + A.Height;
    }
};

TEST_F(DebugWindowTest, TheEventLogAndTheDrawingLeaveThePanelsInSight) {
    ASSERT_TRUE(F->PanelDebug && F->PanelDebug->Visible && F->LayPanel->Visible);
    // A window manager puts a new window where it likes (below its title bar and the
    // desktop's panel), not at the screen's corner.
    PlaceWindow(View, 160, 90, 1100, 700);
    Pump(100);
    F->RecalcOkno();
    const TWidgetRect Pb = WidgetRectOnScreen(View, F->PaintBoxDraw);
    const TWidgetRect Area{Pb.Left + int(Glob.OknoStart.x), Pb.Top + int(Glob.OknoStart.y), int(Glob.Okno.x),
                           int(Glob.Okno.y)};
    ASSERT_GT(Area.Width, 0);
    for (const TControl* P : {static_cast<TControl*>(F->LayPanel), static_cast<TControl*>(F->PanelDebug)})
        EXPECT_FALSE(Meet(Area, WidgetRectOnScreen(View, P))) << "the drawing runs under " << P->Name;
    When([this] { return HelpDialog && Showing(*HelpDialog); },
         [this] { ClickWidget(FormViewOf(*Program, *HelpDialog), HelpDialog->Button1); });
    PressKey("F1");
    ASSERT_TRUE(PumpUntil([] { return ErrLogDialog && ErrLogDialog->Visible; }, 10000));
    Pump(100);
    const TWidgetRect Log = WidgetRectOnScreen(FormViewOf(*Program, *ErrLogDialog), nullptr);
    for (const TControl* P : {static_cast<TControl*>(F->LayPanel), static_cast<TControl*>(F->PanelDebug)})
        EXPECT_FALSE(Meet(Log, WidgetRectOnScreen(View, P))) << "the log covers " << P->Name;
    EXPECT_EQ(Log.Left, Area.Left);
    EXPECT_EQ(Log.Top, Area.Top);
    EXPECT_EQ(Log.Width, Area.Width);
    ErrLogDialog->Close();
}

// The event log belongs to its window: opened from the about box, it goes where the
// window goes when the desktop moves it or the user sizes it (a restored window too small
// for the log's row of buttons), stays over the drawing (the menus, the toolbar and the
// layer and debug panels in sight, nothing below the window), is kept above its own
// window and not above the desktop's other windows, and Return closes it as its OK does.
TEST_F(DebugWindowTest, TheEventLogFollowsTheWindowAndStaysWithinIt) {
    PlaceWindow(View, 160, 90, 1100, 700);
    When([this] { return HelpDialog && Showing(*HelpDialog); },
         [this] { ClickWidget(FormViewOf(*Program, *HelpDialog), HelpDialog->Button1); });
    PressKey("F1");
    ASSERT_TRUE(PumpUntil([] { return ErrLogDialog && ErrLogDialog->Visible; }, 10000));
    TQtFormView* LogView = FormViewOf(*Program, *ErrLogDialog);
    EXPECT_TRUE(BelongsOnlyTo(LogView, View));
    const struct {
        const char* Name;
        int X, Y, Width, Height;
    } Places[] = {{"moved", 420, 260, 1100, 700}, {"moved and made smaller", 60, 40, 900, 560},
                  {"made larger", 60, 40, 1300, 820}};
    for (const auto& P : Places) {
        SCOPED_TRACE(P.Name);
        PlaceWindow(View, P.X, P.Y, P.Width, P.Height);
        Pump(100);
        const TWidgetRect Pb = WidgetRectOnScreen(View, F->PaintBoxDraw);
        const TWidgetRect Area{Pb.Left + int(Glob.OknoStart.x), Pb.Top + int(Glob.OknoStart.y), int(Glob.Okno.x),
                               int(Glob.Okno.y)};
        const TWidgetRect Log = WidgetRectOnScreen(LogView, nullptr);
        EXPECT_EQ(Log.Left, Area.Left);
        EXPECT_EQ(Log.Top, Area.Top);
        EXPECT_EQ(Log.Width, Area.Width);
        EXPECT_LE(Log.Top + Log.Height, Area.Top + Area.Height);
        for (const TControl* C : {static_cast<TControl*>(F->LayPanel), static_cast<TControl*>(F->PanelDebug),
                                  F->FindComponent("IconsPanel")})
            EXPECT_FALSE(Meet(Log, WidgetRectOnScreen(View, C))) << "the log covers " << C->Name;
        // Every button of the log within it.
        for (const TControl* B : {static_cast<TControl*>(ErrLogDialog->SBtnIndent),
                                  static_cast<TControl*>(ErrLogDialog->BtnOK)}) {
            const TWidgetRect R = WidgetRectOnScreen(LogView, B);
            EXPECT_LE(R.Left + R.Width, Log.Left + Log.Width) << B->Name;
            EXPECT_LE(R.Top + R.Height, Log.Top + Log.Height) << B->Name;
        }
    }
    ActivateWindow(LogView);
    ASSERT_TRUE(UserKey(LogView, ErrLogDialog->REditLog, "Return"));
    EXPECT_TRUE(PumpUntil([] { return !ErrLogDialog->Visible; }, 5000));
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Syslog Close"));
}

}  // namespace
