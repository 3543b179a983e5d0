// Taking the lock of the job before SAVE looks at it and writes it (core/FileLock.h)
// without freezing the window: another program holding it (stopped in its save, on a
// share that stopped answering) is waited for a short moment only, then the user is told
// and chooses to wait (the window kept painted, Escape stops the waiting), to save under
// another name or to cancel, which keeps the work in the program.
#pragma once
#include <string>

#include "core/FileLock.h"

enum class TJobLock {
    Held,      // the lock is held: look and write
    Unlocked,  // no lock can be made (the user was told when its name holds something else): write all the same
    OtherName, // the user saves under another name
    Cancel     // nothing is written
};

// Takes Lock for Job: the lock of the file the save writes (a link followed as
// WriteTargetOf follows it), so that two names of one job share one lock.
// NotSaved: what the answer that cancels does, as the user reads it (empty: the work
// stays in the program unsaved).
TJobLock TakeJobLock(TFileLock& Lock, const std::string& Job, const std::string& NotSaved = {});
// The same for a copy the program writes on its own (the autosave): no question; a lock
// held longer than the short moment is Cancel, logged.
TJobLock TakeCopyLock(TFileLock& Lock, const std::string& File);

// How many looks at a held lock make the short moment; between two looks the window
// waits a moment (TMainWindow::WaitAMoment).
inline constexpr int JobLockLooks = 10;
