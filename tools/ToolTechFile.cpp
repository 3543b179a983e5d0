#include "tools/ToolTechFile.h"

#include <algorithm>
#include <array>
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

void ReadTechLine(std::string_view Value, TToolTech& T) {
    TFieldReader r{Value};
    std::string_view f;
    int32_t i = 0;
    if (!r.Next(f)) return;
    SecTrunc(f, T.MaxPwr);
    if (!r.Next(f)) return;
    SecTrunc(f, T.MaxN);
    if (!r.Next(f)) return;
    if (SecTrunc(f, i) && i >= 0 && i <= 255) T.Method = uint8_t(i);
    if (!r.Next(f)) return;
    SecTrunc(f, T.N);
    for (Extended* x : {&T.Vc, &T.Fz, &T.Fn, &T.Ae, &T.Ap}) {
        if (!r.Next(f)) return;
        SecNum(f, *x);
    }
    if (!r.Next(f)) return;
    SecFlag(f, T.AePercent);
    if (r.Next(f)) {
        SecFlag(f, T.ApPercent);
        SecNum(r.Rest(), T.Vf);
    } else {
        SecFlag(r.Rest(), T.ApPercent);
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

// Field k of the list above from its text.
void SetPlungeField(TToolPlunge& P, int k, std::string_view f) {
    int32_t i = 0;
    switch (k) {
        case 0:
            if (SecTrunc(f, i) && i >= 0 && i <= 255) P.Method = uint8_t(i);
            break;
        case 1: SecNum(f, P.FeedTime); break;
        case 2: SecNum(f, P.FeedPct); break;
        case 3: SecFlag(f, P.FeedPercent); break;
        case 4: SecNum(f, P.RampAngle); break;
        case 5: SecNum(f, P.RampLength); break;
        case 6: SecFlag(f, P.RampPercent); break;
        case 7: SecNum(f, P.SpiralPitch); break;
        case 8: SecNum(f, P.SpiralAngle); break;
        case 9: SecNum(f, P.SpiralRad); break;
        case 10: SecFlag(f, P.SpiralRadPercent); break;
        case 11: SecFlag(f, P.SpiralDownStep); break;
        case 12: SecFlag(f, P.SpiralLeft); break;
        case 13: SecNum(f, P.TangAngle); break;
        case 14: SecNum(f, P.TangRad); break;
        case 15: SecFlag(f, P.TangEntry); break;
        case 16: SecFlag(f, P.TangExit); break;
        case 17: SecFlag(f, P.TangCenter); break;
        case 18: SecFlag(f, P.TangRadPercent); break;
        default: P.IgnoreDepthDiv = SameUpper(f, "TRUE"); break;
    }
}

void ReadPlungeLine(std::string_view Value, TPlungeObjects& Z) {
    TFieldReader r{Value};
    std::string_view f;
    int32_t k = 0;
    if (!r.Next(f) || !SecTrunc(f, k) || k < 0 || k >= int32_t(Z.size())) return;
    TToolPlunge& P = Z[size_t(k)];
    for (int i = 0; i < 18; ++i) {
        if (!r.Next(f)) return;
        SetPlungeField(P, i, f);
    }
    // TangRadPercent ends a line of 20 fields; a 21st is IgnoreDepthDiv.
    if (r.Next(f)) {
        SetPlungeField(P, 18, f);
        SetPlungeField(P, 19, r.Rest());
    } else {
        SetPlungeField(P, 18, r.Rest());
    }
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

void SetOutsField(TToolOutputs& O, int k, std::string_view f) {
    int32_t i = 0;
    switch (k) {
        case 0: SecFlag(f, O.LaserUse); break;
        case 1: SecNum(f, O.LaserTime); break;
        case 2:
            if (SecTrunc(f, i) && i >= Zadne && i <= Proud) O.CoolantType = TChlaz(i);
            break;
        case 3: SecNum(f, O.CoolantTime); break;
        case 4: SecFlag(f, O.CoolantRapid); break;
        case 5: SecFlag(f, O.OfukUse); break;
        case 6: SecTrunc(f, O.OfukCount); break;
        default: SecNum(f, O.OfukTime); break;
    }
}

void ReadOutsLine(std::string_view Value, TToolOutputs& O) {
    TFieldReader r{Value};
    std::string_view f;
    for (int k = 0; k < 7; ++k) {
        if (!r.Next(f)) return;
        SetOutsField(O, k, f);
    }
    SetOutsField(O, 7, r.Rest());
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
                                     ": pole od „" + Form.Names[Form.Fields - 1] + "“ dál nepřečtena");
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

// The common frame of the three layer readers.
template <typename F>
bool LoadLayerSection(const std::string& File, const TLineViews* Lines, const char* Start,
                      const char* End, const char* What, F Apply, const TLayerForm* Form = nullptr,
                      TReadNotes* Notes = nullptr) {
    std::optional<TLayerNotes> told;
    if (Form && Notes) told.emplace(*Form, Notes);
    auto each = [&Apply, &told](const TSectionLine& l) {
        const int n = LayerKey(l.Key);
        if (n && l.HasVal) Apply(n, l.Val);
        if (told) told->Line(l, n);
    };
    // Lines read already are taken one by one where they are (a job's PLUNGES section
    // holds hundreds).
    if (Lines) {
        const size_t first = SectionStart(*Lines, Start);
        if (first == std::string::npos) return false;
        const size_t end = ForEachSectionLine(*Lines, first, End, each);
        if (told) {
            if (!SectionEnded(*Lines, end, End) && Notes->Whole)
                Notes->AddAt(end < Lines->size() ? (*Lines)[end] : Lines->back(),
                             std::string("oddíl ") + Start + " nemá koncový řádek " + End);
            told->Missing(end < Lines->size() ? (*Lines)[end] : Lines->back());
        }
        return true;
    }
    std::vector<TSectionLine> L;
    std::vector<std::string> read;
    if (!TextFileExists(File)) {
        WriteLog(std::string("Err:FAILED Load tool ") + What + ", file not found");
        return false;
    }
    if (!SectionOfFileOrLines(File, nullptr, Start, End, read, L)) return false;
    for (const TSectionLine& l : L) each(l);
    return true;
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

// Blocks "MatName=" .. "EndMat" of a library TECH or OUTS file, each key line "  " + key.
template <typename F>
bool LoadLibBlocks(const std::string& File, const TLineViews* Lines, const char* Start, const char* End,
                   int32_t Tnum, int32_t Mnum, F Set) {
    if (!LibTarget(Tnum, Mnum, 0)) return false;
    std::vector<TSectionLine> L;
    std::vector<std::string> read;
    if (!SectionOfFileOrLines(File, Lines, Start, End, read, L)) return false;
    int j = -1;
    for (const TSectionLine& l : L) {
        if (l.Key == "MatName") ++j;
        else if (TMaterial* M = j >= 0 ? LibTarget(Tnum, Mnum, j) : nullptr; M && l.HasVal) Set(*M, l.Key, l.Val);
    }
    return j >= 0;
}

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
            W.Flag(T.ApPercent).End() << "EndMat";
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
        JmFile, Lines, "TECH", "ENDTECH", "tech", [&](int n, std::string_view V) { ReadTechLine(V, A[n].Material.Tech); },
        &TechForm, Notes);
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
        [&](int n, std::string_view V) { ReadPlungeLine(V, A[n].Material.Zapich); }, &PlungesForm, Notes);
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
        [&](int n, std::string_view V) { ReadOutsLine(V, A[n].Material.Vystup); }, &OutsForm, Notes);
    WriteLog("Sys:Load Tool outs End");
    return ok;
}

bool LoadLibToolTech(const std::string& JmFile, int32_t Tnum, int32_t Mnum, const TLineViews* Lines) {
    static const char* const Keys[11] = {"MaxPwr", "MaxN", "Method", "N", "Vc", "Fz", "Fn", "Ae", "Ap", "Aepercent", "ApPercent"};
    return LoadLibBlocks(JmFile, Lines, "TECH", "ENDTECH", Tnum, Mnum, [](TMaterial& M, std::string_view K, std::string_view V) {
        TToolTech& T = M.Tech;
        int32_t i = 0;
        int k = 0;
        while (k < 11 && K != Keys[k]) ++k;
        switch (k) {
            case 0: SecTrunc(V, T.MaxPwr); break;
            case 1: SecTrunc(V, T.MaxN); break;
            case 2:
                if (SecTrunc(V, i) && i >= 0 && i <= 2) T.Method = uint8_t(i);
                break;
            case 3: SecTrunc(V, T.N); break;
            case 4: SecNum(V, T.Vc); break;
            case 5: SecNum(V, T.Fz); break;
            case 6: SecNum(V, T.Fn); break;
            case 7: SecNum(V, T.Ae); break;
            case 8: SecNum(V, T.Ap); break;
            case 9: SecFlag(V, T.AePercent); break;
            case 10: SecFlag(V, T.ApPercent); break;
            default: break;
        }
    });
}

bool LoadLibToolOuts(const std::string& JmFile, int32_t Tnum, int32_t Mnum, const TLineViews* Lines) {
    return LoadLibBlocks(JmFile, Lines, "OUTS", "ENDOUTS", Tnum, Mnum, [](TMaterial& M, std::string_view K, std::string_view V) {
        for (int k = 0; k < 8; ++k)
            if (K == OutsKeys[k]) SetOutsField(M.Vystup, k, V);
    });
}

bool LoadLibToolPlunges(const std::string& JmFile, int32_t Tnum, int32_t Mnum, const TLineViews* Lines) {
    if (!LibTarget(Tnum, Mnum, 0)) return false;
    std::vector<TSectionLine> L;
    std::vector<std::string> read;
    if (!SectionOfFileOrLines(JmFile, Lines, "PLUNGES", "ENDPLUNGES", read, L)) return false;
    // A material's group of blocks starts with the method of its first plunge object.
    int j = -1;
    for (const TSectionLine& l : L) {
        if (l.Key.substr(0, 6) != "Plunge" || l.Key.size() < 7 || !l.HasVal) continue;
        const int k = l.Key[6] - '0';
        if (k < 0 || k > 5) continue;
        const std::string_view key = l.Key.substr(7);
        if (k == 0 && key == "Method") ++j;
        TMaterial* M = j >= 0 ? LibTarget(Tnum, Mnum, j) : nullptr;
        if (!M) continue;
        for (int i = 0; i < 20; ++i)
            if (key == PlungeKeys[i]) SetPlungeField(M->Zapich[size_t(k)], i, l.Val);
    }
    return j >= 0;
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
