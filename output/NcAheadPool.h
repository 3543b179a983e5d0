// The threads that work a G-code export's arcs out ahead, kept from one dispatch to
// the next once started: a thread just created may wait a whole time slice of the
// program's core before it first runs, longer than a pocket's program takes to write.
#pragma once
#include <functional>

// Runs Job(i) for i below N on the kept threads, starting those missing;
// how many run (0: none to be had, or another dispatch has them).
int StartNcAheadThreads(int N, std::function<void(int)> Job);
// Returns once every job the last start ran has returned.
void WaitNcAheadThreads();
