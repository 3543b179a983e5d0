// The full redraw through the program's Qt canvas into a 1600 x 1000 image, side by
// side with the floor: plain QPainter::drawLines of the same pixel segments with the
// same pens into the same kind of image. The first frame of a fresh drawing (zoom and
// full redraw, where the drawing's indexes are built) is timed apart from the later
// frames: first_ratio (first frame / the floor's first paint) beside ratio (later
// frames / floor). Zoomed
// into a hundredth of the area, zoom_ratio (zoomed redraw / full redraw). Both images
// must come out the same. BM_RedrawArcs: a fifth of the segments arcs. BM_RedrawUnchanged:
// the end of a command that changed nothing. BM_PointerMove: a pointer move against
// the full repaint. BM_SelectWindow: a window selection of a tenth of the drawing, then
// the end of the command.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "BenchScene.h"
#include "core/Entity.h"
#include "core/UniWalk.h"
#include "platform/qt/QtLineFloor.h"
#include "platform/qt/QtProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point A) { return std::chrono::duration<double>(Clock::now() - A).count(); }

// The toolkit on the offscreen platform, made before the first canvas.
bool StartToolkit() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The application ends before the process tears its statics down: widgets of the
    // program's forms must not outlive it.
    if (QtProbe::EnsureApp()) std::atexit([] { QtProbe::EndApp(); });
    return true;
}

struct TQtScene {
    bool Started = StartToolkit();
    std::unique_ptr<TCanvas> CanvasPtr = QtProbe::MakeCanvas(1600, 1000);
    TCanvas& Canvas = *CanvasPtr;
    TBenchScene Scene;
    explicit TQtScene(int64_t Segments, bool Arcs = false) : Scene(Segments, &Canvas, Arcs) {}
};

// The floor's input: every segment of the drawing in pixels in its layer's colour, in
// the drawing's order, over the picture of the view without the drawing.
void FillFloor(TQtScene& S, TQtLineFloor& F) {
    for (TObjHeader* P = MainVars.DataStart; P; P = P->Next) {
        TPoint a = WorldToPixel(AsPline(P)->S);
        for (int32_t i = 0; i < PlineSegCount(P); ++i) {
            const TPoint b = WorldToPixel(PlineSegs(P)[i].E);
            F.AddSegment(Glob.TabLayer[P->Layer].Color, a, b);
            a = b;
        }
    }
    TObjHeader *First = MainVars.DataStart, *Last = MainVars.DataEnd;
    MainVars.DataStart = MainVars.DataEnd = nullptr;
    S.Scene.Form->ComRedraw();
    F.TakeBackground(S.Canvas);
    MainVars.DataStart = First;
    MainVars.DataEnd = Last;
}

void BM_Redraw(benchmark::State& State) {
    TQtScene S(State.range(0));
    auto t0 = Clock::now();
    FlushQtCanvas(S.Canvas);
    const double First = S.Scene.FirstFrameSec + Seconds(t0);
    TQtLineFloor F;
    FillFloor(S, F);
    t0 = Clock::now();
    F.Paint();
    const double FirstPlain = Seconds(t0);
    double Ours = 0, Plain = 0;
    for (auto _ : State) {
        auto t = Clock::now();
        S.Scene.Form->ComRedraw();
        FlushQtCanvas(S.Canvas);
        const double o = Seconds(t);
        t = Clock::now();
        F.Paint();
        Plain += Seconds(t);
        Ours += o;
        State.SetIterationTime(o);
    }
    const int64_t Diff = F.DifferentPixels(S.Canvas);
    if (Diff != 0) State.SkipWithError(("images differ in " + std::to_string(Diff) + " pixels").c_str());
    State.counters["ratio"] = Ours / Plain;
    State.counters["floor_ms"] = 1000 * Plain / double(State.iterations());
    State.counters["first_ms"] = 1000 * First;
    State.counters["first_floor_ms"] = 1000 * FirstPlain;
    State.counters["first_ratio"] = First / FirstPlain;
}
BENCHMARK(BM_Redraw)->RangeMultiplier(10)->Range(10000, 1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The view zoomed into a tenth of the width and height about the drawing's middle,
// against the full view in the same loop.
void BM_RedrawZoomed(benchmark::State& State) {
    TQtScene S(State.range(0));
    const Osy FullMin = Glob.ZoomMin, FullMax = Glob.ZoomMax;
    const Extended FullScale = Glob.BoduNaMm;
    const Osy C{(FullMin.x + FullMax.x) / 2, (FullMin.y + FullMax.y) / 2};
    const Osy Half{(FullMax.x - FullMin.x) / 20, (FullMax.y - FullMin.y) / 20};
    auto view = [&](bool Zoomed) {
        Glob.ZoomMin = Zoomed ? Osy{C.x - Half.x, C.y - Half.y} : FullMin;
        Glob.ZoomMax = Zoomed ? Osy{C.x + Half.x, C.y + Half.y} : FullMax;
        Glob.BoduNaMm = Zoomed ? FullScale * 10 : FullScale;
    };
    double Zoomed = 0, Full = 0;
    for (auto _ : State) {
        view(true);
        auto t = Clock::now();
        S.Scene.Form->ComRedraw();
        FlushQtCanvas(S.Canvas);
        const double z = Seconds(t);
        view(false);
        t = Clock::now();
        S.Scene.Form->ComRedraw();
        FlushQtCanvas(S.Canvas);
        Full += Seconds(t);
        Zoomed += z;
        State.SetIterationTime(z);
    }
    State.counters["zoom_ratio"] = Zoomed / Full;
}
BENCHMARK(BM_RedrawZoomed)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Every pixel of the canvas, row after row.
std::vector<uint32_t> Pixels(TCanvas& C) {
    std::vector<uint32_t> out;
    out.reserve(1600 * 1000);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1600; ++x) out.push_back(QtProbe::CanvasPixel(&C, x, y));
    return out;
}

// The full redraw of a drawing a fifth of whose segments are arcs. Its picture must be
// the one the canvas paints without gathering lines (each line at once).
void BM_RedrawArcs(benchmark::State& State) {
    TQtScene S(State.range(0), true);
    FlushQtCanvas(S.Canvas);
    for (auto _ : State) {
        const auto t = Clock::now();
        S.Scene.Form->ComRedraw();
        FlushQtCanvas(S.Canvas);
        State.SetIterationTime(Seconds(t));
    }
    const std::vector<uint32_t> batched = Pixels(S.Canvas);
    QtProbe::SetLineBatching(&S.Canvas, false);
    S.Scene.Form->ComRedraw();
    FlushQtCanvas(S.Canvas);
    QtProbe::SetLineBatching(&S.Canvas, true);
    if (Pixels(S.Canvas) != batched) State.SkipWithError("the picture differs from the one painted line by line");
    State.counters["first_ms"] = 1000 * S.Scene.FirstFrameSec;
}
BENCHMARK(BM_RedrawArcs)->RangeMultiplier(10)->Range(10000, 1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The end of a command that changed nothing (the drawing with arcs): the kept picture
// put back, against the full redraw (ratio); the picture must be the full redraw's.
void BM_RedrawUnchanged(benchmark::State& State) {
    TQtScene S(State.range(0), true);
    S.Scene.Form->ComRedraw();
    FlushQtCanvas(S.Canvas);
    const std::vector<uint32_t> full = Pixels(S.Canvas);
    double Kept = 0, Full = 0;
    for (auto _ : State) {
        auto t = Clock::now();
        S.Scene.Form->RedrawIfChanged();
        FlushQtCanvas(S.Canvas);
        const double k = Seconds(t);
        State.PauseTiming();
        t = Clock::now();
        S.Scene.Form->ComRedraw();
        FlushQtCanvas(S.Canvas);
        Full += Seconds(t);
        State.ResumeTiming();
        Kept += k;
        State.SetIterationTime(k);
    }
    S.Scene.Form->RedrawIfChanged();
    FlushQtCanvas(S.Canvas);
    if (Pixels(S.Canvas) != full) State.SkipWithError("the kept picture differs from the full redraw");
    State.counters["ratio"] = Kept / Full;
}
BENCHMARK(BM_RedrawUnchanged)->RangeMultiplier(10)->Range(10000, 1000000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A pointer move over the drawing (no command, no snaps): the kept picture with the
// pointer's marks over it, against the full repaint in the same loop (move_ratio).
void BM_PointerMove(benchmark::State& State) {
    TQtScene S(State.range(0));
    S.Scene.Form->ComRedraw();
    double Move = 0, Full = 0;
    int64_t i = 0;
    for (auto _ : State) {
        const Extended X = Extended(i++ % 97) * 3.1L;
        auto t = Clock::now();
        S.Scene.Form->PointerAtWorld({X, X * 0.7L});
        FlushQtCanvas(S.Canvas);
        const double m = Seconds(t);
        t = Clock::now();
        S.Scene.Form->ComRedraw();
        FlushQtCanvas(S.Canvas);
        Full += Seconds(t);
        Move += m;
        State.SetIterationTime(m);
    }
    // Once per case: the picture after a move is the full repaint's with the pointer there.
    S.Scene.Form->PointerAtWorld({1.5L, 2.5L});
    FlushQtCanvas(S.Canvas);
    const std::vector<uint32_t> moved = Pixels(S.Canvas);
    S.Scene.Form->ComRedraw();
    FlushQtCanvas(S.Canvas);
    if (Pixels(S.Canvas) != moved) State.SkipWithError("the picture after the move differs from the full repaint");
    State.counters["move_ratio"] = Move / Full;
}
// A fixed count: the full repaint beside each move would otherwise run for minutes.
BENCHMARK(BM_PointerMove)->RangeMultiplier(10)->Range(10000, 1000000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// A window selection dragged over the lowest tenth of the drawing (the drawing with
// arcs; the selection step of a command), then the end of the command: the selection
// cleared and the repaint that ends it. Both against the full repaint (sel_ratio,
// return_ratio). Once per case: the records selected are those wholly inside the
// window, and the picture after either step is the full repaint's.
void BM_SelectWindow(benchmark::State& State) {
    TQtScene S(State.range(0), true);
    TMainForm& F = *S.Scene.Form;
    MainVars.Mouse.NextMove = mmSel;
    MainVars.Mouse.NextDown = mdSel;
    F.ComRedraw();
    FlushQtCanvas(S.Canvas);
    Osy AllMin{1e300L, 1e300L}, AllMax{-1e300L, -1e300L};
    for (TObjHeader* P = MainVars.DataStart; P; P = P->Next) {
        Osy A, B;
        EnvelopeObj(P, A, B);
        AllMin = {std::min(AllMin.x, A.x), std::min(AllMin.y, A.y)};
        AllMax = {std::max(AllMax.x, B.x), std::max(AllMax.y, B.y)};
    }
    const Osy From{AllMin.x - 1, AllMin.y - 1}, To{AllMax.x + 1, AllMin.y + (AllMax.y - AllMin.y) / 10};
    auto Select = [&] {
        F.PointerAtWorld(From);
        F.FormMouseDown(TMouseButton::mbLeft, ssLeft, MainVars.MovePt.X, MainVars.MovePt.Y);
        F.PointerAtWorld(To);
        F.FormMouseUp(TMouseButton::mbLeft, 0, MainVars.MovePt.X, MainVars.MovePt.Y);
        FlushQtCanvas(S.Canvas);
    };
    auto EndCommand = [&] {
        ClearSelection(MainVars.DataStart);
        F.RedrawIfChanged();
        FlushQtCanvas(S.Canvas);
    };
    auto FullMatches = [&] {
        const std::vector<uint32_t> Shown = Pixels(S.Canvas);
        F.ComRedraw();
        FlushQtCanvas(S.Canvas);
        return Pixels(S.Canvas) == Shown;
    };
    double Sel = 0, Ret = 0, Full = 0;
    for (auto _ : State) {
        auto t = Clock::now();
        Select();
        const double s = Seconds(t);
        t = Clock::now();
        EndCommand();
        const double r = Seconds(t);
        State.PauseTiming();
        t = Clock::now();
        F.ComRedraw();
        FlushQtCanvas(S.Canvas);
        Full += Seconds(t);
        State.ResumeTiming();
        Sel += s;
        Ret += r;
        State.SetIterationTime(s + r);
    }
    Select();
    int64_t Want = 0;
    for (TObjHeader* P = MainVars.DataStart; P; P = P->Next) {
        Osy A, B;
        EnvelopeObj(P, A, B);
        Want += A.x >= From.x && A.y >= From.y && B.x <= To.x && B.y <= To.y;
    }
    if (CountSelection() != Want || Want == 0)
        State.SkipWithError("the window selected other records than those wholly inside it");
    else if (!FullMatches())
        State.SkipWithError("the picture after the selection differs from the full repaint");
    EndCommand();
    if (!FullMatches()) State.SkipWithError("the picture after the end of the command differs from the full repaint");
    const double N = double(State.iterations());
    State.counters["selected"] = double(Want);
    State.counters["select_ms"] = 1000 * Sel / N;
    State.counters["return_ms"] = 1000 * Ret / N;
    State.counters["full_ms"] = 1000 * Full / N;
}
BENCHMARK(BM_SelectWindow)->RangeMultiplier(10)->Range(10000, 1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
