// Running a helper program to its end, confined to a private folder: no shell, the
// arguments as given, limits on time, on the bytes it writes and on its memory.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class TRunResult { Done, Failed, NotFound, TimedOut, TooBig, Stopped };

// Asked while the program runs (about every 20 ms) with the milliseconds waited so far;
// false when the caller wants it ended (the user pressed Escape).
using TRunGoing = std::function<bool(int64_t WaitedMs)>;

struct TRunBounds {
    int TimeoutMs = 60000;
    // All files in the folder together (ten thousand entries count as full); no single
    // file the program writes grows beyond it.
    int64_t MaxFolderBytes = int64_t(256) << 20;
    // The address space of the program and of every program it starts.
    int64_t MaxMemoryBytes = int64_t(1) << 30;
};

// Runs Program (searched on PATH) with Args in Folder: its working folder, its home and its
// temporary folder (HOME, TMPDIR, TMP and TEMP name it), where the program alone may write;
// its environment holds only these, PATH and the C locale.
// Its standard output and errors go to the file Messages in Folder (nowhere when
// empty). Beyond the time, beyond the folder's bytes, or when Going answers false
// (Stopped), the program and everything it started are ended. Done only for exit
// status 0.
TRunResult RunInFolder(const std::string& Program, const std::vector<std::string>& Args, const std::string& Folder,
                       const std::string& Messages, const TRunBounds& Bounds, const TRunGoing& Going = {});

// A new folder only this user can enter, under the system's temporary folder; empty
// when none could be made. RemoveTempFolder deletes it with the files in it.
std::string MakeTempFolder(const std::string& Prefix);
void RemoveTempFolder(const std::string& Folder);
