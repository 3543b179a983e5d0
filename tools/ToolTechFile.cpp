#include "tools/ToolTechFile.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ReadNotes.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolSpans.h"

namespace {

TToolArr& Tools(bool TmpCopy) { return TmpCopy ? ToolTmp : Glob.Tool; }

std::string I(int64_t V) { return std::to_string(V); }

bool Written(const TToolLayers* Only, int n) { return !Only || Only->test(size_t(n)); }

// Materials of library record Tnum that the library form writes: all (Mnum -1) or one.
std::vector<const TMaterial*> LibMaterials(int32_t Tnum, int32_t Mnum) {
    std::vector<const TMaterial*> m;
    if (Tnum < 0 || size_t(Tnum) >= ToolLibTmp.size()) return m;
    const std::vector<TMaterial>& all = ToolLibTmp[size_t(Tnum)].Material;
    for (size_t j = 0; j < all.size(); ++j)
        if (Mnum < 0 || size_t(Mnum) == j) m.push_back(&all[j]);
    return m;
}

// ---- TECH ----

// The feed Vf ends the line: without it a reopened job would lose the feed the user
// typed; a reader that stops at ApPercent finds no number there and keeps its own.
void PutTechFields(TSectionText& W, const TToolTech& T) {
    W.Int(T.MaxPwr) << ',';
    W.Int(T.MaxN) << ',';
    W.Int(T.Method) << ',';
    W.Int(T.N) << ',';
    for (Extended x : {T.Vc, T.Fz, T.Fn, T.Ae, T.Ap}) W.Real(x) << ',';
    W.Flag(T.AePercent) << ',';
    W.Flag(T.ApPercent) << ',';
    W.Real(T.Vf);
}

// Technology field k (0..11, in the layer line's order, TechNames) from its text; Tell
// is given what to say of a value not taken.
template <class FTell>
void SetTechField(TToolTech& T, int k, std::string_view f, FTell&& Tell) {
    using namespace ToolSpan;
    switch (k) {
        case 0: TakeToolValueTold(f, Count, T.MaxPwr, Tell); break;
        case 1: TakeToolValueTold(f, Count, T.MaxN, Tell); break;
        case 2: TakeToolValueTold(f, Choice(2), T.Method, Tell); break;
        case 3: TakeToolValueTold(f, Count, T.N, Tell); break;
        case 4: TakeToolValueTold(f, Size, T.Vc, Tell); break;
        case 5: TakeToolValueTold(f, Size, T.Fz, Tell); break;
        case 6: TakeToolValueTold(f, Size, T.Fn, Tell); break;
        case 7: TakeToolValueTold(f, Size, T.Ae, Tell); break;
        case 8: TakeToolValueTold(f, Size, T.Ap, Tell); break;
        case 9: TakeToolValueTold(f, Flag, T.AePercent, Tell); break;
        case 10: TakeToolValueTold(f, Flag, T.ApPercent, Tell); break;
        default: TakeToolValueTold(f, Size, T.Vf, Tell); break;
    }
}

// Tell(k, text, why) for field k not taken.
template <class FTell>
void ReadTechLine(std::string_view Value, TToolTech& T, FTell&& Tell) {
    TFieldReader r{Value};
    std::string_view f;
    auto set = [&](int k, std::string_view F) {
        SetTechField(T, k, F, [&](const std::string& Why) { Tell(k, F, Why); });
    };
    for (int k = 0; k < 10; ++k) {
        if (!r.Next(f)) return;
        set(k, f);
    }
    if (r.Next(f)) {
        set(10, f);
        set(11, r.Rest());
    } else {
        set(10, r.Rest());
    }
}

// ---- PLUNGES ----

// Plunge field k (0..19, in file order after the object number) appended.
void PutPlungeField(TSectionText& W, const TToolPlunge& P, int k) {
    switch (k) {
        case 0: W.Int(P.Method); break;
        case 1: W.Real(P.FeedTime); break;
        case 2: W.Real(P.FeedPct); break;
        case 3: W.Flag(P.FeedPercent); break;
        case 4: W.Real(P.RampAngle); break;
        case 5: W.Real(P.RampLength); break;
        case 6: W.Flag(P.RampPercent); break;
        case 7: W.Real(P.SpiralPitch); break;
        case 8: W.Real(P.SpiralAngle); break;
        case 9: W.Real(P.SpiralRad); break;
        case 10: W.Flag(P.SpiralRadPercent); break;
        case 11: W.Flag(P.SpiralDownStep); break;
        case 12: W.Flag(P.SpiralLeft); break;
        case 13: W.Real(P.TangAngle); break;
        case 14: W.Real(P.TangRad); break;
        case 15: W.Flag(P.TangEntry); break;
        case 16: W.Flag(P.TangExit); break;
        case 17: W.Flag(P.TangCenter); break;
        case 18: W.Flag(P.TangRadPercent); break;
        default: W << (P.IgnoreDepthDiv ? "true" : "false"); break;
    }
}

const char* const PlungeKeys[20] = {"Method",         "FeedTime",         "FeedPct",        "FeedPercent",
                                    "RampAngle",      "RampLength",       "RampPercent",    "SpiralPitch",
                                    "SpiralAngle",    "SpiralRad",        "SpiralRadPercent", "SpiralDownStep",
                                    "SpiralLeft",     "TangAngle",        "TangRad",        "TangEntry",
                                    "TangExit",       "TangCenter",       "TangRadPercent", "IgnoreDepthDiv"};

// The member of field k (0..18) of the list above and the values it takes: Op(member,
// values). IgnoreDepthDiv (19), written as a word, stands apart.
template <class FOp>
void PlungeField(int k, FOp&& Op) {
    using namespace ToolSpan;
    switch (k) {
        case 0: return Op(&TToolPlunge::Method, Choice(3));
        case 1: return Op(&TToolPlunge::FeedTime, Size);
        case 2: return Op(&TToolPlunge::FeedPct, Size);
        case 3: return Op(&TToolPlunge::FeedPercent, Flag);
        case 4: return Op(&TToolPlunge::RampAngle, RampAngle);
        case 5: return Op(&TToolPlunge::RampLength, Size);
        case 6: return Op(&TToolPlunge::RampPercent, Flag);
        case 7: return Op(&TToolPlunge::SpiralPitch, Size);
        case 8: return Op(&TToolPlunge::SpiralAngle, RampAngle);
        case 9: return Op(&TToolPlunge::SpiralRad, Size);
        case 10: return Op(&TToolPlunge::SpiralRadPercent, Flag);
        case 11: return Op(&TToolPlunge::SpiralDownStep, Flag);
        case 12: return Op(&TToolPlunge::SpiralLeft, Flag);
        case 13: return Op(&TToolPlunge::TangAngle, ArcAngle);
        case 14: return Op(&TToolPlunge::TangRad, Size);
        case 15: return Op(&TToolPlunge::TangEntry, Flag);
        case 16: return Op(&TToolPlunge::TangExit, Flag);
        case 17: return Op(&TToolPlunge::TangCenter, Flag);
        default: return Op(&TToolPlunge::TangRadPercent, Flag);
    }
}
constexpr int PlungeLineFields = 20;  // the fields after the object's number

// Field k of the list above from its text; Tell is given what to say of a value not taken.
template <class FTell>
void SetPlungeField(TToolPlunge& P, int k, std::string_view f, FTell&& Tell) {
    if (k < PlungeLineFields - 1) {
        PlungeField(k, [&](auto M, const TToolSpan& S) { TakeToolValueTold(f, S, P.*M, Tell); });
    } else if (SameUpper(f, "TRUE") || SameUpper(f, "FALSE")) {
        P.IgnoreDepthDiv = SameUpper(f, "TRUE");
    } else {
        Tell(std::string("nelze přečíst: hodnota zůstala, jak byla (") + (P.IgnoreDepthDiv ? "true" : "false") + ")");
    }
}

// What a line's fields set in a plunge, from a plunge another line of the same fields set.
void CopyPlungeFields(const TToolPlunge& From, TToolPlunge& To) {
    for (int k = 0; k < PlungeLineFields - 1; ++k) PlungeField(k, [&](auto M, const TToolSpan&) { To.*M = From.*M; });
    To.IgnoreDepthDiv = From.IgnoreDepthDiv;
}

// The plunge the line read last filled whole (every field there and taken), with that
// line's fields after the object's number: a line of the same fields fills its plunge
// alike. Most layers hold the plunges of every other (the defaults), and a job's section
// holds hundreds of lines.
struct TPlungeLineMemo {
    std::string_view Rest;
    const TToolPlunge* Filled = nullptr;
};

// Tell(k, text, why) for field k (of PlungeKeys) not taken.
template <class FTell>
void ReadPlungeLine(std::string_view Value, TPlungeObjects& Z, FTell&& Tell, TPlungeLineMemo* Memo = nullptr) {
    TFieldReader r{Value};
    std::string_view f;
    int32_t k = 0;
    // A line of no plunge object is told as a line missing (TLayerNotes).
    if (!r.Next(f) || !SecTrunc(f, k) || k < 0 || k >= int32_t(Z.size())) return;
    TToolPlunge& P = Z[size_t(k)];
    const std::string_view rest = Value.substr(r.Pos - 1);
    if (Memo && Memo->Filled && rest == Memo->Rest) {
        CopyPlungeFields(*Memo->Filled, P);
        Memo->Filled = &P;
        return;
    }
    bool told = false;
    auto set = [&](int i, std::string_view F) {
        SetPlungeField(P, i, F, [&](const std::string& Why) {
            told = true;
            Tell(i, F, Why);
        });
    };
    int i = 0;
    while (i < 18 && r.Next(f)) set(i++, f);
    // TangRadPercent ends a line of 20 fields; a 21st is IgnoreDepthDiv.
    const bool whole = i == 18 && r.Next(f);
    if (whole) {
        set(18, f);
        set(19, r.Rest());
    } else if (i == 18) {
        set(18, r.Rest());
    }
    if (Memo) *Memo = TPlungeLineMemo{rest, whole && !told ? &P : nullptr};
}

// ---- OUTS ----

// Output field k (0..7, in file order) appended.
void PutOutsField(TSectionText& W, const TToolOutputs& O, int k) {
    switch (k) {
        case 0: W.Flag(O.LaserUse); break;
        case 1: W.Real(O.LaserTime); break;
        case 2: W.Int(O.CoolantType); break;
        case 3: W.Real(O.CoolantTime); break;
        case 4: W.Flag(O.CoolantRapid); break;
        case 5: W.Flag(O.OfukUse); break;
        case 6: W.Int(O.OfukCount); break;
        default: W.Real(O.OfukTime); break;
    }
}

const char* const OutsKeys[8] = {"LaserUse",     "LaserTime", "CoolantType", "CoolantTime",
                                 "CoolantRapid", "OfukUse",   "OfukCount",   "OfukTime"};

template <class FTell>
void SetOutsField(TToolOutputs& O, int k, std::string_view f, FTell&& Tell) {
    using namespace ToolSpan;
    switch (k) {
        case 0: TakeToolValueTold(f, Flag, O.LaserUse, Tell); break;
        case 1: TakeToolValueTold(f, Time, O.LaserTime, Tell); break;
        case 2: TakeToolValueTold(f, Choice(Proud), O.CoolantType, Tell); break;
        case 3: TakeToolValueTold(f, Time, O.CoolantTime, Tell); break;
        case 4: TakeToolValueTold(f, Flag, O.CoolantRapid, Tell); break;
        case 5: TakeToolValueTold(f, Flag, O.OfukUse, Tell); break;
        case 6: TakeToolValueTold(f, Count, O.OfukCount, Tell); break;
        default: TakeToolValueTold(f, Time, O.OfukTime, Tell); break;
    }
}

template <class FTell>
void ReadOutsLine(std::string_view Value, TToolOutputs& O, FTell&& Tell) {
    TFieldReader r{Value};
    std::string_view f;
    auto set = [&](int k, std::string_view F) {
        SetOutsField(O, k, F, [&](const std::string& Why) { Tell(k, F, Why); });
    };
    for (int k = 0; k < 7; ++k) {
        if (!r.Next(f)) return;
        set(k, f);
    }
    set(7, r.Rest());
}

// Layer of a key that is exactly "T" + n (n 1..64); 0 otherwise.
int LayerKey(std::string_view K) {
    std::string_view rest;
    const int n = LayerOfKey(K, rest);
    return rest.empty() ? n : 0;
}

// How a layer section's lines are written: the fields of a line (Fields, or Older in
// the shorter form of older files) named by Names, Lines of them per layer (each
// starting with its number, 0..Lines-1, when there are more).
struct TLayerForm {
    const char* Name;
    size_t Fields, Older;
    const char* const* Names;
    size_t Lines = 1;
};

constexpr const char* TechNames[12] = {"MaxPwr", "MaxN", "Method", "N", "Vc", "Fz",
                                       "Fn", "Ae", "Ap", "AePercent", "ApPercent", "Vf"};
constexpr const char* PlungeNames[21] = {"obj", "Method", "FeedTime", "FeedPct", "FeedPercent", "RampAngle",
                                         "RampLength", "RampPercent", "SpiralPitch", "SpiralAngle", "SpiralRad",
                                         "SpiralRadPercent", "SpiralDownStep", "SpiralLeft", "TangAngle", "TangRad",
                                         "TangEntry", "TangExit", "TangCenter", "TangRadPercent", "IgnoreDepthDiv"};
constexpr const char* OutsNames[8] = {"LaserUse", "LaserTime", "CoolantType", "CoolantTime",
                                      "CoolantRapid", "OfukUse", "OfukCount", "OfukTime"};
const TLayerForm TechForm{"TECH", 12, 11, TechNames};
const TLayerForm PlungesForm{"PLUNGES", 21, 20, PlungeNames, std::tuple_size_v<TPlungeObjects>};
const TLayerForm OutsForm{"OUTS", 8, 8, OutsNames};

// What a layer section holds otherwise than its writer writes it, told in Notes: a line
// of more or fewer fields (the last field of a shorter line is not read: it may be cut),
// a line that is none of the section's, and, in a file the writer made, a layer's line
// that is not there (told at the section's end line, End).
class TLayerNotes {
public:
    TLayerNotes(const TLayerForm& Form, TReadNotes* Notes) : Form(Form), Notes(Notes) {}
    void Line(const TSectionLine& L, int N) {
        if (!Notes) return;
        if (!N || !L.HasVal) {
            // The plunge section's column line names its fields.
            if (!L.Key.empty() && !(Form.Lines > 1 && !L.HasVal && L.Key.substr(0, 4) == "obj,"))
                Notes->AddAt(L.Text, Notes->Quoted(L.Text) + " nerozpoznán: řádek vynechán");
            return;
        }
        const size_t fields = size_t(std::count(L.Val.begin(), L.Val.end(), ',')) + 1;
        if (Form.Lines > 1) {
            int32_t k = 0;
            if (SecTrunc(L.Val.substr(0, L.Val.find(',')), k) && k >= 0 && size_t(k) < Form.Lines) Seen[size_t(N)] |= 1u << k;
        } else {
            Seen[size_t(N)] = 1;
        }
        const std::string what = "řádek T" + std::to_string(N) + "= oddílu " + Form.Name;
        if (fields == Form.Fields || fields == Form.Older) return;
        if (fields > Form.Fields)
            Notes->AddAt(L.Text, what + " má " + std::to_string(fields) + " polí místo " + std::to_string(Form.Fields) +
                                     " (čárka navíc, snad desetinná čárka v čísle): nepřečten, nástroj hladiny " +
                                     std::to_string(N) + " má tyto údaje, jaké měl");
        else
            Notes->AddAt(L.Text, what + " je zkrácen (" + std::to_string(fields) + " polí z " +
                                     std::to_string(Form.Fields) + "): pole od „" + Form.Names[fields - 1] +
                                     "“ dál nepřečtena, nástroj hladiny je má, jaká měl");
    }
    void Missing(std::string_view End) {
        if (!Notes || !Notes->Whole) return;
        const uint32_t all = (1u << Form.Lines) - 1;
        for (int n = 1; n <= ToolLayerCount; ++n)
            if (Seen[size_t(n)] != all)
                Notes->AddAt(End, std::string("chybí ") + (Form.Lines > 1 ? "řádky" : "řádek") + " T" + std::to_string(n) +
                                      "= oddílu " + Form.Name + ": nástroj hladiny " + std::to_string(n) +
                                      " má tyto údaje, jaké měl");
    }

private:
    const TLayerForm& Form;
    TReadNotes* Notes;
    std::array<uint32_t, ToolLayerCount + 1> Seen{};
};

// The lines of File when none are given, read into one text, Read(lines) called over
// them and the notes then located among them; Read(*Lines) otherwise. False, with
// "Err:FAILED Load tool <What>", for a file missing or not read.
template <typename F>
bool OverLines(const std::string& File, const TLineViews* Lines, const char* What, TReadNotes* Notes, F Read) {
    if (Lines) return Read(*Lines);
    std::string bytes;
    TReadRefusal why;
    if (!TextFileExists(File)) {
        WriteLog(std::string("Err:FAILED Load tool ") + What + ", file not found");
        return false;
    }
    if (!ReadFileBytes(File, bytes, TextFileMaxBytes, &why)) {
        WriteLog(std::string("Err:FAILED Load tool ") + What + ", " + why.Log().substr(4));
        return false;
    }
    const TLineViews views = SplitTextLineViews(bytes);
    const bool ok = Read(views);
    if (Notes) Notes->Locate(views);
    return ok;
}

// The text of field Field of a layer line as a note names it: "řádek T3= oddílu TECH:
// pole „Vc“ (abc)".
std::string LayerFieldName(const TReadNotes& Notes, const TLayerForm& Form, int N, size_t Field, std::string_view F) {
    return "řádek T" + std::to_string(N) + "= oddílu " + Form.Name + ": pole „" + Form.Names[Field] + "“ (" +
           Notes.Utf8Text(F.substr(0, 20)) + ")";
}

// The common frame of the three layer readers: Apply(n, line, tell) reads the line of
// layer n, tell(k, text, why) telling field k of Form.Names not taken.
template <typename F>
bool LoadLayerSection(const std::string& File, const TLineViews* Lines, const char* Start,
                      const char* End, const char* What, F Apply, const TLayerForm& Form,
                      TReadNotes* Notes = nullptr) {
    return OverLines(File, Lines, What, Notes, [&](const TLineViews& Lines) {
        std::optional<TLayerNotes> told;
        if (Notes) told.emplace(Form, Notes);
        auto each = [&](const TSectionLine& l) {
            const int n = LayerKey(l.Key);
            // A comma more than the form has (a decimal comma typed into a number) would
            // move every later field onto the next one's place: such a line is not read.
            const bool over = size_t(std::count(l.Val.begin(), l.Val.end(), ',')) + 1 > Form.Fields;
            if (n && l.HasVal && !over)
                Apply(n, l.Val, [&](size_t k, std::string_view f, const std::string& Why) {
                    if (Notes) Notes->AddAt(l.Text, LayerFieldName(*Notes, Form, n, k, f) + " " + Why);
                });
            if (told) told->Line(l, n);
        };
        // Taken one by one where they are (a job's PLUNGES section holds hundreds).
        const size_t first = SectionStart(Lines, Start);
        if (first == std::string::npos) return false;
        const size_t end = ForEachSectionLine(Lines, first, End, each);
        if (told) {
            if (!SectionEnded(Lines, end, End) && Notes->Whole)
                Notes->AddAt(end < Lines.size() ? Lines[end] : Lines.back(),
                             std::string("oddíl ") + Start + " nemá koncový řádek " + End);
            told->Missing(end < Lines.size() ? Lines[end] : Lines.back());
        }
        return true;
    });
}

void SaveStartLog(const std::string& File, const char* What, int32_t Tnum, int32_t Mnum) {
    WriteLog(std::string("Sys:Save Tool ") + What + " Start (" + File + ", Tnum:" + I(Tnum) + ", Mnum:" + I(Mnum) + ")");
}
void SaveEndLog(const char* What) { WriteLog(std::string("Sys:Save Tool ") + What + " End"); }

// Text(Out) appends the section.
template <typename F>
bool SaveSection(const std::string& File, const char* What, int32_t Tnum, int32_t Mnum, F Text) {
    SaveStartLog(File, What, Tnum, Mnum);
    std::string text;
    Text(text);
    const bool ok = WriteSectionText(File, text);
    if (!ok) WriteLog(std::string("Err:FAILED Save tool ") + What);
    SaveEndLog(What);
    return ok;
}

// The job file's form: the live layer tools appended to the job's text.
template <typename F>
bool JobSection(const std::string& File, const char* What, std::string& Out, F Text) {
    SaveStartLog(File, What, -1, -1);
    Text(Out);
    SaveEndLog(What);
    return true;
}

// The lines of a section's text (texts travel on one line).
template <typename F>
std::vector<std::string> LinesOf(F Text) {
    std::string t;
    Text(t);
    return SplitTextLines(t);
}

// Library record Tnum's material that block j of a library file goes to; nullptr: none.
TMaterial* LibTarget(int32_t Tnum, int32_t Mnum, int j) {
    if (Tnum < 0 || size_t(Tnum) >= ToolLibTmp.size()) return nullptr;
    std::vector<TMaterial>& m = ToolLibTmp[size_t(Tnum)].Material;
    const int64_t idx = Mnum >= 0 ? (j == 0 ? Mnum : -1) : j;
    return idx >= 0 && size_t(idx) < m.size() ? &m[size_t(idx)] : nullptr;
}

// The key lines of a library section, block by block: a block starts at a line Starts
// (a material's name, or its first plunge object's method), and goes into library record
// Tnum's material LibTarget gives for it. KeyOf gives the field of a key line (-1: none
// of the section's), Set(M, k, value, tell) reads it, Kept(M, k) is what the field holds
// as the file writes it. Told in Notes: a value not taken, a line of no key, a block
// that has no material to go to and, in a whole file (Notes->Whole), a field of a block
// that the block lacks. False when the section or its first block is not there.
struct TLibBlocks {
    const char *Start, *End, *What;
    size_t Fields;
    std::function<bool(const TSectionLine&)> Starts;
    std::function<int(const TSectionLine&)> KeyOf;
    std::function<std::string(size_t)> KeyName;
    std::function<void(TMaterial&, int, std::string_view, const std::function<void(const std::string&)>&)> Set;
    std::function<std::string(const TMaterial&, int)> Kept;
};

bool LoadLibBlocks(const std::string& File, const TLineViews* Lines, int32_t Tnum, int32_t Mnum, TReadNotes* Notes,
                   const TLibBlocks& B) {
    if (!LibTarget(Tnum, Mnum, 0)) return false;
    return OverLines(File, Lines, B.What, Notes, [&](const TLineViews& Lines) {
        std::vector<TSectionLine> L;
        bool found = false;
        SectionOfLines(Lines, B.Start, B.End, L, found);
        if (!found) return false;
        int j = -1;
        TMaterial* M = nullptr;
        std::vector<bool> seen;
        auto missing = [&] {
            if (!M || !Notes || !Notes->Whole) return;
            for (size_t k = 0; k < B.Fields; ++k)
                if (!seen[k])
                    Notes->Add(0, "materiál „" + M->Jmeno + "“: chybí řádek " + B.KeyName(k) +
                                      "=: hodnota zůstala, jak byla (" + B.Kept(*M, int(k)) + ")");
        };
        for (const TSectionLine& l : L) {
            if (B.Starts(l)) {
                missing();
                M = LibTarget(Tnum, Mnum, ++j);
                seen.assign(B.Fields, false);
                if (!M && Notes)
                    Notes->AddAt(l.Text, Notes->Quoted(l.Text) + (Mnum >= 0 ? ": materiál vynechán, do vybraného "
                                                                              "materiálu se načítá první v souboru"
                                                                            : ": materiál vynechán, nástroj jich "
                                                                              "tolik nemá"));
            }
            const int k = l.HasVal ? B.KeyOf(l) : -1;
            if (k < 0) {
                if (Notes && l.HasVal && !B.Starts(l))
                    Notes->AddAt(l.Text, Notes->Quoted(l.Text) + " nerozpoznán: řádek vynechán");
                continue;
            }
            if (!M) continue;
            seen[size_t(k)] = true;
            B.Set(*M, k, l.Val, [&](const std::string& Why) {
                if (Notes) Notes->AddAt(l.Text, Notes->Quoted(l.Text) + " " + Why);
            });
        }
        missing();
        return j >= 0;
    });
}

// The comma field k of the text Put writes.
std::string FieldOf(const std::function<void(TSectionText&)>& Put, int k) {
    std::string t;
    TSectionText W{t};
    Put(W);
    size_t from = 0;
    for (int i = 0; i < k; ++i) {
        from = t.find(',', from);
        if (from == std::string::npos) return {};
        ++from;
    }
    return t.substr(from, t.find(',', from) - from);
}

// The keys of the library form's technology block, in the layer line's order.
constexpr const char* LibTechKeys[12] = {"MaxPwr", "MaxN", "Method", "N",  "Vc",        "Fz",
                                         "Fn",     "Ae",   "Ap",     "Aepercent", "ApPercent", "Vf"};

}  // namespace

namespace ToolFile {

void AppendToolTech(std::string& Out, bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only) {
    TSectionText W{Out};
    W << "TECH";
    W.End();
    if (Tnum < 0) {
        const TToolArr& A = Tools(TmpCopy);
        for (int n = 1; n <= ToolLayerCount; ++n) {
            if (!Written(Only, n)) continue;
            W << "  T";
            W.Int(n) << '=';
            PutTechFields(W, A[n].Material.Tech);
            W.End();
        }
    } else {
        for (const TMaterial* M : LibMaterials(Tnum, Mnum)) {
            const TToolTech& T = M->Tech;
            W << "MatName=" << Utf8ToCp1250(M->Jmeno);
            W.End() << "  MaxPwr=";
            W.Int(T.MaxPwr).End() << "  MaxN=";
            W.Int(T.MaxN).End() << "  Method=";
            W.Int(T.Method).End() << "  N=";
            W.Int(T.N).End() << "  Vc=";
            W.Real(T.Vc).End() << "  Fz=";
            W.Real(T.Fz).End() << "  Fn=";
            W.Real(T.Fn).End() << "  Ae=";
            W.Real(T.Ae).End() << "  Ap=";
            W.Real(T.Ap).End() << "  Aepercent=";
            W.Flag(T.AePercent).End() << "  ApPercent=";
            W.Flag(T.ApPercent).End() << "  Vf=";
            W.Real(T.Vf).End() << "EndMat";
            W.End();
        }
    }
    W << "ENDTECH";
    W.End();
}

void AppendToolPlunges(std::string& Out, bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only) {
    TSectionText W{Out};
    W << "PLUNGES";
    W.End() << "obj,typ,Ftim,Fpct,FPB,RA,RL,RPB,SP,SR,SRPB,SDS,SL,TA,TR,TIN,TOU,TCN,TRPB";
    W.End();
    // All six plunge objects, surfacing included, so that a reopened job keeps it.
    // The tools' materials repeat the same plunge settings in most objects (every
    // material starts from the built-in ones): settings equal to those written last
    // are copied from there (equal numbers are written alike, 0 and -0 too).
    if (Tnum < 0) {
        // Per object: the settings written last and where their fields lie in Out.
        struct TLast {
            const TToolPlunge* P = nullptr;
            size_t From = 0, Count = 0;
        };
        std::array<TLast, std::tuple_size_v<TPlungeObjects>> last{};
        const TToolArr& A = Tools(TmpCopy);
        for (int n = 1; n <= ToolLayerCount; ++n) {
            if (!Written(Only, n)) continue;
            const TPlungeObjects& Z = A[n].Material.Zapich;
            for (size_t k = 0; k < Z.size(); ++k) {
                W << "  T";
                W.Int(n) << '=';
                W.Int(int64_t(k));
                if (last[k].P && *last[k].P == Z[k]) {
                    Out.append(Out, last[k].From, last[k].Count);
                    continue;
                }
                const size_t from = Out.size();
                for (int i = 0; i < 20; ++i) PutPlungeField(W << ',', Z[k], i);
                W.End();
                last[k] = TLast{&Z[k], from, Out.size() - from};
            }
        }
    } else {
        // Every line of an object's block names it by one digit at the same place, after
        // "  Plunge": a block of the settings before it is that block with its digit.
        static_assert(std::tuple_size_v<TPlungeObjects> <= 10);
        constexpr size_t digitAt = 8;
        for (const TMaterial* M : LibMaterials(Tnum, Mnum)) {
            size_t from = 0;
            for (size_t k = 0; k < M->Zapich.size(); ++k) {
                const size_t start = Out.size();
                if (k && M->Zapich[k] == M->Zapich[k - 1]) {
                    Out.append(Out, from, start - from);
                    for (size_t at = start; at < Out.size();) {
                        Out[at + digitAt] = char('0' + k);
                        const size_t lf = Out.find('\n', at);
                        if (lf == std::string::npos) break;
                        at = lf + 1;
                    }
                } else {
                    for (int i = 0; i < 20; ++i) {
                        W << "  Plunge";
                        W.Int(int64_t(k)) << PlungeKeys[i] << '=';
                        PutPlungeField(W, M->Zapich[k], i);
                        W.End();
                    }
                }
                from = start;
            }
        }
    }
    W << "ENDPLUNGES";
    W.End();
}

void AppendToolOuts(std::string& Out, bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only) {
    TSectionText W{Out};
    W << "OUTS";
    W.End();
    if (Tnum < 0) {
        const TToolArr& A = Tools(TmpCopy);
        for (int n = 1; n <= ToolLayerCount; ++n) {
            if (!Written(Only, n)) continue;
            W << "  T";
            W.Int(n) << '=';
            for (int i = 0; i < 8; ++i) PutOutsField(i ? W << ',' : W, A[n].Material.Vystup, i);
            W.End();
        }
    } else {
        for (const TMaterial* M : LibMaterials(Tnum, Mnum)) {
            W << "MatName=" << Utf8ToCp1250(M->Jmeno);
            W.End();
            for (int i = 0; i < 8; ++i) {
                W << "  " << OutsKeys[i] << '=';
                PutOutsField(W, M->Vystup, i);
                W.End();
            }
            W << "EndMat";
            W.End();
        }
    }
    W << "ENDOUTS";
    W.End();
}

std::vector<std::string> ToolTechLines(bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only) {
    return LinesOf([&](std::string& T) { AppendToolTech(T, TmpCopy, Tnum, Mnum, Only); });
}
std::vector<std::string> ToolPlungesLines(bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only) {
    return LinesOf([&](std::string& T) { AppendToolPlunges(T, TmpCopy, Tnum, Mnum, Only); });
}
std::vector<std::string> ToolOutsLines(bool TmpCopy, int32_t Tnum, int32_t Mnum, const TToolLayers* Only) {
    return LinesOf([&](std::string& T) { AppendToolOuts(T, TmpCopy, Tnum, Mnum, Only); });
}

bool SaveToolTechSection(const std::string& JmFile, bool TmpCopy, int32_t Tnum, int32_t Mnum) {
    return SaveSection(JmFile, "tech", Tnum, Mnum,
                       [&](std::string& T) { AppendToolTech(T, TmpCopy, Tnum, Mnum); });
}
bool SaveToolPlungesSection(const std::string& JmFile, bool TmpCopy, int32_t Tnum, int32_t Mnum) {
    return SaveSection(JmFile, "plunges", Tnum, Mnum,
                       [&](std::string& T) { AppendToolPlunges(T, TmpCopy, Tnum, Mnum); });
}
bool SaveToolOutsSection(const std::string& JmFile, bool TmpCopy, int32_t Tnum, int32_t Mnum) {
    return SaveSection(JmFile, "outs", Tnum, Mnum,
                       [&](std::string& T) { AppendToolOuts(T, TmpCopy, Tnum, Mnum); });
}

bool LoadToolTechSection(const std::string& JmFile, bool TmpCopy, const TLineViews* Lines, TReadNotes* Notes) {
    return LoadToolTechSection(JmFile, Tools(TmpCopy), Lines, Notes);
}

bool LoadToolTechSection(const std::string& JmFile, TToolArr& A, const TLineViews* Lines, TReadNotes* Notes) {
    WriteLog("Sys:Load Tool tech Start (" + JmFile + ", Tnum:-1, Mnum:-1)");
    const bool ok = LoadLayerSection(
        JmFile, Lines, "TECH", "ENDTECH", "tech",
        [&](int n, std::string_view V, const auto& Tell) { ReadTechLine(V, A[n].Material.Tech, Tell); }, TechForm,
        Notes);
    WriteLog("Sys:Load Tool tech End");
    return ok;
}

bool LoadToolPlungesSection(const std::string& JmFile, bool TmpCopy, const TLineViews* Lines, TReadNotes* Notes) {
    return LoadToolPlungesSection(JmFile, Tools(TmpCopy), Lines, Notes);
}

bool LoadToolPlungesSection(const std::string& JmFile, TToolArr& A, const TLineViews* Lines, TReadNotes* Notes) {
    WriteLog("Sys:Load Tool plunges Start (" + JmFile + ")");
    const bool ok = LoadLayerSection(
        JmFile, Lines, "PLUNGES", "ENDPLUNGES", "plunges",
        [&, memo = TPlungeLineMemo{}](int n, std::string_view V, const auto& Tell) mutable {
            // The names of the fields after the object's number.
            ReadPlungeLine(
                V, A[n].Material.Zapich,
                [&](size_t k, std::string_view F, const std::string& Why) { Tell(k + 1, F, Why); }, &memo);
        },
        PlungesForm, Notes);
    WriteLog("Sys:Load Tool plunges End");
    return ok;
}

bool LoadToolOutsSection(const std::string& JmFile, bool TmpCopy, const TLineViews* Lines, TReadNotes* Notes) {
    return LoadToolOutsSection(JmFile, Tools(TmpCopy), Lines, Notes);
}

bool LoadToolOutsSection(const std::string& JmFile, TToolArr& A, const TLineViews* Lines, TReadNotes* Notes) {
    WriteLog("Sys:Load Tool outs Start (" + JmFile + ")");
    const bool ok = LoadLayerSection(
        JmFile, Lines, "OUTS", "ENDOUTS", "outs",
        [&](int n, std::string_view V, const auto& Tell) { ReadOutsLine(V, A[n].Material.Vystup, Tell); }, OutsForm,
        Notes);
    WriteLog("Sys:Load Tool outs End");
    return ok;
}

bool LoadLibToolTech(const std::string& JmFile, int32_t Tnum, int32_t Mnum, const TLineViews* Lines,
                     TReadNotes* Notes) {
    const TLibBlocks B{"TECH", "ENDTECH", "tech", 12,
                       [](const TSectionLine& l) { return l.Key == "MatName"; },
                       [](const TSectionLine& l) {
                           for (int k = 0; k < 12; ++k)
                               if (l.Key == LibTechKeys[k]) return k;
                           return -1;
                       },
                       [](size_t k) { return std::string(LibTechKeys[k]); },
                       [](TMaterial& M, int k, std::string_view V, const std::function<void(const std::string&)>& Tell) {
                           SetTechField(M.Tech, k, V, Tell);
                       },
                       [](const TMaterial& M, int k) {
                           return FieldOf([&](TSectionText& W) { PutTechFields(W, M.Tech); }, k);
                       }};
    return LoadLibBlocks(JmFile, Lines, Tnum, Mnum, Notes, B);
}

bool LoadLibToolOuts(const std::string& JmFile, int32_t Tnum, int32_t Mnum, const TLineViews* Lines,
                     TReadNotes* Notes) {
    const TLibBlocks B{"OUTS", "ENDOUTS", "outs", 8,
                       [](const TSectionLine& l) { return l.Key == "MatName"; },
                       [](const TSectionLine& l) {
                           for (int k = 0; k < 8; ++k)
                               if (l.Key == OutsKeys[k]) return k;
                           return -1;
                       },
                       [](size_t k) { return std::string(OutsKeys[k]); },
                       [](TMaterial& M, int k, std::string_view V, const std::function<void(const std::string&)>& Tell) {
                           SetOutsField(M.Vystup, k, V, Tell);
                       },
                       [](const TMaterial& M, int k) {
                           std::string t;
                           TSectionText W{t};
                           PutOutsField(W, M.Vystup, k);
                           return t;
                       }};
    return LoadLibBlocks(JmFile, Lines, Tnum, Mnum, Notes, B);
}

bool LoadLibToolPlunges(const std::string& JmFile, int32_t Tnum, int32_t Mnum, const TLineViews* Lines,
                        TReadNotes* Notes) {
    constexpr int Objects = int(std::tuple_size_v<TPlungeObjects>);
    // "Plunge" + object + key: field object * 20 + key.
    auto keyOf = [](const TSectionLine& l) {
        if (l.Key.substr(0, 6) != "Plunge" || l.Key.size() < 8) return -1;
        const int k = l.Key[6] - '0';
        if (k < 0 || k >= Objects) return -1;
        const std::string_view key = l.Key.substr(7);
        for (int i = 0; i < 20; ++i)
            if (key == PlungeKeys[i]) return k * 20 + i;
        return -1;
    };
    // A material's group of blocks starts with the method of its first plunge object; the
    // column line names the fields.
    const TLibBlocks B{"PLUNGES", "ENDPLUNGES", "plunges", size_t(Objects) * 20,
                       [](const TSectionLine& l) { return l.HasVal && l.Key == "Plunge0Method"; },
                       keyOf,
                       [](size_t k) { return "Plunge" + std::to_string(k / 20) + PlungeKeys[k % 20]; },
                       [](TMaterial& M, int k, std::string_view V, const std::function<void(const std::string&)>& Tell) {
                           SetPlungeField(M.Zapich[size_t(k / 20)], k % 20, V, Tell);
                       },
                       [](const TMaterial& M, int k) {
                           std::string t;
                           TSectionText W{t};
                           PutPlungeField(W, M.Zapich[size_t(k / 20)], k % 20);
                           return t;
                       }};
    return LoadLibBlocks(JmFile, Lines, Tnum, Mnum, Notes, B);
}

}  // namespace ToolFile

bool JobSaveMillset(const std::string& File, bool Pack, std::string& Out) {
    AppendMillsetSection(File, Pack, false, Out);
    return true;
}
bool JobLoadMillset(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools,
                    TSpolParObr& Common) {
    return LoadMillsetLines(File, Lines, Tools, Common, &Notes);
}
bool JobSaveToolTech(const std::string& File, std::string& Out) {
    return JobSection(File, "tech", Out, [](std::string& T) { ToolFile::AppendToolTech(T, false, -1, -1); });
}
bool JobLoadToolTech(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools) {
    return ToolFile::LoadToolTechSection(File, Tools, &Lines, &Notes);
}
bool JobSaveToolPlunges(const std::string& File, std::string& Out) {
    return JobSection(File, "plunges", Out, [](std::string& T) { ToolFile::AppendToolPlunges(T, false, -1, -1); });
}
bool JobLoadToolPlunges(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools) {
    return ToolFile::LoadToolPlungesSection(File, Tools, &Lines, &Notes);
}
bool JobSaveToolOuts(const std::string& File, std::string& Out) {
    return JobSection(File, "outs", Out, [](std::string& T) { ToolFile::AppendToolOuts(T, false, -1, -1); });
}
bool JobLoadToolOuts(const std::string& File, const TLineViews& Lines, TReadNotes& Notes, TToolArr& Tools) {
    return ToolFile::LoadToolOutsSection(File, Tools, &Lines, &Notes);
}
