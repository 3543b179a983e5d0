// A text's bytes looked at eight at a time, as one word: the readers pass over every byte
// of a file, and one test of a word costs what one test of a byte does.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the byte at the lowest address is the word's lowest");

// B in every byte.
constexpr uint64_t Bytes8(uint8_t B) { return 0x0101010101010101ull * B; }
// The 8 bytes from P; of a piece of N bytes, its first 8, or of fewer those and zeros
// after them.
inline uint64_t Word8(const char* P) {
    uint64_t w;
    std::memcpy(&w, P, 8);
    return w;
}
inline uint64_t Word8(const char* P, size_t N) {
    if (N >= 8) return Word8(P);
    // In pieces of fixed size: a copy of a size known only when it runs is a call.
    uint64_t w = 0;
    unsigned shift = 0;
    if (N & 4) {
        uint32_t x;
        std::memcpy(&x, P, 4);
        w = x;
        P += 4;
        shift = 32;
    }
    if (N & 2) {
        uint16_t x;
        std::memcpy(&x, P, 2);
        w |= uint64_t(x) << shift;
        P += 2;
        shift += 16;
    }
    if (N & 1) w |= uint64_t(uint8_t(*P)) << shift;
    return w;
}
// The high bit of every byte of X that is zero (and of no other: no carry crosses a byte).
constexpr uint64_t ZeroBytes(uint64_t X) {
    return ~(((X & Bytes8(0x7F)) + Bytes8(0x7F)) | X | Bytes8(0x7F));
}
// Whether a byte of X lies below N (N at most 128): the answer for the word, not which.
constexpr bool AnyByteBelow(uint64_t X, uint8_t N) { return ((X - Bytes8(N)) & ~X & Bytes8(0x80)) != 0; }
// Whether a byte of X has its high bit set (no ASCII byte).
constexpr bool AnyHighByte(uint64_t X) { return (X & Bytes8(0x80)) != 0; }
// The index of the byte whose high bit is the lowest set in Bits.
inline size_t FirstByte(uint64_t Bits) { return size_t(std::countr_zero(Bits)) / 8; }
