// Commands that change nothing in the drawing, typed into the command line of a started
// program with the Qt canvas attached (offscreen, 1600 x 1000) and the view on the whole
// of a drawing of 10k to 1M segments, a fifth of them arcs: the time from the first
// typed line to the picture on the canvas, what the user waits for in the window. Each
// case checks that the drawing stayed as it was and that the canvas then shows what a
// full redraw paints.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "CmdHarness.h"
#include "core/UniLog.h"
#include "platform/qt/QtLineFloor.h"
#include "platform/qt/QtProbe.h"
#include "shell/ScenePrint.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int W = 1600, H = 1000;

// The lines the user types ("#esc" presses Escape), per command.
struct TCase {
    const char* Name;
    std::vector<const char*> Lines;
};
const TCase Cases[] = {
    {"SNAPUP", {"SNAPUP"}},
    {"SNAPDN", {"SNAPDN"}},
    {"ORTHO", {"ORTHO"}},
    {"DIST", {"DIST", "0 0", "100 100"}},
    {"MOVE cancelled", {"MOVE", "#esc"}},
    {"HISTORY", {"HISTORY"}},
};

std::vector<uint32_t> Pixels(TCanvas& C) {
    std::vector<uint32_t> out;
    out.reserve(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) out.push_back(QtProbe::CanvasPixel(&C, x, y));
    return out;
}

struct TWindowJob {
    std::filesystem::path Dir = std::filesystem::temp_directory_path() / "kestrilon_bench_window";
    std::unique_ptr<TCanvas> Canvas;
    std::unique_ptr<TCmdHarness> Prog;

    explicit TWindowJob(int64_t Segments) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (QtProbe::EnsureApp()) std::atexit([] { QtProbe::EndApp(); });
        std::filesystem::create_directories(Dir);
        Canvas = QtProbe::MakeCanvas(W, H);
        Prog = std::make_unique<TCmdHarness>(Dir.string());
        for (int L = 0; L <= LayerCount; ++L) Glob.TabLayer[L].Show = true;
        FillBenchDrawing(Segments, true);
        Prog->Form().LayPanelUpdate();  // the layers in use marked, as after opening a job
        MainCanvas = Canvas.get();
        Prog->Form().Width = W;
        Prog->Form().Height = H;
        Prog->Form().ComZoomObject();
        FlushQtCanvas(*Canvas);
    }
    ~TWindowJob() {
        MainCanvas = nullptr;
        Prog.reset();
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        std::filesystem::remove_all(Dir);
    }
    void Type(const TCase& C) {
        std::ostringstream out;
        for (const char* L : C.Lines) Prog->RunScriptLine(L, out);
        FlushQtCanvas(*Canvas);
    }
};

void BM_UnchangingCommand(benchmark::State& State, const TCase& C) {
    TWindowJob Job(State.range(0));
    const uint64_t Before = ScenePrint();
    double Sum = 0;
    for (auto _ : State) {
        const auto t = Clock::now();
        Job.Type(C);
        const double s = std::chrono::duration<double>(Clock::now() - t).count();
        Sum += s;
        State.SetIterationTime(s);
    }
    if (MainVars.ComCnt != -1) State.SkipWithError("the command did not end");
    if (ScenePrint() != Before) State.SkipWithError("the command changed the drawing");
    const std::vector<uint32_t> Shown = Pixels(*Job.Canvas);
    Job.Prog->Form().ComRedraw();
    FlushQtCanvas(*Job.Canvas);
    if (Pixels(*Job.Canvas) != Shown) State.SkipWithError("the picture differs from a full redraw");
    State.counters["mean_ms"] = 1000 * Sum / double(State.iterations());
}

const bool Registered = [] {
    for (const TCase& C : Cases)
        benchmark::RegisterBenchmark((std::string("BM_UnchangingCommand/") + C.Name).c_str(),
                                     [&C](benchmark::State& S) { BM_UnchangingCommand(S, C); })
            ->RangeMultiplier(10)
            ->Range(10000, 1000000)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
