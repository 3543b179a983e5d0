// Running a helper program to its end: no shell, the arguments as given, a time limit
// and a limit on the size of the file it writes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class TRunResult { Done, Failed, NotFound, TimedOut, TooBig, Stopped };

// Asked while the program runs (about every 20 ms) with the milliseconds waited so far;
// false when the caller wants it ended (the user pressed Escape).
using TRunGoing = std::function<bool(int64_t WaitedMs)>;

// Runs Program (searched on PATH) with Args, its output and messages discarded, and
// waits at most TimeoutMs. While it runs, OutFile may grow to MaxBytes; beyond that,
// after the time, or when Going answers false (Stopped), the program and everything
// it started are ended. Done only for exit status 0.
TRunResult RunAndWait(const std::string& Program, const std::vector<std::string>& Args, int TimeoutMs,
                      const std::string& OutFile, int64_t MaxBytes, const TRunGoing& Going = {});

// A new folder only this user can enter, under the system's temporary folder; empty
// when none could be made. RemoveTempFolder deletes it with the files in it.
std::string MakeTempFolder(const std::string& Prefix);
void RemoveTempFolder(const std::string& Folder);
