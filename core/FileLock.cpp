#include "core/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string LockFileOf(const std::string& File) {
    const size_t slash = File.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : File.substr(0, slash + 1);
    return folder + "." + File.substr(slash == std::string::npos ? 0 : slash + 1) + ".lock";
}

bool TFileLock::TakeLockFile(const std::string& path, bool Wait) {
    Release();
    WaitedFor = false;
    // The holder removes the lock file when it gives the lock back: a lock taken on a
    // file that is no longer under its name is no lock, and is taken again.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        int r = ::flock(fd, LOCK_EX | LOCK_NB);
        if (r != 0 && errno == EWOULDBLOCK && !Wait) {
            ::close(fd);
            return false;
        }
        if (r != 0 && errno == EWOULDBLOCK) {
            WaitedFor = true;
            while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
        }
        struct stat held, named;
        if (r == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            Fd = fd;
            LockPath = path;
            return true;
        }
        ::close(fd);
        if (r != 0) return false;
    }
    return false;
}

void TFileLock::Release() {
    if (Fd < 0) return;
    // Removed while still held: a program waiting on it sees it gone and makes a new one.
    ::unlink(LockPath.c_str());
    ::close(Fd);
    Fd = -1;
    LockPath.clear();
}

void TFileLock::LeaveFile() {
    if (Fd < 0) return;
    ::close(Fd);
    Fd = -1;
    LockPath.clear();
}
