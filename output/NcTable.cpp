// The table of what each NC output writes: one row per output. A writer writes what
// its row says and nothing decides otherwise; the walk tells the rest.
#include "output/NcTable.h"

#include <algorithm>

#include "output/GcodeCfg.h"
#include "output/McrToolNumbers.h"
#include "output/NcOut.h"
#include "output/NcWalk.h"
#include "output/Sinumeric802.h"

Extended TNcForm::Of(Extended V) const {
    Extended w = NcWrittenValue(Decimals, V * Mult) / Mult;
    if (Limited) w = std::clamp(w, Min, Max);
    return w;
}

std::string TNcForm::Text(Extended V) const {
    Extended v = V * Mult;
    if (Limited) v = std::clamp(NcWrittenValue(Decimals, v), Min * Mult, Max * Mult);
    return Trimmed ? TrimmedNcNumber(Decimals, v) : FormatNcNumber(Decimals, v);
}

const char* NcPlungeName(int Method) {
    switch (Method) {
        case 1: return "tangenciální zápich";
        case 2: return "zápich po rampě";
        case 3: return "zápich po šroubovici";
        default: return "kolmý zápich";
    }
}

const char* NcPlungeTab(int Obj) {
    static const char* const Tabs[] = {"Body", "Otevřené", "Kontury", "Kapsa Hrub", "Kapsa Fin", "Povrch"};
    return Obj >= 0 && Obj < 6 ? Tabs[Obj] : "";
}

int NcNumberOrLayer(const TTool& T, int La) { return T.Tnum >= 1 ? T.Tnum : La; }

namespace {

// A word an output has no way to write.
TNcForm None() {
    TNcForm f;
    f.Written = false;
    return f;
}

TNcForm Form(int Decimals, Extended Mult = 1, bool Trimmed = false, std::string Why = {}) {
    TNcForm f;
    f.Decimals = Decimals;
    f.Mult = Mult;
    f.Trimmed = Trimmed;
    f.Why = std::move(Why);
    return f;
}

// The controls without a plunge strategy go straight down; a path its operation gave a
// tangential lead-in carries that approach itself.
TNcPlungeCell VerticalOnly(const TNcPlungeAsk& A) {
    if (A.Method == 0 || (A.Method == 1 && A.Lead)) return {};
    return {TNcPlungeMade::Vertical, {}};
}

// The G-code plunges: the drilling cycle or helix of a point, the ramp, the descent
// along a closed path and the helix of a pocket's roughing; a 3D polyline goes straight
// down. A point cannot ramp nor come in along a tangent: it is left out.
TNcPlungeCell GcodePlunge(const TNcPlungeAsk& A) {
    const int m = A.Method;
    if (m == 0) return {};
    if (A.Point) return m == 3 ? TNcPlungeCell{} : TNcPlungeCell{TNcPlungeMade::LeftOut, {}};
    if (A.Path3D)
        return {TNcPlungeMade::Vertical, std::string(NcPlungeName(m)) + " (" + NcPlungeTab(A.Obj) +
                                             ") u 3D polyline program nedělá, zanořeno kolmo"};
    if (m == 1) {
        if (A.Lead) return {};
        return {TNcPlungeMade::Vertical, A.Drawn ? "tangenciální zápich u nakreslených objektů program nedělá, "
                                                   "zanořeno kolmo"
                                                 : std::string("tangenciální zápich (") + NcPlungeTab(A.Obj) +
                                                       ") bez tangenciálního nájezdu operace program nedělá, "
                                                       "zanořeno kolmo"};
    }
    if (m == 3 && !A.Closed && A.Obj != poPocketRough)
        return {TNcPlungeMade::Vertical, "zápich po šroubovici u otevřeného objektu nelze, zanořeno kolmo"};
    return {};
}

std::string Key(const std::string& Word, const char* Name) { return Word.empty() ? std::string(Name) : std::string(); }

// A word of the profile: written unless empty; the key is named where it is.
TNcForm Word(const std::string& Value, const char* KeyName, int Decimals = 0, Extended Mult = 1) {
    TNcForm f = Form(Decimals, Mult);
    f.Written = !Value.empty();
    if (!f.Written) f.Why = KeyName;
    return f;
}

std::string DecimalsWhy(const char* Key, int Decimals) {
    return "Gcode.cfg: " + std::string(Key) + "=" + std::to_string(Decimals);
}

}  // namespace

TNcTable GcodeTable(const TGcodeConfig& C) {
    TNcTable t;
    t.Name = "Gcode.cfg";
    const bool changes = C.StylVymeny >= 0 && C.StylVymeny <= 3;
    // Without a tool change the first tool and every stop for one are named in comments.
    const bool named = changes || !C.OddelovacKomentare.empty();
    t.ToolCalled = [named](const TTool& T, int La) { return named ? NcToolNumber(T, La) : 0; };
    // With its own tool change file the first style writes no correction word.
    const bool correction =
        changes && !C.KorekceNastroje.empty() && !(C.StylVymeny == 0 && !C.Vymena.empty());
    t.CorrectionCalled = [correction](const TTool& T, int La) { return correction ? NcCorrectionNumber(T, La) : 0; };
    t.AxisA = Word(C.SouradniceA, "SouradniceA", C.DesetinnychMistSouradnic);
    t.AxisA.Why = t.AxisA.Written ? DecimalsWhy("DesetinnychMistSouradnic", C.DesetinnychMistSouradnic) : "SouradniceA";
    const bool spindle = !C.UrceniOtacek.empty() && !C.ZapnoutVretenoDoprava.empty();
    t.Speed = Form(C.DesetinnychMistOtacek, C.NasobitelOtacek, false,
                   spindle ? DecimalsWhy("DesetinnychMistOtacek", C.DesetinnychMistOtacek)
                           : Key(C.UrceniOtacek, "UrceniOtacek") + Key(C.ZapnoutVretenoDoprava, "ZapnoutVretenoDoprava"));
    t.Speed.Written = spindle;
    const TNcForm dwell = Form(C.DesetinnychMistProdlev, C.NasobitelProdlev, false,
                               C.UrceniProdlev.empty() ? std::string("UrceniProdlev")
                                                       : DecimalsWhy("DesetinnychMistProdlev", C.DesetinnychMistProdlev));
    t.RunUpDwell = dwell;
    t.RunUpDwell.Written = spindle && !C.UrceniProdlev.empty();
    if (!spindle) t.RunUpDwell.Why = t.Speed.Why;
    t.CoolantDwell = dwell;
    t.CoolantDwell.Written = !C.UrceniProdlev.empty();
    t.Coolant[Vzduch] = Word(C.ZapnoutVzduchoveChlazeni, "ZapnoutVzduchoveChlazeni");
    t.Coolant[Mlha] = Word(C.ZapnoutMlhoveChlazeni, "ZapnoutMlhoveChlazeni");
    t.Coolant[Proud] = Word(C.ZapnoutKapalinoveChlazeni, "ZapnoutKapalinoveChlazeni");
    t.Height = Form(C.DesetinnychMistSouradnic, C.NasobitelSouradnic, false,
                    DecimalsWhy("DesetinnychMistSouradnic", C.DesetinnychMistSouradnic));
    const std::string feedWhy = DecimalsWhy("DesetinnychMistRychlosti", C.DesetinnychMistRychlosti);
    t.Feed = Form(C.DesetinnychMistRychlosti, C.NasobitelRychlosti, false, C.RychlostPosuvu.empty() ? "RychlostPosuvu" : feedWhy);
    t.Feed.Written = !C.RychlostPosuvu.empty();
    t.PlungeFeed = t.Feed;
    t.PlungeFeed.Written = !C.RychlostZapichu.empty();
    t.PlungeFeed.Why = C.RychlostZapichu.empty() ? "RychlostZapichu" : feedWhy;
    t.Plunge = GcodePlunge;
    return t;
}

TNcTable SinumerikTable() {
    TNcTable t;
    t.Name = "Sinumeric 802";
    // The spindle reversal and the tapping cycle too (points only).
    t.Retract[Revers] = t.Retract[CyklG63] = true;
    const auto call = [](const TTool& T, char Word) {
        std::string c, rest;
        if (!MpfToolCall(T, c, rest)) return 0;
        const size_t d = c.find('D');
        return std::stoi(Word == 'T' ? c.substr(1, d - 1) : c.substr(d + 1));
    };
    t.ToolCalled = [call](const TTool& T, int) { return call(T, 'T'); };
    t.CorrectionCalled = [call](const TTool& T, int) { return call(T, 'D'); };
    t.Callable = [](const TTool& T) {
        std::string c, rest;
        return MpfToolCall(T, c, rest);
    };
    t.Uncallable = "nástroj nemá volání T..D.. (číslo nástroje a korekce ani jméno T1D1...), vrstva nebyla vyvezena";
    const std::string why = "Sinumeric 802 píše čísla na 3 desetinná místa";
    t.AxisA = None();
    t.Speed = Form(3, 1, true, why);
    t.RunUpDwell = t.CoolantDwell = Form(3, 1, true, why);
    for (TNcForm& c : t.Coolant) c = Form(0);
    t.Height = Form(3, 1, true, why);
    t.Feed = t.PlungeFeed = Form(3, 60, true, "Sinumeric 802 píše posuv v mm/min na 3 desetinná místa");
    t.Plunge = VerticalOnly;
    return t;
}

TNcTable ComagravTable() {
    TNcTable t;
    t.Name = "Comagrav";
    t.ToolCalled = NcNumberOrLayer;
    t.CorrectionCalled = [](const TTool&, int) { return 0; };
    t.AxisA = t.Speed = t.RunUpDwell = t.CoolantDwell = None();
    for (TNcForm& c : t.Coolant) c = None();
    t.Height = Form(3, 1, false, "Comagrav píše souřadnice na 3 desetinná místa");
    t.Feed = t.PlungeFeed = Form(1, 60, false, "Comagrav píše posuv v mm/min na 1 desetinné místo");
    t.Plunge = VerticalOnly;
    return t;
}

TNcTable IselTable() {
    TNcTable t;
    t.Name = "Isel";
    t.ToolCalled = NcNumberOrLayer;
    t.CorrectionCalled = [](const TTool&, int) { return 0; };
    t.AxisA = None();
    t.Speed = Form(0, 1, false, "Isel píše otáčky celé");
    t.RunUpDwell = t.CoolantDwell = Form(0, 1000, false, "Isel píše prodlevy v ms");
    // One word for air, mist and flood.
    for (TNcForm& c : t.Coolant) c = Form(0);
    t.Height = Form(0, 1000, false, "Isel píše délky v µm");
    t.Feed = t.PlungeFeed = Form(0, 1000, false, "Isel píše posuv v µm/s");
    t.FixedPlunge = 0.5L;
    t.PlungeHeightInstead = "zápich začíná 0,5 mm nad předchozí hladinou";
    t.NoRetract = false;
    t.Plunge = VerticalOnly;
    return t;
}

TNcTable DatronTable() {
    TNcTable t;
    t.Name = "Datron";
    // The numbers of the program's every layer are chosen together (no two tools share one).
    t.ToolCalled = [](const TTool&, int La) { return NumberMcrTools(NcUsedLayers()).Number[size_t(La)]; };
    t.CorrectionCalled = [](const TTool&, int) { return 0; };
    t.AxisA = t.RunUpDwell = t.CoolantDwell = None();
    for (TNcForm& c : t.Coolant) c = None();
    t.Speed = Form(3, 0.001L, true, "Datron píše otáčky v tisících ot/min na 3 desetinná místa");
    t.Height = Form(3, 1, true, "Datron píše délky na 3 desetinná místa");
    t.Feed = t.PlungeFeed = Form(3, 0.06L, true, "Datron píše posuv v m/min na 3 desetinná místa");
    t.NoRetract = false;
    t.Plunge = VerticalOnly;
    return t;
}

TNcTable GravoGraphTable() {
    TNcTable t;
    t.Name = "GravoGraph";
    // The layer label names the layer's tool by the layer's number.
    t.ToolCalled = [](const TTool&, int La) { return La; };
    t.CorrectionCalled = [](const TTool&, int) { return 0; };
    // The motor only goes on and off.
    t.AxisA = t.Speed = t.RunUpDwell = t.CoolantDwell = None();
    for (TNcForm& c : t.Coolant) c = None();
    t.Height = Form(0, 100, false, "GravoGraph píše výšky a hloubky v setinách mm");
    t.Feed = Form(0, 1, false, "GravoGraph bere jen celá čísla 1 až 35");
    t.Feed.Limited = true;
    t.Feed.Min = 1;
    t.Feed.Max = 35;
    t.PlungeFeed = t.Feed;
    t.RapidDepth = false;
    t.RapidDepthInstead = "pero jede dolů zápichovou rychlostí z výšky přejezdu";
    t.PlungeHeight = false;
    t.PlungeHeightInstead = "pero jede dolů zápichovou rychlostí z výšky přejezdu";
    t.NoRetract = false;
    t.Sloped3D = false;
    t.PlungeFeedPerKind = false;
    t.Retract[Zapich] = false;
    t.Plunge = VerticalOnly;
    return t;
}
