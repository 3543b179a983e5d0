// A long repaint shows its progress in the main window's bar, and the events the bar lets
// run meanwhile (a pointer move, a resize) neither paint into the half-painted picture
// nor get lost: the resize's full repaint follows, and the pixels end as a full repaint's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniDraw.h"
#include "core/UniPline.h"
#include "core/WorkProgress.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/ScriptResponder.h"
#include "platform/qt/QtProbe.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtResponder.h"
#include "shell/Main.h"
#include "shell/MainView.h"
#include "shell/ProgramFolder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/WindowOver.h"
#include "QtDrawingArea.h"

namespace {

constexpr int AreaW = 400, AreaH = 300, GrownW = 460, GrownH = 330;

class RedrawProgressTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        SwitchWizardOff();  // the test is not about the new-job wizard
        Area = std::make_unique<TQtDrawingArea>(Dir(), AreaW, AreaH, 4);
        H = Area->H.get();
        Glob.SelObjWidth = 3;
        Glob.SelObjOpac = 0.5f;
        // Enough records for the repaint to report its progress several times.
        for (int i = 0; i < 3000; ++i) {
            const Extended X = (i % 90) + 2, Y = (i / 90) * 2 + 2;
            EnPline.LineAdd({X, Y}, {X + 3, Y + 1.5L}, uint8_t(1 + i % 5), MainVars.DataStart, MainVars.DataEnd);
            // Half-transparent selected pens: a record painted twice shows.
            MainVars.DataEnd->Flags |= FlagSelected;
        }
        Prev = SetResponder(&R);
    }
    void TearDown() override {
        WorkShowAfterMs = 1000;
        SetResponder(Prev);
        Area.reset();
        KestrilonTest::TearDown();
    }
    TMainForm& F() { return H->Form(); }

    std::vector<uint32_t> Pixels(int W, int Ht) {
        std::vector<uint32_t> Out;
        for (int y = 0; y < Ht; ++y)
            for (int x = 0; x < W; ++x) Out.push_back(QtProbe::CanvasPixel(MainCanvas, x, y));
        return Out;
    }
    std::string Label() {
        auto* L = dynamic_cast<TLabel*>(MainForm->FindComponent("LabProgress"));
        return L ? L->Caption : "";
    }

    std::unique_ptr<TQtDrawingArea> Area;
    TCmdHarness* H = nullptr;
    TScriptResponder R;
    TResponder* Prev = nullptr;
};

TEST_F(RedrawProgressTest, EventsDuringTheBarWaitForTheRepaintsEnd) {
    struct TCase {
        const char* Name;
        bool Resize;
        void (*Repaint)(TMainForm&);
    };
    // Every record's look changes: the part's repaint covers them all.
    auto Reselect = [](TMainForm& F) {
        for (TObjHeader* P = MainVars.DataStart; P; P = P->Next) P->Flags ^= FlagSelected;
        F.RedrawIfChanged();
    };
    auto Full = [](TMainForm& F) { F.ComRedraw(); };
    const TCase Cases[] = {
        {"full repaint, pointer move", false, Full},
        {"full repaint, resize", true, Full},
        // To the plain look and back to the half-transparent one.
        {"selection repaint, resize", true, Reselect},
        {"selection repaint, pointer move", false, Reselect},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        F().Width = AreaW;
        F().Height = AreaH;
        ASSERT_TRUE(QtProbe::ResizeCanvas(MainCanvas, AreaW, AreaH));
        F().FormResize();
        WorkShowAfterMs = 0;
        const size_t Shown = R.WorkShown;
        std::string Caption;
        bool Delivered = false;
        R.OnWork = [&] {
            Caption = Label();
            if (Delivered) return true;  // an Escape: the repaint goes on all the same
            Delivered = true;
            F().FormMouseMove(0, 50, 60);
            F().RedrawPointer();
            F().RedrawIfChanged();
            if (C.Resize) {
                QtProbe::ResizeCanvas(MainCanvas, GrownW, GrownH);
                // The picture being painted keeps its size until the repaint ends.
                EXPECT_EQ(QtProbe::CanvasPixel(MainCanvas, GrownW - 1, GrownH - 1), 0xFFFFFFFFu);
                F().Width = GrownW;
                F().Height = GrownH;
                F().FormResize();
            }
            return true;
        };
        C.Repaint(F());
        R.OnWork = nullptr;
        WorkShowAfterMs = 1000;
        EXPECT_GT(R.WorkShown, Shown);
        EXPECT_TRUE(Delivered);
        EXPECT_EQ(Caption.rfind("REDRAW ", 0), 0u) << Caption;
        EXPECT_EQ(Caption.find("Esc"), std::string::npos) << Caption;
        EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
        const int W = C.Resize ? GrownW : AreaW, Ht = C.Resize ? GrownH : AreaH;
        EXPECT_NE(QtProbe::CanvasPixel(MainCanvas, W - 1, Ht - 1), 0xFFFFFFFFu);
        // The kept picture is of the canvas's size: the resize's repaint ran after the first.
        EXPECT_TRUE(F().PictureKept);
        const bool Kept = MainCanvas->RestorePicture();
        EXPECT_TRUE(Kept);
        if (!Kept) continue;
        const std::vector<uint32_t> After = Pixels(W, Ht);
        F().ComRedraw();
        ASSERT_TRUE(MainCanvas->RestorePicture());
        const std::vector<uint32_t> Full = Pixels(W, Ht);
        size_t Differ = 0;
        for (size_t i = 0; i < Full.size(); ++i) Differ += After[i] != Full[i];
        EXPECT_EQ(Differ, 0u);
    }
}

// While a repaint runs, the drawing area shows the picture from before it, also when
// the window paints in its middle: the half-painted picture never reaches the screen.
class DrawingAreaTest : public KestrilonTest {};

TEST_F(DrawingAreaTest, ShowsThePictureFromBeforeARunningRepaint) {
    const bool OwnApp = QtProbe::EnsureApp();
    {
        TQtResponder R;
        R.Install();
        TForm f("MainForm");
        f.Width = 200;
        f.Height = 150;
        auto* Area = f.Make<TPaintBox>("DrawArea");
        Area->Align = TAlign::alClient;
        Area->OnPaint = [Area] {
            Area->Canvas->BeginDraw();
            Area->Canvas->Clear(0x402010);
            Area->Canvas->EndDraw();
        };
        f.Show();
        QtProbe::Pump(100);
        TQtFormView* V = R.ViewOf(f);
        TCanvas* C = Area->Canvas;
        ASSERT_NE(C, nullptr);
        EXPECT_EQ(QtProbe::ShownPixel(V, Area, 20, 20), 0x402010u);
        C->BeginDraw();
        C->Clear(0x00FFFF);
        C->PenColor = 0x0000FF;
        C->Line(0, 20, 200, 20);
        QtProbe::Pump(20);
        EXPECT_EQ(QtProbe::ShownPixel(V, Area, 20, 20), 0x402010u);
        EXPECT_EQ(QtProbe::ShownPixel(V, Area, 20, 60), 0x402010u);
        C->EndDraw();
        QtProbe::Pump(20);
        EXPECT_EQ(QtProbe::ShownPixel(V, Area, 20, 20), 0x0000FFu);
        EXPECT_EQ(QtProbe::ShownPixel(V, Area, 20, 60), 0x00FFFFu);
        f.Hide();
    }
    QtProbe::RunDeferredDeletes();
    if (OwnApp) QtProbe::EndApp();
}

// The real window: while the selection's repaint shows its bar, the drawing area shows
// the picture from before it, and a resize of the window then (its paint event asks for
// a repaint too) is done once the repaint ends.
std::function<void()> OnFirstShow;

// The window's own display, then OnFirstShow at the first showing.
struct TShowAndAct : TWindowOver {
    bool ShowWork(int Percent, const std::string& Text) override {
        const bool Stop = TWindowOver::ShowWork(Percent, Text);
        if (Percent >= 0 && OnFirstShow) std::exchange(OnFirstShow, nullptr)();
        return Stop;
    }
};

class RedrawProgressWindowTest : public RealProgramTest {
protected:
    void TearDown() override {
        WorkShowAfterMs = 1000;
        OnFirstShow = nullptr;
        MouseInPanel = false;
        RealProgramTest::TearDown();
    }
};

TEST_F(RedrawProgressWindowTest, AreaShowsTheOldPictureAndAResizeFollows) {
    for (int i = 0; i < 6000; ++i) {
        const Extended X = (i % 100) * 2, Y = (i / 100) * 2;
        EnPline.LineAdd({X, Y}, {X + 1.5L, Y + 1}, uint8_t(1 + i % 5), MainVars.DataStart, MainVars.DataEnd);
    }
    MouseInPanel = true;  // no cross-hair: the pictures differ by the drawing alone
    Glob.SelObjWidth = 3;
    F->ComZoomLimits();
    F->ComRedraw();
    QtProbe::Pump(100);
    const int OldInk = QtProbe::WidgetInkPixels(View, F->PaintBoxDraw);
    ASSERT_GT(OldInk, 0);
    const int W = F->PaintBoxDraw->Width, Ht = F->PaintBoxDraw->Height;
    int InkDuring = -1;
    bool Shown = false;
    OnFirstShow = [&] {
        Shown = true;
        QtProbe::ProcessEvents();
        InkDuring = QtProbe::WidgetInkPixels(View, F->PaintBoxDraw);
        View->resize(View->width() + 40, View->height() + 30);
        QtProbe::ProcessEvents();
    };
    TShowAndAct Act;
    WorkShowAfterMs = 0;
    for (TObjHeader* P = MainVars.DataStart; P; P = P->Next) P->Flags |= FlagSelected;
    F->RedrawIfChanged();
    WorkShowAfterMs = 1000;
    QtProbe::Pump(200);
    EXPECT_TRUE(Shown);
    EXPECT_EQ(InkDuring, OldInk);
    EXPECT_NE(QtProbe::WidgetInkPixels(View, F->PaintBoxDraw), OldInk);
    // The area grew, and the picture kept is of the canvas's new size.
    EXPECT_GT(F->PaintBoxDraw->Width, W);
    EXPECT_GT(F->PaintBoxDraw->Height, Ht);
    EXPECT_NE(QtProbe::CanvasPixel(MainCanvas, F->PaintBoxDraw->Width - 1, F->PaintBoxDraw->Height - 1), 0xFFFFFFFFu);
    EXPECT_TRUE(F->PictureKept);
    EXPECT_TRUE(MainCanvas->RestorePicture());
    EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
    // A resize alone: the area's paint event starts the long repaint itself.
    bool ShownAgain = false;
    OnFirstShow = [&] { ShownAgain = true; };
    WorkShowAfterMs = 0;
    View->resize(View->width() - 60, View->height() - 20);
    QtProbe::Pump(300);
    WorkShowAfterMs = 1000;
    EXPECT_TRUE(ShownAgain);
    EXPECT_EQ(F->PaintBoxDraw->Width, W - 20);
    EXPECT_TRUE(MainCanvas->RestorePicture());
    EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
}

}  // namespace
