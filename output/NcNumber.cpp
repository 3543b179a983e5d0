// The number texts of the NC writers: fixed point, "." whatever the locale, no "-0",
// exactly as the C library would round the extended value (ties to even).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/DecimalText.h"
#include "output/NcRun.h"

void PutNcDigits(TNcNumber& Out, bool Minus, const char* First, const char* Last, size_t Dec) {
    const size_t d = size_t(Last - First), whole = d - Dec;
    std::memset(Out.Text, 0, sizeof Out.Text);
    char* t = Out.Text;
    size_t len = 0;
    if (Minus) t[len++] = '-';
    NcCopy(t + len, First, whole);
    len += whole;
    if (Dec > 0) {
        t[len++] = '.';
        NcCopy(t + len, First + whole, Dec);
        len += Dec;
    }
    Out.Len = len;
}

void FormatNcNumberExact(TNcNumber& Out, int Decimals, Extended Value) {
    Out.Quick = false;
    if (!std::isfinite(Value)) Value = 0;
    Decimals = std::clamp(Decimals, 0, MaxNcDecimals);
    const size_t dec = size_t(Decimals);
    // The value scaled to an integer exactly, as the general formatting below would
    // round it, without the C library's slow multi-precision path.
    if (unsigned __int128 n = 0; ScaledRound(Value, Decimals, n)) {
        char digits[40];
        return PutNcDigits(Out, Value < 0 && n != 0, digits, digits + IntDigits(n, dec + 1, digits), dec);
    }
    char buf[128];
    std::string big;
    char* start = buf;
    auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, Decimals);
    if (r.ec != std::errc()) {
        big.resize(5100);
        start = big.data();
        r = std::to_chars(start, start + big.size(), Value, std::chars_format::fixed, Decimals);
    }
    Out.Big.assign(start, r.ptr);
    if (Out.Big[0] == '-' && Out.Big.find_first_not_of("-0.") == std::string::npos) Out.Big.erase(0, 1);
    Out.Len = 0;
}

std::string FormatNcNumber(int Decimals, Extended Value) {
    TNcNumber n;
    FormatNcNumber(n, Decimals, Value);
    return std::string(n.View());
}

std::string TrimmedNcNumber(int Decimals, Extended Value) {
    std::string s = FormatNcNumber(Decimals, Value);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" || s.empty() ? "0" : s;
}

Extended NcWrittenValue(int Decimals, Extended Value) {
    const int k = std::clamp(Decimals, 0, MaxNcDecimals);
    unsigned __int128 n = 0;
    // Beyond the exact rounding's reach a value has no decimals left to round.
    if (!std::isfinite(Value) || !ScaledRound(Value, k, n)) return Value;
    Extended p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    const Extended q = Extended(n) / p;
    return std::signbit(Value) ? -q : q;
}
