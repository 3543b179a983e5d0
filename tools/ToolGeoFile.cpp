#include "tools/ToolGeoFile.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "core/Global.h"
#include "core/ReadNotes.h"
#include "core/ProgramText.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolSpans.h"
#include "tools/ToolTechFile.h"
#include "tools/UniTType.h"

namespace {

bool RecordOk(int32_t Tnum) { return Tnum >= 0 && size_t(Tnum) < ToolLibTmp.size(); }

// The keys of a tool's geometry, written in this order in both forms of its file.
enum TGeoKey { gkName, gkMat, gkLoDia, gkRadius, gkAngle, gkHiDia, gkEdgeLen, gkTnum, gkDnum, gkType, gkEdges, gkCount };
constexpr std::string_view GeoKeys[gkCount] = {"JmNastroje",  "MatNastroje",  "SpodniPrumer", "Radius",
                                               "UhelSpicky",  "HorniPrumer",  "DelkaBritu",   "CisloPozice",
                                               "CisloKorekce", "TypNastroje", "PocetBritu"};

// The key's field, in any letter case.
int GeoKeyOf(std::string_view K) {
    static const auto Upper = [] {
        std::array<std::string, gkCount> u;
        for (int k = 0; k < gkCount; ++k) u[size_t(k)] = UpCaseStr(std::string(GeoKeys[k]));
        return u;
    }();
    for (int k = 0; k < gkCount; ++k)
        if (SameUpper(K, Upper[size_t(k)])) return k;
    return -1;
}

// The real field of a key and its span (null for the names and whole numbers).
Extended* GeoReal(TTool& T, int K, TToolSpan& S) {
    S = K == gkAngle ? ToolSpan::TipAngle : ToolSpan::Size;
    switch (K) {
        case gkLoDia: return &T.SpodniPrumer;
        case gkRadius: return &T.Radius;
        case gkAngle: return &T.UhelSpicky;
        case gkHiDia: return &T.HorniPrumer;
        case gkEdgeLen: return &T.DelkaBritu;
        default: return nullptr;
    }
}

int32_t* GeoWhole(TTool& T, int K) {
    return K == gkTnum ? &T.Tnum : K == gkDnum ? &T.Dnum : K == gkType ? &T.ToolType : K == gkEdges ? &T.PocetBritu : nullptr;
}

// What a field holds, as a note on it says.
std::string GeoKept(TTool& T, int K) {
    TToolSpan s;
    if (const Extended* r = GeoReal(T, K, s)) return KeptText(*r);
    if (const int32_t* w = GeoWhole(T, K)) return KeptText(int64_t(*w));
    return "„" + (K == gkName ? T.JmNastroje : T.MatNastroje) + "“";
}

}  // namespace

std::vector<std::string> GeoFieldLines(const TTool& T, std::string_view Indent) {
    const std::string in(Indent);
    // Every number reads back as the same value: a tool read back compares equal to the
    // one written (the library finds its tools so).
    return {in + "JmNastroje=" + Utf8ToCp1250(T.JmNastroje),
            in + "MatNastroje=" + Utf8ToCp1250(T.MatNastroje),
            in + "SpodniPrumer=" + ExactRealText(T.SpodniPrumer),
            in + "Radius=" + ExactRealText(T.Radius),
            in + "UhelSpicky=" + ExactRealText(T.UhelSpicky),
            in + "HorniPrumer=" + ExactRealText(T.HorniPrumer),
            in + "DelkaBritu=" + ExactRealText(T.DelkaBritu),
            in + "CisloPozice=" + std::to_string(T.Tnum),
            in + "CisloKorekce=" + std::to_string(T.Dnum),
            in + "TypNastroje=" + std::to_string(T.ToolType),
            in + "PocetBritu=" + std::to_string(T.PocetBritu)};
}

bool GeoTextToTool(const TProgramText& Text, TTool& T, TReadNotes* Notes) {
    const TLineViews lines(Text.Lines().begin(), Text.Lines().end());
    std::vector<TSectionLine> L;
    bool section = false;
    SectionOfLines(lines, "GEO", "ENDGEO", L, section);
    if (!section) {
        // The tool dialog's form: the lines of the file, no start or end word.
        for (size_t i = 0; i < lines.size(); ++i) {
            TSectionLine l = SplitSectionLine(lines[i]);
            l.Line = i + 1;
            L.push_back(l);
        }
        if (std::none_of(L.begin(), L.end(), [](const TSectionLine& l) { return l.HasVal && GeoKeyOf(l.Key) >= 0; }))
            return false;
    }
    // The lines the file's code page leaves in doubt are told with the rest.
    if (Notes) Text.TellCodePage(*Notes);
    auto tell = [&](const TSectionLine& l, const std::string& What) {
        if (Notes) Notes->AddAt(l.Text, Text.Notes.Quoted(l.Text) + " " + What);
    };
    std::bitset<gkCount> seen;
    for (const TSectionLine& l : L) {
        const int k = l.HasVal ? GeoKeyOf(l.Key) : -1;
        if (k < 0) {
            if (!l.Key.empty() || l.HasVal) tell(l, "nerozpoznán: řádek vynechán");
            continue;
        }
        seen.set(size_t(k));
        const auto told = [&](const std::string& Why) { tell(l, Why); };
        TToolSpan span;
        if (k == gkName) T.JmNastroje = Text.Text(l.Val);
        else if (k == gkMat) T.MatNastroje = Text.Text(l.Val);
        else if (Extended* r = GeoReal(T, k, span)) TakeToolValueTold(l.Val, span, *r, told);
        else if (k == gkType) {
            // A type this installation lacks is not taken either.
            int32_t type = T.ToolType;
            if (TakeToolValue(l.Val, ToolSpan::Count, type, told) &&
                ToolTypeReadOk(type, T.ToolType, Text.File(), l.Line, l.Text, Notes))
                T.ToolType = type;
        } else {
            TakeToolValueTold(l.Val, ToolSpan::Count, *GeoWhole(T, k), told);
        }
    }
    if (Notes && Notes->Whole)
        for (int k = 0; k < gkCount; ++k)
            if (!seen.test(size_t(k)))
                Notes->Add(0, "chybí řádek " + std::string(GeoKeys[k]) + "=: hodnota zůstala, jak byla (" +
                                  GeoKept(T, k) + ")");
    return true;
}

std::vector<std::string> ToolGeoLines(int32_t Tnum) {
    if (!RecordOk(Tnum)) return {};
    std::vector<std::string> lines = GeoFieldLines(ToolLibTmp[size_t(Tnum)].Tool, "  ");
    lines.insert(lines.begin(), "GEO");
    lines.push_back("ENDGEO");
    return lines;
}

bool SaveToolGeoSection(const std::string& JmFile, int32_t Tnum) {
    WriteLog("Sys:Save Tool geo Start (" + JmFile + ", Tnum:" + std::to_string(Tnum) + ")");
    const bool ok = RecordOk(Tnum) && WriteSectionLines(JmFile, ToolGeoLines(Tnum));
    if (!ok) WriteLog("Err:FAILED Save tool geo");
    WriteLog("Sys:Save Tool geo End");
    return ok;
}

bool LoadToolGeoSection(const std::string& JmFile, bool Lib, int32_t Tnum, const TLineViews* Lines, TReadNotes* Notes) {
    WriteLog("Sys:Load Tool geo Start (" + JmFile + ", Tnum:" + std::to_string(Tnum) + ")");
    // The tool's names are read in the code page decided over the whole file.
    TProgramText text(JmFile);
    bool ok = RecordOk(Tnum);
    if (ok && Lines) text.Over(*Lines);
    else if (ok && (!TextFileExists(JmFile) || !text.Read())) {
        if (TextFileExists(JmFile)) WriteLog("Err:FAILED read GEO section (" + JmFile + ")");
        ok = false;
    }
    // Its materials, pass table and cone height stay.
    if (ok) ok = GeoTextToTool(text, ToolLibTmp[size_t(Tnum)].Tool, Notes);
    if (!ok) WriteLog("Err:FAILED Load tool geo");
    WriteLog("Sys:Load Tool geo End");
    return ok;
}

bool ExportLibTool(const std::string& JmFile, int32_t Tnum) {
    WriteLog("Sys:Save Tool Start (" + JmFile + ", Tnum:" + std::to_string(Tnum) + ")");
    // The four sections written as one file through its temporary file: a failure part-way
    // leaves the file as it was, never a tool of some of its sections.
    bool ok = RecordOk(Tnum);
    if (ok) {
        std::string text = JoinTextLines(ToolGeoLines(Tnum));
        ToolFile::AppendToolTech(text, true, Tnum, -1);
        ToolFile::AppendToolPlunges(text, true, Tnum, -1);
        ToolFile::AppendToolOuts(text, true, Tnum, -1);
        ok = WriteSectionText(JmFile, text);
    }
    if (!ok) WriteLog("Err:FAILED Save tool");
    WriteLog("Sys:Save Tool End");
    return ok;
}
