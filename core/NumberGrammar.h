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
