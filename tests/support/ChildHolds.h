// Another program holding something (a file's lock, as a program stopped in its save
// holds it; a file it keeps open): a child process takes it and keeps it until Release,
// or for at most a minute, so that a program under test that waited without limit is seen
// to go on instead of hanging the suite.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

class TChildHolds {
public:
    // Take runs in the child; what it opens stays open there until Release. False: it
    // could not take it.
    explicit TChildHolds(const std::function<bool()>& Take);
    ~TChildHolds() { Release(); }
    TChildHolds(const TChildHolds&) = delete;
    TChildHolds& operator=(const TChildHolds&) = delete;
    // Take went well in the child.
    bool Held() const { return Holding; }
    // The child lets go and ends; returns once it has.
    void Release();
    // The child's process number.
    pid_t Pid() const { return Child; }

private:
    pid_t Child = -1;
    int ReleaseFd = -1;
    bool Holding = false;
};

// The lock of File (core/FileLock.h) held by another process.
class TLockHolder : public TChildHolds {
public:
    explicit TLockHolder(const std::string& File);
};
