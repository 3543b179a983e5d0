#include "core/TextFile.h"

#include "core/SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Into a string or a vector of bytes alike.
template <class TBuf>
bool ReadInto(const std::string& path, TBuf& bytes) {
    bytes.clear();
    // Opened without waiting: a FIFO without a writer would hold the program for ever.
    // Only a regular file is read; a FIFO, a device or a folder never ends or is no text.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return false;
    }
    // Room for the whole file at once: a job of a hundred megabytes is not copied over
    // and over as it grows. The size is only a hint; the reading goes on to the end.
    if (st.st_size > 0 && st.st_size <= (int64_t(1) << 30)) {
        bytes.reserve(size_t(st.st_size) + 1);  // and a NUL a caller may add after them
        bytes.resize(size_t(st.st_size));
        const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
        bytes.resize(n);
        if (n < size_t(st.st_size)) {
            const bool ok = !std::ferror(f);
            std::fclose(f);
            return ok;
        }
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof buf, f);
        bytes.insert(bytes.end(), buf, buf + n);
        if (n < sizeof buf) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

template <class TViews>
TViews SplitInto(std::string_view Bytes) {
    TViews lines;
    // Room for lines of about two dozen bytes: a job file's are; a big file is not
    // grown step by step.
    lines.reserve(Bytes.size() / 24 + 16);
    const char* p = Bytes.data();
    const char* const end = p + Bytes.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* e = lf ? lf : end;
        const char* t = lf && e > p && e[-1] == '\r' ? e - 1 : e;
        lines.emplace_back(p, size_t(t - p));
        p = lf ? lf + 1 : end;
    }
    return lines;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes) { return ReadInto(path, bytes); }
bool ReadFileBytes(const std::string& path, TBigBytes& bytes) { return ReadInto(path, bytes); }

TLineViews SplitTextLineViews(std::string_view Bytes) { return SplitInto<TLineViews>(Bytes); }
TBigLineViews SplitBigLineViews(std::string_view Bytes) { return SplitInto<TBigLineViews>(Bytes); }

std::vector<std::string> SplitTextLines(const std::string& bytes) {
    const TLineViews views = SplitTextLineViews(bytes);
    return std::vector<std::string>(views.begin(), views.end());
}

TLineViews LineViews(const std::vector<std::string>& Lines) {
    TLineViews v;
    v.reserve(Lines.size());
    for (const std::string& l : Lines) v.emplace_back(l);
    return v;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        lines.clear();
        return false;
    }
    lines = SplitTextLines(bytes);
    return true;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

static bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            NoteWriteErrno(errno);
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool WriteFileSafe(const std::string& path, const std::string& bytes) {
    const std::string target = WriteTargetOf(path);
    const size_t slash = target.find_last_of('/');
    // Temporary files of earlier writes of this file that were interrupted go first.
    RemoveStaleTempFiles(slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash),
                         slash == std::string::npos ? target : target.substr(slash + 1));
    TTempFile tmp;
    if (!OpenTempFile(target, tmp)) return false;
    if (!AppendTemp(tmp, bytes)) {
        DiscardTemp(tmp);
        return false;
    }
    return CommitTemp(tmp, target);
}

bool WriteTextLinesSafe(const std::string& path, const std::vector<std::string>& lines) {
    return WriteFileSafe(path, JoinTextLines(lines));
}

bool AppendFileBytes(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        NoteWriteErrno(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool TextFileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
