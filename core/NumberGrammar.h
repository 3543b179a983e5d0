// The one grammar of a number the program reads from a person or from its own files:
// the number fields and table cells of the dialogs, the answers to the prompts, the job,
// the settings, the profiles, the tool library and the tables. The files of other
// programs (DXF, EPS, drill data, HPGL, G-code, fonts) keep their own.
//
// A number: [sign] digits [(. or ,) digits] [(e or E) [sign] digits], with at least one
// digit before the exponent; a decimal comma is a decimal point. Blanks stand only
// between groups of three digits of the whole part, the first group of one to three
// digits not starting with 0 ("1 000", "12 345,5"); "0 5" or "10 20" is no number (a
// slip of the thumb or two numbers, never guessed). Blanks around the text are no part
// of it. A sum: numbers joined by + - * /, taken from the left without precedence, a sign
// only before the first. A unit follows the number only where the reader names one.
#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "core/Types.h"

// Why a text was refused.
enum class TNumberFault : uint8_t {
    None,
    Empty,      // nothing but blanks
    NotNumber,  // no number of the grammar
    Blank,      // a blank elsewhere than between groups of three digits ("0 5", "10 20")
    Unit,       // a word after the number where no such unit may stand ("2.5mm", "5 abc")
    NotWhole,   // a whole number is asked for: "1,5", "1e3", "1+1"
    TooLarge,   // beyond the numbers the program holds ("1e5000")
    ByZero,     // a sum divides by zero
};

// The refusal as the user reads it after the text: "není číslo", "není celé číslo" ...
std::string NumberFaultText(TNumberFault F);

struct TNumberRead {
    Extended Value = 0;  // when read
    TNumberFault Fault = TNumberFault::None;
    bool Ok() const { return Fault == TNumberFault::None; }
};

// What a reading takes beyond a plain number.
struct TNumberForm {
    bool Whole = false;  // a whole number in digits only: no point, exponent or sum
    // The units that may follow the number (letters without their case), blanks between
    // them allowed: "3mm", "2,5 mm" where a field shows "[mm]".
    std::span<const std::string> Units = {};
};

// Text read by the grammar in Form. A value is finite; a whole one is integral (its range
// is the reader's to check).
[[nodiscard]] TNumberRead ReadNumberText(std::string_view Text, const TNumberForm& Form = {});

namespace NumberDetail {
inline constexpr Extended Pow10[28] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                       1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                       1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
inline unsigned Digit(char C) { return unsigned(uint8_t(C)) - unsigned('0'); }
}  // namespace NumberDetail
// WalkShortDecimal's way with a decimal of more than 19 digits, its whole part [P, Whole),
// its decimals [Point, Stop).
[[nodiscard]] bool WalkLongDecimal(const char*& P, const char* Whole, const char* Point, const char* Stop, Extended& V);

// The short decimal [digits][point digits] that starts at P, its point "." or, where
// Comma, "," too, walked to its end (P then past it; Digits, when given, gets how many
// digits it has, 0 when it has none): false, V untouched, when it has more than 19
// significant digits or its point stands more than 27 digits from its end. Such a
// decimal is taken as it is walked: its digits make an integer exact in the 64-bit
// mantissa, 10^27 is exact as well, and their one correctly rounded division is the
// value a full decimal reader gives. The one walk of every reader of such numbers: the
// grammar's and the job records' (whose point is "." alone). Inline: the program's own
// files hold hundreds of thousands of such numbers.
[[nodiscard]] inline bool WalkShortDecimal(const char*& P, const char* End, bool Comma, Extended& V,
                                           size_t* Digits = nullptr) {
    using NumberDetail::Digit;
    const char* p = P;
    uint64_t m = 0;
    for (; p != End && Digit(*p) <= 9; ++p) m = m * 10 + Digit(*p);
    const char* const whole = p;
    const char* point = p;  // the first decimal
    if (p != End && (*p == '.' || (Comma && *p == ','))) {
        point = ++p;
        for (; p != End && Digit(*p) <= 9; ++p) m = m * 10 + Digit(*p);
    }
    const size_t frac = size_t(p - point), digits = size_t(whole - P) + frac;
    if (Digits) *Digits = digits;
    // More than nineteen digits (their integer above wraps): by their significant ones.
    if (digits > 19) return WalkLongDecimal(P, whole, point, p, V);
    // Nineteen digits or fewer, the program's own numbers among them: exact in 64 bits as
    // they stand, leading zeros or not. Zero divided by a power of ten is the zero it was.
    P = p;
    V = frac > 0 && m ? Extended(m) / NumberDetail::Pow10[frac] : Extended(m);
    return true;
}

// The number when Text is one signed decimal of at most 19 digits and nothing else
// ("12.5", "-0,25", "7", "0.0"): the value ReadNumberText gives it. False for any other
// text, which ReadNumberText reads or refuses by the whole grammar.
[[nodiscard]] inline bool ReadShortDecimal(std::string_view Text, Extended& V) {
    // Zero, as the program's files write it: most numbers of a new job's tools.
    if (Text.size() == 3 && Text[0] == '0' && Text[1] == '.' && Text[2] == '0') {
        V = 0;
        return true;
    }
    const char* p = Text.data();
    const char* const end = p + Text.size();
    const bool neg = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    // Nineteen digits and a point at most: a longer text is left to the whole grammar.
    if (p == end || end - p > 20) return false;
    Extended v = 0;
    size_t digits = 0;
    if (!WalkShortDecimal(p, end, true, v, &digits) || p != end || digits == 0 || digits > 19) return false;
    // A sign is the calculator's 0 - x.
    V = neg ? Extended(0) - v : v;
    return true;
}
// The largest magnitude a number a person types may have where nothing smaller limits
// it (a field without a range of its own, a prompt's angle or distance): it is shown back
// with 15 significant digits, and nothing the program holds goes beyond it.
inline constexpr Extended TypedMagnitude = 1e15L;

// A whole number: ReadNumberText with Form.Whole.
[[nodiscard]] TNumberRead ReadWholeText(std::string_view Text);
// The text of a number that reads in Form as the forms show it plain: the blanks around
// it, its group blanks and its unit left out ("1 000 mm" -> "1000"); as it stands when
// it does not read.
[[nodiscard]] std::string PlainNumberText(std::string_view Text, const TNumberForm& Form = {});

// A whole number of the grammar that fits the integer type T into V: false, V untouched,
// otherwise.
template <class T>
[[nodiscard]] bool ReadWholeInto(std::string_view Text, T& V) {
    const TNumberRead r = ReadWholeText(Text);
    if (!r.Ok() || r.Value < Extended(std::numeric_limits<T>::min()) || r.Value > Extended(std::numeric_limits<T>::max()))
        return false;
    V = T(r.Value);
    return true;
}
