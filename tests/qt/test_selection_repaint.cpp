// A change of the selection alone repaints only the part of the drawing area where the
// records whose selection changed lie, through the Qt canvas: the pixels must be the
// full repaint's, also where later records cross the selected ones (painting the
// selected look over the kept picture would lay it over them), and a pixel far away
// keeps what the kept picture held (the repaint was a part's, not a full one).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "commands/ComCommon.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniDraw.h"
#include "core/UniPline.h"
#include "core/UniWalk.h"
#include "platform/Canvas.h"
#include "platform/qt/QtProbe.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "QtDrawingArea.h"

namespace {

constexpr int AreaW = 800, AreaH = 600;
// Far from every record of the drawing and from the pixels their selection can touch.
constexpr int FarX = 790, FarY = 8;
constexpr uint32_t Sentinel = 0x00123456;

bool Selected(const TObjHeader* P) { return P->Flags & FlagSelected; }

class SelectionRepaintTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        SwitchWizardOff();  // the test is not about the new-job wizard
        Area = std::make_unique<TQtDrawingArea>(Dir(), AreaW, AreaH, 8);
        H = Area->H.get();
        if (TMenuItem* Grid = F().Find<TMenuItem>("GridOnMnu")) Grid->Checked = true;
        // Wide half-transparent selection pens: overlaps blend and show any misplaced pixel.
        Glob.SelObjWidth = 5;
        Glob.SelObjOpac = 0.5f;
    }
    void TearDown() override {
        Area.reset();
        KestrilonTest::TearDown();
    }
    TMainForm& F() { return H->Form(); }

    TObjHeader* Line(const Osy& S, const Osy& E, uint8_t Layer) {
        EnPline.LineAdd(S, E, Layer, MainVars.DataStart, MainVars.DataEnd);
        return MainVars.DataEnd;
    }

    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> Out;
        Out.reserve(size_t(AreaW) * AreaH);
        for (int y = 0; y < AreaH; ++y)
            for (int x = 0; x < AreaW; ++x) Out.push_back(QtProbe::CanvasPixel(MainCanvas, x, y));
        return Out;
    }

    // The picture now against a full repaint's, but for the far pixel.
    void ExpectFullRepaintsPixels() {
        std::vector<uint32_t> Shown = Pixels();
        EXPECT_EQ(Shown[size_t(FarY) * AreaW + FarX], Sentinel) << "the whole area was painted again";
        F().ComRedraw();
        std::vector<uint32_t> Full = Pixels();
        Shown[size_t(FarY) * AreaW + FarX] = Full[size_t(FarY) * AreaW + FarX];
        size_t Differ = 0;
        for (size_t i = 0; i < Full.size(); ++i) Differ += Shown[i] != Full[i];
        EXPECT_EQ(Differ, 0u);
    }

    // A full repaint kept with the far pixel marked in it (the kept picture is the one
    // without the pointer's marks).
    void PaintAndMark() {
        F().ComRedraw();
        ASSERT_TRUE(MainCanvas->RestorePicture());
        MainCanvas->SetPixel(FarX, FarY, Sentinel);
        ASSERT_TRUE(MainCanvas->KeepPicture());
    }

    void RunSteps(TView View, Extended B);

    std::unique_ptr<TQtDrawingArea> Area;
    TCmdHarness* H = nullptr;
};


// The steps of a selection on a drawing whose every record is crossed by a later one
// of another colour, in View at B pixels a millimetre (the drawing scaled with the
// view, so that it covers the same pixels).
void SelectionRepaintTest::RunSteps(TView View, Extended B) {
    const Extended K = 8 / B;
    Glob.ZoomMin = {0, 0};
    Glob.BoduNaMm = B;
    Glob.ZoomMax = {Glob.Okno.x / B, Glob.Okno.y / B};
    Glob.View = View;
    auto At = [K](Extended X, Extended Y) { return Osy{X * K, Y * K}; };
    TObjHeader* L1 = Line(At(2, 5), At(25, 25), 1);
    EnPline.ArcAdd(At(5, 30), At(25, 30), 2.0L, 2, MainVars.DataStart, MainVars.DataEnd);
    TObjHeader* A1 = MainVars.DataEnd;
    TObjHeader* L2 = Line(At(12, 2), At(12, 45), 3);
    // A group of two lines and a text, crossed by a later line.
    Line(At(28, 5), At(40, 5), 4)->Flags |= FlagSelected;
    Line(At(28, 8), At(40, 14), 5)->Flags |= FlagSelected;
    H->Enter("GROUP");
    H->Enter("");
    ASSERT_EQ(MainVars.DataEnd->Type, ObjGroup);
    TObjHeader* G = MainVars.DataEnd;
    H->Enter("TEXT");
    H->Enter(std::to_string(int(28 * K)) + " " + std::to_string(int(30 * K)));
    H->Enter("Abc");
    ASSERT_EQ(MainVars.DataEnd->Type, ObjText);
    TObjHeader* T = MainVars.DataEnd;
    Line(At(30, 2), At(38, 40), 6);
    F().LayPanelUpdate();  // the layers in use, as a command adding the records would leave them

    auto Drag = [&](Extended X1, Extended Y1, Extended X2, Extended Y2) { H->Drag(X1 * K, Y1 * K, X2 * K, Y2 * K); };
    struct TStep {
        const char* Name;
        std::function<void()> Act;
        std::vector<std::pair<TObjHeader*, bool>> Expect;
    };
    const TStep Steps[] = {
        {"window", [&] { Drag(1, 1, 26, 26); }, {{L1, true}, {A1, false}, {L2, false}}},
        {"crossing", [&] { Drag(26, 40, 6, 28); }, {{L1, true}, {A1, true}, {L2, true}}},
        {"second pick deselects", [&] { Drag(12, 20, 12, 20); }, {{L1, true}, {A1, true}, {L2, false}}},
        {"group", [&] { Drag(27, 4, 41, 15); }, {{G, true}}},
        {"text", [&] { Drag(27, 28, 45, 37); }, {{T, true}, {G, true}}},
        // Escape ends the command and clears the selection.
        {"escape", [&] { H->Esc(); }, {{L1, false}, {A1, false}, {G, false}, {T, false}}},
        {"next command's window",
         [&] {
             H->Enter("MOVE");
             Drag(1, 1, 26, 26);
         },
         {{L1, true}, {A1, false}}},
        // The Return ends the selection: the command asks for its base point.
        {"return", [&] { H->Enter(""); }, {{L1, true}, {A1, false}}},
    };
    H->Enter("MOVE");
    for (const TStep& S : Steps) {
        SCOPED_TRACE(S.Name);
        PaintAndMark();
        S.Act();
        for (const auto& [P, Sel] : S.Expect) EXPECT_EQ(Selected(P), Sel);
        ExpectFullRepaintsPixels();
    }
}

TEST_F(SelectionRepaintTest, SelectionInTheLayerViewShowsTheFullRepaintsPixels) { RunSteps(vLayer, 8); }

// Start dots and arrowheads reach beyond the records' boxes by more pixels than the
// fixed margin in millimetres gives at a small scale.
TEST_F(SelectionRepaintTest, SelectionInTheDirectionViewShowsTheFullRepaintsPixels) {
    Glob.Arrow = true;
    RunSteps(vDir, 1);
}

}  // namespace

namespace {

// Inside the clip the pixels are those of painting without one, outside they stay.
TEST(QtCanvasClip, InsideAsUnclippedOutsideKept) {
    const bool OwnApp = QtProbe::EnsureApp();
    {
        std::unique_ptr<TCanvas> Clipped = QtProbe::MakeCanvas(120, 90), Plain = QtProbe::MakeCanvas(120, 90);
        auto Paint = [](TCanvas& C) {
            C.PenColor = 0x0000FF;
            C.PenWidth = 3;
            C.Opacity = 0.5f;
            C.Line(-40, 7, 150, 61);  // crosses the clip's edges at no whole pixel
            C.PenWidth = 1;
            C.Arc(10, 10, 100, 80, 0.3, 4.0);
        };
        for (TCanvas* C : {Clipped.get(), Plain.get()}) C->Clear(0x203040);
        const TRect R{31, 17, 77, 52};
        ASSERT_TRUE(Clipped->SetClip(R));
        Paint(*Clipped);
        Clipped->ClearClip();
        Paint(*Plain);
        int Painted = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                const uint32_t Got = QtProbe::CanvasPixel(Clipped.get(), x, y);
                const bool In = x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom;
                const uint32_t Want = In ? QtProbe::CanvasPixel(Plain.get(), x, y) : QtProbe::RgbColor(0x40, 0x30, 0x20);
                EXPECT_EQ(Got, Want) << x << " " << y;
                Painted += In && Got != QtProbe::RgbColor(0x40, 0x30, 0x20);
            }
        EXPECT_GT(Painted, 20);
        // After the clip the whole canvas takes paint again.
        Clipped->PenColor = 0x00FF00;
        Clipped->Opacity = 1;
        Clipped->Line(0, 0, 10, 0);
        EXPECT_EQ(QtProbe::CanvasPixel(Clipped.get(), 5, 0), QtProbe::RgbColor(0, 0xFF, 0));
    }
    if (OwnApp) QtProbe::EndApp();
}

}  // namespace
