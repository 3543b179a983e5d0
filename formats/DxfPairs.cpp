#include "formats/DxfPairs.h"

#include "core/Global.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

// Walked by pointer: every pair's lines pass here.
std::string_view DxfTrim(std::string_view S) {
    const char* b = S.data();
    const char* e = b + S.size();
    while (b != e && static_cast<unsigned char>(*b) <= ' ') ++b;
    while (e != b && static_cast<unsigned char>(e[-1]) <= ' ') --e;
    return std::string_view(b, size_t(e - b));
}

std::string ReadDxfLine(std::string_view Raw) {
    // Upper case by table: no test per character.
    static constexpr auto Upper = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c) t[size_t(c)] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return t;
    }();
    std::string s(DxfTrim(Raw));
    for (char& c : s) c = Upper[static_cast<unsigned char>(c)];
    if (char* comma = static_cast<char*>(std::memchr(s.data(), ',', s.size()))) *comma = '.';
    return s;
}

bool DxfIs(std::string_view A, std::string_view B) {
    return SameUpper(DxfTrim(A), B);
}

bool DxfNumber(std::string_view Raw, Extended& Value, bool& Range) {
    Range = false;
    std::string_view s = DxfTrim(Raw);
    char buf[64];
    if (s.empty() || s.size() >= sizeof buf) return false;
    const size_t n = s.size();
    std::memcpy(buf, s.data(), n);
    if (char* comma = static_cast<char*>(std::memchr(buf, ',', n))) *comma = '.';
    const char* p = buf;
    const char* end = buf + n;
    if (*p == '+') ++p;
    // from_chars takes no "inf" or "nan" in fixed or scientific digits, but the general
    // form does: both are refused below as out of range.
    Extended v = 0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ptr != end) return false;
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(v) || std::fabs(v) > DxfMaxNumber) {
        Range = true;
        return false;
    }
    if (r.ec != std::errc()) return false;
    Value = v;
    return true;
}

bool DxfInt(std::string_view Raw, int32_t& Value) {
    const char* p = Raw.data();
    const char* e = p + Raw.size();
    while (p < e && static_cast<unsigned char>(*p) <= ' ') ++p;
    while (e > p && static_cast<unsigned char>(e[-1]) <= ' ') --e;
    if (p < e && *p == '+') ++p;
    if (p == e) return false;
    // Group codes are a few digits: read at once; anything else goes the general way.
    if (e - p <= 9) {
        int32_t v = 0;
        const char* d = p;
        while (d < e && static_cast<unsigned char>(*d - '0') <= 9) v = v * 10 + (*d++ - '0');
        if (d == e) {
            Value = v;
            return true;
        }
    }
    const auto r = std::from_chars(p, e, Value);
    return r.ec == std::errc() && r.ptr == e;
}

std::string_view TDxfCursor::NextLine() {
    std::string_view l;
    Walk.Next(l);
    ++Line;
    return l;
}

bool TDxfCursor::Next(TDxfPair& P) {
    if (HasPending) {
        HasPending = false;
        P = Pending;
        return true;
    }
    int32_t code = 0;
    for (;;) {
        if (AtEnd()) return false;
        const std::string_view c = NextLine();
        const bool isInt = DxfInt(c, code);
        if (Resync) {
            // Back in step at a line "0" followed by a name (the next entity or section
            // mark); a "0" followed by a number is a value.
            if (!isInt || code != 0) continue;
            const TTextLineWalk keep = Walk;
            const int32_t keepLine = Line;
            int32_t n = 0;
            const bool numberNext = !AtEnd() && DxfInt(NextLine(), n);
            Walk = keep;
            Line = keepLine;
            if (numberNext) continue;
        }
        Resync = false;
        if (!isInt) {
            Resync = true;
            P.Code = DxfBadCode;
            P.Raw = c;
            P.Line = Line;
            return true;
        }
        break;
    }
    P.Code = code;
    P.Line = Line;
    P.Raw = !AtEnd() ? NextLine() : std::string_view();
    return true;
}
