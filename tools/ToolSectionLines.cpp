#include "tools/ToolSectionLines.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/TextFile.h"
#include "core/UniLog.h"

namespace {

// A word of capitals alone: a section's start or end word.
bool CapitalWord(std::string_view Word) {
    return !Word.empty() && std::all_of(Word.begin(), Word.end(), [](char C) { return C >= 'A' && C <= 'Z'; });
}

// SplitSectionLine(Line).Key is W.Word for a word without blanks or "=" (IsSectionWord),
// most lines refused by their first letter alone: the search for a start word passes over
// every line before it (a job's TOOLS section holds tens of thousands).
bool PlainKeyIs(std::string_view Line, const TSectionWord& W) {
    const std::string_view Word = W.Word;
    size_t b = 0;
    while (b < Line.size() && Line[b] == ' ') ++b;
    if (Line.size() - b < Word.size()) return false;
    // Of a letter only its two cases give the capital with the case bit cleared.
    if (W.Capitals ? (Line[b] & ~0x20) != Word[0] || !SameUpper(Line.substr(b, Word.size()), Word)
                   : Line[b] != Word[0] || Line.compare(b, Word.size(), Word) != 0)
        return false;
    // After the word: "=" ends the key; blanks only, with no "=", are trimmed off it.
    size_t more = b + Word.size();
    if (more < Line.size() && Line[more] == '=') return true;
    while (more < Line.size() && Line[more] == ' ') ++more;
    return more == Line.size();
}
bool PlainKeyIs(std::string_view Line, std::string_view Word) { return PlainKeyIs(Line, TSectionWord(Word)); }

}  // namespace

bool IsSectionWord(std::string_view Key, std::string_view Word) { return TSectionWord(Word).Is(Key); }

TSectionWord::TSectionWord(std::string_view W) : Word(W), Capitals(CapitalWord(W)) {}

bool StartsJobSection(const TSectionLine& L) {
    if (L.HasVal || L.Key.size() < 3 || L.Key.size() > 9) return false;
    for (const std::string_view w : {"SETUP", "TOOLS", "CAMOPLIST", "TECH", "PLUNGES", "OUTS", "GEO", "OBJECTS", "EOF"})
        if (SameUpper(L.Key, w)) return true;
    return false;
}

size_t SectionStart(const TLineViews& Lines, std::string_view Start) {
    if (Start.empty() || Start.find_first_of(" =") != std::string_view::npos) {
        for (size_t i = 0; i < Lines.size(); ++i)
            if (IsSectionWord(SplitSectionLine(Lines[i]).Key, Start)) return i + 1;
        return std::string::npos;
    }
    const TSectionWord start(Start);
    for (size_t i = 0; i < Lines.size(); ++i) {
        // PlainKeyIs's first test in place: it refuses nearly every line.
        const char c = FirstAfterIndent(Lines[i]);
        if (!c || (start.Capitals ? (c & ~0x20) != Start[0] : c != Start[0])) continue;
        if (PlainKeyIs(Lines[i], start)) return i + 1;
    }
    return std::string::npos;
}

namespace {

// The start word that a line whose text (after its blanks) begins at P may hold, told by
// its first two letters, which differ between the words: tsCount when none. Every line
// of a file is looked at, so each costs a switch and a test or two.
static_assert(ToolSectionWords[tsTools].substr(0, 2) == "TO" && ToolSectionWords[tsTech].substr(0, 2) == "TE" &&
              ToolSectionWords[tsPlunges][0] == 'P' && ToolSectionWords[tsOuts][0] == 'O' &&
              ToolSectionWords[tsGeo].size() == 3 && ToolSectionWords[tsGeo][0] == 'G');
size_t WordByLetters(const char* P, const char* End) {
    if (End - P < 3) return tsCount;  // shorter than "GEO"
    // The words are taken in either case: of a letter only its two cases give the
    // capital with the case bit cleared.
    switch (P[0] & ~0x20) {
        case 'T': return (P[1] & ~0x20) == 'O' ? tsTools : (P[1] & ~0x20) == 'E' ? tsTech : tsCount;
        case 'P': return tsPlunges;
        case 'O': return tsOuts;
        case 'G': return tsGeo;
        default: return tsCount;
    }
}

}  // namespace

std::array<size_t, tsCount> ToolSectionStarts(const TLineViews& Lines) {
    std::array<size_t, tsCount> r;
    r.fill(std::string::npos);
    size_t left = tsCount;
    for (size_t i = 0; i < Lines.size() && left; ++i) {
        const char* p = Lines[i].data();
        const char* const end = p + Lines[i].size();
        while (p < end && *p == ' ') ++p;
        const size_t k = WordByLetters(p, end);
        if (k == tsCount || r[k] != std::string::npos || !PlainKeyIs(Lines[i], ToolSectionWords[k])) continue;
        r[k] = i + 1;
        --left;
    }
    return r;
}

TToolSectionLines ToolSectionLines(const TLineViews& Lines) {
    TToolSectionLines r;
    const std::array<size_t, tsCount> starts = ToolSectionStarts(Lines);
    for (size_t k = 0; k < tsCount; ++k)
        if (starts[k] != std::string::npos) r.Of[k].assign(Lines.begin() + std::ptrdiff_t(starts[k] - 1), Lines.end());
    return r;
}

size_t SectionEnd(const TLineViews& Lines, size_t First, std::string_view End) {
    const TSectionWord end(End);
    for (size_t i = First; i < Lines.size(); ++i) {
        if (PlainKeyIs(Lines[i], end)) return i;
        if (StartsJobSection(SplitSectionLine(Lines[i]))) return i;
    }
    return Lines.size();
}

bool SectionEnded(const TLineViews& Lines, size_t End, std::string_view Word) {
    return End < Lines.size() && PlainKeyIs(Lines[End], Word);
}

void SectionOfLines(const TLineViews& Lines, std::string_view Start, std::string_view End,
                    std::vector<TSectionLine>& Out, bool& Found) {
    Out.clear();
    const size_t first = SectionStart(Lines, Start);
    Found = first != std::string::npos;
    if (Found) ForEachSectionLine(Lines, first, End, [&Out](const TSectionLine& L) { Out.push_back(L); });
}

bool ReadSection(const std::string& File, std::string_view Start, std::string_view End,
                 std::vector<std::string>& Lines, std::vector<TSectionLine>& Out, bool& Found) {
    Lines.clear();
    Out.clear();
    Found = false;
    if (!ReadTextLines(File, Lines)) {
        WriteLog("Err:FAILED read " + std::string(Start) + " section (" + File + ")");
        return false;
    }
    SectionOfLines(LineViews(Lines), Start, End, Out, Found);
    return true;
}

bool SectionOfFileOrLines(const std::string& File, const TLineViews* Lines, std::string_view Start,
                          std::string_view End, std::vector<std::string>& Read, std::vector<TSectionLine>& Out) {
    bool found = false;
    if (Lines) SectionOfLines(*Lines, Start, End, Out, found);
    else if (!TextFileExists(File) || !ReadSection(File, Start, End, Read, Out, found)) return false;
    return found;
}

TSectionText& TSectionText::Real(Extended V) {
    AppendExtToStr(Out, V);
    return *this;
}

TSectionText& TSectionText::Int(int64_t V) {
    char b[24];
    Out.append(b, std::to_chars(b, b + sizeof b, V).ptr);
    return *this;
}

bool WriteSectionLines(const std::string& File, const std::vector<std::string>& Lines) {
    return WriteSectionText(File, JoinTextLines(Lines));
}

bool WriteSectionText(const std::string& File, const std::string& Text) {
    const bool ok = WriteFileSafe(File, Text);
    if (!ok) WriteLog("Err:FAILED write (" + File + ")");
    return ok;
}

std::string_view TFieldReader::Rest() {
    const std::string_view r = Pos < S.size() ? S.substr(Pos) : std::string_view();
    Pos = S.size();
    return r;
}

bool SecNum(std::string_view S, Extended& V) {
    const TNumberRead r = ReadNumberText(S);
    if (!r.Ok()) return false;
    V = r.Value;
    return true;
}

namespace {
bool FitsInt(Extended X) { return X >= INT32_MIN && X <= INT32_MAX; }
}  // namespace

bool SecTrunc(std::string_view S, int32_t& V) {
    Extended x = 0;
    if (!SecNum(S, x)) return false;
    // The number truncates into the range exactly when it lies strictly between the
    // integers next beyond it; the conversion then truncates toward zero itself.
    if (!(x > Extended(INT32_MIN) - 1 && x < Extended(INT32_MAX) + 1)) return false;
    V = int32_t(x);
    return true;
}

bool SecRound(std::string_view S, int32_t& V) {
    Extended x = 0;
    if (!SecNum(S, x)) return false;
    x = std::nearbyint(x);  // the default rounding: halves to the even neighbour
    if (!FitsInt(x)) return false;
    V = int32_t(x);
    return true;
}

bool SecFlag(std::string_view S, bool& V) {
    int32_t i = 0;
    if (!SecTrunc(S, i)) return false;
    V = i > 0;
    return true;
}

std::string CommaToDot(const std::string& Text) {
    std::string r = Text;
    for (char& c : r)
        if (c == ',') c = '.';
    return r;
}

std::string OneLineText(const std::string& Text) {
    std::string r;
    r.reserve(Text.size());
    for (char c : Text) {
        if (c == '\\') r += "\\\\";
        else if (c == '\n') r += "\\n";
        else if (c == '\r') r += "\\r";
        else r += c;
    }
    return r;
}

std::string MultiLineText(std::string_view Text) {
    std::string r;
    r.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        const char n = i + 1 < Text.size() ? Text[i + 1] : '\0';
        if (c == '\\' && (n == '\\' || n == 'n' || n == 'r')) {
            r += n == 'n' ? '\n' : n == 'r' ? '\r' : '\\';
            ++i;
        } else {
            r += c;
        }
    }
    return r;
}
