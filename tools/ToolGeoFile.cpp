#include "tools/ToolGeoFile.h"

#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolTechFile.h"
#include "tools/UniTType.h"

namespace {

bool RecordOk(int32_t Tnum) { return Tnum >= 0 && size_t(Tnum) < ToolLibTmp.size(); }

}  // namespace

std::vector<std::string> ToolGeoLines(int32_t Tnum) {
    if (!RecordOk(Tnum)) return {};
    const TTool& T = ToolLibTmp[size_t(Tnum)].Tool;
    return {"GEO",
            "  JmNastroje=" + Utf8ToCp1250(T.JmNastroje),
            "  MatNastroje=" + Utf8ToCp1250(T.MatNastroje),
            "  SpodniPrumer=" + CfgRegionalReal(T.SpodniPrumer),
            "  Radius=" + CfgRegionalReal(T.Radius),
            "  UhelSpicky=" + CfgRegionalReal(T.UhelSpicky),
            "  HorniPrumer=" + CfgRegionalReal(T.HorniPrumer),
            "  DelkaBritu=" + CfgRegionalReal(T.DelkaBritu),
            "  CisloPozice=" + std::to_string(T.Tnum),
            "  CisloKorekce=" + std::to_string(T.Dnum),
            "  TypNastroje=" + std::to_string(T.ToolType),
            "  PocetBritu=" + std::to_string(T.PocetBritu),
            "ENDGEO"};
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
    std::vector<TSectionLine> L;
    if (ok) SectionOfLines(TLineViews(text.Lines().begin(), text.Lines().end()), "GEO", "ENDGEO", L, ok);
    if (ok) {
        TTool& T = ToolLibTmp[size_t(Tnum)].Tool;
        for (const TSectionLine& l : L) {
            if (!l.HasVal) continue;
            // Keys in any case, compared where they stand.
            const std::string_view K = l.Key;
            if (SameUpper(K, "JMNASTROJE")) T.JmNastroje = text.Text(l.Val);
            else if (SameUpper(K, "MATNASTROJE")) T.MatNastroje = text.Text(l.Val);
            else if (SameUpper(K, "SPODNIPRUMER")) SecNum(l.Val, T.SpodniPrumer);
            else if (SameUpper(K, "RADIUS")) SecNum(l.Val, T.Radius);
            else if (SameUpper(K, "UHELSPICKY")) SecNum(l.Val, T.UhelSpicky);
            else if (SameUpper(K, "HORNIPRUMER")) SecNum(l.Val, T.HorniPrumer);
            else if (SameUpper(K, "DELKABRITU")) SecNum(l.Val, T.DelkaBritu);
            else if (SameUpper(K, "CISLOPOZICE")) SecTrunc(l.Val, T.Tnum);
            else if (SameUpper(K, "CISLOKOREKCE")) SecTrunc(l.Val, T.Dnum);
            else if (SameUpper(K, "TYPNASTROJE")) {
                int32_t Type = T.ToolType;
                if (SecTrunc(l.Val, Type) && ToolTypeReadOk(Type, T.ToolType, JmFile, l.Line, l.Text, Notes))
                    T.ToolType = Type;
            }
            else if (SameUpper(K, "POCETBRITU")) SecTrunc(l.Val, T.PocetBritu);
        }
    } else {
        WriteLog("Err:FAILED Load tool geo");
    }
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
