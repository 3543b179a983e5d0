/*
 * Runs Take in a forked child, which reports success with one byte on one pipe and then waits up
 * to 60 seconds for a byte on a second pipe before it exits. The constructor blocks until that
 * report; Release sends the byte and reaps the child.
 */
#include "support/ChildHolds.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/FileLock.h"

TChildHolds::TChildHolds(const std::function<bool()>& Take) {
    int held[2], release[2];
    if (::pipe2(held, O_CLOEXEC) != 0) return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(held[0]);
        ::close(held[1]);
        return;
    }
    Child = ::fork();
    if (Child == 0) {
        ::close(held[0]);
        ::close(release[1]);
        const char told = Take() ? 'h' : 'x';
        if (::write(held[1], &told, 1) != 1) _exit(1);
        pollfd p{release[0], POLLIN, 0};
        ::poll(&p, 1, 60000);
        _exit(0);
    }
    ::close(held[1]);
    ::close(release[0]);
    ReleaseFd = release[1];
    char told = 0;
    // A failed fork, or a child that exits without writing, leaves Holding false.
    Holding = Child > 0 && ::read(held[0], &told, 1) == 1 && told == 'h';
    ::close(held[0]);
}

void TChildHolds::Release() {
    if (Child <= 0) return;
    const char go = 'r';
    // If the byte cannot be sent, the child is killed so that waitpid does not wait out the
    // minute.
    if (::write(ReleaseFd, &go, 1) != 1) ::kill(Child, SIGKILL);
    ::close(ReleaseFd);
    int status = 0;
    ::waitpid(Child, &status, 0);
    Child = -1;
    Holding = false;
}

TLockHolder::TLockHolder(const std::string& File)
    : TChildHolds([File] {
          // Held as a program holds it while it saves; the child's end gives it back.
          static TFileLock lock;
          return lock.Take(File);
      }) {}
