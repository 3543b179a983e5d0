// One program at a time checks and replaces a file: an advisory lock on a lock file beside
// it (".NAME.lock"), held by a program from the moment it looks whether another program
// changed the file until its new file is in place. A second program saving the same file
// at the same moment does not take it before the first is done, and then finds the file
// changed, instead of both finding it unchanged and the later write throwing the earlier
// one away unasked.
// The lock goes with the process that holds it (a program that dies frees it), and the
// lock file is removed by its holder when the lock is given back.
#pragma once
#include <string>

// The lock file of File.
std::string LockFileOf(const std::string& File);

// Why a lock was not taken: another program holds it, or the lock file's name holds a
// symbolic link or something that is no file (a folder, a FIFO), which is never followed
// or used; Other: it cannot be made (a folder the program may not write in).
enum class TLockFault { None, Busy, Link, NotAFile, Other };

class TFileLock {
public:
    TFileLock() = default;
    // Takes the lock of File, waiting for another program that holds it.
    explicit TFileLock(const std::string& File) { Take(File); }
    ~TFileLock() { Release(); }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // True when the lock is held; false when the lock file cannot be made (a folder the
    // program may not write in: then the save itself fails and says why). It blocks while
    // another program holds it: a save asks TryTake and waits in steps of its own instead.
    bool Take(const std::string& File) { return TakeLockFile(LockFileOf(File), true); }
    // The lock of File without waiting: false at once when another program holds it
    // (Fault Busy) or the lock file cannot be used (Fault says why).
    bool TryTake(const std::string& File) { return TakeLockFile(LockFileOf(File), false); }
    // The lock of the lock file LockPath itself; without Wait, false at once when another
    // program holds it.
    bool TakeLockFile(const std::string& LockPath, bool Wait);
    // Why the last take did not take the lock (None when it did).
    TLockFault Fault() const { return Why; }
    // Gives the lock back and removes the lock file.
    void Release();
    // Gives the lock back and leaves the lock file: it tells the next program that the
    // holder did not end as it should (a lock file that nobody holds).
    void LeaveFile();
    bool Held() const { return Fd >= 0; }
    const std::string& Path() const { return LockPath; }

private:
    int Fd = -1;
    TLockFault Why = TLockFault::None;
    std::string LockPath;
};
