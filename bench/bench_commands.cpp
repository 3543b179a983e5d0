// Editing commands typed through the command line on many selected objects: OFFSET of
// 1k, 10k and 100k squares must grow near-linearly (the commands look each copy's record
// up once per copy), as must OFFSET of as many open zigzags that cross themselves (their
// pieces have no record: a look-up that misses must not cost the whole index); so must
// FILTR on squares that are each drawn twice (a polyline is
// compared only with those of its size near its smallest x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "CmdHarness.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"

namespace {

void BM_OffsetSquares(benchmark::State& State) {
    const auto Dir = std::filesystem::temp_directory_path() / "kestrilon_bench_commands";
    std::filesystem::create_directories(Dir);
    const int n = int(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        TCmdHarness H(Dir.string());
        Glob.TabLayer[1].Show = true;
        for (int i = 0; i < n; ++i) {
            const Extended x = (i % 300) * 20.0L, y = (i / 300) * 20.0L;
            EnPline.RectangleAdd({x, y}, {x + 10, y + 10}, 1, MainVars.DataStart, MainVars.DataEnd);
            MainVars.DataEnd->Flags |= FlagSelected;
        }
        State.ResumeTiming();
        H.Enter("OFFSET");
        H.Enter("1");
        H.Enter("");
        H.Enter("-5 -5");  // outside every square
        State.PauseTiming();
        // The offset curves replace the squares (the start-up choice of OFFSET).
        const bool Made = CountObjs(MainVars.DataStart) == n;
        State.ResumeTiming();
        if (!Made) {
            State.SkipWithError("OFFSET did not replace every square by its curve");
            break;
        }
    }
    std::filesystem::remove_all(Dir);
    State.SetComplexityN(n);
}
BENCHMARK(BM_OffsetSquares)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// OFFSET 1 of N open zigzags that cross themselves (each cut into three pieces whose
// offsets cross again); the pieces between a zigzag's ends have no record of their own.
// Returns the objects in the drawing afterwards.
int32_t OffsetZigzags(TCmdHarness& H, int n) {
    Glob.TabLayer[1].Show = true;
    for (int i = 0; i < n; ++i) {
        const Extended x = (i % 300) * 20.0L, y = (i / 300) * 20.0L;
        TObjHeader* r = AllocObj(PlineSizeFor(3), ObjPline);
        r->Layer = 1;
        r->Flags |= FlagSelected;
        AsPline(r)->S = Osy{x, y};
        PlineSegs(r)[0] = TPlineSeg{0, Osy{x + 10, y + 4}};
        PlineSegs(r)[1] = TPlineSeg{0, Osy{x + 10, y}};
        PlineSegs(r)[2] = TPlineSeg{0, Osy{x, y + 4}};
        AsPline(r)->PlineFlags = PlineSelfCross;
        AppendObj(r, MainVars.DataStart, MainVars.DataEnd);
    }
    H.Enter("OFFSET");
    H.Enter("1");
    H.Enter("");
    H.Enter("-5 -5");
    return CountObjs(MainVars.DataStart);
}

void BM_OffsetZigzags(benchmark::State& State) {
    const auto Dir = std::filesystem::temp_directory_path() / "kestrilon_bench_zigzags";
    std::filesystem::create_directories(Dir);
    const int n = int(State.range(0));
    // Every zigzag gives what one alone gives.
    int32_t one = 0;
    {
        TCmdHarness H(Dir.string());
        one = OffsetZigzags(H, 1);
    }
    for (auto _ : State) {
        State.PauseTiming();
        TCmdHarness H(Dir.string());
        State.ResumeTiming();
        const int32_t made = OffsetZigzags(H, n);
        if (one < 1 || made != one * n) {
            State.SkipWithError("OFFSET of the zigzags made another drawing than each alone");
            break;
        }
    }
    std::filesystem::remove_all(Dir);
    State.SetComplexityN(n);
}
BENCHMARK(BM_OffsetZigzags)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FiltrDuplicateSquares(benchmark::State& State) {
    const auto Dir = std::filesystem::temp_directory_path() / "kestrilon_bench_filtr";
    std::filesystem::create_directories(Dir);
    const int n = int(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        TCmdHarness H(Dir.string());
        Glob.TabLayer[1].Show = true;
        for (int i = 0; i < 2 * n; ++i) {
            const Extended x = (i / 2 % 300) * 20.0L, y = (i / 2 / 300) * 20.0L;
            EnPline.RectangleAdd({x, y}, {x + 10, y + 10}, 1, MainVars.DataStart, MainVars.DataEnd);
            MainVars.DataEnd->Flags |= FlagSelected;
        }
        TScriptResponder R;
        R.ExpectModal("FiltrDialog", [](TForm& F) {
            F.ClickButton("BitBtnOk");
            return mrOk;
        });
        State.ResumeTiming();
        H.Enter("FILTR");
        H.Enter("");
        State.PauseTiming();
        const bool Halved = CountObjs(MainVars.DataStart) == n;
        State.ResumeTiming();
        if (!Halved) {
            State.SkipWithError("FILTR did not delete every second square");
            break;
        }
    }
    std::filesystem::remove_all(Dir);
    State.SetComplexityN(n);
}
BENCHMARK(BM_FiltrDuplicateSquares)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

namespace {

// OPEN typed into the started program (its file dialog answered) against the reading of
// the same job alone, on jobs of 10k, 100k and 1M segments (polylines of ten): OPEN reads
// the file once, so its ratio stays near 1; the rest is the first picture's zoom and the
// job kept aside while the file is read.
void BM_OpenTypedVsReading(benchmark::State& State) {
    const auto Dir = std::filesystem::temp_directory_path() / "kestrilon_bench_open";
    std::filesystem::create_directories(Dir);
    const std::string Job = (Dir / "job.ydf").string();
    TCmdHarness H(Dir.string());
    const int64_t Plines = State.range(0) / 10;
    for (int64_t k = 0; k < Plines; ++k) {
        const Osy O{Extended(k % 1000) * 12, Extended(k / 1000) * 12};
        TObjHeader* P = AllocObj(PlineSizeFor(10), ObjPline);
        P->Layer = uint8_t(1 + k % 8);
        AsPline(P)->S = O;
        for (int i = 0; i < 10; ++i) PlineSegs(P)[i] = {i % 5 == 4 ? 0.5L : 0, {O.x + i + 1, O.y + (i % 2) * 3}};
        AppendObj(P, MainVars.DataStart, MainVars.DataEnd);
    }
    SaveYdfFile(Job, true, true);
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    MainVars.FileSaved = true;
    double Typed = 0, Read = 0;
    for (auto _ : State) {
        H.Responder().Files.push_back(Job);
        const auto t0 = std::chrono::steady_clock::now();
        H.Enter("OPEN");
        const auto t1 = std::chrono::steady_clock::now();
        const bool Opened = CountObjs(MainVars.DataStart) == Plines;
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TReadResult Result;
        const auto t2 = std::chrono::steady_clock::now();
        TYdfLoadOptions Options = TYdfLoadOptions::Whole(Glob.ReadYdfCfg);
        Options.EscapeStops = true;
        LoadYdfFile(Job, Options, Result);
        Result.GiveTo(MainVars.DataStart, MainVars.DataEnd);
        const auto t3 = std::chrono::steady_clock::now();
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        if (!Opened) {
            State.SkipWithError("OPEN did not read the job");
            break;
        }
        Typed += std::chrono::duration<double>(t1 - t0).count();
        Read += std::chrono::duration<double>(t3 - t2).count();
        State.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    State.counters["open_ms"] = Typed * 1000 / double(State.iterations());
    State.counters["read_ms"] = Read * 1000 / double(State.iterations());
    State.counters["ratio"] = Read > 0 ? Typed / Read : 0;
    std::filesystem::remove_all(Dir);
    State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_OpenTypedVsReading)
    ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
