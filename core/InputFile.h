// Files the user picks to read. A FIFO, a device, a socket or a folder is no file: opening
// a FIFO waits for a writer that may never come, and a device may never end. Each is
// opened without waiting and refused before a byte is read; a file larger than its
// reader takes is refused before it is read too, so that no file takes memory unbounded.
#pragma once
#include <cstdint>
#include <string>

enum class TInputState { Ok, Missing, NotAFile, TooLarge, Unreadable };

struct TInputFile {
    TInputState State = TInputState::Missing;
    uint64_t Size = 0;  // bytes, as the file system tells them (a file with holes counts whole)
};

// Opens Path for reading as the functions below do: the descriptor (blocking reads) of a
// regular file of at most MaxBytes, else -1 with F telling why.
int OpenInputFile(const std::string& Path, uint64_t MaxBytes, TInputFile& F);

// What Path is, without reading it: Ok for a regular file (or a link to one) of at most
// MaxBytes.
TInputFile InspectInputFile(const std::string& Path, uint64_t MaxBytes);
// Reads Path whole when it is a regular file of at most MaxBytes (Bytes empty otherwise).
TInputFile ReadInputFile(const std::string& Path, uint64_t MaxBytes, std::string& Bytes);
// The first HeadBytes bytes of a regular file of any size (Bytes empty otherwise).
TInputFile ReadInputHead(const std::string& Path, size_t HeadBytes, std::string& Bytes);

// A size for the user: "300 MB", "2,5 GB", "12 kB".
std::string InputSizeText(uint64_t Bytes);
// Why File was not read, for the user (Czech) and for the log; MaxBytes is the limit of
// the reader that refused it.
std::string InputRefusalText(const std::string& File, const TInputFile& F, uint64_t MaxBytes);
std::string InputRefusalLog(const std::string& File, const TInputFile& F, uint64_t MaxBytes);
