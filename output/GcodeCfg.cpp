#include "output/GcodeCfg.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <cmath>
#include <filesystem>
#include <variant>

#include <sys/stat.h>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/ProgramText.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "formats/TextBytes.h"

namespace {

using TStr = std::string TGcodeConfig::*;
using TInt = int TGcodeConfig::*;
using TBool = bool TGcodeConfig::*;
using TExt = Extended TGcodeConfig::*;

// What values a key takes; every other value is refused. The field's type says how the
// value is read, the rule which values of that type the writer can use.
enum TRule {
    rText,        // any text
    rWord,        // a word the writer puts before a number or a move: not empty
    rFile,        // the name of a file of the program folder (empty: none), read at loading
    rBool,        // TRUE or FALSE, in any case of letters
    rArcForm,     // A, R or P, in any case of letters, or empty for chords
    rWhole,       // any whole number
    rDecimals,    // 0 to MaxNcDecimals
    rFeedStyle,   // 0 or 1: other styles write no feed word at all
    rPositive,    // above 0, at most 1e9
    rChord,       // above 0
};

struct TKey {
    const char* Name;
    std::variant<TStr, TInt, TBool, TExt> Field;
    TRule Rule;
};

#define K(n, r) TKey{#n, &TGcodeConfig::n, r}
// The 54 keys of the profile, in the order of the record.
const TKey Keys[] = {
    K(OddelovacCislovani, rText), K(OddelovacPrikazu, rText), K(OddelovacSouradnic, rText),
    K(OddelovacKomentare, rText), K(UkonceniKomentare, rText), K(NaKonciRadku, rText), K(CislovaniRadku, rText),
    K(InkrementRadku, rWhole), K(AbsolutniSouradnice, rText), K(Rychloposuv, rWord),
    K(RozkladRychloposuvu, rBool), K(Posuv, rWord), K(ObloukCW, rText), K(ObloukCCW, rText), K(ObloukZ, rBool),
    K(SouradniceX, rWord), K(SouradniceY, rWord), K(SouradniceZ, rWord), K(SouradniceA, rText),
    K(AltSouradniceX, rText), K(AltSouradniceY, rText), K(AltSouradniceZ, rText), K(StylOblouku, rArcForm),
    K(NasobitelSouradnic, rPositive), K(DesetinnychMistSouradnic, rDecimals), K(VymenaNastroje, rText),
    K(KorekceNastroje, rText), K(StylVymeny, rWhole), K(RychlostZapichu, rText), K(RychlostPosuvu, rText),
    K(StylPosuvu, rFeedStyle), K(NasobitelRychlosti, rPositive), K(DesetinnychMistRychlosti, rDecimals),
    K(ZapnoutVretenoDoprava, rText), K(ZapnoutVretenoDoleva, rText), K(VypnoutVreteno, rText),
    K(UrceniOtacek, rText), K(NasobitelOtacek, rPositive), K(DesetinnychMistOtacek, rDecimals),
    K(UrceniProdlev, rText), K(NasobitelProdlev, rPositive), K(DesetinnychMistProdlev, rDecimals),
    K(ZapnoutVzduchoveChlazeni, rText), K(ZapnoutMlhoveChlazeni, rText), K(ZapnoutKapalinoveChlazeni, rText),
    K(VypnoutVsechnoChlazeni, rText), K(ZapnoutLaser, rText), K(VypnoutLaser, rText), K(ZapnoutOfuk, rText),
    K(VypnoutOfuk, rText), K(OdchylkaSecny, rChord), K(Hlavicka, rFile), K(Paticka, rFile), K(Vymena, rFile),
};
#undef K
constexpr size_t KeyCount = sizeof(Keys) / sizeof(Keys[0]);
static_assert(KeyCount == 54);

size_t IndexOf(const char* Name) {
    for (size_t i = 0; i < KeyCount; ++i)
        if (std::strcmp(Keys[i].Name, Name) == 0) return i;
    return KeyCount;
}

// Why a number of rule R cannot be used; empty when it can.
std::string OutOfRange(TRule R, Extended V) {
    switch (R) {
        case rDecimals:
            if (V >= 0 && V <= MaxNcDecimals) return {};
            return "leží mimo rozsah 0 až " + std::to_string(MaxNcDecimals);
        // Other styles write no feed word at all: every feed move would be refused.
        case rFeedStyle: return V == 0 || V == 1 ? std::string() : "není 0 ani 1";
        // Small enough that every length stays a number when multiplied; zero would put
        // every move at 0, and a negative length multiplier would turn every depth into a
        // height and every clearance into a plunge.
        case rPositive:
            return std::isfinite(V) && V > 0 && V <= 1e9L ? std::string() : "není kladné číslo do 1000000000";
        case rChord: return std::isfinite(V) && V > 0 ? std::string() : "není kladné číslo";
        default: return {};
    }
}

// Why Value cannot be taken for K; empty when it was put into C.
std::string Apply(const TKey& K, const std::string& Value, TGcodeConfig& C) {
    if (auto* s = std::get_if<TStr>(&K.Field)) {
        if (K.Rule == rArcForm) {
            const std::string up = UpCaseStr(Value);
            if (!up.empty() && up != "A" && up != "R" && up != "P") return "není A, R, P ani prázdná (oblouky úsečkami)";
            C.*(*s) = up;
            return {};
        }
        if (K.Rule == rWord && Value.empty()) return "je prázdná";
        C.*(*s) = Value;
    } else if (auto* b = std::get_if<TBool>(&K.Field)) {
        const std::string up = UpCaseStr(Value);
        if (up != "TRUE" && up != "FALSE") return "není TRUE ani FALSE";
        C.*(*b) = up == "TRUE";
    } else if (auto* i = std::get_if<TInt>(&K.Field)) {
        // The program's one grammar of a number; a whole number beyond an int is out of
        // every rule's range.
        const TNumberRead r = ReadWholeText(Value);
        if (!r.Ok()) return NumberFaultText(r.Fault);
        if (std::string why = OutOfRange(K.Rule, r.Value); !why.empty()) return why;
        if (std::fabs(r.Value) > 2147483647.0L) return "je příliš velké číslo";
        C.*(*i) = int(r.Value);
    } else if (auto* x = std::get_if<TExt>(&K.Field)) {
        const TNumberRead r = ReadNumberText(Value);
        if (!r.Ok()) return NumberFaultText(r.Fault);
        if (std::string why = OutOfRange(K.Rule, r.Value); !why.empty()) return why;
        C.*(*x) = r.Value;
    }
    return {};
}

// Refusals of one text: the reader that names them, and the line of each key.
struct TRefusals {
    TProgramText& Text;
    std::array<size_t, KeyCount> LineOf{};  // 0: the key is not in the text

    // The value of key Key cannot be used, Why (its predicate).
    void Value(size_t Key, std::string_view Value, const std::string& Why) {
        const std::string name = Keys[Key].Name;
        WriteLog("Err:Gcode CFG value refused (" + name + "=" + std::string(Value) + ")");
        Text.Refuse(LineOf[Key], name, Value, Why);
    }
};

// Values that are each allowed but together write a program no control can run. The
// fields keep their defaults.
void RefuseBrokenCombinations(TGcodeConfig& C, TRefusals& R) {
    const TGcodeConfig d;
    if (C.RychlostPosuvu.empty() && C.RychlostZapichu.empty()) {
        R.Value(IndexOf("RychlostPosuvu"), "", "je prázdná stejně jako RychlostZapichu: program by nezapsal žádný posuv");
        C.RychlostPosuvu = d.RychlostPosuvu;
    }
    // A comment opened by a bracket that nothing closes stops a control at the first
    // comment (an unclosed comment).
    if (C.OddelovacKomentare.find('(') != std::string::npos && C.UkonceniKomentare.find(')') == std::string::npos) {
        R.Value(IndexOf("OddelovacKomentare"), C.OddelovacKomentare,
                "otevírá komentář závorkou, kterou UkonceniKomentare ('" + C.UkonceniKomentare +
                    "') nezavírá: řízení neuzavřený komentář odmítne");
        C.OddelovacKomentare = d.OddelovacKomentare;
    }
    // Negative line numbers (N-1, N-2 ...) stop a control at the first line.
    if (!C.CislovaniRadku.empty() && C.InkrementRadku < 0) {
        R.Value(IndexOf("InkrementRadku"), std::to_string(C.InkrementRadku),
                "je záporné: řádky by se číslovaly " + C.CislovaniRadku + std::to_string(C.InkrementRadku) + ", " +
                    C.CislovaniRadku + std::to_string(2 * int64_t(C.InkrementRadku)) + " …, a řízení záporné číslo řádku odmítne");
        C.InkrementRadku = d.InkrementRadku;
    }
    // Coordinates in steps of a millimetre or more (no decimals in mm) cut nothing
    // where it was drawn.
    auto coarse = [&] { return std::pow(10.0L, -C.DesetinnychMistSouradnic) / std::fabs(C.NasobitelSouradnic) >= 1; };
    if (coarse()) {
        char scale[64];
        std::snprintf(scale, sizeof scale, "%.10Lg", C.NasobitelSouradnic);
        R.Value(IndexOf("DesetinnychMistSouradnic"), std::to_string(C.DesetinnychMistSouradnic),
                std::string("zapisuje s NasobitelSouradnic ") + scale + " souřadnice po 1 mm nebo hrubší");
        C.DesetinnychMistSouradnic = d.DesetinnychMistSouradnic;
        if (coarse()) C.NasobitelSouradnic = d.NasobitelSouradnic;
    }
    // A tool change written with an empty tool word is a bare number.
    if (C.VymenaNastroje.empty() && C.StylVymeny >= 0 && C.StylVymeny <= 3) {
        R.Value(IndexOf("VymenaNastroje"), "", "je prázdná, a výměna nástroje (StylVymeny " +
                                                   std::to_string(C.StylVymeny) + ") by zapsala jen číslo nástroje");
        C.VymenaNastroje = d.VymenaNastroje;
    }
    // Arcs written with their centre need both centre words.
    const bool centres = (C.StylOblouku == "A" || C.StylOblouku == "R") && (!C.ObloukCW.empty() || !C.ObloukCCW.empty());
    for (const TStr word : {&TGcodeConfig::AltSouradniceX, &TGcodeConfig::AltSouradniceY}) {
        if (!centres || !(C.*word).empty()) continue;
        R.Value(word == &TGcodeConfig::AltSouradniceX ? IndexOf("AltSouradniceX") : IndexOf("AltSouradniceY"), "",
                "je prázdná, a oblouky se středem (StylOblouku " + C.StylOblouku + ") by zapsaly střed bez písmene");
        C.*word = d.*word;
    }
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

// A line of a profile that sets a key of the record.
struct TCfgEntry {
    const TKey* Key;
    size_t Line;  // from 1
    std::string_view Value;
    bool Closed;  // the value ends with its quote
};

// The lines of a profile that set a key, in their order: the one parse of its text.
std::vector<TCfgEntry> ProfileEntries(const TProgramText& Text) {
    std::vector<TCfgEntry> out;
    for (size_t i = 0; i < Text.Count(); ++i) {
        const std::string_view line = Text[i];
        const TKeyValue kv = SplitKeyValue(line, GcodeKeyForm);
        if (!kv.HasValue) continue;
        const TKey* k = FindKey(kv.Key);
        if (!k) continue;
        const bool closed = line.find('\'', kv.Key.size() + 2) != std::string_view::npos;
        out.push_back(TCfgEntry{k, i + 1, kv.Value, closed});
    }
    return out;
}

// Applies the entries in their order; what cannot be taken is refused into R.
void ApplyEntries(const std::vector<TCfgEntry>& Entries, TGcodeConfig& Config, TRefusals& R) {
    for (const TCfgEntry& e : Entries) {
        const size_t i = size_t(e.Key - Keys);
        R.LineOf[i] = e.Line;
        const std::string v(e.Value);
        if (const std::string why = Apply(*e.Key, v, Config); !why.empty()) R.Value(i, e.Value, why);
    }
    RefuseBrokenCombinations(Config, R);
}

// What a text that holds no text is, for the user; empty for text.
std::string NoText(std::string_view Bytes) {
    switch (TextKindOf(Bytes)) {
        case TTextKind::Empty: return "je prázdný";
        case TTextKind::Binary: return "neobsahuje text, ale binární data";
        case TTextKind::Utf16: return "je v kódování UTF-16, ne jako text programu";
        default: return {};
    }
}

// Empty when the entries give a whole profile: every key of the record, each value closed
// by its quote (a profile the program or an editor wrote whole has both; one written
// half has not); else what the text lacks.
std::string Damage(const std::vector<TCfgEntry>& Entries) {
    std::vector<bool> seen(std::size(Keys));
    std::string cut;
    for (const TCfgEntry& e : Entries) {
        seen[size_t(e.Key - Keys)] = true;
        if (cut.empty() && !e.Closed)
            cut = "řádek " + std::to_string(e.Line) + ": hodnota klíče " + e.Key->Name + " nemá uzavírací apostrof";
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

// A link whose target cannot be reached (a share not mounted): it is the user's file,
// not a missing one.
bool DanglingLink(const std::string& Path) {
    struct stat link;
    return ::lstat(Path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

std::string UnreachableLinkText(const std::string& Path) {
    return "je odkaz na " + WriteTargetOf(Path) + ", který není dostupný (nepřipojený disk?)";
}

// Where the file a key names lies: within the program folder (by "..", or by a link,
// a name leads out of it and is refused: the NC program must not carry a file the
// profile was never meant to reach). Empty when it leads out.
std::string ProgramFileOf(const std::string& Name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(fs::path(ProgramDir), ec);
    if (ec) return {};
    const fs::path lexical = (dir / fs::path(Name).relative_path()).lexically_normal();
    // A link that leads nowhere, or round in a loop, is told as the file it is, not as a
    // place outside the folder.
    fs::path path = fs::weakly_canonical(lexical, ec);
    if (ec) path = lexical;
    const auto [end, at] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
    if (end == dir.end() && at != path.end()) return (ec ? lexical : path).string();
    return {};
}

// Where a refusal of the profile stands: the file as named to the user (Label) and the
// line, when there is one.
std::string Where(const std::string& Label, size_t Line) {
    return Label + (Line ? ", řádek " + std::to_string(Line) : std::string()) + ": ";
}

// The lines of the file key Key names (Name, on line Line of the profile named Label):
// false, with the reason in Refusal, when it cannot be used. An empty file is the user's
// choice: it gives no lines.
bool ReadNamedFile(size_t Key, const std::string& Name, const std::string& Label, size_t Line,
                   std::vector<std::string>& Lines, std::vector<std::string>& Refusal) {
    const std::string key = Keys[Key].Name;
    auto refuse = [&](const std::string& Log, const std::string& Why) {
        WriteLog("Err:FAILED Load Gcode CFG, " + key + " file " + Log + " (" + Name + ")");
        Refusal.push_back(Where(Label, Line) + "soubor " + Name + ", který jmenuje klíč " + key + ", " + Why + ".");
        return false;
    };
    const std::string path = ProgramFileOf(Name);
    if (path.empty()) {
        WriteLog("Err:NC file outside the program folder refused (" + Name + ")");
        return refuse("outside the program folder", "leží mimo složku programu " + ProgramDir);
    }
    TProgramText text(path);
    if (!text.Read()) {
        if (text.Refusal.FoundNothing() && DanglingLink(path))
            return refuse("is a link leading nowhere", UnreachableLinkText(path));
        if (text.Refusal.FoundNothing()) return refuse("not found", "neexistuje (" + path + ")");
        return refuse(text.Refusal.Log().substr(4), "nelze použít: " + text.Refusal.Text());
    }
    switch (TextKindOf(text.Bytes())) {
        case TTextKind::Binary: return refuse("binary", "neobsahuje text, ale binární data");
        case TTextKind::Utf16: return refuse("UTF-16", "je v kódování UTF-16, ne jako text programu");
        default: break;
    }
    Lines.assign(text.Lines().begin(), text.Lines().end());
    return true;
}

}  // namespace

bool ParseGcodeCfgLine(const std::string& Line, std::string& Key, std::string& Value) {
    const TKeyValue kv = SplitKeyValue(Line, GcodeKeyForm);
    if (!kv.HasValue) return false;
    Key = kv.Key;
    Value = kv.Value;
    return true;
}

void ApplyGcodeCfgText(const std::string& Bytes, TGcodeConfig& Config, std::vector<std::string>& Refused,
                       const std::string& File) {
    TProgramText text(File);
    text.Take(Bytes);
    TRefusals r{text};
    ApplyEntries(ProfileEntries(text), Config, r);
    for (const TRefusedValue& v : text.Refused()) Refused.push_back(text.RefusalText(v));
}

std::vector<std::string> GcodeCfgLines(const TGcodeConfig& Config) {
    std::vector<std::string> out;
    for (const TKey& k : Keys) {
        std::string v;
        if (auto* s = std::get_if<TStr>(&k.Field)) v = Config.*(*s);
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

TGcodeCfgRead LoadGcodeCfg(TGcodeConfig& Config) {
    const std::string path = ProgramDir + "/Gcode.cfg";
    WriteLog("Sys:Load Gcode CFG Start (" + path + ")");
    Config = TGcodeConfig();
    TGcodeCfgRead read;
    // A profile that is there but does not give the whole profile is refused like one
    // that cannot be read: a program on the built-in settings in its place would be
    // written for other units and feeds than the machine's.
    auto refuse = [&](const std::string& Log, const std::string& Why) {
        WriteLog("Err:FAILED Load Gcode CFG, " + Log + " (" + path + ")");
        read.Refusal.push_back("Soubor nastavení " + path + " " + Why + ". Nastavení Gcode.cfg nebylo načteno.");
    };
    TProgramText text(path);
    if (text.Read()) {
        const std::vector<TCfgEntry> entries = ProfileEntries(text);
        std::string damage = NoText(text.Bytes());
        if (damage.empty()) damage = Damage(entries);
        if (!damage.empty()) {
            refuse("profile not whole", damage);
        } else {
            // A value the writer cannot use, or a file it names that cannot be read, is
            // not replaced by anything: the program would not be the one the profile says.
            const std::string label = "Soubor nastavení " + path;
            TRefusals r{text};
            ApplyEntries(entries, Config, r);
            for (const TRefusedValue& v : text.Refused()) read.Refusal.push_back(text.RefusalText(v, label));
            for (const char* key : {"Hlavicka", "Vymena", "Paticka"}) {
                const size_t k = IndexOf(key);
                const std::string& name = Config.*std::get<TStr>(Keys[k].Field);
                if (name.empty()) continue;
                std::vector<std::string>& lines = key[0] == 'H'   ? Config.HlavickaLines
                                                  : key[0] == 'V' ? Config.VymenaLines
                                                                  : Config.PatickaLines;
                ReadNamedFile(k, name, label, r.LineOf[k], lines, read.Refusal);
            }
            if (read.Refused()) WriteLog("Err:FAILED Load Gcode CFG, values refused (" + path + ")");
        }
    } else if (text.Refusal.FoundNothing() && DanglingLink(path)) {
        // A link to a profile that is not reachable (a share not mounted) is the user's
        // profile, not a missing one.
        refuse("link leads nowhere", UnreachableLinkText(path));
    } else if (text.Refusal.FoundNothing()) {
        WriteLog("Err:FAILED Load Gcode CFG, file not exist (" + path + ")");
        // Without the file feeds are written in mm/s and no units word: the user
        // must know before the program reaches a machine.
        read.Warnings.push_back("Gcode.cfg v adresáři programu chybí: platí vestavěné nastavení "
                                "(posuvy v mm/s, bez G21)");
    } else {
        // The user's profile is there but refused (too large, a folder or a FIFO in its
        // place): not missing, and no reason for the built-in settings.
        WriteLog("Err:FAILED Load Gcode CFG, " + text.Refusal.Log().substr(4));
        read.Refusal.push_back(text.Refusal.Text() + " Nastavení Gcode.cfg nebylo načteno.");
    }
    WriteLog("Sys:Load Gcode CFG End");
    return read;
}
