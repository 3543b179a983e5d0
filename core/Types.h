// Basic value types shared by every subsystem.
#pragma once
#include <cfloat>
#include <cstdint>

// The program computes in an extended format: stored texts of 18 significant digits
// must round-trip, so `long double` needs at least 64 significand bits (x86-64: the
// 80-bit format; arm64: the 128-bit one).
using Extended = long double;
static_assert(LDBL_MANT_DIG >= 64, "Extended needs at least 64 significand bits");

struct Osy {
    Extended x = 0, y = 0;
};

struct Osy3D {
    Extended x = 0, y = 0, z = 0;
};

// Two coordinates within this distance (mm) are the same point.
inline constexpr Extended CoordTol = 1e-6L;
