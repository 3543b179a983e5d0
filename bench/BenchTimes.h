// Timing of the side-by-side benchmarks on a machine that may be shared. Each run is
// timed as the CPU time of the calling thread (time spent waiting for a core is no
// one's work), and a case is summed up by the fastest of its first TimedRuns runs,
// made one after another in its first iteration: other load only ever adds time, and
// the same number of runs at every size keeps the growth between sizes from leaning
// either way (the fastest of all runs would favour the small cases, which run far more
// often).
#pragma once
#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

namespace benchtime {

inline constexpr size_t TimedRuns = 5;

// The CPU time the calling thread has used, in milliseconds.
inline double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// How many runs the coming iteration makes: all TimedRuns in the first, one in every
// later one (those keep the framework's timing only).
inline int RunsNow(const std::vector<double>& Done) { return Done.empty() ? int(TimedRuns) : 1; }

// The fastest of the first TimedRuns runs; 0 for none.
inline double Fastest(const std::vector<double>& Ms) {
    if (Ms.empty()) return 0;
    return *std::min_element(Ms.begin(), Ms.begin() + long(std::min(Ms.size(), TimedRuns)));
}

}  // namespace benchtime
