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

namespace {

// Why the lock file at Path could not be opened.
TLockFault OpenFault(const std::string& Path) {
    struct stat st;
    if (::lstat(Path.c_str(), &st) != 0) return TLockFault::Other;
    if (S_ISLNK(st.st_mode)) return TLockFault::Link;
    return S_ISREG(st.st_mode) ? TLockFault::Other : TLockFault::NotAFile;
}

}  // namespace

bool TFileLock::TakeLockFile(const std::string& path, bool Wait) {
    Release();
    Why = TLockFault::None;
    // The holder removes the lock file when it gives the lock back: a lock taken on a
    // file that is no longer under its name is no lock, and is taken again.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Without waiting: a FIFO put in the lock file's place would hold the opening.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            Why = OpenFault(path);
            return false;
        }
        struct stat what;
        if (::fstat(fd, &what) != 0 || !S_ISREG(what.st_mode)) {
            ::close(fd);
            Why = TLockFault::NotAFile;
            return false;
        }
        int r = ::flock(fd, LOCK_EX | LOCK_NB);
        if (r != 0 && errno == EWOULDBLOCK && !Wait) {
            ::close(fd);
            Why = TLockFault::Busy;
            return false;
        }
        if (r != 0 && errno == EWOULDBLOCK) {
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
        if (r != 0) {
            Why = TLockFault::Other;
            return false;
        }
    }
    Why = TLockFault::Other;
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
