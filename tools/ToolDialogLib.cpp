// Taking a layer tool from the library or a geometry file, and keeping it there.
#include <algorithm>
#include <cmath>

#include "core/Glob.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/Global.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolGeoFile.h"
#include "tools/UniTType.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolSmallDgs.h"
#include "tools/ToolTextKept.h"

namespace {

// The entry of a record (or of the material list) for the current material, by its number.
TMaterial* CurrentEntry(std::vector<TMaterial>& M) {
    for (TMaterial& m : M)
        if (m.MID == Glob.MID) return &m;
    return nullptr;
}

std::string GeoFolder() { return ProgramDir + "/TOOL"; }

}  // namespace

// Copies the record's tool into Tool. If the record has an entry for the current material, that
// entry replaces the tool's material; otherwise the record's own tool material stays. An index out
// of range returns false and leaves Tool untouched.
bool ToolLibToTool(int32_t Index, TTool& Tool) {
    if (Index < 0 || size_t(Index) >= Glob.ToolLib.size()) return false;
    TToolLib& R = Glob.ToolLib[size_t(Index)];
    Tool = R.Tool;
    if (const TMaterial* m = CurrentEntry(R.Material)) Tool.Material = *m;
    return true;
}

// Writes a working layer tool (La from 1 to ToolLayerCount) into a library record. The record's
// tool is replaced whole. Only its entry for the current material is overwritten, and the other
// materials' entries are kept.
bool LayToToolLib(int32_t Index, int La) {
    if (Index < 0 || size_t(Index) >= Glob.ToolLib.size() || La < 1 || La > ToolLayerCount) return false;
    TToolLib& R = Glob.ToolLib[size_t(Index)];
    R.Tool = ToolTmp[La];
    // A record without the current material gets it rather than a write past its list.
    if (TMaterial* m = CurrentEntry(R.Material)) *m = ToolTmp[La].Material;
    else R.Material.push_back(ToolTmp[La].Material);
    return true;
}

// The first record that matches wins, and Index stays -1 when none does. A match is by TID or by
// CompareTool over the whole tool.
bool FindToolInLib(int La, bool ByTID, int32_t& Index) {
    Index = -1;
    if (La < 1 || La > ToolLayerCount) return false;
    const TTool& T = ToolTmp[La];
    // A layer tool with TID -1, as a loaded geometry file leaves it, never matches by TID.
    if (ByTID && T.TID == -1) return false;
    for (size_t r = 0; r < Glob.ToolLib.size(); ++r)
        if (ByTID ? Glob.ToolLib[r].Tool.TID == T.TID : CompareTool(T, Glob.ToolLib[r].Tool)) {
            Index = int32_t(r);
            return true;
        }
    return false;
}

// Gives -1 for an empty library, so SaveToolAsNew numbers the first record 0. With TIDs 3 and 7 it
// returns 7 and the new tool gets 8.
int32_t MaxToolTID() {
    int32_t m = -1;
    for (const TToolLib& R : Glob.ToolLib) m = std::max(m, R.Tool.TID);
    return m;
}

void TToolDialog::BtnOpenToolMouseDown(uint8_t Shift) {
    // The pass table typed stays with the tool opened: it is read first.
    if (!TakeFields()) return;
    const int L = CurLayer();
    // Shift or a location setting of 0 asks where to open from. Setting 2 opens a geometry file,
    // and any other setting opens the library picker.
    const bool ask = (Shift & ssShift) || Glob.ToolLoc == 0;
    const bool file = !ask && Glob.ToolLoc == 2;
    WriteLog(std::string("Usr:Select tool from:") + (file ? "File" : "Library"));
    bool fromLib = false;
    if (ask) {
        ToolLocOpen = true;
        ToolLocDialog->Caption = ToolLocDialog->StrOpenTool;
        fromLib = ToolLocDialog->ShowModal() == mrOk;
    } else if (file) {
        // The geometry file replaces the whole layer tool, so the pass table read by TakeFields is
        // saved and put back.
        const auto passes = ToolTmp[L].Pruchod;
        OpenToolGeo(L);
        ToolTmp[L].Pruchod = passes;
    } else {
        fromLib = ToolLibOpenDialog->ShowModal() == mrOk;
    }
    // The picker may leave LibPickIndex at -1 or past the library, so it is checked before use.
    if (fromLib && LibPickIndex >= 0 && size_t(LibPickIndex) < Glob.ToolLib.size()) {
        // The table was read at the start (TakeFields): every row typed is taken.
        (void)EditToPruchod(L);
        // The library tool replaces the layer tool but not its passes. The refreshes below then
        // show every group of fields from the new tool.
        const auto passes = ToolTmp[L].Pruchod;
        TTool t;
        ToolLibToTool(LibPickIndex, t);
        ToolTmp[L] = t;
        ToolTmp[L].Pruchod = passes;
        ToolToEdit(L, false);
        TechToEdit(L);
        PlungeToEdit(L, CurPlunge, *this, ToolTmp);
        OutsToEdit(L);
        PruchodToEdit(L);
    }
    // This box is read on every path, including the file path and a cancelled pick.
    if (ToolLibOpenDialog->ChBoxApply->Checked) ApplyToolToLay(L, PageControl1->ActivePageIndex, CurPlunge);
}

// The TID is reset even when reading fails, so a tool from a file never matches a library record
// by TID.
bool GeoFileToTool(TProgramText& Text, TTool& T, TReadNotes* Notes) {
    const bool read = GeoTextToTool(Text, T, Notes);
    T.TID = -1;
    return read;
}

std::vector<std::string> GeoFileLines(const TTool& T) { return GeoFieldLines(T, ""); }

void TToolDialog::OpenToolGeo(int La) {
    WriteLog("Sys:Load Tool geo Start (La:" + std::to_string(La) + ")");
    TOpenDialog dlg;
    dlg.Filter = "Geometrie nástroje (*.Geo)|*.Geo";
    dlg.InitialDir = GeoFolder();
    // The layer is checked before the dialog opens, so a bad layer shows no dialog and only the
    // two log lines are written.
    if (La >= 1 && La <= ToolLayerCount && dlg.Execute()) {
        TProgramText text(dlg.FileName);
        TReadNotes notes;
        if (!text.Read()) {
            WriteLog("Err:FAILED Load tool geo, " + text.Refusal.Log().substr(4));
            MessageDlg(text.Refusal.TextOr(Msg[29]), TMsgDlgType::mtError, mbOK);
        } else if (!GeoTextToTool(text, ToolTmp[La], &notes)) {
            // Neither the dialog's nor the library's form: the tool stays as it was.
            WriteLog("Err:FAILED Load tool geo, no tool geometry (" + dlg.FileName + ")");
            MessageDlg(Msg[29], TMsgDlgType::mtError, mbOK);
        } else {
            ToolTmp[La].TID = -1;
            ToolToEdit(La, false);
            // Notes are tied to the text's lines before they are logged and shown. They warn after
            // the tool is already loaded.
            notes.Locate(text.Lines());
            if (!notes.Empty()) {
                WriteLog(notes.LogLine("tool geo"));
                MessageDlg(notes.Message(dlg.FileName), TMsgDlgType::mtWarning, mbOK);
            }
        }
    }
    WriteLog("Sys:Load Tool geo End (La:" + std::to_string(La) + ")");
}

void TToolDialog::SaveToolGeo(int La) {
    const std::string log = "Sys:Save Tool geo to file Start (La:" + std::to_string(La) + ")";
    WriteLog(log);
    if (La < 1 || La > ToolLayerCount) return;
    // The file holds what the fields show or nothing: a field that does not read is named.
    if (!TakeTool(La, false)) return;
    TSaveDialog dlg;
    dlg.Filter = "Geometrie nástroje (*.Geo)|*.Geo";
    dlg.InitialDir = GeoFolder();
    std::string file;
    if (!ChooseToolFile(dlg, ".geo", file)) return;
    // The file keeps the texts in the code page: a character it lacks is named.
    std::vector<std::string> lost;
    // The name and the material text are checked against the code page. A lost character only
    // warns: the file is still written.
    for (const auto& [What, Text] : {std::pair<const char*, const std::string&>{"název", ToolTmp[La].JmNastroje},
                                     {"materiál", ToolTmp[La].MatNastroje}})
        if (std::string l = TextNotKeptLine(What, Text, false); !l.empty()) lost.push_back(std::move(l));
    if (const std::string m = TextsNotKeptMessage(lost); !m.empty()) MessageDlg(m, TMsgDlgType::mtWarning, mbOK);
    if (!WriteTextLinesSafe(file, GeoFileLines(ToolTmp[La]))) {
        WriteLog("Err:FAILED Save tool geo (" + file + ")");
        ShowFileNotWritten(file);
    }
    WriteLog(log);
}

// Shift or a location setting of 0 asks. Setting 2 saves a geometry file, and otherwise the tool
// goes to the library.
void TToolDialog::BtnSaveToolMouseDown(uint8_t Shift) {
    if (!TakeFields()) return;
    const int L = CurLayer();
    const bool ask = (Shift & ssShift) || Glob.ToolLoc == 0;
    if (ask) {
        ToolLocOpen = false;
        ToolLocDialog->Caption = ToolLocDialog->StrSaveTool;
        if (ToolLocDialog->ShowModal() != mrOk) return;
    } else if (Glob.ToolLoc == 2) {
        SaveToolGeo(L);
        return;
    }
    int32_t r = -1;
    // When a record has the same TID, Yes saves a new copy carrying that record's materials and No
    // overwrites the record.
    if (FindToolInLib(L, true, r)) {
        if (MessageDlg(Msg[89] + "\r\n\r\n" + Msg[90], TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes)
            SaveToolAsNew(r);
        else
            OverwriteLibTool(r);
    } else if (FindToolInLib(L, false, r)) {
        if (CurrentEntry(Glob.ToolLib[size_t(r)].Material)) {
            if (MessageDlg(Msg[89] + "\r\n\r\n" + Msg[5], TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes)
                OverwriteLibTool(r);
        } else {
            TMaterial* cur = CurrentEntry(Glob.Material);
            if (cur && MessageDlg(Msg[89] + "\r\n" + Msg[92] + cur->Jmeno + "\r\n\r\n" + Msg[93],
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes)
                AddCurMaterialToLibTool(r);
        }
    } else {
        SaveToolAsNew(-1);
        MessageDlg(Msg[91], TMsgDlgType::mtInformation, mbOK);
    }
}

void TToolDialog::SaveToolAsNew(int32_t Src) {
    const int L = CurLayer();
    // The TID is taken before the fields are read. When TakeTool fails the library is left
    // unchanged.
    const int32_t tid = MaxToolTID() + 1;
    if (!TakeTool(L, false)) return;
    ToolTmp[L].TID = tid;
    AppendLibTool(L, Src);
}

void TToolDialog::AppendLibTool(int La, int32_t Src) {
    // A new record gets as many material entries as its source, or one without a source. Each is
    // first the layer's material stamped with the current MID, then replaced by the source's
    // entries. Example: a source with 3 materials, none for the current MID, gives 3 copied
    // entries, and LayToToolLib then appends a 4th.
    const bool source = Src >= 0 && size_t(Src) < Glob.ToolLib.size();
    const size_t mats = source ? Glob.ToolLib[size_t(Src)].Material.size() : 1;
    TToolLib rec;
    rec.Material.resize(std::max<size_t>(mats, 1), ToolTmp[La].Material);
    for (TMaterial& m : rec.Material) m.MID = Glob.MID;
    if (source)
        for (size_t j = 0; j < mats; ++j) rec.Material[j] = Glob.ToolLib[size_t(Src)].Material[j];
    Glob.ToolLib.push_back(rec);
    // The record just pushed is the last one, and it takes the layer tool.
    LayToToolLib(int32_t(Glob.ToolLib.size() - 1), La);
}

void TToolDialog::OverwriteLibTool(int32_t R) {
    const int L = CurLayer();
    if (!TakeTool(L, false)) return;
    LayToToolLib(R, L);
}

// Adds the material-list entry for the current material, not the layer's material values. Nothing
// is added when the list lacks it or R is out of range.
void TToolDialog::AddCurMaterialToLibTool(int32_t R) {
    TMaterial* cur = CurrentEntry(Glob.Material);
    if (cur && R >= 0 && size_t(R) < Glob.ToolLib.size()) Glob.ToolLib[size_t(R)].Material.push_back(*cur);
}
