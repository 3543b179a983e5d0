/*
 * Wraps std::filesystem and POSIX calls behind plain results. Each filesystem call takes an
 * error_code, so failures come back as false, an empty list or -1 rather than as exceptions.
 * FindFiles lists one folder through a case-blind wildcard matcher, and WriteAll loops over
 * partial writes for callers that write through descriptors.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

bool FileExists(const std::string& Path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(Path), ec);
}

bool DirectoryExists(const std::string& Path) {
    std::error_code ec;
    return fs::is_directory(fs::path(Path), ec);
}

bool ForceDirectories(const std::string& Path) {
    std::error_code ec;
    fs::create_directories(fs::path(Path), ec);
    // create_directories reports false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return DirectoryExists(Path);
}

bool DeleteFileAt(const std::string& Path) {
    std::error_code ec;
    // Only regular files are removed; a folder or a missing path gives false.
    return FileExists(Path) && fs::remove(fs::path(Path), ec);
}

bool MoveFileTo(const std::string& From, const std::string& To) {
    std::error_code ec;
    fs::rename(fs::path(From), fs::path(To), ec);
    // Any rename failure, not only a cross-volume one, falls back to copy and delete.
    if (!ec) return true;
    // Across volumes: copy, then delete the source.
    return CopyFileTo(From, To) && DeleteFileAt(From);
}

bool CopyFileTo(const std::string& From, const std::string& To) {
    std::error_code ec;
    if (!FileExists(From)) return false;
    return fs::copy_file(fs::path(From), fs::path(To), fs::copy_options::overwrite_existing, ec) && !ec;
}

namespace {
char Up(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool Match(const char* m, const char* s) {
    for (;; ++m, ++s) {
        if (*m == '*') {
            while (*m == '*') ++m;
            if (!*m) return true;
            // Each later position of s is tried against the rest of the mask: "*.shp" against
            // "a.SHP" fails at 'a' and succeeds at '.'.
            for (; *s; ++s)
                if (Match(m, s)) return true;
            return false;
        }
        if (!*m) return !*s;
        if (!*s) return false;
        if (*m != '?' && Up(*m) != Up(*s)) return false;
    }
}
}  // namespace

std::vector<std::string> FindFiles(const std::string& Dir, const std::string& Mask, bool Dirs) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::directory_iterator it(fs::path(Dir), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // is_directory follows links, so a link to a folder is listed among the folders.
        bool isDir = it->is_directory(ec);
        if (isDir != Dirs) continue;
        if (!Dirs && !it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (Match(Mask.c_str(), name.c_str())) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ReadFolderThrough(const std::string& Folder) {
    DIR* dir = ::opendir(Folder.c_str());
    if (!dir) return;
    while (::readdir(dir)) {
    }
    ::closedir(dir);
}

int64_t DiskFree(const std::string& Path) {
    std::error_code ec;
    auto sp = fs::space(fs::path(Path), ec);
    if (ec) return -1;
    return int64_t(sp.available);
}

void IgnoreFileSizeSignal() {
    // Past a file-size limit the system stops the process with SIGXFSZ; ignored, the
    // write fails instead and the writer reports it.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool WriteAll(int Fd, const char* Data, size_t Size) {
    while (Size > 0) {
        const ssize_t n = ::write(Fd, Data, Size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing would loop forever, so it is turned into a failure with errno
        // set.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        Data += n;
        Size -= size_t(n);
    }
    return true;
}
