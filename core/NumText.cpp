#include "core/NumText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace {
char SeparatorOverride = 0;
}

char CfgDecimalSeparator() {
    if (SeparatorOverride) return SeparatorOverride;
    // The user's locale, read without touching the program's own C locale; once, as
    // opening a locale costs more than printing the number that asks for it.
    static const char LocaleSep = [] {
        char sep = '.';
        if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", (locale_t)0)) {
            const char* r = nl_langinfo_l(RADIXCHAR, loc);
            if (r && r[0] && !r[1]) sep = r[0];
            freelocale(loc);
        }
        return sep;
    }();
    return LocaleSep;
}

void SetCfgDecimalSeparator(char Sep) { SeparatorOverride = Sep; }

size_t CfgRegionalRealChars(long double X, char* Out) {
    double d = double(X);
    // A zero is written "0": "-0" (a negative product of zero, or a negative number
    // too small for a double) reads back as a plain zero, and the block would change.
    if (!std::isfinite(d) || d == 0) d = 0;
    // The common number is made on the stack: the block writes hundreds of them.
    // to_chars gives what "%.15g" gives, "." as separator, without the C library's
    // formatting machinery.
    const auto r = std::to_chars(Out, Out + CfgRealRoom, d, std::chars_format::general, 15);
    const size_t n = size_t(r.ptr - Out);
    if (r.ec == std::errc() && !std::memchr(Out, 'e', n)) {
        const char sep = CfgDecimalSeparator();
        if (sep != '.')
            if (char* dot = static_cast<char*>(std::memchr(Out, '.', n))) *dot = sep;
        return n;
    }
    const std::string s = CfgRegionalReal(X);
    std::memcpy(Out, s.data(), s.size());
    return s.size();
}

std::string CfgRegionalReal(long double X) {
    char buf[128];
    double d = double(X);
    if (!std::isfinite(d) || d == 0) d = 0;
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s = buf;
    if (s.find_first_of("eE") != std::string::npos) {
        // No exponents: the 15 significant digits placed around the point by hand
        // ("%f" would print a large number's binary expansion and overflow any
        // fixed buffer, and cut a tiny one to zero).
        std::snprintf(buf, sizeof buf, "%.14e", d);  // "-d.dddddddddddddde-XXX"
        std::string sci = buf;
        const bool neg = sci[0] == '-';
        const size_t e = sci.find('e');
        const int exp10 = std::atoi(sci.c_str() + e + 1);
        std::string digits;
        for (size_t i = neg ? 1 : 0; i < e; ++i)
            if (sci[i] >= '0' && sci[i] <= '9') digits += sci[i];
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        if (exp10 >= 0) {
            const size_t intLen = size_t(exp10) + 1;
            if (digits.size() <= intLen) s = digits + std::string(intLen - digits.size(), '0');
            else s = digits.substr(0, intLen) + "." + digits.substr(intLen);
        } else {
            s = "0." + std::string(size_t(-exp10 - 1), '0') + digits;
        }
        if (neg) s = "-" + s;
    }
    // The C library may already use a locale's separator: both become the user's one.
    const char sep = CfgDecimalSeparator();
    for (char& c : s)
        if (c == '.' || c == ',') c = sep;
    return s;
}

std::string GeneralNumText(Extended X) { return CfgRegionalReal(X); }

std::string PatternNumText(Extended X, const std::string& Pattern) {
    int Decimals = 0;
    const size_t Dot = Pattern.find('.');
    if (Dot != std::string::npos)
        for (size_t i = Dot + 1; i < Pattern.size() && (Pattern[i] == '0' || Pattern[i] == '#'); ++i)
            ++Decimals;
    char Buf[128];
    std::snprintf(Buf, sizeof Buf, "%.*Lf", Decimals, X);
    std::string S = Buf;
    if (S.size() > 1 && S[0] == '-' && S.find_first_not_of("-0.") == std::string::npos) S.erase(0, 1);
    const char Sep = CfgDecimalSeparator();
    for (char& c : S)
        if (c == '.') c = Sep;
    return S;
}
