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
// size or checksum), or is there when it was noted as not there; ChangedAt then gets its
// modification time ("13.12.2026 14:05:31").
// A file that is gone or cannot be read counts as unchanged: writing it loses nothing.
bool ChangedSinceNoted(const std::string& Path, std::string* ChangedAt = nullptr);
// Forgets every stamp (a fresh start of the program's state).
void ForgetFileStamps();
