// Opening and saving a job of 1k, 10k, 100k and 1M entities, each side by side with a
// floor measured in the same process on the same geometry:
// - open: the job file read back into the drawing against importing the DXF file the
//   job was made from (both must make the same objects); ratio = open / DXF import;
// - save: the job saved against the same bytes written from one prepared buffer through
//   the program's safe write (one write, fsync, rename); ratio = save / floor.
// cpu_ms and the floor's cpu (dxf_cpu_ms, write_cpu_ms): the processor time of both, all
// threads together, and cpu_ratio theirs: on a loaded machine the wall time follows the
// load, the processor time far less.
// Each size starts from a fresh state and a trimmed heap, with the layer tools the
// program gives at its start (one pass row per layer): the job a user opens. One more
// measurement, reported and not held to the goal, opens a job whose every pass row of
// every layer is used (the worst a job can hold).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "BenchDxf.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ResetState.h"
#include "core/TextFile.h"
#include "formats/ReadResult.h"
#include "formats/UniDXF.h"
#include "formats/UniYDF.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"

namespace {

using Clock = std::chrono::steady_clock;
double Secs(Clock::duration D) { return std::chrono::duration<double>(D).count(); }

// The processor time of every thread of the process so far: on a loaded machine the
// time a save takes follows the load, what it costs does not.
double CpuSecs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Named after the process as well: other runs of the benchmarks on the machine write
// files of the same names at the same time. Removed when the run ends, so runs leave no
// hundreds of megabytes each behind.
std::string TempPath(const std::string& Name) {
    struct TMade {
        std::set<std::string> Paths;
        ~TMade() {
            std::error_code ec;
            for (const std::string& p : Paths) std::filesystem::remove(p, ec);
        }
    };
    static TMade made;
    std::string path =
        (std::filesystem::temp_directory_path() / ("kestrilon-bench-" + std::to_string(getpid()) + "-" + Name)).string();
    made.Paths.insert(path);
    return path;
}

int64_t Drop() {
    const int64_t n = CountObjs(MainVars.DataStart);
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    return n;
}

// A fresh state with the layer tools as the program makes them at its start; Full: every
// tool field zero, so that a depth of 0 makes every pass row of every layer a used one.
// The materials and the library are made afresh either way: the state reset leaves them
// as the size before left them.
void FreshState(bool Full = false) {
    ResetAllState();
    InitMaterial();
    InitToolLib();
    InitTool();
    if (Full) Glob.Tool.fill(TTool{});
    malloc_trim(0);
}

// The job file of the DXF file's geometry, made by the program: import, then save.
const std::string& JobFile(int64_t N, bool Full = false) {
    static std::map<std::pair<int64_t, bool>, std::string> files;
    auto it = files.find({N, Full});
    if (it != files.end()) return it->second;
    FreshState(Full);
    // A reader's objects are its result's own: they go into the drawing to be saved.
    LoadDxf(DxfFile(N)).GiveTo(MainVars.DataStart, MainVars.DataEnd);
    const std::string path = TempPath(std::to_string(N) + (Full ? "-full" : "") + ".ydf");
    SaveYdfFile(path, true, false);
    Drop();
    return files.emplace(std::make_pair(N, Full), path).first->second;
}

void OpenVsDxf(benchmark::State& St, bool Full) {
    const std::string& job = JobFile(St.range(0), Full);
    const std::string& dxf = DxfFile(St.range(0));
    FreshState(Full);
    // One opening first, not timed: the opening timed first would otherwise take its
    // memory from the system, and the import after it the memory the opening gave back.
    {
        TReadResult read;
        LoadYdfFile(job, TYdfLoadOptions::Whole(true), read);
        read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
        Drop();
    }
    double ours = 0, floor = 0, cpu = 0, floorCpu = 0;
    int64_t opened = 0, imported = 0;
    for (auto _ : St) {
        TReadResult read;
        const double c0 = CpuSecs();
        const auto t0 = Clock::now();
        LoadYdfFile(job, TYdfLoadOptions::Whole(true), read);
        read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
        const auto t1 = Clock::now();
        const double c1 = CpuSecs();
        opened = Drop();
        const double c2 = CpuSecs();
        const auto t2 = Clock::now();
        LoadDxf(dxf).GiveTo(MainVars.DataStart, MainVars.DataEnd);
        const auto t3 = Clock::now();
        floorCpu += CpuSecs() - c2;
        imported = Drop();
        cpu += c1 - c0;
        ours += Secs(t1 - t0);
        floor += Secs(t3 - t2);
        St.SetIterationTime(Secs(t1 - t0));
    }
    if (opened != imported || opened != St.range(0)) St.SkipWithError("the job and the DXF file made different objects");
    St.counters["ours_ms"] = ours * 1000 / double(St.iterations());
    St.counters["dxf_ms"] = floor * 1000 / double(St.iterations());
    St.counters["cpu_ms"] = cpu * 1000 / double(St.iterations());
    St.counters["dxf_cpu_ms"] = floorCpu * 1000 / double(St.iterations());
    St.counters["ratio"] = floor > 0 ? ours / floor : 0;
    St.counters["cpu_ratio"] = floorCpu > 0 ? cpu / floorCpu : 0;
    St.SetComplexityN(St.range(0));
}

void BM_JobOpenVsDxf(benchmark::State& St) { OpenVsDxf(St, false); }
BENCHMARK(BM_JobOpenVsDxf)
    ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();

// Every pass row of every layer used: the fixed cost of the largest tool sections.
void BM_JobOpenFullToolsVsDxf(benchmark::State& St) { OpenVsDxf(St, true); }
BENCHMARK(BM_JobOpenFullToolsVsDxf)->Arg(1'000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JobSaveVsWrite(benchmark::State& St) {
    const std::string& job = JobFile(St.range(0));
    FreshState();
    TReadResult read;
    LoadYdfFile(job, TYdfLoadOptions::Whole(true), read);
    read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    const std::string out = TempPath("save.ydf"), plain = TempPath("plain.ydf");
    double ours = 0, floor = 0, cpu = 0, floorCpu = 0;
    std::string bytes, written;
    for (auto _ : St) {
        const double c0 = CpuSecs();
        const auto t0 = Clock::now();
        const bool ok = SaveYdfFile(out, true, false).Written;
        const auto t1 = Clock::now();
        const double c1 = CpuSecs();
        // A job file of a million objects is larger than the program's own small files.
        if (!ok || !ReadFileBytes(out, bytes, MaxJobBytes)) {
            St.SkipWithError("the job was not saved");
            break;
        }
        const double c2 = CpuSecs();
        const auto t2 = Clock::now();
        WriteFileSafe(plain, bytes);
        const auto t3 = Clock::now();
        floorCpu += CpuSecs() - c2;
        cpu += c1 - c0;
        ours += Secs(t1 - t0);
        floor += Secs(t3 - t2);
        St.SetIterationTime(Secs(t1 - t0));
    }
    Drop();
    if (!ReadFileBytes(plain, written, MaxJobBytes) || written != bytes) St.SkipWithError("the floor wrote other bytes");
    St.counters["ours_ms"] = ours * 1000 / double(St.iterations());
    St.counters["write_ms"] = floor * 1000 / double(St.iterations());
    St.counters["cpu_ms"] = cpu * 1000 / double(St.iterations());
    St.counters["write_cpu_ms"] = floorCpu * 1000 / double(St.iterations());
    St.counters["ratio"] = floor > 0 ? ours / floor : 0;
    St.counters["cpu_ratio"] = floorCpu > 0 ? cpu / floorCpu : 0;
    St.SetBytesProcessed(int64_t(St.iterations()) * int64_t(bytes.size()));
    St.SetComplexityN(St.range(0));
}
BENCHMARK(BM_JobSaveVsWrite)
    ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
