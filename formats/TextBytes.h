// The bytes of a text file to import, looked at before a reader parses them: a file
// that holds no text (nothing at all, binary data, UTF-16) is refused saying what it
// is, not as a file of the reader's kind gone wrong; lines that old Macintosh programs
// ended with CR alone are read as lines.
#pragma once
#include <string>
#include <string_view>

struct TReadResult;

enum class TTextKind { Text, Empty, Binary, Utf16 };

// What Bytes hold, told from their first part: nothing but blanks and line ends (Empty),
// text in UTF-16 (a byte order mark, or every other byte NUL), NUL and other control
// bytes no text file has (Binary), else Text.
TTextKind TextKindOf(std::string_view Bytes);

// True when Bytes are text the reader can take. Otherwise false: the log line
// "Err:FAILED Load <Format>, ..." and a problem in R that names FileName and says what
// it holds. BinaryToo: the reader's format may hold binary data (only an empty file is
// refused then).
bool TextToRead(const std::string& FileName, std::string_view Bytes, const char* Format, TReadResult& R,
                bool BinaryToo = false);

// A file whose lines end with CR alone (no LF anywhere) gets LF in their place; true
// when Bytes were changed. Files with LF keep every CR as it is.
bool MacLineEnds(std::string& Bytes);
