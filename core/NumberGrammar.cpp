#include "core/NumberGrammar.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/Global.h"

bool WalkLongDecimal(const char*& P, const char* Whole, const char* Point, const char* Stop, Extended& V) {
    uint64_t m = 0;
    const auto add = [&m](const char* From, const char* To) {
        for (; From != To; ++From) m = m * 10 + NumberDetail::Digit(*From);
    };
    const size_t frac = size_t(Stop - Point);
    // Leading zeros add no significant digit.
    const char* first = P;
    while (first != Whole && *first == '0') ++first;
    if (first == Whole) {
        first = Point;
        while (first != Stop && *first == '0') ++first;
    }
    const size_t significant = first < Whole ? size_t(Whole - first) + frac : size_t(Stop - first);
    P = Stop;
    if (significant > 19 || frac > 27) return false;
    if (first < Whole) add(first, Whole);
    add(first < Whole ? Point : first, Stop);
    V = frac > 0 && m ? Extended(m) / NumberDetail::Pow10[frac] : Extended(m);
    return true;
}

namespace {

// A blank that may stand between groups of digits (0: none at P): a space, or the
// no-break, narrow no-break and thin spaces a number copied from elsewhere carries.
size_t GroupBlankAt(const char* P, const char* End) {
    if (*P == ' ') return 1;
    const size_t left = size_t(End - P);
    if (left >= 2 && P[0] == '\xC2' && P[1] == '\xA0') return 2;
    if (left >= 3 && P[0] == '\xE2' && P[1] == '\x80' && (P[2] == '\xAF' || P[2] == '\x89')) return 3;
    return 0;
}

// Any blank (0: none at P): a group blank, a tab or a line end.
size_t BlankAt(const char* P, const char* End) {
    if (*P == '\t' || *P == '\r' || *P == '\n') return 1;
    return GroupBlankAt(P, End);
}

// The blank that ends S (0: none).
size_t BlankAtEnd(std::string_view S) {
    if (S.empty()) return 0;
    const char c = S.back();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
    if (S.size() >= 2 && S.compare(S.size() - 2, 2, "\xC2\xA0") == 0) return 2;
    if (S.size() >= 3 && (S.compare(S.size() - 3, 3, "\xE2\x80\xAF") == 0 || S.compare(S.size() - 3, 3, "\xE2\x80\x89") == 0))
        return 3;
    return 0;
}

std::string_view Trim(std::string_view S) {
    const char* p = S.data();
    const char* const end = p + S.size();
    while (p != end)
        if (const size_t b = BlankAt(p, end)) p += b;
        else break;
    S = std::string_view(p, size_t(end - p));
    while (const size_t b = BlankAtEnd(S)) S.remove_suffix(b);
    return S;
}

bool IsDigit(char C) { return uint8_t(C - '0') <= 9; }

// The digits of one number as the decimal reader takes them ("." for the separator, no
// blanks): on the stack, but for a very long number.
class TDigits {
public:
    void Add(char C) {
        if (N < sizeof Small) Small[N] = C;
        else {
            if (N == sizeof Small) Large.assign(Small, N);
            Large += C;
        }
        ++N;
    }
    std::string_view View() const { return N <= sizeof Small ? std::string_view(Small, N) : std::string_view(Large); }
    void Clear() { N = 0; }

private:
    char Small[64];
    std::string Large;
    size_t N = 0;
};

// The value of a plain decimal [digits][. digits][e [sign] digits] (syntax checked):
// false when it is beyond the extended range (underflow is zero).
[[nodiscard]] bool DecimalValue(std::string_view T, Extended& V) {
    // A short decimal is taken as it is walked; any other number by the full reader.
    const char* p = T.data();
    const char* const end = p + T.size();
    if (Extended v = 0; WalkShortDecimal(p, end, true, v) && p == end) {
        V = v;
        return true;
    }
    // from_chars reads the "C" notation whatever the locale.
    std::string body(T);
    if (body[0] == '.') body.insert(body.begin(), '0');
    Extended v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        const size_t e = body.find_first_of("eE");
        if (e == std::string::npos || body.find('-', e) == std::string::npos) return false;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        return false;
    }
    V = v;
    return true;
}

// One unsigned number of the grammar from P (moved past it) into V. Whole: digits only.
TNumberFault Term(const char*& P, const char* End, bool Whole, TDigits& Buf, Extended& V) {
    Buf.Clear();
    const char* p = P;
    // The whole part, its groups checked where a blank stands between digits.
    size_t run = 0, groups = 0;
    bool firstZero = false, badGroup = false;
    while (p != End && IsDigit(*p)) {
        if (run == 0 && groups == 0) firstZero = *p == '0';
        Buf.Add(*p++);
        ++run;
        if (p == End) break;
        const size_t b = GroupBlankAt(p, End);
        if (b && p + b != End && IsDigit(p[b])) {
            if (groups == 0 ? run > 3 || firstZero : run != 3) badGroup = true;
            ++groups;
            run = 0;
            p += b;
        }
    }
    if (groups > 0 && run != 3) badGroup = true;
    size_t digits = Buf.View().size();
    if (p != End && (*p == '.' || *p == ',')) {
        if (Whole) return TNumberFault::NotWhole;
        Buf.Add('.');
        ++p;
        while (p != End && IsDigit(*p)) Buf.Add(*p++), ++digits;
    }
    if (digits == 0) return TNumberFault::NotNumber;
    if (p != End && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != End && (*e == '+' || *e == '-')) ++e;
        if (e == End || !IsDigit(*e)) return TNumberFault::NotNumber;
        if (Whole) return TNumberFault::NotWhole;
        Buf.Add('e');
        if (p[1] == '-') Buf.Add('-');
        p = e;
        while (p != End && IsDigit(*p)) Buf.Add(*p++);
    }
    if (badGroup) return TNumberFault::Blank;
    if (!DecimalValue(Buf.View(), V)) return TNumberFault::TooLarge;
    P = p;
    return TNumberFault::None;
}

// The strict walk of a trimmed text without its unit.
TNumberFault Walk(std::string_view T, bool Whole, Extended& Value) {
    const char* p = T.data();
    const char* const end = p + T.size();
    bool neg = false;
    if (p != end && (*p == '-' || *p == '+')) neg = *p++ == '-';
    TDigits buf;
    Extended v = 0;
    if (const TNumberFault f = Term(p, end, Whole, buf, v); f != TNumberFault::None) return f;
    // A sign is the calculator's 0 - x: "-0" is +0, as every reader before took it.
    Extended sum = neg ? Extended(0) - v : v;
    while (p != end) {
        const char op = *p;
        if (op != '+' && op != '-' && op != '*' && op != '/') return TNumberFault::NotNumber;
        if (Whole) return TNumberFault::NotWhole;
        ++p;
        if (const TNumberFault f = Term(p, end, false, buf, v); f != TNumberFault::None) return f;
        switch (op) {
            case '+': sum += v; break;
            case '-': sum -= v; break;
            case '*': sum *= v; break;
            default:
                if (std::fabs(v) < CoordTol) return TNumberFault::ByZero;
                sum /= v;
                break;
        }
        if (!std::isfinite(sum)) return TNumberFault::TooLarge;
    }
    if (!std::isfinite(sum)) return TNumberFault::TooLarge;
    Value = sum;
    return TNumberFault::None;
}

bool EndsWithNoCase(std::string_view S, std::string_view End) {
    if (End.empty() || S.size() <= End.size()) return false;
    const size_t off = S.size() - End.size();
    for (size_t i = 0; i < End.size(); ++i)
        if (UpCaseTable[uint8_t(S[off + i])] != UpCaseTable[uint8_t(End[i])]) return false;
    return true;
}

// The text of the number: trimmed, the longest unit of Form that ends it cut off.
std::string_view NumberPart(std::string_view Text, const TNumberForm& Form) {
    std::string_view T = Trim(Text);
    size_t cut = 0;
    for (const std::string& u : Form.Units)
        if (u.size() > cut && EndsWithNoCase(T, u)) cut = u.size();
    if (cut) {
        T.remove_suffix(cut);
        while (const size_t b = BlankAtEnd(T)) T.remove_suffix(b);
    }
    return T;
}

// Why T (trimmed, without a unit) that the strict walk refused with F is no number: a
// word after a number is a unit where none (or another) may stand, and a text that reads
// without its blanks has them where they may not stand.
TNumberFault Refusal(std::string_view T, TNumberFault F) {
    if (F != TNumberFault::NotNumber) return F;
    Extended x = 0;
    size_t head = T.size();
    bool word = false;
    while (head > 0 && !IsDigit(T[head - 1]) && T[head - 1] != '.' && T[head - 1] != ',') {
        const uint8_t c = uint8_t(T[--head]);
        word = word || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80 || c == '%';
    }
    if (word && head > 0 && Walk(Trim(T.substr(0, head)), false, x) == TNumberFault::None) return TNumberFault::Unit;
    std::string bare;
    bool blanks = false;
    for (const char *p = T.data(), *const end = p + T.size(); p != end;)
        if (const size_t b = BlankAt(p, end)) p += b, blanks = true;
        else bare += *p++;
    if (blanks && Walk(bare, false, x) == TNumberFault::None) return TNumberFault::Blank;
    return F;
}

}  // namespace

std::string NumberFaultText(TNumberFault F) {
    switch (F) {
        case TNumberFault::None: return {};
        case TNumberFault::Blank: return "není číslo: mezera smí stát jen mezi trojicemi číslic";
        case TNumberFault::Unit: return "není číslo: za číslem nesmí stát jednotka ani jiný text";
        case TNumberFault::NotWhole: return "není celé číslo";
        case TNumberFault::TooLarge: return "je příliš velké číslo";
        case TNumberFault::ByZero: return "dělí nulou";
        default: return "není číslo";
    }
}

namespace {

// The number when Text is one signed short decimal and nothing else ("12.5", "-0,25",
// "7"): what the grammar's walk takes of it, without the walk. The program's own files
// hold hundreds of thousands of such numbers. False for any other text.
bool PlainShortNumber(std::string_view Text, bool Whole, Extended& V) {
    const char* p = Text.data();
    const char* const end = p + Text.size();
    const bool neg = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* const first = p;
    Extended v = 0;
    size_t digits = 0;
    if (p == end || !WalkShortDecimal(p, end, true, v, &digits) || p != end) return false;
    // At least one digit; a whole number has no decimal point.
    const bool point = digits != size_t(end - first);
    if (digits == 0 || (Whole && point)) return false;
    // A sign is the calculator's 0 - x, as the walk takes it.
    V = neg ? Extended(0) - v : v;
    return true;
}

}  // namespace

TNumberRead ReadNumberText(std::string_view Text, const TNumberForm& Form) {
    TNumberRead r;
    if (Form.Units.empty() && !Form.Whole && ReadShortDecimal(Text, r.Value)) return r;
    if (Form.Units.empty() && PlainShortNumber(Text, Form.Whole, r.Value)) return r;
    const std::string_view T = NumberPart(Text, Form);
    if (T.empty()) {
        r.Fault = TNumberFault::Empty;
        return r;
    }
    TNumberFault f = Walk(T, Form.Whole, r.Value);
    if (f == TNumberFault::None) return r;
    r.Value = 0;
    // A whole number asked for: a number of another form is told as not whole, any other
    // text by why it is no number.
    if (Form.Whole) {
        Extended x = 0;
        f = Walk(T, false, x);
        if (f == TNumberFault::None) f = TNumberFault::NotWhole;
    }
    r.Fault = Refusal(T, f);
    return r;
}

TNumberRead ReadWholeText(std::string_view Text) {
    TNumberForm form;
    form.Whole = true;
    return ReadNumberText(Text, form);
}

std::string PlainNumberText(std::string_view Text, const TNumberForm& Form) {
    if (!ReadNumberText(Text, Form).Ok()) return std::string(Text);
    const std::string_view T = NumberPart(Text, Form);
    std::string plain;
    for (const char *p = T.data(), *const end = p + T.size(); p != end;)
        if (const size_t b = GroupBlankAt(p, end)) p += b;
        else plain += *p++;
    return plain;
}
