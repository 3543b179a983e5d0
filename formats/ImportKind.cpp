#include "formats/ImportKind.h"

#include <cctype>
#include <vector>

#include "core/TextFile.h"
#include "formats/Excellon.h"
#include "formats/TextBytes.h"

namespace {

// Only the head of a file is looked at: a kind shows in its first lines.
constexpr size_t HeadBytes = 64 * 1024;
constexpr size_t HeadLines = 400;

std::string Cleaned(const std::string& S) {
    size_t a = 0, b = S.size();
    while (a < b && static_cast<unsigned char>(S[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(S[b - 1]) <= ' ') --b;
    std::string r = S.substr(a, b - a);
    for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsUpper(char C) { return C >= 'A' && C <= 'Z'; }

// A DXF file opens with group code 0 and SECTION (a comment, code 999, may come first).
bool IsDxf(const std::vector<std::string>& L) {
    for (size_t i = 0; i + 1 < L.size() && i < 8; ++i)
        if (L[i] == "0" && L[i + 1] == "SECTION") return true;
    return false;
}

bool IsYdf(const std::vector<std::string>& L) {
    for (const std::string& l : L)
        if (l == "OBJECTS") return true;
    return false;
}

// A PCB design opens a block of dimensions, layout or components: "LAYOUT (".
bool IsFormica(const std::vector<std::string>& L) {
    for (const char* k : {"DIMENSIONS", "LAYOUT", "COMPONENTS"}) {
        const std::string& l = L[0];
        const size_t n = std::string(k).size();
        if (l.compare(0, n, k) == 0 && l.find_first_not_of(' ', n) != std::string::npos &&
            l[l.find_first_not_of(' ', n)] == '(')
            return true;
    }
    return false;
}

// HPGL: instructions of two capital letters, their numeric parameters, ";" or the next
// instruction; told by that structure, not by a list of instructions, since plotters and
// drivers use hundreds. Leading control bytes (ETX of printer drivers), printer-language
// and device control sequences may wrap the plot. Label text (LB) runs to ETX, quoted
// strings and encoded polylines (PE) to their end.
bool IsHpgl(const std::string& H) {
    size_t i = 0;
    int found = 0, evidence = 0;
    while (i < H.size() && found < 8) {
        const unsigned char c = static_cast<unsigned char>(H[i]);
        if (c == 27) {
            // Device control "ESC . x params :" or a language switch "ESC % n A".
            ++i;
            if (i < H.size() && H[i] == '.') {
                i += 2;
                size_t j = i;
                while (j < H.size() && j - i < 80 && (IsDigit(H[j]) || H[j] == ';' || H[j] == ' ' || H[j] == '-'))
                    ++j;
                if (j < H.size() && H[j] == ':') i = j + 1;
            } else if (i < H.size() && H[i] == '%') {
                ++i;
                while (i < H.size() && (IsDigit(H[i]) || H[i] == '-' || H[i] == '+')) ++i;
                if (i < H.size() && IsUpper(H[i])) ++i;
            } else if (i < H.size() && (H[i] == '&' || H[i] == '(' || H[i] == ')' || H[i] == '*')) {
                // A printer command of PCL: "ESC & l 1 o 2 X", values and lower-case
                // parameters up to an upper-case one.
                ++i;
                while (i < H.size() && (IsDigit(H[i]) || H[i] == '.' || H[i] == '-' || H[i] == '+' ||
                                        (H[i] >= 'a' && H[i] <= 'z')))
                    ++i;
                if (i < H.size() && IsUpper(H[i])) ++i;
            } else if (i < H.size()) {
                ++i;  // "ESC E": a reset
            }
            continue;
        }
        if (c <= ' ' || c == ';' || c == ',') {
            ++i;
            continue;
        }
        if (H.compare(i, 4, "@PJL") == 0) {
            while (i < H.size() && H[i] != '\n') ++i;
            continue;
        }
        if (i + 1 >= H.size() || !IsUpper(H[i]) || !IsUpper(H[i + 1])) break;
        const std::string cmd = H.substr(i, 2);
        ++found;
        i += 2;
        if (cmd == "LB") {
            // Label text to its terminator: ETX unless DT set another.
            while (i < H.size() && H[i] != 3) ++i;
            ++i;
            ++evidence;
            continue;
        }
        if (cmd == "PE" || cmd == "DT" || cmd == "SM" || cmd == "CO" || cmd == "BP") {
            // Encoded or quoted parameters, any bytes up to ";".
            while (i < H.size() && H[i] != ';') {
                if (H[i] == '"')
                    for (++i; i < H.size() && H[i] != '"';) ++i;
                ++i;
            }
        }
        // Parameters: numbers and separators up to ";" or the next instruction.
        const size_t p = i;
        while (i < H.size() && (IsDigit(H[i]) || H[i] == '-' || H[i] == '.' || H[i] == ',' || H[i] == ' ' ||
                                H[i] == '+' || H[i] == '\r' || H[i] == '\n' || H[i] == '\t'))
            ++i;
        const bool numbers = H.find_first_of("0123456789", p) < i;
        if (i < H.size() && H[i] == ';') {
            ++i;
            ++evidence;
        } else if (numbers) {
            ++evidence;
        } else if (i < H.size() && !IsUpper(H[i]) && H[i] != 27 && static_cast<unsigned char>(H[i]) > ' ') {
            return false;  // neither a parameter, nor a terminator, nor an instruction
        }
    }
    // Words of capitals alone (a heading in a text) are no plot: an instruction ended by
    // ";" or given numbers is.
    return evidence > 0 && (found >= 2 || (found == 1 && i >= H.size()));
}

// The program's own drill layout: a "%" line, then tool changes and X/Y lines only.
bool IsOwnDrill(const std::vector<std::string>& L) {
    bool body = false, hole = false;
    for (const std::string& l : L) {
        if (!body) {
            body = l == "%";
            continue;
        }
        if (l.empty() || l == "M30") continue;
        if (l[0] == 'T') continue;
        if (l[0] != 'X' && l[0] != 'Y') return false;
        for (char c : l)
            if (!(IsDigit(c) || c == 'X' || c == 'Y' || c == '.' || c == '-')) return false;
        hole = true;
    }
    return body && hole;
}

// G-code: words of a letter and a number, comments in parentheses or after ";", at
// least one move or drilling cycle (G0..G3, G81..G89). Gerber data (lines ending in
// "*") and the like are no program.
bool IsGcode(const std::vector<std::string>& L) {
    int moves = 0, words = 0, bad = 0;
    for (std::string l : L) {
        if (l.empty() || l == "%") continue;
        if (l.back() == '*') return false;
        if (l.find('(') != std::string::npos) {
            std::string k;
            int depth = 0;
            for (char c : l) {
                if (c == '(') ++depth;
                else if (c == ')' && depth) --depth;
                else if (!depth) k += c;
            }
            l = k;
        }
        if (const size_t semi = l.find(';'); semi != std::string::npos) l.erase(semi);
        // Named parameters "#<name>" and subroutine labels "O<name>" hold any letters.
        for (size_t lt = l.find('<'); lt != std::string::npos; lt = l.find('<', lt)) {
            const size_t gt = l.find('>', lt);
            if (gt == std::string::npos) break;
            l.erase(lt, gt - lt + 1);
        }
        if (l.empty()) continue;
        // Parameter settings and flow control of a program with subroutines.
        if (l[0] == '#' || (l[0] == 'O' && (l.size() == 1 || IsDigit(l[1]) || l[1] == ' '))) {
            ++words;
            continue;
        }
        bool lineOk = true;
        for (size_t i = 0; i < l.size();) {
            const char c = l[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            if (!IsUpper(c) && c != '#' && c != '@' && c != '^' && c != '/') {
                lineOk = false;
                break;
            }
            size_t j = i + 1;
            while (j < l.size() && (l[j] == ' ')) ++j;
            const size_t n = j;
            while (j < l.size() && (IsDigit(l[j]) || l[j] == '.' || l[j] == '-' || l[j] == '+' || l[j] == '[' ||
                                    l[j] == ']' || l[j] == '#' || l[j] == '=' || l[j] == '*' || l[j] == '/'))
                ++j;
            if (j == n && c != '/' && c != '#') {
                lineOk = false;  // a keyword of another format (a DXF name, a PostScript operator)
                break;
            }
            if (c == 'G') {
                const std::string num = l.substr(n, j - n);
                if (num == "0" || num == "00" || num == "1" || num == "01" || num == "2" || num == "02" ||
                    num == "3" || num == "03" || (num.size() == 2 && num[0] == '8' && num[1] >= '1'))
                    ++moves;
            }
            ++words;
            i = j;
        }
        if (!lineOk) ++bad;
    }
    return moves > 0 && words > 0 && bad * 10 <= words;
}

}  // namespace

bool IsGerber(const std::string& Bytes) {
    std::string head = Bytes.substr(0, HeadBytes);
    DropUtf8Mark(head);
    std::vector<std::string> lines = SplitTextLines(head);
    if (lines.size() > HeadLines) lines.resize(HeadLines);
    int filled = 0, blocks = 0, signs = 0;
    for (const std::string& raw : lines) {
        const std::string l = Cleaned(raw);
        if (l.empty()) continue;
        ++filled;
        if (l.back() != '*' && !(l.size() > 1 && l.back() == '%' && l[l.size() - 2] == '*')) continue;
        ++blocks;
        // The format and unit parameters, apertures, comments and the plot operations.
        for (const char* k : {"%FS", "%MO", "%AD", "%LP", "G04"})
            if (l.compare(0, std::string(k).size(), k) == 0) ++signs;
        for (const char* k : {"D01*", "D02*", "D03*", "D1*", "D2*", "D3*"})
            if (l.find(k) != std::string::npos) ++signs;
    }
    return blocks >= 2 && blocks * 2 >= filled && signs > 0;
}

TImportKind ImportKindOf(const std::string& Bytes) {
    std::string head = Bytes.substr(0, HeadBytes);
    // The readers skip an editor's byte order mark: the kind shows after it.
    DropUtf8Mark(head);
    LineEndsToLf(head);
    if (head.compare(0, 2, "%!") == 0 || head.compare(0, 4, "\xC5\xD0\xD3\xC6") == 0) return TImportKind::PostScript;
    std::vector<std::string> lines = SplitTextLines(head);
    if (lines.size() > HeadLines) lines.resize(HeadLines);
    // A last line cut off by the head's end says nothing.
    if (Bytes.size() > HeadBytes && !lines.empty()) lines.pop_back();
    for (std::string& l : lines) l = Cleaned(l);
    std::vector<std::string> filled;
    for (const std::string& l : lines)
        if (!l.empty()) filled.push_back(l);
    if (filled.empty()) return TImportKind::Unknown;
    if (IsDxf(filled)) return TImportKind::Dxf;
    if (IsYdf(filled)) return TImportKind::Ydf;
    if (IsFormica(filled)) return TImportKind::Formica;
    // Headerless drill data refuses any line it does not know, a cut one too.
    const std::string whole = Bytes.size() > HeadBytes ? head.substr(0, head.rfind('\n') + 1) : head;
    if (IsExcellon(head) || IsOwnDrill(filled) || IsHeaderlessExcellon(whole)) return TImportKind::Drill;
    if (IsGcode(filled)) return TImportKind::Gcode;
    if (IsHpgl(head)) return TImportKind::Hpgl;
    return TImportKind::Unknown;
}

TImportKind ImportKindOfFile(const std::string& Path, TInputFile& File) {
    // One byte beyond the head tells that the head's last line may be cut off.
    std::string head;
    File = ReadInputHead(Path, HeadBytes + 1, head);
    return File.State == TInputState::Ok ? ImportKindOf(head) : TImportKind::Unknown;
}

TImportKind ImportKindOfFile(const std::string& Path, bool& Read) {
    TInputFile f;
    const TImportKind k = ImportKindOfFile(Path, f);
    Read = f.State == TInputState::Ok;
    return k;
}

uint64_t MaxImportBytes(TImportKind K) {
    switch (K) {
        case TImportKind::Ydf: return MaxYdfBytes;
        case TImportKind::Dxf: return MaxDxfBytes;
        case TImportKind::Hpgl: return MaxHpglBytes;
        case TImportKind::PostScript: return MaxEpsBytes;
        case TImportKind::Gcode: return MaxNcBytes;
        case TImportKind::Drill: return MaxDrillBytes;
        case TImportKind::Formica: return MaxFormicaBytes;
        case TImportKind::Unknown: break;
    }
    return MaxYdfBytes;
}
