#include "core/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens Path for reading without waiting (a FIFO without a writer opens at once this
// way) and tells what it is; the descriptor is left open only for a regular file within
// MaxBytes.
int OpenInput(const std::string& Path, uint64_t MaxBytes, TInputFile& F) {
    F = TInputFile{};
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        F.State = errno == ENOENT || errno == ENOTDIR ? TInputState::Missing
                  : errno == ENXIO                     ? TInputState::NotAFile  // a socket
                                                       : TInputState::Unreadable;
        // A name that is there but cannot be opened may still be no file.
        struct stat st {};
        if (F.State == TInputState::Unreadable && ::stat(Path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            F.State = TInputState::NotAFile;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        F.State = TInputState::Unreadable;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        F.State = TInputState::NotAFile;
        return -1;
    }
    F.Size = st.st_size > 0 ? uint64_t(st.st_size) : 0;
    if (F.Size > MaxBytes) {
        ::close(fd);
        F.State = TInputState::TooLarge;
        return -1;
    }
    // Reads of a regular file wait for the disk as they should.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    F.State = TInputState::Ok;
    return fd;
}

// Up to Limit bytes from Fd into Bytes; false on a read error.
bool ReadUpTo(int Fd, uint64_t Limit, std::string& Bytes) {
    char buf[65536];
    while (Bytes.size() < Limit) {
        const size_t want = size_t(std::min<uint64_t>(sizeof buf, Limit - Bytes.size()));
        const ssize_t n = ::read(Fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        Bytes.append(buf, size_t(n));
    }
    return true;
}

}  // namespace

int OpenInputFile(const std::string& Path, uint64_t MaxBytes, TInputFile& F) { return OpenInput(Path, MaxBytes, F); }

TInputFile InspectInputFile(const std::string& Path, uint64_t MaxBytes) {
    TInputFile f;
    const int fd = OpenInput(Path, MaxBytes, f);
    if (fd >= 0) ::close(fd);
    return f;
}

TInputFile ReadInputFile(const std::string& Path, uint64_t MaxBytes, std::string& Bytes) {
    Bytes.clear();
    TInputFile f;
    const int fd = OpenInput(Path, MaxBytes, f);
    if (fd < 0) return f;
    Bytes.reserve(size_t(f.Size) + 1);
    // A file that grows while it is read is taken only up to the limit and one byte more,
    // which tells that it went beyond.
    const bool ok = ReadUpTo(fd, MaxBytes + 1, Bytes);
    ::close(fd);
    if (!ok) f.State = TInputState::Unreadable;
    else if (Bytes.size() > MaxBytes) {
        f.State = TInputState::TooLarge;
        f.Size = Bytes.size();
    }
    if (f.State != TInputState::Ok) std::string().swap(Bytes);
    return f;
}

TInputFile ReadInputHead(const std::string& Path, size_t HeadBytes, std::string& Bytes) {
    Bytes.clear();
    TInputFile f;
    const int fd = OpenInput(Path, UINT64_MAX, f);
    if (fd < 0) return f;
    if (!ReadUpTo(fd, HeadBytes, Bytes)) {
        f.State = TInputState::Unreadable;
        Bytes.clear();
    }
    ::close(fd);
    return f;
}

std::string InputSizeText(uint64_t Bytes) {
    char t[48];
    if (Bytes >= (uint64_t(1) << 30)) {
        std::snprintf(t, sizeof t, "%.1f GB", double(Bytes) / double(uint64_t(1) << 30));
        for (char& c : t)
            if (c == '.') c = ',';
    } else if (Bytes >= (uint64_t(1) << 20)) {
        std::snprintf(t, sizeof t, "%llu MB", static_cast<unsigned long long>((Bytes + (1 << 19)) >> 20));
    } else {
        std::snprintf(t, sizeof t, "%llu kB", static_cast<unsigned long long>((Bytes + 1023) >> 10));
    }
    return t;
}

namespace {

// Bytes counted in groups of three digits: "1 073 741 825 B".
std::string ByteCountText(uint64_t Bytes) {
    std::string d = std::to_string(Bytes);
    for (size_t at = d.size(); at > 3; at -= 3) d.insert(at - 3, " ");
    return d + " B";
}

}  // namespace

std::string InputRefusalText(const std::string& File, const TInputFile& F, uint64_t MaxBytes) {
    switch (F.State) {
        case TInputState::Ok: return {};
        case TInputState::Missing: return "Soubor " + File + " neexistuje.";
        case TInputState::NotAFile:
            return File + " není soubor (je to složka, zařízení, roura nebo soket), nelze jej načíst.";
        case TInputState::TooLarge: {
            // Sizes that round alike are told to the byte: "1,0 GB ... do 1,0 GB" says nothing.
            const bool alike = InputSizeText(F.Size) == InputSizeText(MaxBytes);
            return "Soubor " + File + " je příliš velký (" + (alike ? ByteCountText(F.Size) : InputSizeText(F.Size)) +
                   "), soubory tohoto druhu program čte do " +
                   (alike ? ByteCountText(MaxBytes) : InputSizeText(MaxBytes)) + ".";
        }
        case TInputState::Unreadable: break;
    }
    return "Soubor " + File + " nelze přečíst.";
}

std::string InputRefusalLog(const std::string& File, const TInputFile& F, uint64_t MaxBytes) {
    switch (F.State) {
        case TInputState::Ok: return {};
        case TInputState::Missing: return "Err:file not found (" + File + ")";
        case TInputState::NotAFile: return "Err:not a file, refused (" + File + ")";
        case TInputState::TooLarge:
            return "Err:file too large, " + std::to_string(F.Size) + " bytes, limit " + std::to_string(MaxBytes) +
                   " (" + File + ")";
        case TInputState::Unreadable: break;
    }
    return "Err:file not read (" + File + ")";
}
