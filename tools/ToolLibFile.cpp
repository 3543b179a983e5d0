#include "tools/ToolLibFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Files.h"
#include "tools/ToolDg.h"
#include "tools/ToolMatLibDg.h"
#include "tools/ToolSectionLines.h"
#include "tools/UniTType.h"

std::vector<TToolLib> ToolLibTmp;
std::vector<TMaterial> MaterialTmp;

size_t TLibLines::DamageLine() const {
    return BadValue() ? Text().Refused().front().Line : Line();
}

bool TLibLines::Real(Extended& V) {
    Extended x = 0;
    if (!SecNum(Val, x)) {
        Refuse("není číslo");
        return false;
    }
    V = x;
    return true;
}

bool TLibLines::Int(int32_t& V) {
    Extended x = 0;
    if (!SecNum(Val, x)) {
        Refuse("není číslo");
        return false;
    }
    x = std::trunc(x);
    if (x < INT32_MIN || x > INT32_MAX) {
        Refuse("leží mimo rozsah celých čísel");
        return false;
    }
    V = int32_t(x);
    return true;
}

void TLibLines::NotTaken(TToolFit Fit, const TToolSpan& S, const std::string& Kept) {
    Extended x = 0;
    if (Fit == TToolFit::NoNumber) Refuse("není číslo");
    else if (S.Whole && (!SecNum(Val, x) || !(x > Extended(INT32_MIN) - 1 && x < Extended(INT32_MAX) + 1)))
        Refuse("leží mimo rozsah celých čísel");
    if (!Notes) return;
    ++Told;
    Notes->Add(Line(), Text().Notes.Quoted(Text()[Line() - 1]) + " " + NotTakenText(Fit, S, Kept));
}

bool TLibLines::Bool() const {
    return SameUpper(Val, "TRUE");
}

void TLibLines::Unknown() {
    // A blank line holds nothing to pass over.
    if (!Notes || Line() == 0 || (Key.empty() && !HasValue)) return;
    ++Told;
    Notes->Add(Line(), Text().Notes.Quoted(Text()[Line() - 1]) + " nerozpoznán: řádek vynechán");
}

bool TLibLines::Flag() {
    const bool b = Bool();
    if (Notes && !b && !SameUpper(Val, "FALSE")) {
        ++Told;
        Notes->Add(Line(), Text().Notes.Quoted(Text()[Line() - 1]) + " nelze přečíst: vzato FALSE");
    }
    return b;
}

TLibText::TLibText(size_t Reserve) : Buf(new char[Reserve]), Cap(Reserve) {}

char* TLibText::Room(size_t N) {
    if (Cap - Size < N) {
        Cap = std::max(Cap * 2, Size + N);
        std::unique_ptr<char[]> grown(new char[Cap]);
        if (Size) std::memcpy(grown.get(), Buf.get(), Size);
        Buf = std::move(grown);
    }
    return Buf.get() + Size;
}

// Key and the value that Format (called with where the value goes, room for MaxValue
// bytes) writes and counts, then CR LF.
template <class F>
void TLibText::PutFormatted(std::string_view Key, size_t MaxValue, F&& Format) {
    char* at = Room(Key.size() + MaxValue + 2);
    if (!Key.empty()) std::memcpy(at, Key.data(), Key.size());
    at += Key.size();
    const size_t n = Format(at);
    at[n] = '\r';
    at[n + 1] = '\n';
    Size += Key.size() + n + 2;
}

void TLibText::Put(std::string_view Key, std::string_view Value) {
    PutFormatted(Key, Value.size(), [&](char* At) {
        if (!Value.empty()) std::memcpy(At, Value.data(), Value.size());
        return Value.size();
    });
}

void TLibText::Line(std::string_view S) { Put(S, {}); }

void TLibText::Repeat(size_t From, size_t Count) {
    // Room may move the text: the copy is taken from where it stands then.
    char* at = Room(Count);
    if (Count) std::memcpy(at, Buf.get() + From, Count);
    Size += Count;
}

void TLibText::Int(std::string_view Key, int64_t V) {
    PutFormatted(Key, 20, [&](char* At) { return size_t(std::to_chars(At, At + 20, V).ptr - At); });
}

void TLibText::Real(std::string_view Key, Extended V) {
    size_t n = 0;
    PutFormatted(Key, ExtCharsRoom, [&](char* At) { return n = ExtToChars(V, At); });
    // A number too long for the room (10^40 and up) is written by the plain formatter.
    if (n == 0) {
        Size -= Key.size() + 2;
        Put(Key, ExtToStr(V));
    }
}

void TLibText::Regional(std::string_view Key, Extended V) { Put(Key, CfgRegionalReal(V)); }

void TLibText::Bool(std::string_view Key, bool B) { Put(Key, LibBool(B)); }

void TLibText::Name(std::string_view Key, const std::string& Utf8) { Put(Key, Utf8ToCp1250(Utf8)); }

const char* LibBool(bool B) { return B ? "TRUE" : "FALSE"; }

namespace {

const char* const MatDefaultName = "Výchozí materiál";

TMaterial BuiltInMaterial() {
    TMaterial M;
    M.Jmeno = MatDefaultName;
    M.MID = 0;
    M.TID = -1;
    M.Tech.N = M.Tech.MaxN = 8000;
    M.Tech.MaxPwr = 1000;
    M.Tech.Vc = M.Tech.Vf = 100;
    M.Tech.Fz = M.Tech.Fn = 0.01L;
    M.Tech.Ae = 25;
    M.Tech.Ap = 10;
    M.Tech.AePercent = M.Tech.ApPercent = true;
    for (TToolPlunge& P : M.Zapich) {
        P = TToolPlunge{};
        P.FeedTime = 1;
        P.FeedPct = 20;
        P.FeedPercent = true;
        P.RampAngle = 10;
        P.SpiralPitch = 1;
        P.SpiralRad = 30;
        P.SpiralRadPercent = true;
        P.TangAngle = 45;
        P.TangRad = 100;
        P.TangRadPercent = true;
    }
    return M;
}

// ---- reading ----


void ReadTech(TLibLines& L, TToolTech& T) {
    using namespace ToolSpan;
    while (!L.Eof()) {
        L.Next();
        const std::string_view K = L.Key;
        if (K == "[ENDTECH]") return;
        if (K == "MAXSPW") L.Take(T.MaxPwr, Count);
        else if (K == "MAXRPM") L.Take(T.MaxN, Count);
        else if (K == "RPM") L.Take(T.N, Count);
        else if (K == "METHOD") L.Take(T.Method, Choice(2));
        else if (K == "VC") L.Take(T.Vc, Size);
        else if (K == "VF") L.Take(T.Vf, Size);
        else if (K == "FZ") L.Take(T.Fz, Size);
        else if (K == "FN") L.Take(T.Fn, Size);
        else if (K == "AE") L.Take(T.Ae, Size);
        else if (K == "AP") L.Take(T.Ap, Size);
        else if (K == "AEPCT") T.AePercent = L.Flag();
        else if (K == "APPCT") T.ApPercent = L.Flag();
        else L.Unknown();
    }
}

void ReadOuts(TLibLines& L, TToolOutputs& O) {
    using namespace ToolSpan;
    while (!L.Eof()) {
        L.Next();
        const std::string_view K = L.Key;
        if (K == "[ENDOUTS]") return;
        if (K == "LASERUSE") O.LaserUse = L.Flag();
        else if (K == "LASERTIME") L.Take(O.LaserTime, Time);  // a dwell keeps its fraction
        else if (K == "COOLANTTYPE") L.Take(O.CoolantType, Choice(Proud));
        else if (K == "COOLANTTIME") L.Take(O.CoolantTime, Time);
        else if (K == "COOLANTRAPID") O.CoolantRapid = L.Flag();
        else if (K == "AIRBLOWUSE") O.OfukUse = L.Flag();
        else if (K == "AIRBLOWCOUNT") L.Take(O.OfukCount, Count);
        else if (K == "AIRBLOWTIME") L.Take(O.OfukTime, Time);
        else L.Unknown();
    }
}

// A plunge block's keys (upper case) and their fields, looked up once per line: a
// library holds six blocks of twenty lines for every material.
struct TPlungeKey {
    Extended TToolPlunge::*Real;
    bool TToolPlunge::*Flag;
    TToolSpan Span = ToolSpan::Size;
};
const std::unordered_map<std::string_view, TPlungeKey>& PlungeKeys() {
    static const std::unordered_map<std::string_view, TPlungeKey> keys = {
        {"PFTIME", {&TToolPlunge::FeedTime, nullptr}},      {"PFPCT", {&TToolPlunge::FeedPct, nullptr}},
        {"PFEEDPCT", {nullptr, &TToolPlunge::FeedPercent}}, {"PRAMPA", {&TToolPlunge::RampAngle, nullptr, ToolSpan::RampAngle}},
        {"PRAMPLEN", {&TToolPlunge::RampLength, nullptr}},  {"PRAMPPCT", {nullptr, &TToolPlunge::RampPercent}},
        {"PSPITCH", {&TToolPlunge::SpiralPitch, nullptr}},  {"PSRAD", {&TToolPlunge::SpiralRad, nullptr}},
        {"PSRADPCT", {nullptr, &TToolPlunge::SpiralRadPercent}},
        {"PSDSTEP", {nullptr, &TToolPlunge::SpiralDownStep}},
        {"PTANA", {&TToolPlunge::TangAngle, nullptr, ToolSpan::ArcAngle}},      {"PTANRAD", {&TToolPlunge::TangRad, nullptr}},
        {"PTANENTRY", {nullptr, &TToolPlunge::TangEntry}},  {"PTANEXIT", {nullptr, &TToolPlunge::TangExit}},
        {"PTANCEN", {nullptr, &TToolPlunge::TangCenter}},   {"PTANRADPCT", {nullptr, &TToolPlunge::TangRadPercent}},
        {"PSANGLE", {&TToolPlunge::SpiralAngle, nullptr, ToolSpan::RampAngle}},  {"PSLEFT", {nullptr, &TToolPlunge::SpiralLeft}},
        {"PIGNOREDEPTHDIV", {nullptr, &TToolPlunge::IgnoreDepthDiv}}};
    return keys;
}

// The lines of the last plunge block read (after its number line, up to its end line),
// the settings before and after them and the value the lines left: a library repeats
// the same plunge settings in most of its blocks (every material starts from the
// built-in ones), and the same lines read onto the same settings give the same. Kept
// only for lines whose first line has a value (a line without one takes the value of
// the line before it) and whose values all read.
struct TPlungeRead {
    size_t First = 0, Count = 0;
    std::string_view Val;
    TToolPlunge Before, After;
};

bool SameLines(const TProgramText& T, size_t A, size_t B, size_t Count) {
    if (B + Count > T.Count()) return false;
    for (size_t k = 0; k < Count; ++k)
        if (T[A + k] != T[B + k]) return false;
    return true;
}

void ReadPlunge(TLibLines& L, TToolPlunge& P, TPlungeRead& Last) {
    const auto& keys = PlungeKeys();
    const TProgramText& T = L.Text();
    const size_t from = L.Line();  // the block's first line, counted from 0
    const size_t refused = T.Refused().size();
    const size_t noted = L.Told;
    const TToolPlunge before = P;
    // The lines the block starts with, when they are the last block's, are not read again.
    size_t known = 0;
    if (Last.Count && P == Last.Before && SameLines(T, Last.First, from, Last.Count)) {
        known = Last.Count;
        P = Last.After;
        L.SkipTo(from + known);
        L.Val = Last.Val;
    }
    while (!L.Eof()) {
        const size_t line = L.Line();
        L.Next();
        const std::string_view K = L.Key;
        if (K == "[ENDPLUNGEDEF]") {
            const size_t count = line - from;
            const bool valIn = count && L.Val.data() >= T[from].data() &&
                               L.Val.data() + L.Val.size() <= T[line - 1].data() + T[line - 1].size();
            // A block with lines told is read again where it repeats: each is told there.
            const bool told = L.Told != noted;
            if (count != known && T[from].find('=') != std::string_view::npos && valIn && T.Refused().size() == refused &&
                !told)
                Last = TPlungeRead{from, count, L.Val, before, P};
            break;
        }
        if (K == "PMETHOD") {
            L.Take(P.Method, ToolSpan::Choice(3));
        } else if (const auto it = keys.find(K); it != keys.end()) {
            if (it->second.Real) L.Take(P.*it->second.Real, it->second.Span);
            else P.*it->second.Flag = L.Flag();
        } else {
            L.Unknown();
        }
    }
}

bool InRange(int32_t I, size_t N) { return I >= 0 && size_t(I) < N; }
bool PlungeIndexOk(int32_t P) { return P >= 0 && P < int32_t(std::tuple_size_v<TPlungeObjects>); }

// Tool block of a library record; false when it declares an impossible material count.
bool ReadToolDef(TLibLines& L, TToolLib& R) {
    TTool& T = R.Tool;
    while (!L.Eof()) {
        L.Next();
        const std::string_view K = L.Key;
        if (K == "[ENDTOOLDEF]") break;
        using namespace ToolSpan;
        if (K == "TID") L.Take(T.TID, Int32);
        else if (K == "TOOLNAME") T.JmNastroje = L.Name();
        else if (K == "TOOLMAT") T.MatNastroje = L.Name();
        else if (K == "TOOLTYPE") L.Take(T.ToolType, Count);
        else if (K == "TNUM") L.Take(T.Tnum, Count);
        else if (K == "DNUM") L.Take(T.Dnum, Count);
        else if (K == "LODIA") L.Take(T.SpodniPrumer, Size);
        else if (K == "HIDIA") L.Take(T.HorniPrumer, Size);
        else if (K == "EDGERAD") L.Take(T.Radius, Size);
        else if (K == "EDGEANG") L.Take(T.UhelSpicky, TipAngle);
        else if (K == "EDGELEN") L.Take(T.DelkaBritu, Size);
        else if (K == "EDGECONEHEIGHT") L.Take(T.VyskaKuzele, Size);
        else if (K == "EDGECOUNT") L.Take(T.PocetBritu, Count);
        else if (K == "MATCOUNT") {
            int32_t n = 0;
            if (L.Int(n)) {
                if (n < 0 || size_t(n) > std::max<size_t>(L.LineCount(), 1000)) return false;
                R.Material.resize(size_t(n));
            }
        } else {
            L.Unknown();
        }
    }
    T.Pruchod.fill(TPruchod{-1, -1, 5, 10000});
    return true;
}

void ReadRecordMaterial(TLibLines& L, TMaterial& M) {
    while (!L.Eof()) {
        L.Next();
        const std::string_view K = L.Key;
        if (K == "[ENDMATDEF]") return;
        if (K == "MATNAME") M.Jmeno = L.Name();
        else if (K == "MID") L.Take(M.MID, ToolSpan::Int32);
        else if (K == "TID") L.Take(M.TID, ToolSpan::Int32);
        else if (K == "[TECH]") ReadTech(L, M.Tech);
        else if (K == "[OUTS]") ReadOuts(L, M.Vystup);
        else L.Unknown();
    }
}

// The reading proper; false at the first sign of damage.
bool ReadLib(TLibLines& L) {
    auto countOk = [&](int32_t n) { return n >= 0 && size_t(n) <= std::max<size_t>(L.LineCount(), 1000); };
    int32_t li = -1, mi = -1, pi = -1;
    // What the file declares against what it holds: a cut or spliced file differs.
    int32_t matsDeclared = -1, recordsDeclared = -1, matsRead = 0, recordsRead = 0;
    std::vector<int32_t> recordMats;
    TPlungeRead lastPlunge;
    L.Skip();  // the header line, not checked
    while (!L.Eof() && L.Key != "[ENDMATLIB]") {
        L.Next();
        const std::string_view K = L.Key;
        int32_t n = 0;
        if (K == "[MATLIB]") {
            if (L.Int(n)) {
                if (!countOk(n)) return false;
                Glob.Material.resize(size_t(n));
                matsDeclared = n;
            }
        } else if (K == "[MATDEF]") {
            // A number that does not read names no material: what follows goes to none.
            if (!L.Int(mi)) mi = -1;
            ++matsRead;
        } else if (K == "MATNAME" || K == "MID" || K == "[TECH]" || K == "[OUTS]") {
            if (mi < 0) {
                if (K == "MATNAME" || K == "MID") continue;
                return false;
            }
            if (!InRange(mi, Glob.Material.size())) return false;
            TMaterial& M = Glob.Material[size_t(mi)];
            if (K == "MATNAME") M.Jmeno = L.Name();
            else if (K == "MID") L.Take(M.MID, ToolSpan::Int32);
            else if (K == "[TECH]") ReadTech(L, M.Tech);
            else ReadOuts(L, M.Vystup);
        } else if (K == "[PLUNGEDEF]") {
            if (!L.Int(pi)) pi = -1;
            if (!InRange(mi, Glob.Material.size()) || !PlungeIndexOk(pi)) return false;
            ReadPlunge(L, Glob.Material[size_t(mi)].Zapich[size_t(pi)], lastPlunge);
        } else if (K != "TID" && K != "[ENDMATDEF]" && K != "[ENDMATLIB]" && K != "[ENDTOOLLIB]") {
            // A list material belongs to no tool: the TID line its writer writes is not read.
            L.Unknown();
        }
    }
    while (!L.Eof() && L.Key != "[ENDTOOLLIB]") {
        L.Next();
        const std::string_view K = L.Key;
        int32_t n = 0;
        if (K == "[TOOLLIB]") {
            if (L.Int(n)) {
                if (!countOk(n)) return false;
                Glob.ToolLib.resize(size_t(n));
                recordsDeclared = n;
                recordMats.assign(size_t(n), 0);
            }
        } else if (K == "[LIBRECORD]") {
            if (!L.Int(li)) li = -1;
            ++recordsRead;
        } else if (K == "[TOOLDEF]") {
            if (!InRange(li, Glob.ToolLib.size())) return false;
            if (!ReadToolDef(L, Glob.ToolLib[size_t(li)])) return false;
        } else if (K == "[MATDEF]") {
            if (!L.Int(mi)) mi = -1;
            if (!InRange(li, Glob.ToolLib.size())) return false;
            std::vector<TMaterial>& Mats = Glob.ToolLib[size_t(li)].Material;
            if (!InRange(mi, Mats.size())) return false;
            if (InRange(li, recordMats.size())) ++recordMats[size_t(li)];
            ReadRecordMaterial(L, Mats[size_t(mi)]);
        } else if (K == "[PLUNGEDEF]") {
            if (!L.Int(pi)) pi = -1;
            if (!InRange(li, Glob.ToolLib.size())) return false;
            std::vector<TMaterial>& Mats = Glob.ToolLib[size_t(li)].Material;
            if (!InRange(mi, Mats.size()) || !PlungeIndexOk(pi)) return false;
            ReadPlunge(L, Mats[size_t(mi)].Zapich[size_t(pi)], lastPlunge);
        } else if (K != "[ENDLIBRECORD]" && K != "[ENDTOOLLIB]") {
            L.Unknown();
        }
    }
    if (L.Key != "[ENDTOOLLIB]" || L.BadValue()) return false;
    if ((matsDeclared >= 0 && matsDeclared != matsRead) || (recordsDeclared >= 0 && recordsDeclared != recordsRead))
        return false;
    for (size_t r = 0; r < recordMats.size() && r < Glob.ToolLib.size(); ++r)
        if (size_t(recordMats[r]) != Glob.ToolLib[r].Material.size()) return false;
    return true;
}

// ---- writing ----

// A block written last and where it lies in the text: a library repeats the same
// settings in most of its blocks (every material starts from the built-in ones), and a
// block of the same settings is copied from there (equal numbers are written alike, 0
// and -0 too).
template <class R>
struct TWritten {
    const R* Rec = nullptr;
    size_t From = 0, Count = 0;
};

// The block Write writes for Rec, or the one written last when its settings are Rec's.
template <class R, class F>
void WriteOnce(TLibText& W, const R& Rec, TWritten<R>& Last, F&& Write) {
    if (Last.Rec && *Last.Rec == Rec) {
        W.Repeat(Last.From, Last.Count);
        return;
    }
    const size_t from = W.Length();
    Write();
    Last = TWritten<R>{&Rec, from, W.Length() - from};
}

void WriteTech(TLibText& W, const TToolTech& T, TWritten<TToolTech>& Last) {
    WriteOnce(W, T, Last, [&] {
        W.Line("  [Tech]");
        W.Int("    MaxSPw=", T.MaxPwr);
        W.Int("    MaxRpm=", T.MaxN);
        W.Int("    Rpm=", T.N);
        W.Real("    Vc=", T.Vc);
        W.Real("    Vf=", T.Vf);
        W.Real("    Fz=", T.Fz);
        W.Real("    Fn=", T.Fn);
        W.Real("    Ae=", T.Ae);
        W.Real("    Ap=", T.Ap);
        W.Int("    Method=", T.Method);
        W.Bool("    AePct=", T.AePercent);
        W.Bool("    ApPct=", T.ApPercent);
        W.Line("  [EndTech]");
    });
}

// Last: the block written last with the same AirBlowUseKey.
void WriteOuts(TLibText& W, const TToolOutputs& O, const char* AirBlowUseKey, TWritten<TToolOutputs>& Last) {
    WriteOnce(W, O, Last, [&] {
        W.Line("  [Outs]");
        W.Bool("    LaserUse=", O.LaserUse);
        W.Regional("    LaserTime=", O.LaserTime);
        W.Int("    CoolantType=", int(O.CoolantType));
        W.Regional("    CoolantTime=", O.CoolantTime);
        W.Bool("    CoolantRapid=", O.CoolantRapid);
        W.Bool(AirBlowUseKey, O.OfukUse);
        W.Int("    AirBlowCount=", O.OfukCount);
        W.Regional("    AirBlowTime=", O.OfukTime);
        W.Line("  [EndOuts]");
    });
}

void WritePlunges(TLibText& W, const TPlungeObjects& Z, TWritten<TToolPlunge>& Last) {
    for (size_t p = 0; p < Z.size(); ++p) {
        const TToolPlunge& P = Z[p];
        W.Int("  [PlungeDef]=", int64_t(p));
        WriteOnce(W, P, Last, [&] {
            W.Int("    PMethod=", P.Method);
            W.Real("    PFTime=", P.FeedTime);
            W.Real("    PFPct=", P.FeedPct);
            W.Bool("    PFeedPct=", P.FeedPercent);
            W.Real("    PRampA=", P.RampAngle);
            W.Real("    PRampLen=", P.RampLength);
            W.Bool("    PRampPct=", P.RampPercent);
            W.Real("    PSPitch=", P.SpiralPitch);
            W.Real("    PSRad=", P.SpiralRad);
            W.Bool("    PSRadPct=", P.SpiralRadPercent);
            W.Bool("    PSDStep=", P.SpiralDownStep);
            W.Real("    PTanA=", P.TangAngle);
            W.Real("    PTanRad=", P.TangRad);
            W.Bool("    PTanEntry=", P.TangEntry);
            W.Bool("    PTanExit=", P.TangExit);
            W.Bool("    PTanCen=", P.TangCenter);
            W.Bool("    PTanRadPct=", P.TangRadPercent);
            // Kept since the dialog edits them and the NC output uses the helix angle;
            // readers that do not know these keys skip them.
            W.Real("    PSAngle=", P.SpiralAngle);
            W.Bool("    PSLeft=", P.SpiralLeft);
            W.Bool("    PIgnoreDepthDiv=", P.IgnoreDepthDiv);
            W.Line("  [EndPlungeDef]");
        });
    }
}

}  // namespace

void InitMaterial() {
    WriteLog("Sys:Init Materials");
    Glob.Material.assign(1, BuiltInMaterial());
    Glob.SpolParObr.MatIndex = 0;
    Glob.SpolParObr.MatPolot = MatDefaultName;
}

void InitToolLib() {
    WriteLog("Sys:Init ToolLib");
    // One record made and copied five times: the tools differ in name, diameters and number.
    TToolLib R;
    TTool& T = R.Tool;
    T.MatNastroje = "Slinutý karbid";
    T.VyskaKuzele = T.DelkaBritu = 10;
    T.PocetBritu = 2;
    T.Pruchod.fill(TPruchod{-1, -1, 5, 10000});
    if (!Glob.Material.empty()) R.Material.assign(1, Glob.Material[0]);
    Glob.ToolLib.assign(5, R);
    for (int i = 0; i < 5; ++i) {
        TToolLib& L = Glob.ToolLib[size_t(i)];
        L.Tool.JmNastroje = "Fréza válc. " + std::to_string(i + 2) + "mm";
        L.Tool.SpodniPrumer = L.Tool.HorniPrumer = i + 2;
        // Each tool its own number: the library picks and keeps tools by it.
        L.Tool.TID = i;
        if (!L.Material.empty()) L.Material[0].TID = i;
    }
}

bool ReadToolLibFile(const std::string& JmLib, TToolFileRead& R) {
    R = TToolFileRead{};
    TProgramText text(JmLib);
    const bool read = text.Read();
    R.Refusal = text.Refusal;
    NoteToolFileRead(JmLib, read, text.Bytes(), R.Refusal.FoundNothing());
    if (!read) {
        if (R.Refusal.FoundNothing()) return true;
        // Not read (too large, no regular file, a folder or a FIFO in its place): the
        // file is left as it is.
        WriteLog("Err:FAILED, load tool library, " + R.Refusal.Log().substr(4));
        return false;
    }
    if (text.Code().Utf8) WriteLog("Sys:Load tool library, texts read as UTF-8");
    // The lines the file's code page leaves in doubt are told with the rest.
    text.TellCodePage(R.Notes);
    R.Notes.Locate(text.Lines());
    TLibLines L(text);
    L.Notes = &R.Notes;
    if (!ReadLib(L)) {
        R.Damaged = true;
        R.DamageLine = L.DamageLine();
        WriteLog("Err:FAILED, load tool library, damaged file (" + JmLib + ")");
        WriteLog("Err:Tool library damaged at line " + std::to_string(R.DamageLine));
        return false;
    }
    if (!R.Notes.Empty()) WriteLog(R.Notes.LogLine("tool library"));
    if (Glob.DefMatToNewTool && !Glob.Material.empty())
        for (TToolLib& Rec : Glob.ToolLib)
            if (Rec.Material.empty()) Rec.Material.push_back(Glob.Material[0]);
    return true;
}

// A material record runs to some 170 lines of about 20 bytes: the text is reserved for
// them at once.
std::string ToolLibText() {
    size_t records = Glob.Material.size();
    for (const TToolLib& R : Glob.ToolLib) records += 1 + R.Material.size();
    TLibText W(64 + records * 3600);
    TWritten<TToolTech> lastTech;
    TWritten<TToolOutputs> lastOuts, lastRecordOuts;
    TWritten<TToolPlunge> lastPlunge;
    W.Line("[Yorvan tool material library file]");
    W.Int("[MatLib]=", int64_t(Glob.Material.size()));
    for (size_t i = 0; i < Glob.Material.size(); ++i) {
        const TMaterial& M = Glob.Material[i];
        W.Int("[MatDef]=", int64_t(i));
        W.Name("  MatName=", M.Jmeno);
        W.Int("  MID=", M.MID);
        W.Int("  TID=", M.TID);
        WriteTech(W, M.Tech, lastTech);
        WriteOuts(W, M.Vystup, "    AirBlowUse=", lastOuts);
        WritePlunges(W, M.Zapich, lastPlunge);
        W.Line("[EndMatDef]");
    }
    W.Line("[EndMatLib]");
    W.Int("[ToolLib]=", int64_t(Glob.ToolLib.size()));
    for (size_t r = 0; r < Glob.ToolLib.size(); ++r) {
        const TToolLib& R = Glob.ToolLib[r];
        const TTool& T = R.Tool;
        W.Int("[LibRecord]=", int64_t(r));
        W.Line("  [ToolDef]");
        W.Int("    TID=", T.TID);
        W.Name("    ToolName=", T.JmNastroje);
        W.Name("    ToolMat=", T.MatNastroje);
        W.Int("    ToolType=", T.ToolType);
        W.Int("    TNum=", T.Tnum);
        W.Int("    DNum=", T.Dnum);
        W.Real("    LoDia=", T.SpodniPrumer);
        W.Real("    HiDia=", T.HorniPrumer);
        W.Real("    EdgeRad=", T.Radius);
        W.Real("    EdgeAng=", T.UhelSpicky);
        W.Real("    EdgeLen=", T.DelkaBritu);
        W.Real("    EdgeConeHeight=", T.VyskaKuzele);
        W.Int("    EdgeCount=", T.PocetBritu);
        W.Int("    MatCount=", int64_t(R.Material.size()));
        W.Line("  [EndToolDef]");
        for (size_t j = 0; j < R.Material.size(); ++j) {
            const TMaterial& M = R.Material[j];
            W.Int("  [MatDef]=", int64_t(j));
            W.Name("    MatName=", M.Jmeno);
            W.Int("    MID=", M.MID);
            W.Int("    TID=", M.TID);
            WriteTech(W, M.Tech, lastTech);
            WriteOuts(W, M.Vystup, "    AirBlowuse=", lastRecordOuts);
            W.Line("  [EndMatDef]");
            WritePlunges(W, M.Zapich, lastPlunge);
        }
        W.Line("[EndLibRecord]");
    }
    W.Line("[EndToolLib]");
    return W.Text();
}

bool ToolLibToFile(const std::string& JmLib) { return WriteFileSafe(JmLib, ToolLibText()); }

std::string LibSelectionText(bool ByTool, int SelPar, int32_t SelTID, int32_t SelMID, int32_t SelPID) {
    static const char* const Par[] = {" Par:Tool", " Par:Geo", " Par:Tech", " Par:Plunge", " Par:Outs"};
    std::string S = ByTool ? "Tool-Mat" : "Mat-Tool";
    if (SelPar >= 0 && SelPar <= 4) S += Par[SelPar];
    return S + " TID:" + std::to_string(SelTID) + " MID:" + std::to_string(SelMID) +
           " PID:" + std::to_string(SelPID);
}
