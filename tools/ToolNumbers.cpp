#include "tools/ToolNumbers.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/Global.h"
#include "core/NumText.h"
#include "core/ReadNotes.h"
#include "core/ToolRecords.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolSpans.h"

namespace {

// The spans of the job's tool sections (tools/ToolSpans.h). A pass row is empty at
// depth -1; a used row's depth is not below minus the tolerance.
using TSpan = TToolSpan;
using ToolSpan::Angle, ToolSpan::Length, ToolSpan::Size, ToolSpan::Time, ToolSpan::TipAngle, ToolSpan::Any;
constexpr TSpan Feed = ToolSpan::Size;
constexpr TSpan Depth{-CoordTol, ToolSpan::Max, -1}, Plunge{0, ToolSpan::Max, -1};
constexpr TSpan None{1, 0};  // a field that is no number (a text)
// A count (rounded when read), a flag (0 or 1), a choice of a few numbered ways.
// A count is whole too: the reader would cut 1.5 blow-offs to 1 without a word.
constexpr TSpan Count = ToolSpan::Int32, Flag = ToolSpan::Flag, Choice3 = ToolSpan::Choice(3),
                Choice1 = ToolSpan::Choice(1);

// The keyed form's number keys after "T<n>".
const TSpan& KeyedSpan(std::string_view K) {
    struct TKey {
        std::string_view Key;
        TSpan S;
    };
    static constexpr TKey Keys[] = {
        {"SpodniPrumer", Size}, {"Radius", Size},    {"UhelSpicky", TipAngle}, {"HorniPrumer", Size},
        {"DelkaBritu", Size},   {"VretTime", Time},  {"LaserTime", Time},      {"LaserTime2", Time},
        {"ChlazTime", Time},    {"OfukTime", Time},  {"HloubkaRychloposuvem", Length}, {"Angle", Angle}};
    for (const TKey& k : Keys)
        if (k.Key == K) return k.S;
    return None;
}

// The fields of the compact tool line, in their order.
// From the 13th on: the blow-off count, the coolant choice, the laser and blow-off flags,
// the plunge exit and machining choices and the coolant-on-rapids flag. The fields after
// them (the T and D numbers, type and edge count, which the reader rounds) are held to
// the drawing's range only.
constexpr TSpan CompactSpans[] = {None, None, Size, Size, TipAngle, Size, Size, None, Time, Time, Time, Time,
                                  Count, Choice3, Flag, Flag, Choice3, Choice1, Flag, Length, Time};
constexpr TSpan PassSpans[4] = {Depth, Plunge, Feed, Feed};

// The section's own numbers (not a layer's).
const TSpan& CommonSpan(std::string_view K) {
    if (K == "Rychloposuv") return Feed;
    if (K == "PrejezdNadMat" || K == "VyskaZapichRez" || K == "PrejezdNadUpin") return Length;
    return None;
}

bool IsFlagWord(std::string_view V) {
    while (!V.empty() && (V.back() == ' ' || V.back() == '\r')) V.remove_suffix(1);
    return SameUpper(V, "TRUE") || SameUpper(V, "FALSE");
}

using TFit = TToolFit;

// Whether the field V is within S. A text or nothing where a number belongs is no
// value: the readers would put the tool's old number in its place without a word.
TFit Within(std::string_view V, const TSpan& S) {
    if (S.Lo > S.Hi) return TFit::In;
    Extended x = 0;
    return FitToolValue(V, S, x);
}

// The first field out of its span: its line and what is told of it.
struct TBad {
    size_t Line = 0;
    std::string What;
    bool empty() const { return What.empty(); }
};
// A text of a tool line as the user wrote it, its first Chars characters, read as the
// reading reads its line: by the job's notes, or in the code page without them.
std::string AsWritten(std::string_view V, size_t Chars, const TReadNotes* Notes) {
    if (Chars < V.size() / 4) V = V.substr(0, Chars * 4);  // no character takes more bytes
    const std::string s = Notes ? Notes->Utf8Text(V) : TextAsUtf8(V, TLineCode::CodePage);
    size_t n = 0;
    for (size_t c = 0; n < s.size() && c < Chars; ++c)
        for (++n; n < s.size() && (uint8_t(s[n]) & 0xC0) == 0x80;) ++n;
    return s.substr(0, n);
}

// Field: the field's number from 1 in a line of comma fields, 0 for a line of one value.
// The value itself is shown, not the line before it.
TBad Problem(const TSectionLine& L, TFit Fit, size_t Field, std::string_view Value, const TReadNotes* Notes) {
    const std::string what = Fit == TFit::NoNumber ? "not a number (" : "number out of range (";
    const std::string field = Field ? ", field " + std::to_string(Field) + ": " : "=";
    return {L.Line, what + AsWritten(L.Key, std::string_view::npos, Notes) + field + AsWritten(Value, 40, Notes) + ")"};
}

// One field F of a line of comma fields against S (FlagWords, Texts as below): In when
// it passes (a number within S, or a word the line lets stand there).
TFit FieldFit(std::string_view F, const TSpan& S, bool FlagWords, bool Texts) {
    // A flag's word is no number: told so at once, not by the whole grammar.
    const bool flag = FlagWords && !F.empty() && ((F[0] | 0x20) == 't' || (F[0] | 0x20) == 'f') && IsFlagWord(F);
    const TFit fit = flag ? TFit::NoNumber : Within(F, S);
    return fit == TFit::NoNumber && (Texts || flag) ? TFit::In : fit;
}

// The comma fields of V against Spans (Count of them; the last takes the rest of the
// line); every field past them against Any, where FlagWords lets the words of a flag
// ("true", "false") stand too, as the plunge lines write them. Texts: a field that is no
// number passes (the reader tells it and takes another value for it).
TBad Fields(const TSectionLine& L, const TSpan* Spans, size_t Count, const TReadNotes* Notes, bool FlagWords = false,
            bool Texts = false) {
    TFieldReader r{L.Val};
    std::string_view f;
    for (size_t k = 0;; ++k) {
        const bool more = r.Next(f);
        if (!more) f = r.Rest();
        const TFit fit = FieldFit(f, k < Count ? Spans[k] : Any, FlagWords, Texts);
        if (fit != TFit::In) return Problem(L, fit, k + 1, f, Notes);
        if (!more) return TBad{};
    }
}

// A line of one value V against S (Texts as above): Bad told when it is not, of the line
// Line gives.
template <class FLine>
void One(std::string_view V, const TSpan& S, FLine Line, const TReadNotes* Notes, TBad& Bad, bool Texts = false) {
    const TFit fit = Within(V, S);
    if (fit != TFit::In && !(Texts && fit == TFit::NoNumber)) Bad = Problem(Line(), fit, 0, V, Notes);
}
void One(const TSectionLine& L, const TSpan& S, const TReadNotes* Notes, TBad& Bad, bool Texts = false) {
    One(L.Val, S, [&L] { return L; }, Notes, Bad, Texts);
}

TBad ToolsProblem(const TLineViews& Lines, size_t First, const TReadNotes* Notes) {
    const size_t first = First;
    if (first == std::string::npos) return TBad{};
    TBad bad;
    // A pass value line, as the general way below takes it.
    const auto pass = [&](const TPassLine& P, size_t Index) {
        if (bad.empty()) One(P.Value, PassSpans[P.Key], [&] { return SectionLineAt(Lines, Index); }, Notes, bad, true);
        return true;
    };
    ForEachToolsLine(Lines, first, pass, [&](const TSectionLine& L) {
        std::string_view rest, tail;
        if (!bad.empty() || !L.HasVal) return;
        if (!LayerOfKey(L.Key, rest)) {
            One(L, CommonSpan(L.Key), Notes, bad);
            return;
        }
        // A tool's field that holds no number (a letter typed into it) is read as the
        // reader tells it; only a number beyond what a tool can have refuses the job.
        if (rest.empty()) {
            bad = Fields(L, CompactSpans, std::size(CompactSpans), Notes, false, true);
            return;
        }
        if (PassOfKey(rest, tail)) {
            const int k = PassKeyOf(tail);
            if (tail.empty()) bad = Fields(L, PassSpans, 4, Notes, false, true);
            else if (k >= 0) One(L, PassSpans[k], Notes, bad, true);
            return;
        }
        One(L, KeyedSpan(rest), Notes, bad, true);
    });
    return bad;
}

// The layer lines "T<n>=" of the technology, plunge and output sections: numbers, flags
// and choices, none beyond the drawing's range.
TBad LayerLinesProblem(const TLineViews& Lines, size_t First, std::string_view End, const TReadNotes* Notes) {
    const size_t first = First;
    if (first == std::string::npos) return TBad{};
    TBad bad;
    // A line passes when each of its fields does. Most layers hold the values of another
    // (every layer's defaults), each line after its first field (the number of its object
    // in the layer): a line whose fields from the second on are those of the last line
    // that passed needs only its first field read.
    std::string_view passedRest;  // from its comma on: empty until a line passed
    ForEachSectionLine(Lines, first, End, [&](const TSectionLine& L) {
        std::string_view key;
        if (!bad.empty() || !L.HasVal || !LayerOfKey(L.Key, key) || !key.empty()) return;
        const size_t comma = L.Val.find(',');
        if (comma == std::string_view::npos) {
            bad = Fields(L, nullptr, 0, Notes, true);
            return;
        }
        const std::string_view rest = L.Val.substr(comma);
        if (!passedRest.empty() && rest == passedRest && FieldFit(L.Val.substr(0, comma), Any, true, false) == TFit::In) return;
        bad = Fields(L, nullptr, 0, Notes, true);
        if (bad.empty()) passedRest = rest;
    });
    return bad;
}

// Whether X, written in the files' own number text (ExtToStr, as every tool number but
// the common ones is) in a field of span S, reads back as the check above takes that
// field (Texts: a field that reads as no number passes, as One and Fields let it).
bool WrittenIn(Extended X, const TSpan& S, bool Texts = true) {
    if (S.Lo > S.Hi || InToolSpan(X, S)) return true;
    const TFit fit = Within(ExtToStr(X), S);
    return fit == TFit::In || (Texts && fit == TFit::NoNumber);
}

// The numbers of one layer's tool line of the compact form, in the order written, from
// its third field on (the name and the material come first).
bool CompactLineIn(const TTool& T) {
    const Extended v[] = {T.SpodniPrumer,
                          T.Radius,
                          T.UhelSpicky,
                          T.HorniPrumer,
                          T.DelkaBritu,
                          0,  // the note: a text
                          T.VretTime,
                          T.LaserTime,
                          T.ChlazTime,
                          T.OfukTime,
                          Extended(T.OfukCount),
                          Extended(T.Chlaz),
                          Extended(T.UseLaser),
                          Extended(T.UseOfuk),
                          Extended(T.VyjezdZapichem),
                          Extended(T.Obrob),
                          Extended(T.ChlazPrejezd),
                          T.HloubkaRychloposuvem,
                          T.LaserTime2,
                          Extended(T.BezVyjezdu),
                          Extended(T.Tnum),
                          Extended(T.Dnum),
                          Extended(T.ToolType),
                          Extended(T.PocetBritu)};
    for (size_t k = 0; k < std::size(v); ++k)
        if (!WrittenIn(v[k], k + 2 < std::size(CompactSpans) ? CompactSpans[k + 2] : Any)) return false;
    return true;
}

// The real fields of the keyed form that the check holds to a span, by their keys.
bool KeyedLinesIn(const TTool& T) {
    const std::pair<std::string_view, Extended> v[] = {
        {"SpodniPrumer", T.SpodniPrumer}, {"Radius", T.Radius},       {"UhelSpicky", T.UhelSpicky},
        {"HorniPrumer", T.HorniPrumer},   {"DelkaBritu", T.DelkaBritu}, {"VretTime", T.VretTime},
        {"LaserTime", T.LaserTime},       {"LaserTime2", T.LaserTime2}, {"ChlazTime", T.ChlazTime},
        {"OfukTime", T.OfukTime},         {"HloubkaRychloposuvem", T.HloubkaRychloposuvem}};
    for (const auto& [key, x] : v)
        if (!WrittenIn(x, KeyedSpan(key))) return false;
    return true;
}

// The rows a pass table writes: those in use.
bool PassesIn(const TTool& T) {
    for (int i = 1; i <= MaxPruchod; ++i) {
        const TPruchod& P = T.Pruchod[size_t(i)];
        if (!(P.Hloubka > -CoordTol)) continue;
        // Most rows are within their spans: asked at once, without a call per value.
        if (InToolSpan(P.Hloubka, Depth) && InToolSpan(P.Zapich, Plunge) && InToolSpan(P.Posuv, Feed) &&
            InToolSpan(P.Otacky, Feed))
            continue;
        const Extended v[4] = {P.Hloubka, P.Zapich, P.Posuv, P.Otacky};
        for (size_t k = 0; k < 4; ++k)
            if (!WrittenIn(v[k], PassSpans[k])) return false;
    }
    return true;
}

// The layer lines of TECH, PLUNGES and OUTS: every field a number within the drawing's
// range (the plunges' last field is a flag word).
bool LayerLinesIn(const TTool& T) {
    const auto in = [](std::initializer_list<Extended> V) {
        for (const Extended x : V)
            if (!WrittenIn(x, Any, false)) return false;
        return true;
    };
    const TToolTech& C = T.Material.Tech;
    if (!in({Extended(C.MaxPwr), Extended(C.MaxN), Extended(C.Method), Extended(C.N), C.Vc, C.Fz, C.Fn, C.Ae, C.Ap,
             Extended(C.AePercent), Extended(C.ApPercent), C.Vf}))
        return false;
    for (const TToolPlunge& P : T.Material.Zapich)
        if (!in({Extended(P.Method), P.FeedTime, P.FeedPct, Extended(P.FeedPercent), P.RampAngle, P.RampLength,
                 Extended(P.RampPercent), P.SpiralPitch, P.SpiralAngle, P.SpiralRad, Extended(P.SpiralRadPercent),
                 Extended(P.SpiralDownStep), Extended(P.SpiralLeft), P.TangAngle, P.TangRad, Extended(P.TangEntry),
                 Extended(P.TangExit), Extended(P.TangCenter), Extended(P.TangRadPercent)}))
            return false;
    const TToolOutputs& O = T.Material.Vystup;
    return in({Extended(O.LaserUse), O.LaserTime, Extended(O.CoolantType), O.CoolantTime, Extended(O.CoolantRapid),
               Extended(O.OfukUse), Extended(O.OfukCount), O.OfukTime});
}

}  // namespace

bool ToolValuesReadBack(const TToolArr& Tools, const TSpolParObr& Common, bool Pack) {
    // The common numbers are written in the user's number form (CfgRegionalReal): four
    // of them, each read back from its text as the check reads it.
    const std::pair<std::string_view, Extended> common[] = {{"Rychloposuv", Common.Rychloposuv},
                                                            {"PrejezdNadMat", Common.PrejezdNadMat},
                                                            {"VyskaZapichRez", Common.DepthToPlunge},
                                                            {"PrejezdNadUpin", Common.PrejezdNadUpin}};
    for (const auto& [key, x] : common)
        if (Within(CfgRegionalReal(x), CommonSpan(key)) != TFit::In) return false;
    for (int n = 1; n <= ToolLayerCount; ++n) {
        const TTool& T = Tools[size_t(n)];
        if (Pack ? !CompactLineIn(T) || !WrittenIn(T.AngleA, KeyedSpan("Angle")) : !KeyedLinesIn(T)) return false;
        if (!PassesIn(T) || !LayerLinesIn(T)) return false;
    }
    return true;
}

std::string ToolNumberProblem(const TLineViews& Lines, size_t& Line, const TReadNotes* Notes) {
    // Each section from its start line, all of them found in one pass.
    return ToolNumberProblem(Lines, ToolSectionStarts(Lines), Line, Notes);
}

std::string ToolNumberProblem(const TLineViews& Lines, const std::array<size_t, tsCount>& Starts, size_t& Line,
                              const TReadNotes* Notes) {
    TBad bad = ToolsProblem(Lines, Starts[tsTools], Notes);
    if (bad.empty()) bad = LayerLinesProblem(Lines, Starts[tsTech], "ENDTECH", Notes);
    if (bad.empty()) bad = LayerLinesProblem(Lines, Starts[tsPlunges], "ENDPLUNGES", Notes);
    if (bad.empty()) bad = LayerLinesProblem(Lines, Starts[tsOuts], "ENDOUTS", Notes);
    Line = bad.Line;
    return bad.What;
}

const TToolSpan& ToolsKeyedSpan(std::string_view Key) { return KeyedSpan(Key); }

const TToolSpan& ToolsCompactSpan(size_t Field) { return Field < std::size(CompactSpans) ? CompactSpans[Field] : Any; }

const TToolSpan& ToolsPassSpan(size_t Field) { return PassSpans[Field & 3]; }

const TToolSpan& ToolsCommonSpan(std::string_view Key) { return CommonSpan(Key); }
