// Running a helper program to its end: no shell, the arguments as given, a time limit
// and a limit on the size of the file it writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class TRunResult { Done, Failed, NotFound, TimedOut, TooBig };

// Runs Program (searched on PATH) with Args, its output and messages discarded, and
// waits at most TimeoutMs. While it runs, OutFile may grow to MaxBytes; beyond that,
// or after the time, the program and everything it started are ended. Done only for
// exit status 0.
TRunResult RunAndWait(const std::string& Program, const std::vector<std::string>& Args, int TimeoutMs,
                      const std::string& OutFile, int64_t MaxBytes);

// A new folder only this user can enter, under the system's temporary folder; empty
// when none could be made. RemoveTempFolder deletes it with the files in it.
std::string MakeTempFolder(const std::string& Prefix);
void RemoveTempFolder(const std::string& Folder);
