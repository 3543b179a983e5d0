// Line rules shared by the readers and writers of the tool sections (TOOLS, GEO,
// TECH, PLUNGES, OUTS): a section is a run of "key=value" lines between a start word
// and an end word, in 8-bit text; lines end with CR LF when written, CR LF or LF when read.
#pragma once
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/TextFile.h"
#include "core/ToolRecords.h"
#include "core/Types.h"

// A choice of layer tools (bit n: layer n, 1..64) that the layer writers write alone.
using TToolLayers = std::bitset<ToolLayerCount + 1>;

// One line split by the sections' form (SectionKeyForm): Key is the text before the
// first "=" without leading spaces (trailing spaces, tabs and control characters stay),
// Val everything after it untouched. A line without "=" has the whole line, without
// spaces at both ends, as Key and no value. Key, Val and Text view the line, which must
// outlive them.
struct TSectionLine {
    std::string_view Key, Val;
    bool HasVal = false;
    size_t Line = 0;  // its line in the file, from 1 (0: not from a file)
    std::string_view Text;  // the whole line
};
// SplitKeyValue(Line, SectionKeyForm) written out for that one form, small enough to be
// made in place: a job's sections split tens of thousands of lines, each more than once.
inline TSectionLine SplitSectionLine(std::string_view Line) {
    TSectionLine L;
    L.Text = Line;
    size_t b = 0;
    while (b < Line.size() && Line[b] == ' ') ++b;
    const size_t eq = Line.find('=', b);
    if (eq == std::string_view::npos) {
        size_t e = Line.size();
        while (e > b && Line[e - 1] == ' ') --e;
        L.Key = Line.substr(b, e - b);
        return L;
    }
    L.Key = Line.substr(b, eq - b);
    L.Val = Line.substr(eq + 1);
    L.HasVal = true;
    return L;
}

// The lines after the first line whose key is Start, up to (not including) the first
// whose key is End or the end of the file; words compared exactly. Found tells whether
// the start word was there. False, with an "Err:" log line, when the file
// exists but cannot be read. Lines receives the file's lines, which Out views.
[[nodiscard]] bool ReadSection(const std::string& File, std::string_view Start, std::string_view End,
                 std::vector<std::string>& Lines, std::vector<TSectionLine>& Out, bool& Found);
// The same over lines already read.
void SectionOfLines(const TLineViews& Lines, std::string_view Start, std::string_view End,
                    std::vector<TSectionLine>& Out, bool& Found);
// The section from Lines when they are read already, else from File (Read then holds
// the file's lines, which Out views): false when the file is missing or unreadable or
// the section is not there.
[[nodiscard]] bool SectionOfFileOrLines(const std::string& File, const TLineViews* Lines, std::string_view Start,
                          std::string_view End, std::vector<std::string>& Read, std::vector<TSectionLine>& Out);
// Whether Key is Word. The sections' start and end words, written in capitals, are taken
// in any letter case, as the job's other sections take theirs; keys are compared exactly.
bool IsSectionWord(std::string_view Key, std::string_view Word);
// Word as IsSectionWord compares a key with it, whether it is of capitals decided once:
// a section's lines are each compared with its end word.
struct TSectionWord {
    std::string_view Word;
    bool Capitals;
    explicit TSectionWord(std::string_view W);
    bool Is(std::string_view Key) const {
        return Key.size() == Word.size() && (Capitals ? SameUpper(Key, Word) : Key == Word);
    }
};
// Whether the line is the start word of one of the job's sections (or its "EOF"): a
// section whose end line is missing ends there.
bool StartsJobSection(const TSectionLine& L);
// The index of the line after the first line whose key is Start; npos when none is.
size_t SectionStart(const TLineViews& Lines, std::string_view Start);
// The tool sections' start words, and the lines each reader of one of them needs: those
// from its start line on (none when the section is not there), found for all of them
// in one pass, as a file's lines are handed to several readers.
enum TToolSection : size_t { tsTools, tsTech, tsPlunges, tsOuts, tsGeo, tsCount };
inline constexpr std::string_view ToolSectionWords[tsCount] = {"TOOLS", "TECH", "PLUNGES", "OUTS", "GEO"};
struct TToolSectionLines {
    TLineViews Of[tsCount];
};
TToolSectionLines ToolSectionLines(const TLineViews& Lines);
// SectionStart of each of the start words, found in that one pass.
std::array<size_t, tsCount> ToolSectionStarts(const TLineViews& Lines);
// The index of the line that ends the section whose lines start at First (SectionStart's
// index), for an End word without blanks or "=": where ForEachSectionLine stops, at the
// end word, at the start of another section when the end word is missing, or at the end.
size_t SectionEnd(const TLineViews& Lines, size_t First, std::string_view End);
// Whether the section ending at index End (SectionEnd's) ended with its end word.
bool SectionEnded(const TLineViews& Lines, size_t End, std::string_view Word);
// Each(line) for every line SectionOfLines gives, from First (SectionStart's index) on,
// none of them kept (a job's TOOLS section holds tens of thousands). Gives the index of
// the line it stopped at, SectionEnd's, so that no second pass looks for it.
template <typename F>
size_t ForEachSectionLine(const TLineViews& Lines, size_t First, std::string_view End, F Each) {
    const TSectionWord end(End);
    size_t i = First;
    for (; i < Lines.size(); ++i) {
        TSectionLine L = SplitSectionLine(Lines[i]);
        if (end.Is(L.Key) || (!L.HasVal && StartsJobSection(L))) break;
        L.Line = i + 1;
        Each(L);
    }
    return i;
}

// A section's text made where it ends up: each piece is appended to Out as it comes,
// numbers by the file's own rules (ExtToStr: rounded to 18 digits, never "-0") through
// a buffer on the stack, so no line or field is a text of its own.
struct TSectionText {
    std::string& Out;
    TSectionText& operator<<(std::string_view S) {
        Out += S;
        return *this;
    }
    TSectionText& operator<<(char C) {
        Out += C;
        return *this;
    }
    TSectionText& Real(Extended V);
    TSectionText& Int(int64_t V);
    TSectionText& Flag(bool B) { return *this << (B ? '1' : '0'); }
    // The line end of the files: CR LF.
    TSectionText& End() { return *this << std::string_view("\r\n", 2); }
};

// Writes the lines (CR LF) to File anew through the safe temporary file. False, with Err
// logged, when it fails.
bool WriteSectionLines(const std::string& File, const std::vector<std::string>& Lines);
// The same with the lines already joined (each ended by CR LF).
bool WriteSectionText(const std::string& File, const std::string& Text);

// The keys of the layer tools: "T" + n + Rest, n 1..64 written without leading zeros,
// gives n (0: no layer's key); Rest then "Pruchod" + i + Tail, i 1..MaxPruchod, gives i
// (0: no pass row); Tail one of PassKeys gives its field 0..3 (-1: none).
// Inline: nearly every line of a job's TOOLS section is a pass value, asked all three.
namespace ToolKeyDetail {
// The digits from P on, at most Max of them, no leading zero, read as a number from 1 to
// Hi; P is moved past them. 0 when there are none or the number is out of range (P then
// anywhere): as "T1" + "0..." never names layer 1, the longest run of digits is taken.
inline int NumberAt(const char*& P, const char* End, std::ptrdiff_t Max, int Hi) {
    const auto digit = [](char C) { return unsigned(uint8_t(C)) - unsigned('0'); };
    const std::ptrdiff_t max = std::min(End - P, Max);
    if (max <= 0 || digit(*P) - 1 > 8) return 0;  // no digit, or a leading zero
    int n = int(digit(*P));
    std::ptrdiff_t k = 1;
    for (unsigned d; k < max && (d = digit(P[k])) <= 9; ++k) n = n * 10 + int(d);
    P += k;
    return n <= Hi ? n : 0;
}
// Whether the W.size() bytes at P (4 to 8 of them) are W's.
inline bool SameBytes(const char* P, std::string_view W) {
    uint32_t a, b, c, d;
    std::memcpy(&a, P, 4);
    std::memcpy(&b, W.data(), 4);
    std::memcpy(&c, P + W.size() - 4, 4);
    std::memcpy(&d, W.data() + W.size() - 4, 4);
    return a == b && c == d;
}
}  // namespace ToolKeyDetail
inline int LayerOfKey(std::string_view Key, std::string_view& Rest) {
    if (Key.size() < 2 || Key[0] != 'T') return 0;
    const char* p = Key.data() + 1;
    const char* const end = Key.data() + Key.size();
    const int n = ToolKeyDetail::NumberAt(p, end, 3, ToolLayerCount);
    if (n) Rest = std::string_view(p, size_t(end - p));
    return n;
}
inline int PassOfKey(std::string_view Rest, std::string_view& Tail) {
    if (Rest.size() < 7 || !ToolKeyDetail::SameBytes(Rest.data(), "Pruchod")) return 0;
    const char* p = Rest.data() + 7;
    const char* const end = Rest.data() + Rest.size();
    const int i = ToolKeyDetail::NumberAt(p, end, 4, MaxPruchod);
    if (i) Tail = std::string_view(p, size_t(end - p));
    return i;
}
inline constexpr std::string_view PassKeys[4] = {"Hloubka", "Zapich", "Posuv", "Otacky"};
// The pass value key a key's tail can only be, told by its first letter (the keys differ
// in it); -1 for none.
inline int PassKeyByLetter(char C) {
    static_assert(PassKeys[0][0] == 'H' && PassKeys[1][0] == 'Z' && PassKeys[2][0] == 'P' && PassKeys[3][0] == 'O');
    return C == 'H' ? 0 : C == 'Z' ? 1 : C == 'P' ? 2 : C == 'O' ? 3 : -1;
}
inline int PassKeyOf(std::string_view Tail) {
    const int k = Tail.empty() ? -1 : PassKeyByLetter(Tail[0]);
    return k >= 0 && Tail == PassKeys[k] ? k : -1;
}

// A line of one pass value as the keyed form writes it, "T<n>Pruchod<i><key>=<value>"
// after spaces: its layer, row and value key as LayerOfKey, PassOfKey and PassKeyOf take
// them from the line's key (SplitSectionLine), and its value. Read in one walk over the
// line, not split first: nearly every line of a job's TOOLS section is one.
struct TPassLine {
    int Layer = 0, Row = 0, Key = -1;
    std::string_view Value;
};
// False for any other line (the general way then reads it).
inline bool ReadPassLine(std::string_view Line, TPassLine& P) {
    const char* p = Line.data();
    const char* const end = p + Line.size();
    while (p != end && *p == ' ') ++p;
    if (p == end || *p != 'T') return false;
    ++p;
    // No digit, "Pruchod" nor value key holds "=": the key ends where the split ends it.
    P.Layer = ToolKeyDetail::NumberAt(p, end, 3, ToolLayerCount);
    if (!P.Layer || end - p < 7 || !ToolKeyDetail::SameBytes(p, "Pruchod")) return false;
    p += 7;
    P.Row = ToolKeyDetail::NumberAt(p, end, 4, MaxPruchod);
    if (!P.Row || p == end) return false;
    const int k = PassKeyByLetter(*p);
    if (k < 0) return false;
    const std::string_view key = PassKeys[k];
    static_assert(PassKeys[0].size() >= 4 && PassKeys[1].size() >= 4 && PassKeys[2].size() >= 4 &&
                  PassKeys[3].size() >= 4 && PassKeys[0].size() <= 8);
    if (size_t(end - p) <= key.size() || p[key.size()] != '=' || !ToolKeyDetail::SameBytes(p, key)) return false;
    P.Key = k;
    p += key.size() + 1;
    P.Value = std::string_view(p, size_t(end - p));
    return true;
}

// ForEachSectionLine of a TOOLS section whose pass value lines (ReadPassLine), none of
// them an end or start word, are first offered to Pass(P, Index) unsplit: a line Pass
// takes (true) is done with; any other goes to Each as ForEachSectionLine gives it.
template <typename FPass, typename F>
size_t ForEachToolsLine(const TLineViews& Lines, size_t First, FPass Pass, F Each) {
    const TSectionWord end("ENDTOOLS");
    size_t i = First;
    for (; i < Lines.size(); ++i) {
        if (TPassLine P; ReadPassLine(Lines[i], P) && Pass(P, i)) continue;
        TSectionLine L = SplitSectionLine(Lines[i]);
        if (end.Is(L.Key) || (!L.HasVal && StartsJobSection(L))) break;
        L.Line = i + 1;
        Each(L);
    }
    return i;
}
// The line at Index of Lines as ForEachSectionLine hands it over.
inline TSectionLine SectionLineAt(const TLineViews& Lines, size_t Index) {
    TSectionLine L = SplitSectionLine(Lines[Index]);
    L.Line = Index + 1;
    return L;
}

// Comma-separated fields consumed from the left: Next takes the text up to the next
// "," and false when no comma follows (the field is then not taken); Rest takes all
// that is left. The fields view S, which must outlive them.
struct TFieldReader {
    std::string_view S;
    size_t Pos = 0;
    // Walked in place: a field is a few characters, and a job's tool sections hold tens
    // of thousands of them.
    bool Next(std::string_view& F) {
        size_t c = Pos;
        while (c < S.size() && S[c] != ',') ++c;
        if (c >= S.size()) return false;
        F = S.substr(Pos, c - Pos);
        Pos = c + 1;
        return true;
    }
    std::string_view Rest();
};

// A number of the program's one grammar (core/NumberGrammar.h: a decimal comma, blanks
// only between groups of three digits, sums); false, V untouched, otherwise. Why a text
// does not read: ReadNumberText(S).Fault.
[[nodiscard]] bool SecNum(std::string_view S, Extended& V);
// The number truncated toward zero, or rounded to the nearest (halves to even), into
// a 32-bit integer; false when it does not read or does not fit.
[[nodiscard]] bool SecTrunc(std::string_view S, int32_t& V);
[[nodiscard]] bool SecRound(std::string_view S, int32_t& V);
// A flag field: an integer, true when greater than 0.
[[nodiscard]] bool SecFlag(std::string_view S, bool& V);

// "," replaced by "." everywhere.
std::string CommaToDot(const std::string& Text);
// A text that may hold line breaks kept on one line: "\" doubled, CR and LF as "\r"
// and "\n"; the reading undoes exactly that (any other "\" stays as it stands).
std::string OneLineText(const std::string& Text);
std::string MultiLineText(std::string_view Text);
// The flags of the compact forms.
inline const char* Flag01(bool B) { return B ? "1" : "0"; }
