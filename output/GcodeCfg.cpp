#include "output/GcodeCfg.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <cmath>
#include <variant>

#include <sys/stat.h>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "formats/TextBytes.h"

namespace {

using TStr = std::string TGcodeConfig::*;
using TInt = int TGcodeConfig::*;
using TBool = bool TGcodeConfig::*;
using TExt = Extended TGcodeConfig::*;
// StylOblouku keeps only its first character, upper-cased.
struct TFirstChar {
    TStr Field;
};
// What values a number field accepts; others are refused.
enum TRule { rAny, rDecimals, rPositive, rNotZero, rFeedStyle, rChord };

struct TKey {
    const char* Name;
    std::variant<TStr, TInt, TBool, TExt, TFirstChar> Field;
    TRule Rule = rAny;
};

#define S(n) TKey{#n, &TGcodeConfig::n}
#define N(n, r) TKey{#n, &TGcodeConfig::n, r}
const TKey Keys[] = {
    S(OddelovacCislovani), S(OddelovacPrikazu), S(OddelovacSouradnic), S(OddelovacKomentare),
    S(UkonceniKomentare), S(NaKonciRadku), S(CislovaniRadku), S(InkrementRadku),
    S(AbsolutniSouradnice), S(Rychloposuv), S(RozkladRychloposuvu), S(Posuv), S(ObloukCW), S(ObloukCCW),
    S(ObloukZ), S(SouradniceX), S(SouradniceY), S(SouradniceZ), S(SouradniceA), S(AltSouradniceX),
    S(AltSouradniceY), S(AltSouradniceZ), TKey{"StylOblouku", TFirstChar{&TGcodeConfig::StylOblouku}},
    N(NasobitelSouradnic, rNotZero), N(DesetinnychMistSouradnic, rDecimals), S(VymenaNastroje),
    S(KorekceNastroje), S(StylVymeny), S(RychlostZapichu), S(RychlostPosuvu), N(StylPosuvu, rFeedStyle),
    N(NasobitelRychlosti, rPositive), N(DesetinnychMistRychlosti, rDecimals), S(ZapnoutVretenoDoprava),
    S(ZapnoutVretenoDoleva), S(VypnoutVreteno), S(UrceniOtacek), N(NasobitelOtacek, rPositive),
    N(DesetinnychMistOtacek, rDecimals), S(UrceniProdlev), N(NasobitelProdlev, rPositive),
    N(DesetinnychMistProdlev, rDecimals), S(ZapnoutVzduchoveChlazeni), S(ZapnoutMlhoveChlazeni),
    S(ZapnoutKapalinoveChlazeni), S(VypnoutVsechnoChlazeni), S(ZapnoutLaser), S(VypnoutLaser),
    S(ZapnoutOfuk), S(VypnoutOfuk), N(OdchylkaSecny, rChord), S(Hlavicka), S(Paticka), S(Vymena),
};
#undef S
#undef N
static_assert(sizeof(Keys) / sizeof(Keys[0]) == 54);

bool Accepts(TRule Rule, Extended V) {
    switch (Rule) {
        case rDecimals: return V >= 0 && V <= MaxNcDecimals;
        // Above 0 and small enough that every length stays a number when multiplied.
        case rPositive: return std::isfinite(V) && V > 0 && V <= 1e9L;
        // A negative multiplier mirrors the program; zero would put every move at 0.
        case rNotZero: return std::isfinite(V) && V != 0 && std::fabs(V) <= 1e9L;
        // Other styles write no feed word at all: every feed move would be refused.
        case rFeedStyle: return V == 0 || V == 1;
        case rChord: return std::isfinite(V) && V > 0;
        default: return true;
    }
}

bool ToInt(const std::string& S, int& V) {
    const char* b = S.data();
    const char* e = b + S.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, V);
    return b != e && r.ec == std::errc() && r.ptr == e;
}

void Refuse(const std::string& Key, const std::string& Value, std::vector<std::string>& Refused) {
    WriteLog("Err:Gcode CFG value refused (" + Key + "=" + Value + ")");
    Refused.push_back("Gcode.cfg: nepřípustná hodnota klíče " + Key + " (" + Value + ")");
}

void Apply(const TKey& K, const std::string& Value, TGcodeConfig& C, std::vector<std::string>& Refused) {
    auto refuse = [&] { Refuse(K.Name, Value, Refused); };
    if (auto* s = std::get_if<TStr>(&K.Field)) {
        C.*(*s) = Value;
    } else if (auto* f = std::get_if<TFirstChar>(&K.Field)) {
        C.*(f->Field) = Value.empty() ? std::string() : UpCaseStr(Value.substr(0, 1));
    } else if (auto* b = std::get_if<TBool>(&K.Field)) {
        C.*(*b) = UpCaseStr(Value) == "TRUE";
    } else if (auto* i = std::get_if<TInt>(&K.Field)) {
        int v;
        if (!ToInt(Value, v)) return;
        if (!Accepts(K.Rule, v)) return refuse();
        C.*(*i) = v;
    } else if (auto* x = std::get_if<TExt>(&K.Field)) {
        Extended v;
        if (!StrToExtCalc(Value, v, false)) return;
        if (!Accepts(K.Rule, v)) return refuse();
        C.*(*x) = v;
    }
}

// Values that are each allowed but together write a program no control can run.
void RefuseBrokenCombinations(TGcodeConfig& C, std::vector<std::string>& Refused) {
    const TGcodeConfig d;
    if (C.RychlostPosuvu.empty() && C.RychlostZapichu.empty()) {
        Refuse("RychlostPosuvu", "", Refused);
        C.RychlostPosuvu = d.RychlostPosuvu;
    }
    // Coordinates in steps of a millimetre or more (no decimals in mm) cut nothing
    // where it was drawn.
    auto coarse = [&] { return std::pow(10.0L, -C.DesetinnychMistSouradnic) / std::fabs(C.NasobitelSouradnic) >= 1; };
    if (coarse()) {
        Refuse("DesetinnychMistSouradnic", std::to_string(C.DesetinnychMistSouradnic), Refused);
        C.DesetinnychMistSouradnic = d.DesetinnychMistSouradnic;
        if (coarse()) C.NasobitelSouradnic = d.NasobitelSouradnic;
    }
}

}  // namespace

namespace {

// Key and value of a line as ParseGcodeCfgLine gives them, as views into the line.
bool ParseLine(std::string_view Line, std::string_view& Key, std::string_view& Value) {
    const size_t eq = Line.find('=');
    if (eq == std::string_view::npos) return false;
    Key = Line.substr(0, eq);
    Value = {};
    const size_t start = eq + 2;  // the character after "=" is the opening quote
    if (start > Line.size()) return true;
    const size_t close = Line.find('\'', start);
    if (close != std::string_view::npos) Value = Line.substr(start, close - start);
    return true;
}

// The entry of a key (spelled exactly), nullptr for none. Every line looks its key up:
// it is compared only with the few keys of its length.
const TKey* FindKey(std::string_view Key) {
    static constexpr size_t Longest = 31;
    static const auto byLength = [] {
        std::array<std::vector<const TKey*>, Longest + 1> t;
        for (const TKey& k : Keys) t.at(std::strlen(k.Name)).push_back(&k);
        return t;
    }();
    if (Key.size() > Longest) return nullptr;
    for (const TKey* k : byLength[Key.size()])
        if (std::memcmp(k->Name, Key.data(), Key.size()) == 0) return k;
    return nullptr;
}

}  // namespace

bool ParseGcodeCfgLine(const std::string& Line, std::string& Key, std::string& Value) {
    std::string_view key, value;
    if (!ParseLine(Line, key, value)) return false;
    Key = key;
    Value = value;
    return true;
}

void ApplyGcodeCfgText(const std::string& Bytes, TGcodeConfig& Config, std::vector<std::string>& Refused) {
    for (const std::string_view line : SplitTextLineViews(Bytes)) {
        std::string_view key, value;
        if (ParseLine(line, key, value))
            if (const TKey* k = FindKey(key)) Apply(*k, std::string(value), Config, Refused);
    }
    RefuseBrokenCombinations(Config, Refused);
}

std::vector<std::string> GcodeCfgLines(const TGcodeConfig& Config) {
    std::vector<std::string> out;
    for (const TKey& k : Keys) {
        std::string v;
        if (auto* s = std::get_if<TStr>(&k.Field)) v = Config.*(*s);
        else if (auto* f = std::get_if<TFirstChar>(&k.Field)) v = Config.*(f->Field);
        else if (auto* b = std::get_if<TBool>(&k.Field)) v = Config.*(*b) ? "TRUE" : "FALSE";
        else if (auto* i = std::get_if<TInt>(&k.Field)) v = std::to_string(Config.*(*i));
        else if (auto* x = std::get_if<TExt>(&k.Field)) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, Config.*(*x));
            v.assign(buf, r.ptr);
        }
        out.push_back(std::string(k.Name) + "='" + v + "'");
    }
    return out;
}

std::string GcodeCfgDamage(const std::string& Bytes) {
    switch (TextKindOf(Bytes)) {
        case TTextKind::Empty: return "je prázdný";
        case TTextKind::Binary: return "neobsahuje text, ale binární data";
        case TTextKind::Utf16: return "je v kódování UTF-16, ne jako text programu";
        default: break;
    }
    // Every key once at least, and every value of a key closed by its quote: a profile
    // the program or an editor wrote whole has both; one written half has not.
    std::vector<bool> seen(std::size(Keys));
    std::string cut;
    const TLineViews lines = SplitTextLineViews(Bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view key, value;
        if (!ParseLine(lines[i], key, value)) continue;
        const TKey* k = FindKey(key);
        if (!k) continue;
        seen[size_t(k - Keys)] = true;
        const size_t eq = lines[i].find('=');
        if (cut.empty() && lines[i].find('\'', eq + 2) == std::string_view::npos)
            cut = "řádek " + std::to_string(i + 1) + ": hodnota klíče " + std::string(key) + " nemá uzavírací apostrof";
    }
    std::string missing;
    size_t count = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i] && ++count <= 8) missing += std::string(missing.empty() ? "" : ", ") + Keys[i].Name;
    if (count > 8) missing += " …";
    std::string damage;
    if (count)
        damage = "není úplný: nemá " + std::to_string(count) + " z " + std::to_string(seen.size()) + " klíčů (" +
                 missing + ")";
    if (!cut.empty()) damage += (damage.empty() ? "je poškozen: " : "; ") + cut;
    return damage;
}

bool LoadGcodeCfg(TGcodeConfig& Config, std::vector<std::string>& Refused) {
    const std::string path = ProgramDir + "/Gcode.cfg";
    WriteLog("Sys:Load Gcode CFG Start (" + path + ")");
    Config = TGcodeConfig();
    std::string bytes;
    bool read = true;
    // A profile that is there but does not give the whole profile is refused like one
    // that cannot be read: a program on the built-in settings in its place would be
    // written for other units and feeds than the machine's.
    auto refuse = [&](const std::string& Log, const std::string& Why) {
        WriteLog("Err:FAILED Load Gcode CFG, " + Log + " (" + path + ")");
        Refused.push_back("Soubor nastavení " + path + " " + Why + ". Nastavení Gcode.cfg nebylo načteno.");
        read = false;
    };
    struct stat link;
    if (ReadFileBytes(path, bytes)) {
        const std::string damage = GcodeCfgDamage(bytes);
        if (damage.empty()) ApplyGcodeCfgText(bytes, Config, Refused);
        else refuse("profile not whole", damage);
    } else if (ReadFoundNothing() && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // A link to a profile that is not reachable (a share not mounted) is the user's
        // profile, not a missing one.
        refuse("link leads nowhere", "je odkaz na " + WriteTargetOf(path) + ", který není dostupný (nepřipojený disk?)");
    } else if (ReadFoundNothing()) {
        WriteLog("Err:FAILED Load Gcode CFG, file not exist (" + path + ")");
        // Without the file feeds are written in mm/s and no units word: the user
        // must know before the program reaches a machine.
        Refused.push_back("Gcode.cfg v adresáři programu chybí: zapsáno s vestavěným nastavením "
                          "(posuvy v mm/s, bez G21)");
    } else {
        // The user's profile is there but refused (too large, a folder or a FIFO in its
        // place): not missing, and no reason for the built-in settings.
        WriteLog("Err:FAILED Load Gcode CFG, " + ReadRefusalLog().substr(4));
        Refused.push_back(ReadRefusalText() + " Nastavení Gcode.cfg nebylo načteno.");
        read = false;
    }
    WriteLog("Sys:Load Gcode CFG End");
    return read;
}
