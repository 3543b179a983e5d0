#include "core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using U128 = unsigned __int128;

}  // namespace

bool ScaledRound(const TExtParts& P, int K, unsigned __int128& N) {
    if (K < 0 || K > 27 || P.Biased == 0x7fff) return false;
    if (P.M == 0) {
        N = 0;
        return true;
    }
    // X * 10^K = m * 5^K * 2^(E + K), where m * 5^K < 2^64 * 2^63 stays exact.
    const U128 p = U128(P.M) * Powers5.P[K];
    const int shift = (P.Biased == 0 ? 1 : P.Biased) - 16383 - 63 + K;
    if (shift >= 0) {
        if (shift >= 127 || (p >> (127 - shift)) != 0) return false;
        N = p << shift;
        return true;
    }
    const int t = -shift;
    if (t >= 128) {  // below 2^127 / 2^128: less than one half
        N = 0;
        return true;
    }
    U128 q = p >> t;
    const U128 rest = p & ((U128(1) << t) - 1), half = U128(1) << (t - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
    N = q;
    return true;
}

bool ScaledRound(Extended X, int K, unsigned __int128& N) {
    if (!std::isfinite(X)) return false;
    const TExtParts P = ExtParts(X);
    if (P.Biased != 0x7fff) return ScaledRound(P, K, N);
    // A value wider than 64 significand bits (a long double of more): the C library's
    // exact digits, read as the integer they make.
    if (K < 0 || K > 27) return false;
    char buf[5100];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(X), std::chars_format::fixed, K);
    if (r.ec != std::errc()) return false;
    U128 n = 0;
    int digits = 0;
    for (const char* c = buf; c < r.ptr; ++c) {
        if (*c == '.') continue;
        if (n != 0 || *c != '0') ++digits;
        if (digits > 38) return false;
        n = n * 10 + U128(*c - '0');
    }
    if (n >> 127) return false;
    N = n;
    return true;
}

size_t IntDigits(unsigned __int128 N, size_t Width, char* Out) {
    char rev[40];
    size_t n = 0;
    // 128-bit division is a library call: the low 19 digits go through 64 bits.
    while (N > U128(UINT64_MAX)) {
        rev[n++] = char('0' + int(N % 10));
        N /= 10;
    }
    uint64_t low = uint64_t(N);
    do {
        rev[n++] = char('0' + int(low % 10));
        low /= 10;
    } while (low != 0);
    while (n < Width && n < sizeof rev) rev[n++] = '0';
    for (size_t i = 0; i < n; ++i) Out[i] = rev[n - 1 - i];
    return n;
}
