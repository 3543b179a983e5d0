// Regeneration after one MOVE: 100 contour operations on 1,000 squares (ten each), one
// square moved through the command line. Only the operation of the moved square is
// rebuilt; the benchmark fails when any other one is.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "CmdHarness.h"
#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "platform/Controls.h"
#include "tools/UniTType.h"

namespace {

// Counts the log lines that begin with "Ops:Regen ContourOp Start" (rfind at position 0 is a
// prefix test), one for each contour operation rebuilt.
int RegenCount() {
    int n = 0;
    for (const std::string& T : TCmdHarness::LogTexts()) n += T.rfind("Ops:Regen ContourOp Start", 0) == 0;
    return n;
}

void BM_RegenAfterMove(benchmark::State& State) {
    const auto Dir = std::filesystem::temp_directory_path() / "kestrilon_bench_regen";
    std::filesystem::create_directories(Dir);
    for (auto _ : State) {
        State.PauseTiming();
        // Each iteration builds a fresh harness and drawing while timing is paused, so only the
        // MOVE below is measured.
        TCmdHarness H(Dir.string());
        // A long log keeps every counted regen line readable through LogTexts.
        SetLogLength(1000000);
        Glob.TabLayer[1].Show = true;
        Glob.LayerDraw = 1;
        Glob.AutoRegen = true;
        if (Glob.MillToolType.empty()) InitToolType();
        TTool& T = Glob.Tool[1];
        T.ToolType = 1;
        T.SpodniPrumer = T.HorniPrumer = 2;
        // Only pass 1 is given a depth of 1, and every other pass gets -1.
        for (auto& P : T.Pruchod) P.Hloubka = -1;
        T.Pruchod[1].Hloubka = 1;
        TObjHeader* Moved = nullptr;
        for (int op = 0; op < 100; ++op) {
            for (int k = 0; k < 10; ++k) {
                const int i = op * 10 + k;
                // Squares sit on a 20 mm pitch, 40 to a row. Square 505 lands at x = 25 * 20 = 500
                // and y = 12 * 20 = 240, and it belongs to operation 50.
                const Extended x = (i % 40) * 20.0L, y = (i / 40) * 20.0L;
                EnPline.RectangleAdd({x, y}, {x + 10, y + 10}, 1, MainVars.DataStart, MainVars.DataEnd);
                MainVars.DataEnd->Flags |= FlagSelected;
                if (i == 505) Moved = MainVars.DataEnd;
            }
            // The dialog answer is queued before CONTOUR, which takes the ten squares just
            // selected.
            H.Answer(mrOk);
            H.Enter("CONTOUR");
            H.Enter("");
        }
        const int Before = RegenCount();
        Moved->Flags |= FlagSelected;
        State.ResumeTiming();
        H.Enter("MOVE");
        H.Enter("");
        // The base point 0 0 and the target 1 1 shift the square by (1, 1).
        H.Enter("0 0");
        H.Enter("1 1");
        State.PauseTiming();
        // The check runs untimed: there must still be 100 operations and exactly one rebuild.
        const bool One = OpList.CamCnt == 100 && RegenCount() - Before == 1;
        State.ResumeTiming();
        if (!One) {
            State.SkipWithError("other operations than the moved square's were rebuilt");
            // Breaking out still reaches remove_all below.
            break;
        }
    }
    std::filesystem::remove_all(Dir);
}
BENCHMARK(BM_RegenAfterMove)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
