#include "tools/UniTType.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ReadNotes.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolSpans.h"

int32_t MillTypeMax = 0;
int32_t LatheTypeMax = 0;

namespace {

// More types than any tool dialog could list.
constexpr int32_t MaxToolTypes = 1000;

// Key texts as written (the reader compares them upper-cased), with their fields.
struct TBoolKey {
    const char* Key;
    bool TToolType::*Field;
};
struct TRealKey {
    const char* Key;
    Extended TToolType::*Field;
};

const TBoolKey GeoEna[] = {
    {"  GeoEnaDLow=", &TToolType::GeoEnaDSpodni},    {"  GeoEnaRadius=", &TToolType::GeoEnaR},
    {"  GeoEnaAngle=", &TToolType::GeoEnaU},         {"  GeoEnaHeight=", &TToolType::GeoEnaV},
    {"  GeoEnaDHi=", &TToolType::GeoEnaDHorni},      {"  GeoEnaEdgeLen=", &TToolType::GeoEnaBrit},
    {"  GeoEnaEdgeCount=", &TToolType::GeoEnaPocetBritu}};
const TRealKey GeoVal[] = {
    {"  GeoValDlow=", &TToolType::GeoValDSpodni},    {"  GeoValRadius=", &TToolType::GeoValR},
    {"  GeoValAngle=", &TToolType::GeoValU},         {"  GeoValHeight=", &TToolType::GeoValV},
    {"  GeoValDHi=", &TToolType::GeoValDHorni},      {"  GeoValEdgelen=", &TToolType::GeoValBrit},
    {"  GeoValEdgeCount=", &TToolType::GeoValPocetBritu}};
const TBoolKey TechEna[] = {
    {"  TechEnaMaxSpPwr=", &TToolType::TechEnaMaxSpPw}, {"  TechEnaMaxSpRev=", &TToolType::TechEnaMaxSpRev},
    {"  TechEnaN=", &TToolType::TechEnaN},   {"  TechEnaVc=", &TToolType::TechEnaVc},
    {"  TechEnaFz=", &TToolType::TechEnaFz}, {"  TechEnaFn=", &TToolType::TechEnaFn},
    {"  TechEnaVf=", &TToolType::TechEnaVf}, {"  TechEnaAp=", &TToolType::TechEnaAp},
    {"  TechEnaAe=", &TToolType::TechEnaAe}};
const TRealKey TechVal[] = {
    {"  TechValMaxSpPwr=", &TToolType::TechValMaxSpPw}, {"  TechValMaxSpRev=   ", &TToolType::TechValMaxSpRev},
    {"  TechValN=", &TToolType::TechValN},   {"  TechValVc=", &TToolType::TechValVc},
    {"  TechValFz=", &TToolType::TechValFz}, {"  TechValFn=", &TToolType::TechValFn},
    {"  TechValVf=", &TToolType::TechValVf}, {"  TechValAp=", &TToolType::TechValAp},
    {"  TechValAe=", &TToolType::TechValAe}};
// Object by object, each object's methods Vert, Tang, Ramp, Heli.
const TBoolKey PlunEna[] = {
    {"  PlunEnaPointVert=", &TToolType::PlunEnaPointVert}, {"  PlunEnaPointTang=", &TToolType::PlunEnaPointTang},
    {"  PlunEnaPointRamp=", &TToolType::PlunEnaPointRamp}, {"  PlunEnaPointHeli=", &TToolType::PlunEnaPointHeli},
    {"  PlunEnaOpenVert=", &TToolType::PlunEnaOpenVert},   {"  PlunEnaOpenTang=", &TToolType::PlunEnaOpenTang},
    {"  PlunEnaOpenRamp=", &TToolType::PlunEnaOpenRamp},   {"  PlunEnaOpenHeli=", &TToolType::PlunEnaOpenHeli},
    {"  PlunEnaContVert=", &TToolType::PlunEnaContVert},   {"  PlunEnaContTang=", &TToolType::PlunEnaContTang},
    {"  PlunEnaContRamp=", &TToolType::PlunEnaContRamp},   {"  PlunEnaContHeli=", &TToolType::PlunEnaContHeli},
    {"  PlunEnaPockRoughVert=", &TToolType::PlunEnaPockRoughVert},
    {"  PlunEnaPockRoughTang=", &TToolType::PlunEnaPockRoughTang},
    {"  PlunEnaPockRoughRamp=", &TToolType::PlunEnaPockRoughRamp},
    {"  PlunEnaPockRoughHeli=", &TToolType::PlunEnaPockRoughHeli},
    {"  PlunEnaPockFinVert=", &TToolType::PlunEnaPockFinVert},
    {"  PlunEnaPockFinTang=", &TToolType::PlunEnaPockFinTang},
    {"  PlunEnaPockFinRamp=", &TToolType::PlunEnaPockFinRamp},
    {"  PlunEnaPockFinHeli=", &TToolType::PlunEnaPockFinHeli},
    {"  PlunEnaSurfVert=", &TToolType::PlunEnaSurfVert},   {"  PlunEnaSurfTang=", &TToolType::PlunEnaSurfTang},
    {"  PlunEnaSurfRamp=", &TToolType::PlunEnaSurfRamp},   {"  PlunEnaSurfHeli=", &TToolType::PlunEnaSurfHeli}};

// The key of a written key text as the reader sees it.
std::string ReadKey(const char* Written) { return UpCaseStr(std::string(SplitKeyValue(Written, LibKeyForm).Key)); }

// The field of each key as the reader sees it, made once.
struct TTypeField {
    bool TToolType::*Flag = nullptr;
    Extended TToolType::*Real = nullptr;
};
using TTypeFields = std::unordered_map<std::string_view, TTypeField>;
const TTypeFields& TypeFields() {
    // The keys' texts live as long as the table (a deque does not move them).
    static std::deque<std::string> keys;
    static const TTypeFields fields = [] {
        TTypeFields m;
        auto key = [](const char* Written) -> std::string_view { return keys.emplace_back(ReadKey(Written)); };
        for (const TBoolKey& b : GeoEna) m.emplace(key(b.Key), TTypeField{b.Field, nullptr});
        for (const TBoolKey& b : TechEna) m.emplace(key(b.Key), TTypeField{b.Field, nullptr});
        for (const TBoolKey& b : PlunEna) m.emplace(key(b.Key), TTypeField{b.Field, nullptr});
        for (const TRealKey& r : GeoVal) m.emplace(key(r.Key), TTypeField{nullptr, r.Field});
        for (const TRealKey& r : TechVal) m.emplace(key(r.Key), TTypeField{nullptr, r.Field});
        return m;
    }();
    return fields;
}

// Reads one type block up to "[EndMTType]"; T null skips it.
// False when the file ends before the block's end line.
bool ReadType(TLibLines& L, TToolType* T) {
    const auto& fields = TypeFields();
    while (!L.Eof()) {
        L.Next();
        const std::string_view K = L.Key;
        if (K == "[ENDMTTYPE]") return true;
        if (!T) continue;
        if (K == "TYPENAME") {
            T->Name = L.Name();
            continue;
        }
        if (K == "JOBID") {
            L.Take(T->JobID, ToolSpan::Int32);
            continue;
        }
        const auto it = fields.find(K);
        if (it == fields.end()) {
            L.Unknown();
            continue;
        }
        // A value of a field is written into the tool's input (0 and more), or marks it
        // "---" (-2 and less), or leaves it (between): within the drawing's range.
        if (it->second.Flag)
            T->*it->second.Flag = L.Flag();
        else
            L.Take(T->*it->second.Real, ToolSpan::Any);
    }
    return false;
}

}  // namespace

void InitToolType() {
    WriteLog("Sys:Init Tool types");
    MillTypeMax = 8;
    Glob.MillToolType.assign(9, TToolType{});
    for (size_t i = 0; i < 9; ++i) {
        TToolType& T = Glob.MillToolType[i];
        T.Name = StrMillTType[i];
        for (const TBoolKey& b : GeoEna) T.*b.Field = true;
        for (const TBoolKey& b : TechEna) T.*b.Field = true;
        for (const TRealKey& r : GeoVal) T.*r.Field = -1;
        for (const TRealKey& r : TechVal) T.*r.Field = -1;
    }
}

bool ToolTypeReadOk(int32_t Type, int32_t Kept, const std::string& File, size_t Line, std::string_view LineText,
                    TReadNotes* Notes) {
    if (Glob.MillToolType.empty() || (Type >= 0 && size_t(Type) < Glob.MillToolType.size())) return true;
    // Taken, it would fail every later build with "Wrong tool". The reading is told as
    // read otherwise than written: a save of what was read asks before it replaces the
    // file that names the type.
    const std::string Where = File + ", " + std::to_string(Line);
    WriteLog("Err:Wrong tool type " + std::to_string(Type) + " (" + Where + ")");
    if (Notes)
        Notes->AddAt(LineText, "neznámý typ nástroje " + std::to_string(Type) + ", nenačten: nástroj má dál typ " +
                                   std::to_string(Kept));
    return false;
}

void AllowBuiltInPlunges() {
    // Objects point, open, closed contour, pocket roughing, pocket finishing, surfacing;
    // methods vertical, tangential, ramp, helix. A point has no path to ramp or arc in
    // along, and a pocket's roughing starts inside the material.
    static const bool ByObject[6][4] = {{true, false, false, true}, {true, false, true, true},
                                        {true, true, true, true},   {true, false, true, true},
                                        {true, true, true, true},   {true, false, true, false}};
    for (size_t t = 0; t < Glob.MillToolType.size() && t < 9; ++t)
        for (int o = 0; o < 6; ++o)
            for (int m = 0; m < 4; ++m) {
                bool On = ByObject[o][m];
                // A drill and a probe only go straight down; a core cutter has no centre
                // edge to ramp or spiral down with; a thread mill does not ramp.
                if (t == 7 || t == 8) On = m == 0;
                if (t == 5 && m >= 2) On = false;
                if (t == 6 && m == 2) On = false;
                Glob.MillToolType[t].*PlunEna[size_t(o * 4 + m)].Field = On;
            }
}

bool ReadToolTypeFile(const std::string& JmFile, TToolFileRead& R) {
    R = TToolFileRead{};
    TProgramText text(JmFile);
    const bool read = text.Read();
    R.Refusal = text.Refusal;
    NoteToolFileRead(JmFile, read, text.Bytes(), R.Refusal.FoundNothing());
    if (!read) {
        if (R.Refusal.FoundNothing()) {
            WriteLog("Err:FAILED, load tool types, file not found (" + JmFile + ")");
            return true;
        }
        // Refused by what it is (too large, no regular file): never copied, and left as
        // it is at the close unless the user changed the types.
        WriteLog("Err:FAILED, load tool types, " + R.Refusal.Log().substr(4));
        return false;
    }
    WriteLog("Sys:Load tool types (" + JmFile + ")");
    if (text.Code().Utf8) WriteLog("Sys:Load tool types, texts read as UTF-8");
    // The lines the file's code page leaves in doubt are told with the rest.
    text.TellCodePage(R.Notes);
    R.Notes.Locate(text.Lines());
    TLibLines L(text);
    L.Notes = &R.Notes;
    // A negative or absurd count is not taken. Like it, a value that does not read, a
    // type block or the file without its end line, or fewer type blocks than the file
    // counts make the file damaged: the user is told once.
    bool damaged = false;
    int32_t millCount = -1, millBlocks = 0;
    auto count = [&](int32_t& Max) {
        int32_t n = 0;
        if (!L.Int(n)) return;
        if (n >= 0 && n <= MaxToolTypes) {
            Max = n;
            return;
        }
        WriteLog("Err:Tool types, count refused (" + std::string(L.Val) + ", " + JmFile + ")");
        damaged = true;
    };
    L.Skip();  // the header line, not checked
    while (!L.Eof() && L.Key != "[ENDTOOLTYPEDEF]") {
        L.Next();
        const std::string_view K = L.Key;
        if (K == "MILLTYPESCOUNT") {
            count(MillTypeMax);
            millCount = MillTypeMax + 1;
        } else if (K == "LATHETYPESCOUNT") count(LatheTypeMax);
        else if (K == "[MILLTYPESDEF]") Glob.MillToolType.resize(size_t(MillTypeMax) + 1);
        else if (K == "[LATHETYPESDEF]") Glob.LatheToolType.resize(size_t(LatheTypeMax) + 1);
        else if (K == "[MTTYPE]") {
            ++millBlocks;
            int32_t i = 0;
            if (!L.Int(i)) continue;
            const bool ok = i >= 0 && size_t(i) < Glob.MillToolType.size();
            if (!ReadType(L, ok ? &Glob.MillToolType[size_t(i)] : nullptr)) damaged = true;
        }
    }
    damaged = damaged || L.BadValue() || L.Key != "[ENDTOOLTYPEDEF]" || millBlocks != millCount;
    if (damaged) {
        R.Damaged = true;
        R.DamageLine = L.DamageLine();
        WriteLog("Err:FAILED, load tool types, damaged file (" + JmFile + ")");
        WriteLog("Err:Tool types damaged at line " + std::to_string(R.DamageLine));
    } else if (!R.Notes.Empty()) {
        WriteLog(R.Notes.LogLine("tool types"));
    }
    // The dialogs list types 0..MillTypeMax: the counts follow the lists whatever the
    // order of the file's lines.
    MillTypeMax = int32_t(Glob.MillToolType.size()) - 1;
    if (!Glob.LatheToolType.empty()) LatheTypeMax = int32_t(Glob.LatheToolType.size()) - 1;
    return !damaged;
}

std::string ToolTypeText() {
    // A mill type takes some 60 lines of about 24 bytes.
    TLibText W(512 + Glob.MillToolType.size() * 1600 + Glob.LatheToolType.size() * 128);
    W.Line("[Yorvan tool type definition file]");
    W.Int("MillTypesCount=", int64_t(Glob.MillToolType.size()) - 1);
    W.Int("LatheTypesCount=", LatheTypeMax);
    W.Line("[MillTypesDef]");
    for (size_t i = 0; i < Glob.MillToolType.size(); ++i) {
        const TToolType& T = Glob.MillToolType[i];
        W.Int("[MTType]=", int64_t(i));
        W.Name("  TypeName=", T.Name);
        W.Int("  JobID=", T.JobID);
        for (const TBoolKey& b : GeoEna) W.Bool(b.Key, T.*b.Field);
        for (const TRealKey& r : GeoVal) W.Real(r.Key, T.*r.Field);
        for (const TBoolKey& b : TechEna) W.Bool(b.Key, T.*b.Field);
        for (const TRealKey& r : TechVal) W.Real(r.Key, T.*r.Field);
        for (const TBoolKey& b : PlunEna) W.Bool(b.Key, T.*b.Field);
        W.Line("[EndMTType]");
    }
    W.Line("[EndMillTypesDef]");
    W.Line("[LatheTypesDef]");
    for (size_t i = 0; i < Glob.LatheToolType.size(); ++i) {
        const TToolType& T = Glob.LatheToolType[i];
        W.Int("[LTType]=", int64_t(i));
        W.Name("  TypeName=", T.Name);
        W.Int("  JobID=", T.JobID);
        W.Bool("  GeoEnaRadius=", T.GeoEnaR);
        W.Line("[EndLTType]");
    }
    W.Line("[EndLatheTypesDef]");
    W.Line("[EndToolTypeDef]");
    return W.Text();
}

bool ToolTypeToFile(const std::string& JmFile) { return WriteFileSafe(JmFile, ToolTypeText()); }
