// What each number of a tool may be, and how a tool file's reader takes one: a value
// that does not read, or lies outside its field's values, is not taken; the reader
// tells it at its line with the value the field keeps. Every tool file reads through
// here, so that no value a tool cannot have (a diameter of 1e309 that the job would
// refuse on its next opening) enters a tool from any of them.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/Types.h"

// The values a field may take: Lo to Hi, or Also (the pass table's "none", -1); Whole:
// a count, a choice or a flag, which a fraction is no value of.
struct TToolSpan {
    Extended Lo, Hi;
    Extended Also = Lo;
    bool Whole = false;
};

namespace ToolSpan {
// Lengths, speeds and times are bounded by the drawing's range: no tool or machine
// reaches it.
inline constexpr Extended Max = MaxDrawCoord;
inline constexpr TToolSpan Size{0, Max}, Length{-Max, Max}, Time{0, Max}, TipAngle{0, 180}, Angle{-360, 360},
    RampAngle{0, 90}, ArcAngle{0, 360}, Any{-Max, Max};
// A count of the tool files (an edge count, a spindle speed, a T or D number).
inline constexpr TToolSpan Count{0, 2147483647.0L, 0, true};
// Any whole number of 32 bits (an index, an identity).
inline constexpr TToolSpan Int32{-2147483648.0L, 2147483647.0L, -2147483648.0L, true};
inline constexpr TToolSpan Flag{0, 1, 0, true};
// A choice of the ways 0..N.
constexpr TToolSpan Choice(int N) { return TToolSpan{0, Extended(N), 0, true}; }
}  // namespace ToolSpan

enum class TToolFit : uint8_t { In, Out, NoNumber };

// Whether the number X is a value of S (never NaN or an infinity): the one rule of a
// tool field's values, asked of a text read and of a value about to be written.
[[nodiscard]] inline bool InToolSpan(Extended X, const TToolSpan& S) {
    if (S.Whole && X != std::trunc(X)) return false;
    return (X >= S.Lo && X <= S.Hi) || X == S.Also;
}
// FitToolValue of a text that is no short decimal: by the whole grammar.
[[nodiscard]] TToolFit FitToolText(std::string_view V, const TToolSpan& S, Extended& X);
// V as a value of S: In with X its value; Out for a number outside S (NaN, infinity or a
// number beyond what the type holds among them); NoNumber for any other text. Inline: a
// job's tool sections hold tens of thousands of values, nearly all short decimals.
[[nodiscard]] inline TToolFit FitToolValue(std::string_view V, const TToolSpan& S, Extended& X) {
    Extended x = 0;
    if (!ReadShortDecimal(V, x)) return FitToolText(V, S, X);
    if (!InToolSpan(x, S)) return TToolFit::Out;
    X = x;
    return TToolFit::In;
}
// The text of a number that reads as no finite number: NaN, infinity, or beyond what the
// type holds ("1e5000").
[[nodiscard]] bool NotFiniteText(std::string_view V);

// What a note says of a value not taken and of what the field keeps (Kept as the user
// reads numbers): "nelze přečíst: hodnota zůstala, jak byla (3)", "je mimo rozsah (0 až
// 180): hodnota zůstala, jak byla (60)".
std::string NotTakenText(TToolFit Fit, const TToolSpan& S, const std::string& Kept);
std::string KeptText(Extended V);
// The values of S as a note names them: "0 až 180", "celé číslo od 0", "0 nebo 1".
std::string ToolSpanText(const TToolSpan& S);
inline std::string KeptText(int64_t V) { return std::to_string(V); }

// V into F (a real, a whole number, a flag or a choice) when it is a value of S; else F
// stays, and Tell is given what to say of the value (NotTakenText). Whether it was taken.
template <class T, class FTell>
[[nodiscard]] bool TakeToolValue(std::string_view V, const TToolSpan& S, T& F, FTell&& Tell) {
    Extended x = 0;
    const TToolFit fit = FitToolValue(V, S, x);
    if (fit == TToolFit::In) {
        if constexpr (std::is_same_v<T, bool>) F = x > 0;
        else F = static_cast<T>(x);
        return true;
    }
    if constexpr (std::is_floating_point_v<T>) Tell(NotTakenText(fit, S, KeptText(Extended(F))));
    else Tell(NotTakenText(fit, S, KeptText(int64_t(F))));
    return false;
}

// TakeToolValue for a reader whose Tell notes a value not taken, with the value F keeps
// (its file and line): nothing more is to be done with the answer.
template <class T, class FTell>
void TakeToolValueTold(std::string_view V, const TToolSpan& S, T& F, FTell&& Tell) {
    [[maybe_unused]] const bool taken = TakeToolValue(V, S, F, Tell);
}

// The text of a real that reads back as the same value, to the last bit: the short
// form of the user's settings (what the files always held) when it does, else the
// shortest text that does (a value of more than 15 digits).
std::string ExactRealText(Extended V);
