// Building the outlines of stroke and TrueType texts of growing length.
#include <benchmark/benchmark.h>

#include <string>

#include "core/IntFont.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/ResetState.h"
#include "core/UniTrueType.h"

namespace {

std::string Sample(int64_t N) {
    const std::string base = "Kestrilon 0123456789 \xE8\x9A\xF8\xE1 ABCXYZ ";
    std::string s;
    while (int64_t(s.size()) < N) s += base;
    s.resize(size_t(N));
    return s;
}

void BM_StrokeTextBuild(benchmark::State& St) {
    ResetAllState();
    WorkText = ParText{};
    WorkText.JmFontu = IntFontName;
    WorkText.Vyska = 5;
    WorkText.WidthFactor = 0.8L;  // distorted: arcs become chains of arcs
    WorkText.Zkos = 0.1L;
    WorkText.Text = Sample(St.range(0));
    bool Checked = false;
    for (auto _ : St) {
        TObjHeader *s = nullptr, *e = nullptr;
        WalkShpText(ShpBuild, Osy{}, Osy{}, nullptr, 1, 1, s, e);
        benchmark::DoNotOptimize(s);
        // The check (once) and the freeing are no part of the build.
        St.PauseTiming();
        // A stroke or more for most characters (blanks have none).
        if (!Checked && CountObjs(s) < St.range(0) / 2) St.SkipWithError("the text's strokes are missing");
        Checked = true;
        FreeObjList(s, e);
        St.ResumeTiming();
    }
    St.SetComplexityN(St.range(0));
}
BENCHMARK(BM_StrokeTextBuild)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_TrueTypeTextBuild(benchmark::State& St) {
    ResetAllState();
    TTrueTypeFace* dc = CachedFace("DejaVu Sans", false, false);
    std::string text = Sample(St.range(0));
    bool Checked = false;
    for (auto _ : St) {
        TObjHeader* g = dc ? TrueTypeText(*dc, text, 0.5L, 0) : nullptr;
        benchmark::DoNotOptimize(g);
        // The check (once) and the freeing are no part of the build.
        St.PauseTiming();
        if (!g || (!Checked && CountObjs(AsGroup(g)->First) < St.range(0) / 2))
            St.SkipWithError("the text's outlines are missing");
        Checked = true;
        if (g) {
            TObjHeader *s = AsGroup(g)->First, *e = AsGroup(g)->Last;
            FreeObjList(s, e);
            FreeObjBlock(g);
        }
        St.ResumeTiming();
    }
    St.SetComplexityN(St.range(0));
}
BENCHMARK(BM_TrueTypeTextBuild)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
