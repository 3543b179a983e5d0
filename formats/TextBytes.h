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

// Every line end of Bytes made LF, in place, by the rule every text of the program is
// cut into lines with (core/TextFile.h: LF with the CRs before it, or a CR alone, in any
// mix, as files joined or edited across Windows, old Macintosh and Unix programs have
// them), so that a reader splits its lines at LF alone. True when a line ended with CR
// alone.
bool LineEndsToLf(std::string& Bytes);

// Drops the UTF-8 byte order mark some editors put before a text: no reader's format
// begins with it. True when there was one.
bool DropUtf8Mark(std::string& Bytes);

// Drops the end-of-file mark DOS editors put after a text (SUB, 0x1A) with the blanks,
// line ends and marks after it, when nothing else follows: no part of the text (its last
// line end before the mark stays). True when there was one.
bool DropDosEnd(std::string& Bytes);
