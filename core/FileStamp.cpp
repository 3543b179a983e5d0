#include "core/FileStamp.h"

#include "core/SafeWrite.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

constexpr uint64_t K1 = 0x9E3779B185EBCA87ull, K2 = 0xC2B2AE3D27D4EB4Full, K3 = 0x165667B19E3779F9ull;

constexpr uint64_t Rotl(uint64_t X, int R) { return (X << R) | (X >> (64 - R)); }

uint64_t Load64(const char* P) {
    uint64_t w;
    std::memcpy(&w, P, 8);
    return w;
}

uint64_t Mix(uint64_t Acc, uint64_t W) { return Rotl(Acc + W * K2, 31) * K1; }

// The stamps by the file's full path: one file reached by two spellings is one file.
std::map<std::string, TFileStamp>& Stamps() {
    static std::map<std::string, TFileStamp> s;
    return s;
}

// The folder is resolved, the name itself is not: a link put in the file's place is
// looked up under the name the program knows, not under the file it points to.
std::string KeyOf(const std::string& Path) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(Path, ec);
    if (ec || !abs.has_filename()) return Path;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(abs.parent_path(), ec);
    return ec ? abs.string() : (folder / abs.filename()).string();
}

// The name as the program spelled it (absolute, its folder not resolved).
std::string SpellingOf(const std::string& Path) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(Path, ec);
    return ec ? Path : abs.lexically_normal().string();
}

// Where each spelling led when a stamp was noted under it: a folder of the path replaced
// by a link since leads the same spelling to another file.
std::map<std::string, std::string>& Spellings() {
    static std::map<std::string, std::string> s;
    return s;
}
void NoteSpelling(const std::string& Path) { Spellings()[SpellingOf(Path)] = KeyOf(Path); }

bool IsLink(const std::string& Path) {
    struct stat st;
    return ::lstat(Path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The file a write through the link at Path reaches; empty when Path is no link.
std::string LinkTargetOf(const std::string& Path) { return IsLink(Path) ? WriteTargetOf(KeyOf(Path)) : std::string(); }

bool StatOf(const std::string& Path, struct stat& St) { return ::stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode); }

int64_t MTimeNsOf(const struct stat& St) { return int64_t(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec; }

// The file's checksum read in pieces (a job may be larger than one piece of memory);
// false when it cannot be read whole.
bool HashOfFile(const std::string& Path, uint64_t& Hash) {
    std::ifstream in(Path, std::ios::binary);
    if (!in) return false;
    TByteHash h;
    // A piece small enough that filling it costs nothing beside the reading: the file is
    // hashed before every save over it.
    std::vector<char> buf(size_t(1) << 16);
    while (in) {
        in.read(buf.data(), std::streamsize(buf.size()));
        h.Add(std::string_view(buf.data(), size_t(in.gcount())));
    }
    if (in.bad()) return false;
    Hash = h.Value();
    return true;
}

}  // namespace

void TByteHash::Blocks(const char* P, size_t Count) {
    uint64_t a = Lane[0], b = Lane[1], c = Lane[2], d = Lane[3];
    for (size_t i = 0; i < Count; ++i, P += 32) {
        a = Mix(a, Load64(P));
        b = Mix(b, Load64(P + 8));
        c = Mix(c, Load64(P + 16));
        d = Mix(d, Load64(P + 24));
    }
    Lane[0] = a, Lane[1] = b, Lane[2] = c, Lane[3] = d;
}

void TByteHash::Add(std::string_view Bytes) {
    Total += Bytes.size();
    const char* p = Bytes.data();
    size_t n = Bytes.size();
    if (TailSize) {
        const size_t take = std::min(n, sizeof Tail - TailSize);
        std::memcpy(Tail + TailSize, p, take);
        TailSize += take, p += take, n -= take;
        if (TailSize < sizeof Tail) return;
        Blocks(Tail, 1);
        TailSize = 0;
    }
    Blocks(p, n / 32);
    p += n / 32 * 32;
    TailSize = n % 32;
    if (TailSize) std::memcpy(Tail, p, TailSize);
}

uint64_t TByteHash::Value() const {
    uint64_t h = Rotl(Lane[0], 1) + Rotl(Lane[1], 7) + Rotl(Lane[2], 12) + Rotl(Lane[3], 18);
    for (uint64_t l : Lane) h = (h ^ Mix(0, l)) * K1 + K3;
    h += Total;
    for (size_t i = 0; i < TailSize; ++i) h = Rotl(h ^ (uint64_t(uint8_t(Tail[i])) * K3), 11) * K1;
    h ^= h >> 33;
    h *= K2;
    h ^= h >> 29;
    h *= K3;
    return h ^ (h >> 32);
}

uint64_t BytesHash(std::string_view Bytes) {
    TByteHash h;
    h.Add(Bytes);
    return h.Value();
}

void NoteFileWritten(const std::string& Path, int64_t Size, uint64_t Hash) {
    TFileStamp s;
    s.Size = Size;
    s.Hash = Hash;
    struct stat st;
    if (StatOf(Path, st)) {
        s.MTimeNs = MTimeNsOf(st);
        s.Dev = uint64_t(st.st_dev);
        s.Ino = uint64_t(st.st_ino);
    }
    s.Link = IsLink(Path);
    s.LinkTarget = LinkTargetOf(Path);
    Stamps()[KeyOf(Path)] = s;
    NoteSpelling(Path);
}

void NoteFileBytes(const std::string& Path, std::string_view Bytes) {
    NoteFileWritten(Path, int64_t(Bytes.size()), BytesHash(Bytes));
}

void NoteFileAbsent(const std::string& Path) {
    TFileStamp s;
    s.Size = -2;
    s.Link = IsLink(Path);
    s.LinkTarget = LinkTargetOf(Path);
    Stamps()[KeyOf(Path)] = s;
    NoteSpelling(Path);
}

std::string FolderLeadsElsewhere(const std::string& Path) {
    const auto it = Spellings().find(SpellingOf(Path));
    if (it == Spellings().end()) return {};
    const std::string now = KeyOf(Path);
    return now == it->second ? std::string() : now;
}

TFileStamp NotedStamp(const std::string& Path) {
    const auto it = Stamps().find(KeyOf(Path));
    return it == Stamps().end() ? TFileStamp{} : it->second;
}

bool LinkNotNoted(const std::string& Path) {
    if (!IsLink(Path)) return false;
    const TFileStamp noted = NotedStamp(Path);
    return !noted.Link || noted.LinkTarget != LinkTargetOf(Path);
}

bool ChangedSinceNoted(const std::string& Path, std::string* ChangedAt) {
    const TFileStamp noted = NotedStamp(Path);
    struct stat st;
    // A link where the program knew a file (or knew nothing) sends the write elsewhere,
    // also when it names no file yet.
    const bool link = IsLink(Path);
    // A folder of the path that leads elsewhere now sends the write to another file,
    // there or not (the time told is the folder's, when no file is there).
    const bool moved = !FolderLeadsElsewhere(Path).empty();
    bool changed = moved || (link != noted.Link && (noted.Size != -1 || link)) ||
                   (link && noted.Link && noted.LinkTarget != LinkTargetOf(Path));
    if (changed) {
        if (::lstat(Path.c_str(), &st) != 0 &&
            (!moved || ::lstat(std::filesystem::path(SpellingOf(Path)).parent_path().c_str(), &st) != 0))
            return true;
    } else {
        if (noted.Size == -1 || !StatOf(Path, st)) return false;
        // The time alone tells nothing: a shared folder may keep it to the second or two,
        // and a copy may carry the old one. The size, the file and the bytes decide.
        changed = int64_t(st.st_size) != noted.Size ||
                  (noted.Ino != 0 && (uint64_t(st.st_ino) != noted.Ino || uint64_t(st.st_dev) != noted.Dev));
        uint64_t hash = 0;
        if (!changed) changed = HashOfFile(Path, hash) && hash != noted.Hash;
    }
    if (changed && ChangedAt) {
        const std::time_t t = st.st_mtim.tv_sec;
        std::tm parts{};
        localtime_r(&t, &parts);
        char text[64];
        std::snprintf(text, sizeof text, "%d.%d.%04d %d:%02d:%02d", parts.tm_mday, parts.tm_mon + 1,
                      parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
        *ChangedAt = text;
    }
    return changed;
}

TFileSeen SeenNow(const std::string& Path) {
    struct stat st;
    if (::lstat(Path.c_str(), &st) != 0) return {};
    return {int64_t(st.st_size), MTimeNsOf(st), uint64_t(st.st_ino)};
}

void ForgetFileStamps() {
    Stamps().clear();
    Spellings().clear();
}
