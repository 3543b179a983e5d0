// Exact decimal rounding of extended values without the C library's multi-precision
// formatting: the writers of job files and NC programs format millions of numbers, and
// an 80-bit value times a power of ten up to 10^27 fits a 128-bit integer exactly.
// The results are the ones printf gives ("%.*Lf"), ties to even included.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/Types.h"

// 5^0 .. 5^27 (5^27 < 2^63): a value times 10^K is its significand times 5^K, shifted.
struct TPowers5 {
    uint64_t P[28] = {};
    constexpr TPowers5() {
        P[0] = 1;
        for (int k = 1; k < 28; ++k) P[k] = P[k - 1] * 5;
    }
};
inline constexpr TPowers5 Powers5;

// |X| * 10^K rounded to the nearest integer, exact halves to the even neighbour. False
// (N untouched) when X is not finite, K is outside 0..27 or the result reaches 2^127.
bool ScaledRound(Extended X, int K, unsigned __int128& N);

// The significand and biased exponent of |X| as the 80-bit format stores them: taken
// out once, a value is rounded at several scales without going back to the FPU. X by
// reference: read as its bytes lie, not loaded and stored again. Where long double is
// wider (arm64's 128-bit format) a value whose significand needs more than 64 bits has
// no parts (Biased 0x7fff, as a value that is not finite): the callers then take the
// C library's exact way, so every machine writes the texts printf gives.
struct TExtParts {
    uint64_t M = 0;
    int Biased = 0;  // 0x7fff: not finite
    bool Neg = false;
};
// Whether ExtParts reads the parts as the value's bytes lie (cheap), not by frexp.
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
inline constexpr bool ExtPartsAsStored = true;
#else
inline constexpr bool ExtPartsAsStored = false;
#endif
inline TExtParts ExtParts(const Extended& X) {
    TExtParts P;
    if constexpr (ExtPartsAsStored) {
        // The 80-bit value's bytes read as they lie, not through frexp and ldexp: in
        // bench_job's BM_JobSaveVsWrite/1000000 the save took 288-561 ms this way against
        // 625-876 ms through the general way below (its processor time 187-340 ms against
        // 493-714 ms), the same bytes written.
        // X = m * 2^E with E = exponent - 16383 - 63 (subnormals: exponent 1).
        uint16_t top = 0;
        std::memcpy(&P.M, &X, sizeof P.M);
        std::memcpy(&top, reinterpret_cast<const char*>(&X) + sizeof P.M, sizeof top);
        P.Biased = top & 0x7fff;
        P.Neg = (top >> 15) != 0;
        return P;
    }
    P.Neg = std::signbit(X);
    if (X == 0) return P;
    if (!std::isfinite(X)) {
        P.Biased = 0x7fff;
        P.M = std::isnan(X) ? uint64_t(3) << 62 : uint64_t(1) << 63;
        return P;
    }
    int e = 0;
    const Extended f = std::frexp(std::fabs(X), &e);  // X = f * 2^e, f in [0.5, 1)
    const Extended m = std::ldexp(f, 64);             // in [2^63, 2^64)
    const int biased = e - 1 + 16383;
    if (m != std::trunc(m) || biased <= 0 || biased >= 0x7fff) {
        P.Biased = 0x7fff;
        P.M = uint64_t(1) << 63;
        return P;
    }
    P.M = uint64_t(m);
    P.Biased = biased;
    return P;
}
bool ScaledRound(const TExtParts& P, int K, unsigned __int128& N);

// The decimal digits of N into Out (at least Width digits, zeros in front); the count
// written. Out holds 40 characters.
size_t IntDigits(unsigned __int128 N, size_t Width, char* Out);

// The 8 digits of N (below 10^8) as bytes of one word, first digit lowest: halves,
// quarters and eighths split side by side in the word's lanes.
inline uint64_t EightDigits(uint32_t N) {
    uint64_t v = uint64_t(N / 10000) | uint64_t(N % 10000) << 32;
    const uint64_t h2 = ((v * 10486) >> 20) & 0x0000007F0000007FULL;  // / 100 in each half
    v = h2 | (v - 100 * h2) << 16;
    const uint64_t h1 = ((v * 103) >> 10) & 0x000F000F000F000FULL;  // / 10 in each quarter
    v = h1 | (v - 10 * h1) << 8;
    return v + 0x3030303030303030ULL;
}

// The decimal digits of 2^0 .. 2^26, and 10^0 .. 10^8: the length of a whole value
// below 10^8 from its bits.
struct TWholeDigits {
    uint8_t OfPow2[27] = {};
    uint32_t Pow10[9] = {};
    constexpr TWholeDigits() {
        for (int k = 0; k < 9; ++k) Pow10[k] = k ? Pow10[k - 1] * 10 : 1;
        for (int e = 0; e < 27; ++e)
            while (OfPow2[e] < 9 && (uint32_t(1) << e) >= Pow10[OfPow2[e]]) ++OfPow2[e];
    }
};
inline constexpr TWholeDigits WholeDigits;

// The number text of a whole value of 1 to 10^8 - 1 (most coordinates of a drawing):
// its digits and ".0", written into Out (room for 16 bytes); 0 for any other value.
// Inline: the writers call it for millions of numbers, and it needs no rounding.
inline size_t WholeExtChars(const TExtParts& A, char* Out) {
    const int e2 = A.Biased - 16383;
    if (e2 < 0 || e2 >= 27 || !(A.M >> 63) || (A.M << (e2 + 1)) != 0) return 0;
    const uint32_t v = uint32_t(A.M >> (63 - e2));
    if (v >= 100000000) return 0;
    char* p = Out;
    if (A.Neg) *p++ = '-';
    // Counted without a branch (the lengths of a drawing's coordinates follow no pattern
    // a prediction could learn): a value of e2 + 1 bits has the digits of 2^e2 or one more.
    const size_t low = WholeDigits.OfPow2[e2];
    const size_t nd = low + size_t(v >= WholeDigits.Pow10[low]);
    const uint64_t w = EightDigits(v) >> (8 * (8 - nd));
    std::memcpy(p, &w, 8);
    std::memcpy(p + nd, ".0", 2);
    return size_t(p - Out) + nd + 2;
}

