// Reading a job's tool sections at their largest: a TOOLS section in the keyed form with
// every pass row of every layer (65 thousand lines), and the PLUNGES section, as a job's
// reading takes them (the tools read, and the numbers checked before anything is taken).
#include <benchmark/benchmark.h>

#include <string>

#include "core/ReadNotes.h"
#include "core/TextFile.h"
#include "core/ToolRecords.h"
#include "tools/MillsetFile.h"
#include "tools/ToolNumbers.h"
#include "tools/ToolTechFile.h"

namespace {

const std::string& ToolsText() {
    static const std::string text = [] {
        std::string t = "TOOLS\r\n  Rychloposuv=80\r\n  VelUnit=mm/s\r\n";
        for (int n = 1; n <= ToolLayerCount; ++n) {
            const std::string k = "  T" + std::to_string(n);
            t += k + "JmNastroje=V-bit " + std::to_string(n) + "\r\n" + k + "SpodniPrumer=0.2\r\n" + k + "UhelSpicky=30\r\n";
            for (int i = 1; i <= MaxPruchod; ++i) {
                const std::string p = k + "Pruchod" + std::to_string(i);
                t += p + "Hloubka=0." + std::to_string(i) + "\r\n" + p + "Zapich=1.5\r\n" + p + "Posuv=12.25\r\n" + p +
                     "Otacky=24000\r\n";
            }
        }
        t += "ENDTOOLS\r\nPLUNGES\r\n";
        for (int n = 1; n <= ToolLayerCount; ++n)
            for (int k = 0; k < 6; ++k)
                t += "  T" + std::to_string(n) + "=" + std::to_string(k) + ",0,1.0,20.0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";
        return t + "ENDPLUNGES\r\n";
    }();
    return text;
}

void BM_ToolSectionsRead(benchmark::State& State) {
    const TLineViews lines = SplitTextLineViews(ToolsText());
    TToolArr tools{};
    TSpolParObr common{};
    for (auto _ : State) {
        size_t line = 0;
        benchmark::DoNotOptimize(ToolNumberProblem(lines, line));
        TReadNotes notes;
        benchmark::DoNotOptimize(LoadMillsetLines("bench.ydf", lines, tools, common, &notes));
        ToolFile::LoadToolPlungesSection("bench.ydf", tools, &lines, &notes);
        benchmark::DoNotOptimize(tools);
    }
    State.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_ToolSectionsRead)->Unit(benchmark::kMillisecond);

}  // namespace
