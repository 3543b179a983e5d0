#include "core/SafeWrite.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SaveFolders.h"
#include "platform/Files.h"

std::function<int64_t(const std::string&)> SafeFileDiskFree;

namespace {

constexpr const char* TempMark = ".tmp";
constexpr const char* OwnerMark = ".kestrilon-";
constexpr size_t TempSuffix = 6;  // the characters mkstemp puts in
// A computer's name longer than this is cut and followed by a checksum of the whole name;
// older versions cut it here and added nothing.
constexpr size_t HostLetters = 32, HostKept = 24;

bool Alnum(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// The computer's name in the letters a temporary file's name carries: letters, digits
// and "-" ("_" for anything else, a point included, so that the name parses back).
std::string HostLettersOf(const std::string& HostName) {
    std::string t;
    for (const char c : HostName) t += Alnum(c) || c == '-' ? c : '_';
    return t;
}

// This computer's name as its temporary files carry it.
const std::string& HostName() {
    static const std::string name = [] {
        char n[256] = {};
        if (::gethostname(n, sizeof n - 1) != 0 || !n[0]) return std::string("host");
        return std::string(n);
    }();
    return name;
}
const std::string& HostTag() {
    static const std::string tag = TempHostTag(HostName());
    return tag;
}

// A temporary file's name taken apart: the target's name, the computer and the process.
struct TTempName {
    std::string Target, Host;
    long Pid = 0;
};

[[nodiscard]] bool ParseTempName(const std::string& Name, TTempName& T) {
    const size_t mark = std::string(TempMark).size();
    if (Name.size() < 1 + mark + TempSuffix || Name[0] != '.') return false;
    const size_t at = Name.size() - TempSuffix - mark;
    if (Name.compare(at, mark, TempMark) != 0) return false;
    for (size_t i = at + mark; i < Name.size(); ++i)
        if (!Alnum(Name[i])) return false;
    const std::string body = Name.substr(1, at - 1);
    const size_t owner = body.rfind(OwnerMark);
    if (owner == std::string::npos || owner == 0) return false;
    const std::string who = body.substr(owner + std::string(OwnerMark).size());
    const size_t dash = who.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == who.size() || who.size() - dash > 10) return false;
    long pid = 0;
    for (size_t i = dash + 1; i < who.size(); ++i) {
        if (who[i] < '0' || who[i] > '9') return false;
        pid = pid * 10 + (who[i] - '0');
    }
    T = TTempName{body.substr(0, owner), who.substr(0, dash), pid};
    return true;
}

// The process Pid of this computer still runs (a process of another user counts too).
bool ProcessRuns(long Pid) {
    if (Pid <= 0) return true;  // no process of ours: left as someone else's
    if (Pid == long(::getpid())) return false;
    return ::kill(pid_t(Pid), 0) == 0 || errno != ESRCH;
}
constexpr int64_t WritebackStep = 1 << 19;

std::string FolderOf(const std::string& Path) {
    const size_t slash = Path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : Path.substr(0, slash);
}

// Set by whichever write fails, also by a sync running beside the writer.
std::atomic<int> LastWriteErrno{0};

// The folder's entry for the renamed file reaches the disk too.
void SyncFolder(const std::string& Folder) {
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The target's folder, or its nearest existing parent.
std::string RoomFolder(const std::string& Target) {
    std::string folder = Target;
    for (;;) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) return ".";
        if (slash == 0) return "/";
        folder.resize(slash);
        if (DirectoryExists(folder)) return folder;
    }
}

}  // namespace

void ResetSafeFile() { SafeFileDiskFree = nullptr; }

int64_t DiskFreeFor(const std::string& Target) {
    const std::string folder = RoomFolder(Target);
    return SafeFileDiskFree ? SafeFileDiskFree(folder) : DiskFree(folder);
}

std::string TempHostTag(const std::string& HostName) {
    const std::string letters = HostLettersOf(HostName);
    if (letters.size() <= HostLetters) return letters;
    // FNV-1a of the whole name, as sixteen hexadecimal digits.
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : HostName) h = (h ^ uint8_t(c)) * 0x100000001B3ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return letters.substr(0, HostKept) + "_" + hex;
}

bool TempHostOf(const std::string& Tag, const std::string& HostName) {
    if (Tag == TempHostTag(HostName)) return true;
    // The older form of a long name: its first letters alone. A computer whose name
    // begins alike may have made it too: the lock its writer holds keeps a file still
    // being written.
    const std::string letters = HostLettersOf(HostName);
    return letters.size() > HostLetters && Tag == letters.substr(0, HostLetters);
}

int TakeWriteErrno() { return LastWriteErrno.exchange(0); }
void NoteWriteErrno(int Errno) { LastWriteErrno.store(Errno); }

std::string WriteTargetOf(const std::string& Path) {
    std::string cur = Path;
    // A chain of links is followed as the system would, up to its own limit.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return cur;
        std::string link(size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(cur.c_str(), link.data(), link.size());
        if (n <= 0) return cur;
        link.resize(size_t(n));
        cur = link[0] == '/' ? link : FolderOf(cur) + "/" + link;
    }
    return cur;
}

bool OpenTempFile(const std::string& Target, TTempFile& T, bool AskRoom) {
    DiscardTemp(T);
    const std::string target = WriteTargetOf(Target);
    // Before the temporary file is made: a program killed while it writes has noted
    // where its temporary file lies for the next start.
    NoteSaveFolder(FolderOf(target));
    NoteWriteErrno(0);  // a reason left from an earlier write is not this one's
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Temporary files of earlier writes of this file that were killed go first.
    RemoveStaleTempFiles(FolderOf(target), name);
    // Asked before the temporary file takes any of it.
    T.Room = AskRoom ? DiskFreeFor(target) : -1;
    // A clean-up running at the same moment may remove the new file before it is locked:
    // then it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string tmp = folder + TempFileNameOf(name, long(::getpid()), std::string(TempSuffix, 'X'));
        const int fd = ::mkostemp(tmp.data(), O_APPEND | O_CLOEXEC);
        if (fd < 0) {
            NoteWriteErrno(errno);
            return false;
        }
        struct stat st;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            T.Path = tmp;
            T.Fd = fd;
            T.Written = 0;
            T.Flushed = 0;
            T.Hash = TByteHash();
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool WriteTempFile(const std::string& Target, TTempFile& T, std::string_view Bytes, bool AskRoom) {
    if (OpenTempFile(Target, T, AskRoom) && AppendTemp(T, Bytes)) return true;
    DiscardTemp(T);
    return false;
}

bool AppendTemp(TTempFile& T, std::string_view Bytes) {
    if (T.Fd < 0) return false;
    if (!WriteAll(T.Fd, Bytes.data(), Bytes.size())) {
        NoteWriteErrno(errno);
        return false;
    }
    T.Written += int64_t(Bytes.size());
    T.Hash.Add(Bytes);
    // The disk starts on what is written while the rest is still being made, so the sync
    // at the end waits for the last piece only. Everything up to the end of the file:
    // sections appended by name count too.
    const off_t end = ::lseek(T.Fd, 0, SEEK_END);
    if (end >= T.Flushed + WritebackStep) {
        ::sync_file_range(T.Fd, T.Flushed, end - T.Flushed, SYNC_FILE_RANGE_WRITE);
        T.Flushed = end;
    }
    return true;
}

bool SyncTemp(const TTempFile& T) {
    if (T.Fd < 0) return false;
    while (::fdatasync(T.Fd) != 0)
        if (errno != EINTR) {
            NoteWriteErrno(errno);
            return false;
        }
    return true;
}

int WriteRefusal(const std::string& Target) {
    struct stat st;
    if (::stat(WriteTargetOf(Target).c_str(), &st) != 0) return 0;
    const int why = S_ISDIR(st.st_mode) ? EISDIR : (st.st_mode & 0222) == 0 ? EACCES : 0;
    if (why) NoteWriteErrno(why);
    return why;
}

bool RemoveFileSafe(const std::string& Name) {
    struct stat st;
    if (::lstat(Name.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            NoteFileAbsent(Name);
            return true;
        }
        NoteWriteErrno(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        NoteWriteErrno(EISDIR);
        return false;
    }
    if (::unlink(Name.c_str()) != 0 && errno != ENOENT) {
        NoteWriteErrno(errno);
        return false;
    }
    SyncFolder(FolderOf(Name));
    NoteFileAbsent(Name);
    return true;
}

bool CommitTemp(TTempFile& T, const std::string& Target) {
    if (T.Fd < 0) return false;
    const std::string target = WriteTargetOf(Target);
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // A write-protected target is refused: the rename would replace it regardless of
    // its permissions.
    bool ok = !exists || WriteRefusal(Target) != EACCES;
    const auto step = [&ok](bool Done) {
        if (ok && !Done) NoteWriteErrno(errno);
        ok = ok && Done;
    };
    step(ok && ::fsync(T.Fd) == 0);
    step(ok && ::fchmod(T.Fd, exists ? st.st_mode & 07777 : 0644) == 0);
    // Sections appended by name are not in the checksum: such a file gets no stamp.
    struct stat written;
    const bool whole = ok && ::fstat(T.Fd, &written) == 0 && int64_t(written.st_size) == T.Written;
    // Renamed while still locked: no clean-up can take it in between.
    step(ok && std::rename(T.Path.c_str(), target.c_str()) == 0);
    if (!ok) ::unlink(T.Path.c_str());
    ok = ::close(T.Fd) == 0 && ok;
    if (ok) SyncFolder(FolderOf(target));
    // Noted under the name written and, through a link, under the file it reached.
    if (ok && whole) NoteFileWritten(target, T.Written, T.Hash.Value());
    if (ok && whole && target != Target) NoteFileWritten(Target, T.Written, T.Hash.Value());
    T.Fd = -1;
    T.Path.clear();
    return ok;
}

void DiscardTemp(TTempFile& T) {
    if (T.Fd < 0) return;
    ::unlink(T.Path.c_str());
    ::close(T.Fd);
    T.Fd = -1;
    T.Path.clear();
}

TTempEnd CommitTempInRoom(TTempFile& T, const std::string& Target) {
    // Sections appended by name count as much as those written through Append.
    struct stat st;
    const int64_t size = T.Fd >= 0 && ::fstat(T.Fd, &st) == 0 ? int64_t(st.st_size) : -1;
    if (size < 0) {
        // No temporary file, or it cannot be asked: nothing to put in place.
        DiscardTemp(T);
        return TTempEnd::NotWritten;
    }
    if (T.Room < size) {
        DiscardTemp(T);
        return TTempEnd::NoRoom;
    }
    return CommitTemp(T, Target) ? TTempEnd::Written : TTempEnd::NotWritten;
}

bool CopyFileSafe(const std::string& From, const std::string& To) {
    std::FILE* in = std::fopen(From.c_str(), "rb");
    if (!in) {
        NoteWriteErrno(errno);
        return false;
    }
    TTempFile copy;
    bool ok = OpenTempFile(To, copy);
    // In pieces: a job may be larger than the memory spared for one read.
    std::vector<char> buf(size_t(1) << 20);
    while (ok) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), in);
        if (n) ok = AppendTemp(copy, std::string_view(buf.data(), n));
        if (n < buf.size()) {
            if (std::ferror(in)) {
                NoteWriteErrno(EIO);
                ok = false;
            }
            break;
        }
    }
    std::fclose(in);
    if (!ok) {
        DiscardTemp(copy);
        return false;
    }
    // Under the name asked for: a link written through is noted as the link it is.
    return CommitTemp(copy, To);
}

bool IsTempFileName(const std::string& Name, const std::string& TargetName) {
    TTempName t;
    return ParseTempName(Name, t) && (TargetName.empty() || t.Target == TargetName);
}

std::string TempFileNameOf(const std::string& TargetName, long Pid, const std::string& Unique) {
    return "." + TargetName + OwnerMark + HostTag() + "-" + std::to_string(Pid) + TempMark + Unique;
}

int RemoveStaleTempFiles(const std::string& Folder, const std::string& TargetName, std::vector<std::string>* Removed) {
    DIR* dir = ::opendir(Folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        TTempName t;
        if (!ParseTempName(name, t) || (!TargetName.empty() && t.Target != TargetName)) continue;
        // Only this computer's processes can be asked whether they still run.
        if ((t.Host != HostTag() && !TempHostOf(t.Host, HostName())) || ProcessRuns(t.Pid)) continue;
        const std::string path = (Folder == "/" ? "" : Folder) + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st, now;
        // A file its writer still holds is left; a lock taken here means nobody writes it,
        // as long as the name still names the file that was locked.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
            if (Removed) Removed->push_back(path);
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
