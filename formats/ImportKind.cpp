#include "formats/ImportKind.h"

#include <cctype>
#include <fstream>
#include <vector>

#include "core/TextFile.h"
#include "formats/Excellon.h"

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

// HPGL: instructions of two letters, their parameters, ";" or the next instruction;
// the first ones set up the plotter or move the pen. Printer-language and device
// control sequences may wrap the plot.
bool IsHpgl(const std::string& H) {
    size_t i = 0;
    int found = 0;
    while (i < H.size() && found < 3) {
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
        if (i + 1 >= H.size() || !IsUpper(H[i]) || !IsUpper(H[i + 1])) return false;
        const std::string cmd = H.substr(i, 2);
        static const char* const Known[] = {"IN", "DF", "IP", "SC", "SP", "PU", "PD", "PA", "PR", "VS", "PS", "RO",
                                            "IW", "LT", "PW", "WU", "BP", "PG", "CO", "SI", "SR", "DI", "CT", "BF",
                                            "FS", "NR", "MG", "TR", "AA", "AR", "CI", "EA", "ER"};
        bool known = false;
        for (const char* k : Known) known = known || cmd == k;
        if (!known) return false;
        ++found;
        i += 2;
        // Parameters: numbers and separators up to ";" or the next instruction.
        while (i < H.size() && (IsDigit(H[i]) || H[i] == '-' || H[i] == '.' || H[i] == ',' || H[i] == ' ' ||
                                H[i] == '+' || H[i] == '\r' || H[i] == '\n' || H[i] == '\t'))
            ++i;
        if (cmd == "CO" || cmd == "BP") {
            while (i < H.size() && H[i] != ';') ++i;
        }
        if (i < H.size() && H[i] == ';') ++i;
    }
    return found >= 2 || (found == 1 && i >= H.size());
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

TImportKind ImportKindOf(const std::string& Bytes) {
    const std::string head = Bytes.substr(0, HeadBytes);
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
    if (IsExcellon(head) || IsOwnDrill(filled)) return TImportKind::Drill;
    if (IsGcode(filled)) return TImportKind::Gcode;
    if (IsHpgl(head)) return TImportKind::Hpgl;
    return TImportKind::Unknown;
}

TImportKind ImportKindOfFile(const std::string& Path, bool& Read) {
    std::ifstream in(Path, std::ios::binary);
    Read = bool(in);
    if (!Read) return TImportKind::Unknown;
    // One byte beyond the head tells that the head's last line may be cut off.
    std::string head(HeadBytes + 1, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    return ImportKindOf(head);
}
