// Numbers, points and typed input: the number text of the program's own files,
// ASCII upper-casing, evaluation of typed numbers and points, the readers and
// writers of points and segments stored inside object records, and the one pair
// of code-page conversions (UTF-8 <-> Windows-1250) of the whole program.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DecimalText.h"
#include "core/Types.h"

// "true" / "false".
std::string BoolToText(bool B);

// The number text of the program's files: fixed point, "." as separator, at most
// 18 significant digits (rounded) and 18 decimals, trailing zeros removed but one
// digit always behind the point ("3.0", "0.333333333333333333").
std::string ExtToStr(Extended X);
// ExtToStr(X) appended to S (writers of many numbers make no text of their own for each).
void AppendExtToStr(std::string& S, Extended X);
// ExtToStr(X) written into Out, which has room for ExtCharsRoom characters; the count
// written, 0 for a text longer than that (values of 10^40 and up: take ExtToStr). For
// writers that store a line's pieces straight into their output. X by reference: a
// value stored in a record is read from there as it lies, not loaded and stored again.
inline constexpr size_t ExtCharsRoom = 48;
// ExtToChars of any value, by exact integer rounding (the general way behind it).
size_t ExtToCharsRounded(const Extended& X, char* Out);
// The same of a value whose parts A were taken out and are no whole value WholeExtChars
// writes: neither is done again.
size_t ExtToCharsRounded(const Extended& X, const TExtParts& A, char* Out);
inline size_t ExtToChars(const Extended& X, char* Out) {
    // Where the parts cost no more than a look at the value's bytes, most coordinates of
    // a drawing are written here, without a call.
    if constexpr (ExtPartsAsStored) {
        const TExtParts a = ExtParts(X);
        if (const size_t n = WholeExtChars(a, Out)) return n;
        return ExtToCharsRounded(X, a, Out);
    }
    return ExtToCharsRounded(X, Out);
}
// Whether ExtToStr writes X as "0.0": zero, or nearer to zero than its 18 decimals reach.
bool WritesAsZero(const Extended& X);

// Only a..z become A..Z; every other byte (accented letters, UTF-8 sequences,
// Windows-1250 bytes) stays as it is.
std::string UpCaseStr(const std::string& S);
// S with its decimal points as commas, as the user's messages write numbers.
std::string DecimalComma(std::string S);
// A length as the user's messages write it: up to three decimals, a decimal comma, "mm".
std::string MmText(Extended V);
// N and the Czech word of that count: One for 1, Few for 2 to 4, Many for 0 and 5 or more
// ("1 strana", "3 strany", "5 stran").
std::string CzechCount(long long N, const char* One, const char* Few, const char* Many);
// The same in place.
void UpCaseInPlace(std::string& S);
// The byte UpCaseStr makes of each byte: a text upper-cased through the table needs no
// test per byte.
inline constexpr std::array<char, 256> UpCaseTable = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return t;
}();
// S == Word with a..z read as A..Z (UpCaseStr(S) == Word, Word upper case), without a copy.
bool SameUpper(std::string_view S, std::string_view Word);
std::string UpCaseAnsiStr(const std::string& S);

// 1-based position of the first '+', '-', '*' or '/' in S; 0 when there is none.
int OperatorPos(const std::string& S);

// Called once for every failed evaluation that asks to be marked: the main window's
// command line appends " = INVALID" to its prompt. Without a window nothing is marked.
void MarkInvalidInput();

// Reads a number by the program's one grammar (core/NumberGrammar.h: a decimal comma,
// blanks only between groups of three digits, sums of + - * / from the left). False
// when the text is no such number (and, with Mark, the prompt is marked).
[[nodiscard]] bool StrToExtCalc(const std::string& S, Extended& Value, bool Mark);
// The same over a part of a larger text (the file readers' fields).
[[nodiscard]] bool StrToExtCalcText(std::string_view S, Extended& Value, bool Mark);

// The largest distance from the origin (mm) of a point the drawing holds: far beyond
// any machine's table, well within what the view and the NC writers can handle.
inline constexpr Extended MaxDrawCoord = 1e6L;

// Reads a typed point "x y". "@x y" is relative to Base, "<dist angle" is polar from
// Base (angle in degrees); "@<dist angle" is read as polar from Base too. A point
// beyond MaxDrawCoord in x or y is no point: false, and the prompt is marked.
[[nodiscard]] bool StrToPt(const std::string& S, const Osy& Base, Osy& P);

// Readers and writers of the point and segment fields stored inside object records.
// A stored point is laid out as `Osy`/`Osy3D`, a segment as `Alfa` followed by `E`
// (the layout of TPlineSeg/TPlineSeg3D). The address need not be aligned; nothing
// is checked.
Osy GetPt(const void* Adr);
void GetPt(const void* Adr, Osy& P);
void SetPt(void* Adr, const Osy& P);
void GetSeg(const void* Adr, Extended& Alfa, Osy& E);
void SetSeg(void* Adr, const Osy& E, Extended Alfa);
Osy3D GetPt3D(const void* Adr);
void GetPt3D(const void* Adr, Osy3D& P);
void SetPt3D(void* Adr, const Osy3D& P);
void GetSeg3D(const void* Adr, Extended& Alfa, Osy3D& E);
void SetSeg3D(void* Adr, const Osy3D& E, Extended Alfa);

// Code-page pair. Windows-1250 bytes without a character (0x81, 0x83, 0x88, 0x90,
// 0x98) map to the control characters U+0081.. and back, so every byte sequence
// survives a round trip. Characters that Windows-1250 lacks, and malformed UTF-8,
// become '?'.
std::string Utf8ToCp1250(const std::string& S);
std::string Cp1250ToUtf8(const std::string& S);
// True when S is well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
// The program's own lists were written in code page 1250 before they were written in
// UTF-8: a file that is not UTF-8 is an old one (a Czech name in 1250 is not UTF-8).
bool IsUtf8(std::string_view S);
