/*
 * Holds the textual side of the tool value rules: the full-grammar fallback for a field's text,
 * the texts of a value range and of a value not taken, and a real's text that reads back bit for
 * bit.
 */
#include "tools/ToolSpans.h"

#include <charconv>
#include <cmath>

#include "core/NumText.h"
#include "tools/ToolSectionLines.h"

// Spaces are trimmed at both ends and a carriage return at the end, then one sign is dropped: "
// -inf\r" gives true. "1e5000" fails SecNum and holds only number characters, so it gives true;
// "1e5000x" gives false.
bool NotFiniteText(std::string_view V) {
    while (!V.empty() && V.front() == ' ') V.remove_prefix(1);
    while (!V.empty() && (V.back() == ' ' || V.back() == '\r')) V.remove_suffix(1);
    if (!V.empty() && (V.front() == '+' || V.front() == '-')) V.remove_prefix(1);
    if (SameUpper(V.substr(0, 3), "NAN") || SameUpper(V.substr(0, 3), "INF")) return true;
    // Digits with an exponent too large for the type: read as the typed-number rules do.
    Extended x = 0;
    return V.find_first_of("eE") != std::string_view::npos && !SecNum(V, x) &&
           V.find_first_not_of("0123456789.,eE+-") == std::string_view::npos;
}

TToolFit FitToolText(std::string_view V, const TToolSpan& S, Extended& X) {
    Extended x = 0;
    // Text that reads as no number counts as out of range only when it names a non-finite value. X
    // is set only for In.
    if (!SecNum(V, x)) return NotFiniteText(V) ? TToolFit::Out : TToolFit::NoNumber;
    if (!InToolSpan(x, S)) return TToolFit::Out;
    X = x;
    return TToolFit::In;
}

// Count gives "celé číslo od 0", Int32 "celé číslo v rozsahu 32 bitů", TipAngle "0 až 180"; an
// Also other than Lo adds " nebo -1".
std::string ToolSpanText(const TToolSpan& S) {
    if (S.Whole && S.Lo == 0 && S.Hi == 1) return "0 nebo 1";
    std::string r = S.Whole ? "celé číslo " : "";
    if (S.Whole && S.Hi >= 2147483647.0L) r += S.Lo <= -2147483648.0L ? "v rozsahu 32 bitů" : "od " + GeneralNumText(S.Lo);
    else r += GeneralNumText(S.Lo) + " až " + GeneralNumText(S.Hi);
    if (S.Also != S.Lo) r += " nebo " + GeneralNumText(S.Also);
    return r;
}

std::string NotTakenText(TToolFit Fit, const TToolSpan& S, const std::string& Kept) {
    const std::string kept = ": hodnota zůstala, jak byla (" + Kept + ")";
    if (Fit == TToolFit::Out) return "je mimo rozsah (" + ToolSpanText(S) + ")" + kept;
    return "nelze přečíst" + kept;
}

std::string KeptText(Extended V) { return GeneralNumText(V); }

std::string ExactRealText(Extended V) {
    std::string s = CfgRegionalReal(V);
    Extended back = 0;
    if (!std::isfinite(V) || (SecNum(s, back) && back == V)) return s;
    // The shortest fixed text that reads back as V (up to some 5000 characters for the
    // largest numbers the type holds).
    s.resize(5000);
    const auto r = std::to_chars(s.data(), s.data() + s.size(), V, std::chars_format::fixed);
    // to_chars returns the end of what it wrote; the string is cut there.
    s.resize(size_t(r.ptr - s.data()));
    return s;
}
