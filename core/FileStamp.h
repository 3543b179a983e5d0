// What this program last read from or wrote to a file: its size, its modification time
// and a checksum of its bytes. A file that another program (a second window, a colleague
// on a shared folder) replaced since then is told apart from the one this program knows,
// so that a save does not throw the other's work away without a word.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A 64-bit checksum of a byte stream fed in pieces of any size; the pieces' borders do
// not change it. Not for adversaries: it tells a changed file from the one seen before.
class TByteHash {
public:
    void Add(std::string_view Bytes);
    uint64_t Value() const;

private:
    uint64_t Lane[4] = {0x9E3779B185EBCA87ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x85EBCA77C2B2AE63ull};
    char Tail[32] = {};
    size_t TailSize = 0;
    uint64_t Total = 0;
    void Blocks(const char* P, size_t Count);
};
uint64_t BytesHash(std::string_view Bytes);

struct TFileStamp {
    int64_t Size = -1;    // -1: nothing noted; -2: the file was not there
    int64_t MTimeNs = 0;  // modification time, nanoseconds since the epoch
    uint64_t Hash = 0;
    // The file the name reached (0: not known) and whether the name was a symbolic link:
    // a name that now reaches another file, or became a link, is another file.
    uint64_t Dev = 0, Ino = 0;
    bool Link = false;
    // Where the link led (the file a write through it reaches): a link pointed elsewhere
    // since is another file, whether that file exists or not.
    std::string LinkTarget;
};

// Notes that Bytes are what the file at Path holds now (just read or just written).
void NoteFileBytes(const std::string& Path, std::string_view Bytes);
// Notes that the file at Path is not there (a read found none).
void NoteFileAbsent(const std::string& Path);
// The same with the size and checksum of bytes written piece by piece.
void NoteFileWritten(const std::string& Path, int64_t Size, uint64_t Hash);
// The stamp noted for Path (Size -1 when none is).
TFileStamp NotedStamp(const std::string& Path);
// True when a stamp is noted for Path and the file there now holds other bytes (another
// size or checksum), is another file (another inode, or the name became a symbolic link
// or stopped being one, or a link now leads elsewhere), or is there when it was noted as
// not there; also when no stamp is noted and the name is a symbolic link (LinkNotNoted),
// and when a folder of Path leads elsewhere than when a stamp was noted under this
// spelling (FolderLeadsElsewhere). ChangedAt then gets its modification time
// ("13.12.2026 14:05:31").
// A file that is gone or cannot be read counts as unchanged: writing it loses nothing.
bool ChangedSinceNoted(const std::string& Path, std::string* ChangedAt = nullptr);
// True when Path is a symbolic link that no stamp notes as one leading where it leads now:
// a write through it would go to a file this program never read or wrote under that name
// (a link put in a file's place, or a link pointed elsewhere since).
bool LinkNotNoted(const std::string& Path);
// The file Path reaches now when a folder of it was replaced by a link (or a link of a
// folder pointed elsewhere) since a stamp was noted under this spelling of Path; empty
// when it reaches the file it reached then, or nothing was noted.
std::string FolderLeadsElsewhere(const std::string& Path);
// A file as the system tells it, without reading it: its size, time and inode (Size -1:
// nothing there). Two looks that differ saw another file, or the file written again.
struct TFileSeen {
    int64_t Size = -1, MTimeNs = 0;
    uint64_t Ino = 0;
    bool operator==(const TFileSeen&) const = default;
};
TFileSeen SeenNow(const std::string& Path);
// Forgets every stamp (a fresh start of the program's state).
void ForgetFileStamps();
