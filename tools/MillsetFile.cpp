#include "tools/MillsetFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <bitset>
#include <optional>
#include <unordered_map>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumText.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "tools/CommonHeights.h"
#include "tools/ToolDg.h"
#include "tools/ToolNumbers.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolSpans.h"
#include "tools/UniTType.h"

namespace {

TToolArr& Tools(bool TmpCopy) { return TmpCopy ? ToolTmp : Glob.Tool; }

// Texts travel in the file's 8-bit code page and on one line.
std::string TextOut(const std::string& S) { return Utf8ToCp1250(OneLineText(S)); }
// A text read into F, encoded as Code says (the code page, or an editor's UTF-8). Most
// are plain ASCII without a "\", which reads as it stands: taken into F's own room, with
// no text made on the way (a job names 64 tools).
void TextIn(std::string_view S, std::string& F, TLineCode Code) {
    for (const char c : S)
        if (uint8_t(c) >= 0x80 || c == '\\') {
            F = MultiLineText(TextAsUtf8(S, Code));
            return;
        }
    F.assign(S);
}

std::string R(Extended V) { return ExtToStr(V); }
std::string I(int32_t V) { return std::to_string(V); }
const char* B(bool V) { return V ? "TRUE" : "FALSE"; }

// Enumerations and their ranges.
// A whole number from 0 to Hi: the number must convert and have no fraction (read once;
// a whole number in the range truncates to itself).
[[nodiscard]] bool WholeIn(std::string_view S, Extended Hi, int32_t& V) {
    Extended x = 0;
    if (!SecNum(S, x) || x != std::trunc(x) || x < 0 || x > Hi) return false;
    V = int32_t(x);
    return true;
}

template <typename E>
[[nodiscard]] bool EnumField(std::string_view S, E& F, int32_t Hi) {
    int32_t i = 0;
    if (!WholeIn(S, Hi, i)) return false;
    F = E(i);
    return true;
}

// The keyed form: one key per tool field. Set: false when the value is not one the
// field takes as written (the field then keeps its value, or a flag reads as false).
struct TKeyed {
    const char* Key;
    std::function<std::string(const TTool&)> Get;
    std::function<bool(TTool&, std::string_view, TLineCode Code)> Set;
};

const std::vector<TKeyed>& KeyedTable() {
    auto real = [](Extended TTool::*F) {
        return TKeyed{nullptr, [F](const TTool& T) { return R(T.*F); },
                      [F](TTool& T, std::string_view V, TLineCode) { return SecNum(V, T.*F); }};
    };
    auto text = [](std::string TTool::*F) {
        return TKeyed{nullptr, [F](const TTool& T) { return TextOut(T.*F); },
                      [F](TTool& T, std::string_view V, TLineCode Code) {
                          TextIn(V, T.*F, Code);
                          return true;
                      }};
    };
    auto boolean = [](bool TTool::*F) {
        return TKeyed{nullptr, [F](const TTool& T) { return std::string(B(T.*F)); },
                      [F](TTool& T, std::string_view V, TLineCode) {
                          T.*F = SameUpper(V, "TRUE");
                          return T.*F || SameUpper(V, "FALSE");
                      }};
    };
    auto named = [](const char* K, TKeyed E) {
        E.Key = K;
        return E;
    };
    static const std::vector<TKeyed> t = {
        named("JmNastroje", text(&TTool::JmNastroje)),
        named("MatNastroje", text(&TTool::MatNastroje)),
        named("SpodniPrumer", real(&TTool::SpodniPrumer)),
        named("Radius", real(&TTool::Radius)),
        named("UhelSpicky", real(&TTool::UhelSpicky)),
        named("HorniPrumer", real(&TTool::HorniPrumer)),
        named("DelkaBritu", real(&TTool::DelkaBritu)),
        named("Poznamka", text(&TTool::Poznamka)),
        named("VretTime", real(&TTool::VretTime)),
        named("LaserTime", real(&TTool::LaserTime)),
        named("LaserTime2", real(&TTool::LaserTime2)),
        named("ChlazTime", real(&TTool::ChlazTime)),
        named("OfukTime", real(&TTool::OfukTime)),
        {"OfukCount", [](const TTool& T) { return I(T.OfukCount); },
         [](TTool& T, std::string_view V, TLineCode) { return SecRound(V, T.OfukCount); }},
        {"Chlaz", [](const TTool& T) { return I(T.Chlaz); },
         [](TTool& T, std::string_view V, TLineCode) { return EnumField(V, T.Chlaz, 3); }},
        named("UseLaser", boolean(&TTool::UseLaser)),
        named("UseOfuk", boolean(&TTool::UseOfuk)),
        {"VyjezdZapichem", [](const TTool& T) { return I(T.VyjezdZapichem); },
         [](TTool& T, std::string_view V, TLineCode) {
             if (SameUpper(V, "FALSE")) T.VyjezdZapichem = Rychloposuv;
             else if (SameUpper(V, "TRUE")) T.VyjezdZapichem = Zapich;
             else return EnumField(V, T.VyjezdZapichem, 3);
             return true;
         }},
        named("UzavreneBezVyjezdu", boolean(&TTool::BezVyjezdu)),
        {"Obrob", [](const TTool& T) { return I(T.Obrob); },
         [](TTool& T, std::string_view V, TLineCode) { return EnumField(V, T.Obrob, 1); }},
        named("ChlazPrejezd", boolean(&TTool::ChlazPrejezd)),
        named("HloubkaRychloposuvem", real(&TTool::HloubkaRychloposuvem)),
    };
    return t;
}

// A pass line after its prefix: the key with "=", and the rest of the line when the
// value is zero, as every pass of a new job's tools holds (a new job's TOOLS section is
// some sixty thousand such lines). Padded to 16 characters: copied in one fixed length.
struct TPassKeyLine {
    char Text[16];
    size_t Key;  // the length of the key with "="
};
constexpr TPassKeyLine PassKeyLines[4] = {
    {"Hloubka=0.0\r\n", 8}, {"Zapich=0.0\r\n", 7}, {"Posuv=0.0\r\n", 6}, {"Otacky=0.0\r\n", 7}};

Extended& PassField(TPruchod& P, int k) {
    return k == 0 ? P.Hloubka : k == 1 ? P.Zapich : k == 2 ? P.Posuv : P.Otacky;
}

// A text field of the compact line: "," as "." (the fields are comma-separated), on one
// line, in the file's code page. Plain ASCII without those characters, as most texts
// are, goes in as it stands (a job's section holds 64 tools of three texts each).
void AppendCompactText(std::string& W, const std::string& S) {
    for (const char c : S)
        if (uint8_t(c) >= 0x80 || c == ',' || c == '\\' || c == '\r' || c == '\n') {
            W += TextOut(CommaToDot(S));
            return;
        }
    W += S;
}

// The tool's line of the compact form, each field appended where it ends up.
void AppendCompactToolLine(std::string& W, int n, const TTool& T) {
    auto num = [&W](int64_t V) {
        char b[24];
        W.append(b, std::to_chars(b, b + sizeof b, V).ptr);
    };
    auto real = [&W](Extended V) {
        AppendExtToStr(W, V);
        W += ',';
    };
    auto whole = [&](int64_t V) {
        num(V);
        W += ',';
    };
    auto flag = [&W](bool B) { W.append(B ? "1," : "0,", 2); };
    auto text = [&W](const std::string& S) {
        AppendCompactText(W, S);
        W += ',';
    };
    W += "  T";
    num(n);
    W += '=';
    text(T.JmNastroje);
    text(T.MatNastroje);
    for (const Extended v : {T.SpodniPrumer, T.Radius, T.UhelSpicky, T.HorniPrumer, T.DelkaBritu}) real(v);
    text(T.Poznamka);
    for (const Extended v : {T.VretTime, T.LaserTime, T.ChlazTime, T.OfukTime}) real(v);
    whole(T.OfukCount);
    whole(T.Chlaz);
    flag(T.UseLaser);
    flag(T.UseOfuk);
    whole(T.VyjezdZapichem);
    whole(T.Obrob);
    flag(T.ChlazPrejezd);
    real(T.HloubkaRychloposuvem);
    real(T.LaserTime2);
    flag(T.BezVyjezdu);
    whole(T.Tnum);
    whole(T.Dnum);
    whole(T.ToolType);
    num(T.PocetBritu);
}

// The fields of the compact tool line as the user knows them, in their order.
constexpr const char* CompactFieldNames[26] = {
    "název", "materiál", "průměr", "rádius", "úhel špičky", "horní průměr", "délka břitu", "poznámka",
    "čas vřetena", "čas laseru", "čas chlazení", "čas ofuku", "počet ofuků", "chlazení", "laser", "ofuk",
    "výjezd zápichem", "obrábění", "chlazení při přejezdu", "hloubka rychloposuvem", "čas laseru 2",
    "bez výjezdu", "číslo nástroje", "číslo korekce", "typ nástroje", "počet břitů"};
constexpr size_t CompactFields = 26;
// The older, shorter form of the line ends with the depth travelled at rapid feed.
constexpr size_t ShortCompactFields = 20;

// Reads the fields of a compact tool line into T; the fields that stand but do not read
// (a letter in a number, a choice out of its range) keep T's value: their bits (field
// k of CompactFieldNames) in Bad; those of a number outside the field's values
// (ToolsCompactSpan) keep it too: their bits in Out.
void ReadCompactToolLine(std::string_view Value, TTool& T, TLineCode Code, uint32_t& Bad, uint32_t& Out) {
    TFieldReader r{Value};
    std::string_view f;
    size_t k = 0;
    auto took = [&](bool Read) {
        if (!Read && !(Out & (uint32_t(1) << k))) Bad |= uint32_t(1) << k;
        ++k;
        return true;
    };
    // Whether F is no number outside field k's values (its bit in Out when it is).
    auto inSpan = [&](std::string_view F) {
        Extended x = 0;
        if (FitToolValue(F, ToolsCompactSpan(k), x) != TToolFit::Out) return true;
        Out |= uint32_t(1) << k;
        return false;
    };
    auto real = [&](Extended& F) { return r.Next(f) && took(inSpan(f) && SecNum(f, F)); };
    auto rnd = [&](int32_t& F) { return r.Next(f) && took(inSpan(f) && SecRound(f, F)); };
    auto flag = [&](bool& F) {
        if (!r.Next(f)) return false;
        int32_t i = 0;
        const bool read = inSpan(f) && WholeIn(f, INT32_MAX, i);
        if (read) F = i > 0;
        return took(read);
    };
    auto choice = [&](auto& F, int32_t Hi) { return r.Next(f) && took(EnumField(f, F, Hi)); };
    auto text = [&](std::string& F) { return r.Next(f) && (TextIn(f, F, Code), took(true)); };
    if (!text(T.JmNastroje) || !text(T.MatNastroje) || !real(T.SpodniPrumer) || !real(T.Radius) ||
        !real(T.UhelSpicky) || !real(T.HorniPrumer) || !real(T.DelkaBritu) || !text(T.Poznamka) ||
        !real(T.VretTime) || !real(T.LaserTime) || !real(T.ChlazTime) || !real(T.OfukTime) || !rnd(T.OfukCount) ||
        !choice(T.Chlaz, 3) || !flag(T.UseLaser) || !flag(T.UseOfuk) || !choice(T.VyjezdZapichem, 3) ||
        !choice(T.Obrob, 1) || !flag(T.ChlazPrejezd))
        return;
    // The shorter form of older files ends with the depth travelled at rapid feed.
    if (r.S.find(',', r.Pos) == std::string::npos) {
        const std::string_view rest = r.Rest();
        took(inSpan(rest) && SecNum(rest, T.HloubkaRychloposuvem));
        return;
    }
    if (!real(T.HloubkaRychloposuvem) || !real(T.LaserTime2) || !flag(T.BezVyjezdu) || !rnd(T.Tnum) ||
        !rnd(T.Dnum) || !rnd(T.ToolType))
        return;
    const std::string_view rest = r.Rest();
    took(inSpan(rest) && SecRound(rest, T.PocetBritu));
}

// A pass value of field K into F when it reads and lies within the field's values;
// else F stays, and Out tells a number outside them.
[[nodiscard]] bool PassValueIn(std::string_view V, int K, Extended& F, bool& Out) {
    Extended x = 0;
    const TToolFit fit = FitToolValue(V, ToolsPassSpan(size_t(K)), x);
    Out = fit == TToolFit::Out;
    if (fit != TToolFit::In) return false;
    F = x;
    return true;
}

// The four values of a pass line; those that stand but do not read keep P's (the empty
// row's): their bits (k of PassFieldNames) in Bad, of those outside their values in Out.
void ReadPassValue(std::string_view Value, TPruchod& P, uint8_t& Bad, uint8_t& Out) {
    TFieldReader r{Value};
    std::string_view f;
    auto take = [&](std::string_view V, int k) {
        bool out = false;
        if (!PassValueIn(V, k, PassField(P, k), out)) (out ? Out : Bad) |= uint8_t(1 << k);
    };
    for (int k = 0; k < 3; ++k) {
        if (!r.Next(f)) return;
        take(f, k);
    }
    take(r.Rest(), 3);
}

const std::vector<const char*>& CommonKeys() {
    static const std::vector<const char*> k = {"Rychloposuv", "PrejezdNadMat", "VyskaZapichRez", "PrejezdNadUpin"};
    return k;
}

Extended& CommonReal(TSpolParObr& S, size_t k) {
    return k == 0 ? S.Rychloposuv : k == 1 ? S.PrejezdNadMat : k == 2 ? S.DepthToPlunge : S.PrejezdNadUpin;
}

}  // namespace

// Every line ended by CR LF: the keyed form holds tens of thousands of pass lines, and
// each piece is appended where it ends up.
void AppendMillset(std::string& W, bool Pack, bool TmpCopy, const TToolLayers* Only) {
    TSpolParObr& S = Glob.SpolParObr;
    // Room for a layer's fields and some passes each; a text of full pass tables grows
    // into its 2 MB in a few doublings, while a few layers do not ask for it all (so
    // large a block costs its own mapping of memory each time).
    const size_t layers = Only ? Only->count() : size_t(ToolLayerCount);
    W.reserve(W.size() + 1024 + layers * (Pack ? 256 : 4096));
    auto end = [&W] { W.append("\r\n", 2); };
    auto line = [&](std::string_view A, std::string_view B = {}) {
        W += A;
        W += B;
        end();
    };
    auto num = [&W](int32_t V) {
        char b[16];
        const auto r = std::to_chars(b, b + sizeof b, V);
        W.append(b, r.ptr);
    };
    line("TOOLS");
    if (Pack) line("  PACKED");
    line(S.VelUnit == MmPerMin ? "  VelUnit=mm/min" : "  VelUnit=mm/s");
    for (size_t k = 0; k < CommonKeys().size(); ++k) {
        W += "  ";
        W += CommonKeys()[k];
        line("=", CfgRegionalReal(CommonReal(S, k)));
    }
    line("  PocatekXY=", TextOut(S.PocatekXY));
    line("  RozmerPolot=", TextOut(S.RozmerPolot));
    line("  MatIndex=", I(S.MatIndex));
    line("  MatPolot=", TextOut(S.MatPolot));
    line("  Poznamka=", TextOut(S.Poznamka));
    const TToolArr& A = Tools(TmpCopy);
    for (int n = 1; n <= ToolLayerCount; ++n) {
        if (Only && !Only->test(size_t(n))) continue;
        const TTool& T = A[n];
        if (Pack) {
            AppendCompactToolLine(W, n, T);
            end();
            for (int i = 1; i <= MaxPruchod; ++i) {
                const TPruchod& P = T.Pruchod[i];
                if (!(P.Hloubka > -CoordTol)) continue;
                W += "    T";
                num(n);
                W += "Pruchod";
                num(i);
                W += '=';
                AppendExtToStr(W, P.Hloubka);
                W += ',';
                AppendExtToStr(W, P.Zapich);
                W += ',';
                AppendExtToStr(W, P.Posuv);
                W += ',';
                AppendExtToStr(W, P.Otacky);
                end();
            }
            W += "    T";
            num(n);
            W += "Angle=";
            AppendExtToStr(W, T.AngleA);
            end();
        } else {
            for (const TKeyed& K : KeyedTable()) {
                W += "  T";
                num(n);
                W += K.Key;
                line("=", K.Get(T));
            }
            // The four lines of a pass are made on the stack and appended at once: a job
            // holds tens of thousands of them. Prefix and keys are copied in fixed
            // lengths from padded texts, which the compiler makes a few moves.
            char prefix[32] = {};
            char lines[4 * (32 + 16 + ExtCharsRoom)];
            for (int i = 1; i <= MaxPruchod; ++i) {
                const TPruchod& P = T.Pruchod[i];
                if (!(P.Hloubka > -CoordTol)) continue;
                // "  T<n>Pruchod<i>": at most 15 characters.
                std::memcpy(prefix, "  T", 3);
                char* h = std::to_chars(prefix + 3, prefix + 6, n).ptr;
                std::memcpy(h, "Pruchod", 7);
                const size_t plen = size_t(std::to_chars(h + 7, prefix + 16, i).ptr - prefix);
                const Extended* value[4] = {&P.Hloubka, &P.Zapich, &P.Posuv, &P.Otacky};
                char* c = lines;
                for (int k = 0; k < 4; ++k) {
                    std::memcpy(c, prefix, 16);
                    c += plen;
                    std::memcpy(c, PassKeyLines[k].Text, 16);
                    c += PassKeyLines[k].Key;
                    if (*value[k] == 0) {
                        // "0.0" and the line end came with the key.
                        c += 5;
                        continue;
                    }
                    const size_t d = ExtToChars(*value[k], c);
                    if (d == 0) {
                        // A value of more than ExtCharsRoom characters.
                        W.append(lines, size_t(c - lines));
                        AppendExtToStr(W, *value[k]);
                        c = lines;
                        std::memcpy(c, "\r\n", 2);
                        c += 2;
                        continue;
                    }
                    std::memcpy(c + d, "\r\n", 2);
                    c += d + 2;
                }
                W.append(lines, size_t(c - lines));
            }
        }
    }
    line("ENDTOOLS");
}

// The lines hold no line break of their own (texts travel on one line).
std::vector<std::string> MillsetLines(bool Pack, bool TmpCopy, const TToolLayers* Only) {
    std::string text;
    AppendMillset(text, Pack, TmpCopy, Only);
    return SplitTextLines(text);
}

void AppendMillsetSection(const std::string& JmFile, bool Pack, bool TmpCopy, std::string& Out) {
    WriteLog("Sys:Save Millset Start (" + JmFile + ")");
    AppendMillset(Out, Pack, TmpCopy);
    WriteLog("Sys:Save Millset End");
}

namespace {

// The keyed form's tool fields by their key, looked up once per line.
const TKeyed* KeyedField(std::string_view Key) {
    static const std::unordered_map<std::string_view, const TKeyed*> byKey = [] {
        std::unordered_map<std::string_view, const TKeyed*> m;
        for (const TKeyed& K : KeyedTable()) m.emplace(K.Key, &K);
        return m;
    }();
    const auto it = byKey.find(Key);
    return it == byKey.end() ? nullptr : it->second;
}

// The section's keys that name no tool: the common parameters.
enum TCommonKey { ckPacked, ckVelUnit, ckReal0, ckPocatekXY = ckReal0 + 4, ckRozmerPolot, ckMatPolot, ckPoznamka };

int CommonKeyOf(std::string_view K) {
    static const std::unordered_map<std::string_view, int> byKey = [] {
        std::unordered_map<std::string_view, int> m{{"PACKED", ckPacked},          {"VelUnit", ckVelUnit},
                                                   {"PocatekXY", ckPocatekXY},    {"RozmerPolot", ckRozmerPolot},
                                                   {"MatPolot", ckMatPolot},      {"Poznamka", ckPoznamka}};
        for (size_t k = 0; k < CommonKeys().size(); ++k) m.emplace(CommonKeys()[k], int(ckReal0 + k));
        return m;
    }();
    const auto it = byKey.find(K);
    return it == byKey.end() ? -1 : it->second;
}

}  // namespace

namespace {

// The fields the section carries of layer N's start-up tool (StartupTool) into T: what
// the section does not give, or gives in a form that does not read, is that tool's, so
// that a file reads into the same tools whatever the program held before.
void ToStartupTool(TTool& T, int N) {
    static const TTool start = StartupTool(1);
    T.JmNastroje = start.JmNastroje;
    T.MatNastroje = start.MatNastroje;
    T.Tnum = start.Tnum;
    T.Dnum = start.Dnum;
    T.ToolType = start.ToolType;
    T.SpodniPrumer = start.SpodniPrumer * N;
    T.Radius = start.Radius;
    T.UhelSpicky = start.UhelSpicky;
    T.HorniPrumer = start.HorniPrumer;
    T.DelkaBritu = start.DelkaBritu;
    T.PocetBritu = start.PocetBritu;
    T.Poznamka = start.Poznamka;
    T.VretTime = start.VretTime;
    T.LaserTime = start.LaserTime;
    T.LaserTime2 = start.LaserTime2;
    T.ChlazTime = start.ChlazTime;
    T.OfukTime = start.OfukTime;
    T.OfukCount = start.OfukCount;
    T.Chlaz = start.Chlaz;
    T.ChlazPrejezd = start.ChlazPrejezd;
    T.UseLaser = start.UseLaser;
    T.UseOfuk = start.UseOfuk;
    T.VyjezdZapichem = start.VyjezdZapichem;
    T.BezVyjezdu = start.BezVyjezdu;
    T.Obrob = start.Obrob;
    T.HloubkaRychloposuvem = 0;
    T.AngleA = 0;
}

// "název „???“, materiál „Slinutý karbid“, …": the fields of layer N's start-up tool
// whose bits are in Fields (k of CompactFieldNames), as the compact line writes them.
std::string StartupFields(int N, uint32_t Fields) {
    TTool T;
    ToStartupTool(T, N);
    std::string line;
    AppendCompactToolLine(line, N, T);
    TFieldReader r{SplitKeyValue(line, SectionKeyForm).Value};
    std::string out;
    std::string_view f;
    for (size_t k = 0; k < CompactFields; ++k) {
        if (!r.Next(f)) f = r.Rest();
        if (!(Fields & (uint32_t(1) << k))) continue;
        const bool text = k == 0 || k == 1 || k == 7;
        out += (out.empty() ? "" : ", ") + std::string(CompactFieldNames[k]) + " " +
               (text ? "„" + Cp1250ToUtf8(std::string(f)) + "“" : std::string(f));
    }
    return out;
}

// The bits of the fields from Taken on.
uint32_t FieldsFromBits(size_t Taken) { return Taken >= 32 ? 0 : ~uint32_t(0) << Taken & ((uint32_t(1) << CompactFields) - 1); }

// The compact field a key of the keyed form sets; -1 for none.
int CompactFieldOfKey(std::string_view Key) {
    static constexpr std::pair<std::string_view, int> Keys[] = {
        {"JmNastroje", 0},  {"MatNastroje", 1}, {"SpodniPrumer", 2}, {"Radius", 3},      {"UhelSpicky", 4},
        {"HorniPrumer", 5}, {"DelkaBritu", 6},  {"Poznamka", 7},     {"VretTime", 8},    {"LaserTime", 9},
        {"ChlazTime", 10},  {"OfukTime", 11},   {"OfukCount", 12},   {"Chlaz", 13},      {"UseLaser", 14},
        {"UseOfuk", 15},    {"VyjezdZapichem", 16}, {"Obrob", 17},   {"ChlazPrejezd", 18},
        {"HloubkaRychloposuvem", 19}, {"LaserTime2", 20}, {"UzavreneBezVyjezdu", 21}};
    for (const auto& [k, f] : Keys)
        if (k == Key) return f;
    return -1;
}

// What a section held of what its writer always writes, told of when missing: the
// common lines, and per layer its tool line and A-axis line (compact form), or its
// keyed lines (bit k: the k-th key of the keyed table), and of the pass rows read the
// four values.
struct TMillsetSeen {
    std::bitset<16> Common;  // by CommonKeyOf, MatIndex at ckPoznamka + 1
    std::array<uint32_t, ToolLayerCount + 1> Layer{};
    std::vector<uint8_t> Pass = std::vector<uint8_t>(size_t(ToolLayerCount + 1) * (MaxPruchod + 1));
    uint8_t& PassOf(int n, int i) { return Pass[size_t(n) * (MaxPruchod + 1) + size_t(i)]; }
};
constexpr int ckMatIndex = ckPoznamka + 1;
constexpr uint32_t SeenToolLine = 1, SeenAngle = 2;

// "pole od „průměr“ dál" for a line of Count fields of Names (Taken of them read).
std::string FieldsFrom(const char* const* Names, size_t Taken) { return std::string("pole od „") + Names[Taken] + "“ dál"; }

constexpr const char* PassFieldNames[4] = {"hloubka", "zápich", "posuv", "otáčky"};

// The section's missing lines, told at the line where the section ends (End).
void TellMissing(TMillsetSeen& Seen, bool Packed, std::string_view End, TReadNotes& Notes) {
    static constexpr std::pair<int, const char*> Common[] = {
        {ckVelUnit, "VelUnit= (vzato mm/s)"}, {ckReal0, "Rychloposuv="}, {ckReal0 + 1, "PrejezdNadMat="},
        {ckReal0 + 2, "VyskaZapichRez="}, {ckReal0 + 3, "PrejezdNadUpin="}, {ckPocatekXY, "PocatekXY="},
        {ckRozmerPolot, "RozmerPolot="}, {ckMatIndex, "MatIndex="}, {ckMatPolot, "MatPolot="},
        {ckPoznamka, "Poznamka="}};
    std::string common;
    for (const auto& [k, name] : Common)
        if (!Seen.Common.test(size_t(k))) common += (common.empty() ? "" : ", ") + std::string(name);
    if (!common.empty())
        Notes.AddAt(End, "oddílu TOOLS chybí řádky " + common + ": společné parametry obrábění zůstaly, jak byly");
    const size_t keys = KeyedTable().size();
    for (int n = 1; n <= ToolLayerCount; ++n) {
        const std::string layer = "hladiny " + std::to_string(n);
        const uint32_t seen = Seen.Layer[size_t(n)];
        if (Packed) {
            if (!(seen & SeenToolLine))
                Notes.AddAt(End, "chybí řádek nástroje " + layer + " (T" + std::to_string(n) +
                                     "=): hladina má výchozí nástroj (" +
                                     StartupFields(n, (uint32_t(1) << 3) | (uint32_t(1) << 2)) + " …), bez průchodů");
            else if (!(seen & SeenAngle))
                Notes.AddAt(End, "chybí řádek T" + std::to_string(n) + "Angle=: natočení osy A nástroje " + layer +
                                     " vzato 0");
            continue;
        }
        if (seen == 0) {
            Notes.AddAt(End, "chybí řádky nástroje " + layer + " (T" + std::to_string(n) +
                                 "JmNastroje= …): hladina má výchozí nástroj (" +
                                 StartupFields(n, (uint32_t(1) << 3) | (uint32_t(1) << 2)) + " …), bez průchodů");
            continue;
        }
        std::string missing;
        uint32_t taken = 0;
        for (size_t k = 0; k < keys; ++k)
            if (!(seen & (uint32_t(1) << k))) {
                missing += (missing.empty() ? "" : ", ") + ("T" + std::to_string(n)) + KeyedTable()[k].Key + "=";
                if (const int f = CompactFieldOfKey(KeyedTable()[k].Key); f >= 0) taken |= uint32_t(1) << f;
            }
        if (!missing.empty())
            Notes.AddAt(End, "chybí řádky " + missing + ": vzato jako u výchozího nástroje " + layer + ": " +
                                 StartupFields(n, taken));
    }
    // The tool dialog keeps a tool's passes as its leading rows: a row missing before a
    // row that stands is a line lost.
    for (int n = 1; n <= ToolLayerCount; ++n) {
        int last = 0;
        for (int i = 1; i <= MaxPruchod; ++i)
            if (Seen.PassOf(n, i)) last = i;
        for (int i = 1; i < last; ++i)
            if (!Seen.PassOf(n, i))
                Notes.AddAt(End, "chybí průchod " + std::to_string(i) + " nástroje hladiny " + std::to_string(n) +
                                     " (průchody " + std::to_string(last) + " a před ním ano): průchod je prázdný");
    }
    // Pass rows of the keyed form of which some values stand and some do not.
    if (!Packed)
        for (int n = 1; n <= ToolLayerCount; ++n)
            for (int i = 1; i <= MaxPruchod; ++i)
                if (const uint8_t p = Seen.PassOf(n, i); p && p != 15)
                    for (int k = 0; k < 4; ++k)
                        if (!(p & (1 << k)))
                            Notes.AddAt(End, "chybí řádek T" + std::to_string(n) + "Pruchod" + std::to_string(i) +
                                                 std::string(PassKeys[k]) + "=: " + PassFieldNames[k] +
                                                 " průchodu je prázdná");
}

}  // namespace

void LinesToMillset(const TLineViews& Lines, bool TmpCopy, bool& Found, const std::string& File, TReadNotes* Notes) {
    LinesToMillset(Lines, Tools(TmpCopy), Glob.SpolParObr, Found, File, Notes);
}

void LinesToMillset(const TLineViews& Lines, TToolArr& A, TSpolParObr& S, bool& Found, const std::string& File,
                    TReadNotes* Notes) {
    const size_t first = SectionStart(Lines, "TOOLS");
    Found = first != std::string::npos;
    if (!Found) return;  // a file without the section keeps every tool
    // Every layer's pass table emptied: one copy of an empty table (row 0 kept) per
    // layer, not 255 rows set one by one.
    static const auto empty = [] {
        decltype(TTool::Pruchod) t{};
        for (int i = 1; i <= MaxPruchod; ++i) t[i] = TPruchod{-1, -1, NoFeedValue, NoSpeedValue};
        return t;
    }();
    for (int n = 1; n <= ToolLayerCount; ++n) {
        ToStartupTool(A[n], n);
        std::copy(empty.begin() + 1, empty.end(), A[n].Pruchod.begin() + 1);
        // The section does not say which library tool a layer tool came from: a number
        // kept from before would name another job's tool.
        A[n].TID = -1;
    }
    S.VelUnit = MmPerSec;
    bool packed = false;
    std::optional<TMillsetSeen> seen;
    if (Notes) seen.emplace();
    auto note = [&](const TSectionLine& l, std::string Text) {
        if (Notes) Notes->AddAt(l.Text, std::move(Text));
    };
    auto shown = [&](const TSectionLine& l) { return Notes ? Notes->Quoted(l.Text) : std::string(); };
    // Value K of row I of layer N's pass table from the keyed form's line (Line gives it).
    const auto passValue = [&](int N, int I, int K, std::string_view V, const auto& Line) {
        bool out = false;
        if (!PassValueIn(V, K, PassField(A[N].Pruchod[I], K), out)) {
            const TSectionLine l = Line();
            note(l, shown(l) + (out ? " je mimo rozsah (" + ToolSpanText(ToolsPassSpan(size_t(K))) + ")"
                                    : std::string(" nelze přečíst")) +
                        ": " + PassFieldNames[K] + " průchodu je prázdná");
        }
        if (seen) seen->PassOf(N, I) |= uint8_t(1 << K);
    };
    // The compact form reads no such line (the general way tells it).
    const auto pass = [&](const TPassLine& P, size_t Index) {
        if (packed) return false;
        passValue(P.Layer, P.Row, P.Key, P.Value, [&] { return SectionLineAt(Lines, Index); });
        return true;
    };
    const size_t end = ForEachToolsLine(Lines, first, pass, [&](const TSectionLine& l) {
        const std::string_view K = l.Key;
        // What only a text, a note or a compact line asks is made when asked: nearly every
        // line of the section is a pass value.
        const auto utf8 = [&] { return Notes ? Notes->CodeAt(l.Text) : TLineCode::CodePage; };
        std::string_view rest, tail;
        // Tool keys first: they are nearly every line of the section.
        const int n = l.HasVal ? LayerOfKey(K, rest) : 0;
        if (!n) {
            const int c = CommonKeyOf(K);
            if (seen) seen->Common.set(size_t(c >= 0 ? c : K == "MatIndex" ? ckMatIndex : 15));
            if (c == ckPacked) packed = true;
            else if (!l.HasVal || c < 0) {
                if (Notes && !K.empty() && !(l.HasVal && K == "MatIndex")) note(l, shown(l) + " nerozpoznán: řádek vynechán");
                return;
            } else if (c == ckVelUnit && l.Val == "mm/min") S.VelUnit = MmPerMin;
            else if (c == ckVelUnit && l.Val != "mm/s" && Notes) note(l, shown(l) + " nelze použít: vzato mm/s");
            else if (c >= ckReal0 && c < ckPocatekXY) {
                // A value that does not read leaves the one before; a height at or below
                // the material's top is taken as the file holds it and told: the export
                // refuses it.
                const size_t k = size_t(c - ckReal0);
                Extended& v = CommonReal(S, k);
                const auto told = [&](const std::string& Why) { note(l, shown(l) + " " + Why); };
                if (TakeToolValue(l.Val, ToolsCommonSpan(K), v, told) && k >= 1 && !HeightAboveMaterial(v))
                    note(l, shown(l) + ": " + HeightText(CommonHeights(S)[k - 1]) +
                                " neleží nad materiálem (musí být větší než 0), export programu ji odmítne");
            }
            else if (c == ckPocatekXY) TextIn(l.Val, S.PocatekXY, utf8());
            else if (c == ckRozmerPolot) TextIn(l.Val, S.RozmerPolot, utf8());
            else if (c == ckMatPolot) TextIn(l.Val, S.MatPolot, utf8());
            else if (c == ckPoznamka) TextIn(l.Val, S.Poznamka, utf8());
            return;
        }
        TTool& T = A[n];
        const int i = PassOfKey(rest, tail);
        // A type number that names no type is not taken.
        const int32_t Type = T.ToolType;
        auto checkType = [&] {
            if (T.ToolType != Type && !ToolTypeReadOk(T.ToolType, Type, File, l.Line, l.Text, Notes)) T.ToolType = Type;
        };
        const auto layer = [&] { return Notes ? "hladiny " + std::to_string(n) : std::string(); };
        if (packed) {
            const size_t fields = size_t(std::count(l.Val.begin(), l.Val.end(), ',')) + 1;
            if (rest.empty() && fields > CompactFields) {
                // A comma more than the line's fields have (a decimal comma typed into a
                // number, "1,5") would move every later field onto the next one's place:
                // nothing of the line is taken.
                if (seen) seen->Layer[size_t(n)] |= SeenToolLine;
                note(l, "řádek nástroje " + layer() + " má " + std::to_string(fields) + " polí místo " +
                            std::to_string(CompactFields) +
                            " (čárka navíc, snad desetinná čárka v čísle): nepřečten, nástroj hladiny je výchozí (" +
                            (Notes ? StartupFields(n, (uint32_t(1) << 0) | (uint32_t(1) << 2)) : std::string()) +
                            " …)");
            } else if (rest.empty()) {
                uint32_t bad = 0, out = 0;
                ReadCompactToolLine(l.Val, T, utf8(), bad, out);
                checkType();
                if (seen) seen->Layer[size_t(n)] |= SeenToolLine;
                // The last field is read only where it ends one of the line's forms: a
                // line cut short may have cut its last number too. A field not read is
                // the start-up tool's, and the note says what that is.
                const bool cut = fields < CompactFields && fields != ShortCompactFields;
                if (Notes && out) {
                    // Each field outside its values is told with them.
                    TFieldReader r{l.Val};
                    std::string_view f;
                    for (size_t k = 0; k < CompactFields; ++k) {
                        if (!r.Next(f)) f = r.Rest();
                        if (out & (uint32_t(1) << k))
                            note(l, "řádek nástroje " + layer() + ": pole „" + CompactFieldNames[k] + "“ (" +
                                        Notes->Utf8Text(f.substr(0, 20)) + ") je mimo rozsah (" +
                                        ToolSpanText(ToolsCompactSpan(k)) + "), vzato jako u výchozího nástroje: " +
                                        StartupFields(n, uint32_t(1) << k));
                    }
                }
                if (Notes && bad) {
                    std::string which;
                    TFieldReader r{l.Val};
                    std::string_view f;
                    for (size_t k = 0; k < CompactFields && r.Next(f); ++k)
                        if (bad & (uint32_t(1) << k))
                            which += (which.empty() ? "" : ", ") + ("„" + std::string(CompactFieldNames[k]) + "“ (" +
                                                                    Notes->Utf8Text(f.substr(0, 20)) + ")");
                    if (bad & (uint32_t(1) << (CompactFields - 1)) && fields == CompactFields)
                        which += (which.empty() ? "" : ", ") + ("„" + std::string(CompactFieldNames[CompactFields - 1]) +
                                                                "“ (" + Notes->Utf8Text(r.Rest().substr(0, 20)) + ")");
                    note(l, "řádek nástroje " + layer() + ": pole " + which +
                                " nelze přečíst, vzato jako u výchozího nástroje: " + StartupFields(n, bad));
                }
                if (cut)
                    note(l, "řádek nástroje " + layer() + " je zkrácen (" + std::to_string(fields) + " polí z " +
                                std::to_string(CompactFields) + "): " + FieldsFrom(CompactFieldNames, fields - 1) +
                                " nepřečtena, vzato jako u výchozího nástroje: " +
                                (Notes ? StartupFields(n, FieldsFromBits(fields - 1)) : std::string()));
            } else if (rest == "Angle") {
                if (seen) seen->Layer[size_t(n)] |= SeenAngle;
                // What the note says is taken: 0, whatever an earlier line gave.
                if (!TakeToolValue(l.Val, ToolsKeyedSpan("Angle"), T.AngleA, [&](const std::string& Why) {
                        note(l, shown(l) + " " + Why.substr(0, Why.find(':')) + ": natočení osy A vzato 0");
                    }))
                    T.AngleA = 0;
            } else if (i && tail.empty() && fields > 4) {
                // A comma more than a pass has values: none is taken, each would stand in
                // another's place.
                if (seen) seen->PassOf(n, i) |= 16;
                note(l, "řádek průchodu " + std::to_string(i) + " nástroje " + layer() + " má " + std::to_string(fields) +
                            " polí ze 4 (čárka navíc, snad desetinná čárka v čísle): nepřečten, průchod je prázdný");
            } else if (i && tail.empty()) {
                uint8_t bad = 0, out = 0;
                ReadPassValue(l.Val, T.Pruchod[i], bad, out);
                auto tell = [&](uint8_t Bits, const char* What) {
                    if (!Notes || !Bits) return;
                    std::string which;
                    for (int k = 0; k < 4; ++k)
                        if (Bits & (1 << k)) which += (which.empty() ? "" : ", ") + std::string(PassFieldNames[k]);
                    note(l, shown(l) + ": " + which + What + ", průchod " + std::to_string(i) + " nástroje " + layer() +
                                " je má prázdná");
                };
                tell(bad, " nelze přečíst");
                tell(out, " mimo rozsah");
                if (seen) seen->PassOf(n, i) |= 16;
                if (fields < 4)
                    note(l, "řádek průchodu " + std::to_string(i) + " nástroje " + layer() + " má " +
                                std::to_string(fields) + " polí ze 4: " + FieldsFrom(PassFieldNames, fields - 1) +
                                " nepřečtena, průchod je má prázdná");
            } else if (Notes) {
                note(l, shown(l) + " nerozpoznán: řádek vynechán");
            }
            return;
        }
        if (i) {
            if (const int k = PassKeyOf(tail); k >= 0) {
                passValue(n, i, k, l.Val, [&l] { return l; });
            } else if (Notes) {
                note(l, shown(l) + " nerozpoznán: řádek vynechán");
            }
            return;
        }
        if (const TKeyed* E = KeyedField(rest)) {
            // A value that does not read, or a number outside the field's values, leaves the
            // start-up tool's.
            const TToolSpan span = ToolsKeyedSpan(rest);
            Extended x = 0;
            const bool out = span.Lo <= span.Hi && FitToolValue(l.Val, span, x) == TToolFit::Out;
            if (out || !E->Set(T, l.Val, utf8())) {
                const int k = CompactFieldOfKey(rest);
                note(l, shown(l) + (out ? " je mimo rozsah (" + ToolSpanText(span) + ")" : std::string(" nelze přečíst")) +
                            ": vzato jako u výchozího nástroje " + layer() + ": " +
                            (k >= 0 ? StartupFields(n, uint32_t(1) << k) : std::string()));
            }
            if (seen) seen->Layer[size_t(n)] |= uint32_t(1) << (E - KeyedTable().data());
        } else if (Notes) {
            note(l, shown(l) + " nerozpoznán: řádek vynechán");
        }
        checkType();
    });
    if (!Notes || !Notes->Whole) return;
    if (!SectionEnded(Lines, end, "ENDTOOLS"))
        Notes->AddAt(end < Lines.size() ? Lines[end] : Lines.back(), "oddíl TOOLS nemá koncový řádek ENDTOOLS");
    TellMissing(*seen, packed, end < Lines.size() ? Lines[end] : Lines.back(), *Notes);
}

namespace {

bool LoadMillsetFrom(const std::string& JmFile, const TLineViews* Lines, TToolArr& Tools, TSpolParObr& Common,
                     TReadNotes* Notes = nullptr, TReadRefusal* Why = nullptr) {
    WriteLog("Sys:Load Millset Start (" + JmFile + ")");
    bool ok = false;
    // A set file is read by the program's one text reader: its byte order mark taken
    // off and its texts read in the code page it is in. Lines given are the job's, whose
    // reader decided that already (into Notes).
    TProgramText text(JmFile);
    if (!Lines && !TextFileExists(JmFile)) {
        WriteLog("Err:FAILED Load Millset, file not found");
    } else if (!Lines && !text.Read()) {
        WriteLog("Err:FAILED Load Millset, " + text.Refusal.Log().substr(4));
    } else {
        // The texts read as the file's code page says even where nothing is told.
        TReadNotes quiet;
        TReadNotes* notes = Notes ? Notes : &quiet;
        if (!Lines) text.TellCodePage(*notes);
        const TLineViews readViews = Lines ? TLineViews() : TLineViews(text.Lines().begin(), text.Lines().end());
        LinesToMillset(Lines ? *Lines : readViews, Tools, Common, ok, JmFile, Notes ? Notes : Lines ? nullptr : notes);
        // The notes of a file read here name its lines (lines given are the caller's to
        // locate them in).
        if (Notes && !Lines) Notes->Locate(readViews);
        if (!ok) WriteLog("Err:FAILED Load Millset, no TOOLS section");
    }
    if (Why) *Why = text.Refusal;
    WriteLog("Sys:Load Millset End");
    return ok;
}

}  // namespace

bool LoadMillset(const std::string& JmFile, bool TmpCopy, TReadNotes* Notes, TReadRefusal* Why) {
    return LoadMillsetFrom(JmFile, nullptr, Tools(TmpCopy), Glob.SpolParObr, Notes, Why);
}

bool LoadMillsetLines(const std::string& JmFile, const TLineViews& Lines, bool TmpCopy, TReadNotes* Notes) {
    return LoadMillsetFrom(JmFile, &Lines, Tools(TmpCopy), Glob.SpolParObr, Notes);
}

bool LoadMillsetLines(const std::string& JmFile, const TLineViews& Lines, TToolArr& Tools, TSpolParObr& Common,
                      TReadNotes* Notes) {
    return LoadMillsetFrom(JmFile, &Lines, Tools, Common, Notes);
}
