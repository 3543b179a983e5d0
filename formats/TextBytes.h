// The bytes of a text file to import, looked at before a reader parses them: a file
// that holds no text (nothing at all, binary data, UTF-16) is refused saying what it
// is, not as a file of the reader's kind gone wrong; every line end is a line end.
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
// it holds. BinaryToo: the reader's format may hold binary data (an empty file and
// UTF-16 text are refused then).
bool TextToRead(const std::string& FileName, std::string_view Bytes, const char* Format, TReadResult& R,
                bool BinaryToo = false);

// False when Bytes are Gerber data (ImportKind.h), which the reader of Format (whose
// files hold What, in the user's words) does not take: the log line "Err:FAILED Load
// <Format>, Gerber data ..." and a problem in R that says what the file is. True otherwise.
bool NotGerber(const std::string& FileName, const std::string& Bytes, const char* Format, const char* What,
               TReadResult& R);

// Every line end of Bytes made LF, in place: CR LF, CR CR LF and CR alone, in any mix
// (files joined or edited across Windows, old Macintosh and Unix programs), so that a
// reader splits its lines at LF alone. True when a line ended with CR alone.
bool LineEndsToLf(std::string& Bytes);
