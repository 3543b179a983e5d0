// Program text files: settings, command table, recent files, language file ...
// They hold 8-bit text (Windows-1250 bytes); lines end with CR LF when written and
// with any line end when read: LF, CR LF, a CR alone, CR CR LF, in any mix.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/InputFile.h"

// An allocator whose resize leaves new elements uninitialised: the bytes of a large
// file are read over them, not zeroed first.
template <class T>
struct TNoZeroAlloc : std::allocator<T> {
    TNoZeroAlloc() = default;
    template <class U>
    TNoZeroAlloc(const TNoZeroAlloc<U>&) noexcept {}
    template <class U>
    struct rebind {
        using other = TNoZeroAlloc<U>;
    };
    template <class U, class... A>
    void construct(U* P, A&&... Args) {
        if constexpr (sizeof...(A) == 0)
            ::new (static_cast<void*>(P)) U;
        else
            ::new (static_cast<void*>(P)) U(std::forward<A>(Args)...);
    }
};
using TBigBytes = std::vector<char, TNoZeroAlloc<char>>;
using TBigLineViews = std::vector<std::string_view, TNoZeroAlloc<std::string_view>>;

// Lines viewing text that outlives them.
using TLineViews = std::vector<std::string_view>;

// The most a program text file (settings, tables, libraries, tool files) is read to;
// a job file is read to MaxJobBytes.
inline constexpr uint64_t TextFileMaxBytes = uint64_t(64) << 20;
inline constexpr uint64_t MaxJobBytes = uint64_t(1) << 30;

// Why a reading of a file failed, handed back with the reading (each reading its own):
// what was under the name and the limit it was read to.
struct TReadRefusal {
    std::string File;  // empty: the reading did not fail
    TInputFile F;
    uint64_t Limit = 0;
    // Nothing is under the file's name (a link leading nowhere included): the file is
    // missing, not refused.
    bool FoundNothing() const { return !File.empty() && F.State == TInputState::Missing; }
    // Why, for the user (Czech, naming the file, and for a file too large its size and
    // the limit) and for the log ("Err:..."); empty when the reading did not fail.
    std::string Text() const;
    std::string Log() const;
    // Text when the file was found but refused (no regular file, too large, unreadable);
    // Otherwise when none was found or the reading did not fail.
    std::string TextOr(const std::string& Otherwise) const;
};

// Reads the whole file as bytes. False when it cannot be opened or read, is no regular
// file (a FIFO, a device or a folder is refused before a byte is read) or is larger than
// MaxBytes (told before it is read; a file growing while read stops one byte past it);
// Why (when given) then says why.
[[nodiscard]] bool ReadFileBytes(const std::string& path, std::string& bytes, uint64_t MaxBytes = TextFileMaxBytes,
                   TReadRefusal* Why = nullptr);
// The same into memory for a very large file (not zeroed before it is read over).
[[nodiscard]] bool ReadFileBytes(const std::string& path, TBigBytes& bytes, uint64_t MaxBytes = MaxJobBytes,
                   TReadRefusal* Why = nullptr);

// The one rule by which every text the program reads is cut into lines. A line ends at
// LF together with every CR right before it (CR LF; CR CR LF, which a CR LF file
// converted once more has; any longer run), or at a CR alone. No line holds a CR or LF. A last line
// without a line end counts; nothing after the final line end does.
class TTextLineWalk {
public:
    explicit TTextLineWalk(std::string_view Bytes);
    // The next line, without its line end; false after the last one.
    bool Next(std::string_view& Line);
    // The bytes passed so far, line ends included.
    size_t Offset() const { return size_t(P - Begin); }
    // Whether the line Next gave last has a line end (false: the text ends inside it).
    bool Ended() const { return LastEnded; }
    // Whether a line so far ended with a CR alone.
    bool LoneCr() const { return SawLoneCr; }

private:
    const char* Begin;
    const char* P;
    const char* End;
    const char* Lf;        // the first LF at or after P (End: none); looked for again once P passes it
    const char* CrRunEnd;  // the end of the run of CRs last measured
    bool LastEnded = false;
    bool SawLoneCr = false;
    const char* FindLf() const;
};

// Splits bytes into lines by that rule.
std::vector<std::string> SplitTextLines(const std::string& bytes);

// The lines SplitTextLines makes, as views into Bytes.
TLineViews SplitTextLineViews(std::string_view Bytes);
// The same, in memory for a very large file (a job file), in steps long work shows.
TBigLineViews SplitBigLineViews(std::string_view Bytes);
// Views of each of the lines.
TLineViews LineViews(const std::vector<std::string>& Lines);

// Reads a text file into lines (bytes as stored). False when it cannot be read (as
// ReadFileBytes refuses it; Why, when given, says why).
[[nodiscard]] bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, uint64_t MaxBytes = TextFileMaxBytes,
                   TReadRefusal* Why = nullptr);

// Joins lines, each ended with CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);

// Replaces the file's contents safely: the bytes go to a temporary file of its own
// beside the target (core/SafeWrite.h), which is synced and renamed over the target, so
// a failed write leaves the old file untouched. A symbolic link is written through to
// the file it names. False (and no temporary file left) on any failure, and for a
// write-protected target (no write permission bit), which is left as it is.
bool WriteFileSafe(const std::string& path, const std::string& bytes);

// Writes the lines with CR LF through WriteFileSafe.
bool WriteTextLinesSafe(const std::string& path, const std::vector<std::string>& lines);

// True when a regular file (or a link to one) exists at the path.
bool TextFileExists(const std::string& path);
