// OFFSET 1 of the polylines of a job of 100k to 1M segments (polylines of ten segments,
// a fifth of them arcs, every one selected, the side point outside them all), typed
// through the command line with the Qt canvas attached (offscreen, 1600 x 1000, zoomed
// to the drawing) as in the window, and beside it the same OFFSET headless. The time
// runs from the typed side point to the picture on the canvas; "ratio" is with the
// canvas / headless, "extra_ms" what the window adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BenchScene.h"
#include "CmdHarness.h"
#include "core/UniDraw.h"
#include "platform/qt/QtLineFloor.h"
#include "platform/qt/QtProbe.h"
#include "shell/Main.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int W = 1600, H = 1000;

struct TOffsetJob {
    std::filesystem::path Dir = std::filesystem::temp_directory_path() / "kestrilon_bench_offset_window";
    std::unique_ptr<TCmdHarness> Prog;
    int64_t Plines = 0;

    TOffsetJob(int64_t Segments, TCanvas* Canvas) {
        std::filesystem::create_directories(Dir);
        Prog = std::make_unique<TCmdHarness>(Dir.string());
        for (int L = 0; L <= LayerCount; ++L) Glob.TabLayer[L].Show = true;
        FillBenchDrawing(Segments, true);
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next, ++Plines) p->Flags |= FlagSelected;
        Prog->Form().LayPanelUpdate();
        MainCanvas = Canvas;
        Prog->Form().Width = W;
        Prog->Form().Height = H;
        Prog->Form().ComZoomObject();
        if (Canvas) FlushQtCanvas(*Canvas);
        Prog->Enter("OFFSET");
        Prog->Enter("1");
        Prog->Enter("");
    }
    ~TOffsetJob() {
        MainCanvas = nullptr;
        Prog.reset();
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        std::filesystem::remove_all(Dir);
    }
    // The side point typed; seconds until the canvas shows the result. Objects: the
    // drawing's objects afterwards.
    double Offset(TCanvas* Canvas, int64_t& Objects) {
        const auto t = Clock::now();
        Prog->Enter("-5 -5");
        if (Canvas) FlushQtCanvas(*Canvas);
        const double s = std::chrono::duration<double>(Clock::now() - t).count();
        Objects = CountObjs(MainVars.DataStart);
        return s;
    }
};

void BM_OffsetJobQt(benchmark::State& State) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (QtProbe::EnsureApp()) std::atexit([] { QtProbe::EndApp(); });
    const std::unique_ptr<TCanvas> Canvas = QtProbe::MakeCanvas(W, H);
    double Qt = 0, Plain = 0;
    for (auto _ : State) {
        int64_t Plain1 = 0, Qt1 = 0;
        {
            TOffsetJob A(State.range(0), nullptr);
            Plain += A.Offset(nullptr, Plain1);
        }
        TOffsetJob B(State.range(0), Canvas.get());
        const double q = B.Offset(Canvas.get(), Qt1);
        Qt += q;
        State.SetIterationTime(q);
        // The window's OFFSET makes the drawing the headless one makes, in place of the
        // polylines (those whose offset gave more than one curve add the rest).
        if (Qt1 != Plain1 || Qt1 < B.Plines) {
            State.SkipWithError("OFFSET with the canvas made another drawing than headless");
            break;
        }
    }
    const double n = double(State.iterations());
    State.counters["headless_ms"] = 1000 * Plain / n;
    State.counters["extra_ms"] = 1000 * (Qt - Plain) / n;
    State.counters["ratio"] = Plain > 0 ? Qt / Plain : 0;
    State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_OffsetJobQt)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
