#include "core/TextFile.h"

#include "core/InputFile.h"
#include "core/SafeWrite.h"
#include "core/WorkProgress.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Into a string or a vector of bytes alike. Every program file the program reads comes
// through here: what it is and its size are known before a byte is read.
template <class TBuf>
bool ReadInto(const std::string& path, TBuf& bytes, uint64_t MaxBytes, TReadRefusal* Why) {
    bytes.clear();
    if (Why) *Why = TReadRefusal{};
    TInputFile f;
    // Opened without waiting: a FIFO without a writer would hold the program for ever.
    // Only a regular file is read; a FIFO, a device or a folder never ends or is no text.
    const int fd = OpenInputFile(path, MaxBytes, f);
    if (fd < 0) {
        if (Why) *Why = TReadRefusal{path, f, MaxBytes};
        return false;
    }
    // Room for the whole file at once: a job of a hundred megabytes is not copied over
    // and over as it grows. The size is only a hint; the reading goes on to the end, or
    // to one byte past the limit for a file that grows while it is read.
    const uint64_t most = MaxBytes + 1;
    // The told size and one byte: the read that finds the end needs no more room.
    bytes.resize(size_t(std::min<uint64_t>(f.Size + 1, most)));
    bool ok = true;
    size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            const uint64_t grow = std::min<uint64_t>(std::max<uint64_t>(have, 65536), most - have);
            if (grow == 0) break;
            bytes.resize(have + size_t(grow));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        have += size_t(n);
    }
    ::close(fd);
    bytes.resize(have);
    if (ok && have > MaxBytes) {
        f.State = TInputState::TooLarge;
        f.Size = have;
        ok = false;
    } else if (!ok) {
        f.State = TInputState::Unreadable;
    }
    if (!ok) {
        if (Why) *Why = TReadRefusal{path, f, MaxBytes};
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return ok;
}

template <class TViews>
TViews SplitInto(std::string_view Bytes, TWork* Work = nullptr) {
    TViews lines;
    // Room for lines of about two dozen bytes: a job file's are; a big file is not
    // grown step by step.
    lines.reserve(Bytes.size() / 24 + 16);
    TTextLineWalk walk(Bytes);
    std::string_view line;
    while (walk.Offset() < Bytes.size()) {
        if (Work && (lines.size() & 0xFFFF) == 0) Work->Step(int64_t(walk.Offset()), int64_t(Bytes.size()));
        walk.Next(line);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes, uint64_t MaxBytes, TReadRefusal* Why) {
    return ReadInto(path, bytes, MaxBytes, Why);
}
bool ReadFileBytes(const std::string& path, TBigBytes& bytes, uint64_t MaxBytes, TReadRefusal* Why) {
    return ReadInto(path, bytes, MaxBytes, Why);
}

std::string TReadRefusal::Text() const { return File.empty() ? std::string() : InputRefusalText(File, F, Limit); }
std::string TReadRefusal::TextOr(const std::string& Otherwise) const {
    return File.empty() || F.State == TInputState::Missing ? Otherwise : Text();
}
std::string TReadRefusal::Log() const { return File.empty() ? std::string() : InputRefusalLog(File, F, Limit); }

TTextLineWalk::TTextLineWalk(std::string_view Bytes)
    : Begin(Bytes.data()), P(Begin), End(Begin + Bytes.size()), Lf(End), CrRunEnd(Begin) {
    if (P < End) Lf = FindLf();
}

const char* TTextLineWalk::FindLf() const {
    const void* lf = std::memchr(P, '\n', size_t(End - P));
    return lf ? static_cast<const char*>(lf) : End;
}

bool TTextLineWalk::Next(std::string_view& Line) {
    if (P >= End) return false;
    if (Lf < P) Lf = FindLf();
    const char* cr = static_cast<const char*>(std::memchr(P, '\r', size_t(Lf - P)));
    if (!cr) {
        Line = std::string_view(P, size_t(Lf - P));
        LastEnded = Lf < End;
        P = LastEnded ? Lf + 1 : End;
        return true;
    }
    Line = std::string_view(P, size_t(cr - P));
    LastEnded = true;
    // The CRs right before an LF belong to its line end (a CR LF file converted to CR LF
    // once more ends its lines with CR CR LF); any other CR ends a line alone (older
    // Macintosh programs end every line so). A run of CRs is measured once, however many
    // lines its CRs end.
    if (cr >= CrRunEnd) {
        CrRunEnd = cr;
        while (CrRunEnd < Lf && *CrRunEnd == '\r') ++CrRunEnd;
    }
    if (CrRunEnd == Lf && Lf < End) {
        P = Lf + 1;
    } else {
        P = cr + 1;
        SawLoneCr = true;
    }
    return true;
}

TLineViews SplitTextLineViews(std::string_view Bytes) { return SplitInto<TLineViews>(Bytes); }
TBigLineViews SplitBigLineViews(std::string_view Bytes) {
    // A job file of millions of lines: the split is a part of opening it that the bar shows.
    TWork Work("OPEN");
    return SplitInto<TBigLineViews>(Bytes, &Work);
}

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

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, uint64_t MaxBytes, TReadRefusal* Why) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, MaxBytes, Why)) {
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

bool WriteFileSafe(const std::string& path, const std::string& bytes) {
    const std::string target = WriteTargetOf(path);
    TTempFile tmp;
    return WriteTempFile(target, tmp, bytes) && CommitTemp(tmp, target);
}

bool WriteTextLinesSafe(const std::string& path, const std::vector<std::string>& lines) {
    return WriteFileSafe(path, JoinTextLines(lines));
}

bool TextFileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
