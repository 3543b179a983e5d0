// The library dialog's commands: save as new, add a material to a tool, delete, and
// export or import one record or page as a section file.
#include <algorithm>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/SaveQuestions.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolMatLibDg.h"
#include "tools/ToolParamDgs.h"
#include "tools/ToolSmallDgs.h"
#include "tools/ToolTechFile.h"

// Scans every record in ToolLibTmp and returns the highest Tool.TID, or -1 when the library is
// empty, so MaxLibToolTid() + 1 gives 0 for a first tool. For example, TIDs 3, 7 and 5 give 7, and
// a new tool gets 8. TIDs are identifiers, not positions in the vector.
int32_t MaxLibToolTid() {
    int32_t m = -1;
    for (const TToolLib& R : ToolLibTmp) m = std::max(m, R.Tool.TID);
    return m;
}

// Scans only the list materials in MaterialTmp, not the copies held on tools, and returns the
// highest MID or -1. A new material's MID is therefore one above the list's highest.
int32_t MaxMaterialMid() {
    int32_t m = -1;
    for (const TMaterial& M : MaterialTmp) m = std::max(m, M.MID);
    return m;
}

namespace {

// The comparison ignores case, so "Ocel" and "OCEL" count as the same name in every duplicate
// check below.
bool SameName(const std::string& A, const std::string& B) { return UpCaseStr(A) == UpCaseStr(B); }

void Error(const std::string& Text) { MessageDlg(Text, TMsgDlgType::mtError, mbOK); }

// Returns the extension with its dot, lower-cased for ASCII only. It returns empty when there is
// no dot or when the last dot lies in a directory part; only '/' counts as a separator. For
// example, "a/b.TOOL" gives ".tool" and "dir.x/file" gives "".
std::string LowerExt(const std::string& Path) {
    const size_t slash = Path.find_last_of('/');
    const size_t dot = Path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = Path.substr(dot);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return e;
}

}  // namespace

// Asks for a name until it is non-empty and unlike every list material's name. It then reads the
// shown page and builds the new material in the tool's list (order 0) or in MaterialTmp (order 1).
// It returns false on Cancel or on any page that does not read.
bool TToolMatLibDialog::NewMaterial() {
    std::string name;
    for (;;) {
        CMDParamDialog->Caption = "Nový materiál";
        CMDParamDialog->EditParam->Text.clear();
        // Cancel returns before anything has been changed.
        if (CMDParamDialog->ShowModal() != mrOk) return false;
        name = CMDParamDialog->EditParam->Text;
        if (name.empty()) {
            Error(Msg[101]);
            continue;
        }
        // Uniqueness is checked against MaterialTmp only; names already on a tool are not
        // consulted here.
        if (std::any_of(MaterialTmp.begin(), MaterialTmp.end(), [&](const TMaterial& M) { return SameName(M.Jmeno, name); })) {
            Error(Msg[100]);
            continue;
        }
        break;
    }
    // The page shown is the new entry's: its fields read first.
    if (!TakeShownPage()) return false;
    const int ord = Order();
    // Tool-material order: the new entry is appended to the selected tool's own material list and
    // is addressed with Lib 0.
    if (ord == 0) {
        if (SelTID < 0 || size_t(SelTID) >= ToolLibTmp.size()) return false;
        auto& mats = ToolLibTmp[size_t(SelTID)].Material;
        // The new entry starts as the material being edited (its other pages), or empty.
        TMaterial E = SelMID >= 0 && size_t(SelMID) < mats.size() ? mats[size_t(SelMID)] : TMaterial{};
        E.Jmeno = name;
        E.TID = ToolLibTmp[size_t(SelTID)].Tool.TID;
        // MaterialTmp is not yet changed at this point, so the tool's entry and the list copy
        // pushed below share this MID. Delete and ExportImport match the two by that shared MID.
        E.MID = MaxMaterialMid() + 1;
        mats.push_back(E);
        // m is the index within the tool's list, not within MaterialTmp.
        const int32_t m = int32_t(mats.size() - 1);
        bool ok = true;
        // Only the shown page's inputs are written; the entry's other pages keep the values copied
        // from the source material.
        switch (SelPar) {
            case lnTech:
            case lnNewMaterial: ok = EditToTech(SelTID, m, 0); break;
            case lnPlunge:
                // The plunge page goes through PlunTmp: the inputs fill slot ShownPID, and then
                // all of PlunTmp is copied onto the new entry.
                ok = EditToPlunTmp(ShownPID);
                if (ok) PlunTmpToMat(SelTID, m, 0);
                break;
            case lnOuts: ok = EditToOuts(SelTID, m, 0); break;
            default: break;
        }
        // A page that does not read adds nothing: a half-made entry would sit on the tool
        // without its list material.
        if (!ok) {
            mats.pop_back();
            ResetLibSelection();
            return false;
        }
        // The list copy keeps the tool's TID set above.
        MaterialTmp.push_back(mats.back());
        return true;
    }
    // Material-tool order: a list material is built in MaterialTmp at index m with Lib 1, and all
    // three material pages are read into it.
    MaterialTmp.emplace_back();
    const int32_t m = int32_t(MaterialTmp.size() - 1);
    // The pages are read as tech, then plunge, then outputs, and the first one that does not read
    // stops the sequence. When SelTID is a record, EditToTech reads only the fields its tool type
    // enables.
    bool ok = EditToTech(SelTID, m, 1) && EditToPlunTmp(ShownPID);
    if (ok) {
        PlunTmpToMat(SelTID, m, 1);
        ok = EditToOuts(SelTID, m, 1);
    }
    // The slot is removed again so that the list keeps no unnamed entry.
    if (!ok) {
        MaterialTmp.pop_back();
        ResetLibSelection();
        return false;
    }
    MaterialTmp[size_t(m)].Jmeno = name;
    // A TID of -1 marks a list material that belongs to no tool.
    MaterialTmp[size_t(m)].TID = -1;
    MaterialTmp[size_t(m)].MID = MaxMaterialMid() + 1;
    return true;
}

// Copies the shown node into a new entry, chosen by SelPar, then refills the tree and selects the
// new node. A tool is appended at index n, the old size.
void TToolMatLibDialog::SbtnSaveNewClick() {
    const int ord = Order();
    WriteLog("Usr:New (" + SbtnSaveNew->Caption + ") Sort:" + LibSelectionText(ord == 0, SelPar, SelTID, SelMID, SelPID));
    // With the flag cleared, values typed on the tech page run RezPodRecalc again (see
    // BuildRezPod).
    NewNodeSelected = false;
    // EditToToolGeo appends a record when its Tid equals the current size, so n becomes the new
    // tool's index.
    const int32_t n = int32_t(ToolLibTmp.size());
    switch (SelPar) {
        case lnTool:
        // A copy of the selected tool is made with the page's geometry. TakeShownPage runs first
        // and stores the page into the source, and the copy then takes the source's materials.
        case lnGeo: {
            if (SelTID < 0 || SelTID >= n || !TakeShownPage() || !EditToToolGeo(n)) return;
            ToolLibTmp[size_t(n)].Material = ToolLibTmp[size_t(SelTID)].Material;
            // One above the highest TID, so the copy never shares its source's TID.
            ToolLibTmp[size_t(n)].Tool.TID = MaxLibToolTid() + 1;
            break;
        }
        // A blank tool entered by the user.
        case lnNewTool: {
            if (!TakeShownPage() || !EditToToolGeo(n)) return;
            TToolLib& R = ToolLibTmp[size_t(n)];
            R.Tool.TID = MaxLibToolTid() + 1;
            // In material order, the selected list material becomes the only material.
            // DefMatToNewTool, checked afterwards, overrides that with the first list material.
            if (ord == 1 && SelMID >= 0 && size_t(SelMID) < MaterialTmp.size())
                R.Material = {MaterialTmp[size_t(SelMID)]};
            if (Glob.DefMatToNewTool && !MaterialTmp.empty()) R.Material = {MaterialTmp.front()};
            break;
        }
        case lnTech:
        case lnPlunge:
        case lnOuts:
        case lnAddMaterial:
        case lnNewMaterial: {
            if (!NewMaterial()) return;
            // Plunge and output nodes reselect the same kind of page; every other material case
            // lands on the tech page.
            const int Par = SelPar == lnPlunge || SelPar == lnOuts ? SelPar : lnTech;
            FillLibList(ord, false, 1);
            // The new material is last on the selected tool in order 0, and last in MaterialTmp
            // (Tid -1) in order 1.
            if (ord == 0)
                SelectSavedNew(SelTID, int32_t(ToolLibTmp[size_t(SelTID)].Material.size()) - 1, Par);
            else
                SelectSavedNew(-1, int32_t(MaterialTmp.size()) - 1, Par);
            return;
        }
        default: return;
    }
    FillLibList(ord, false, 1);
    // The new tool has its own tool node, so lnNewTool is mapped to lnTool.
    SelectSavedNew(n, -1, SelPar == lnNewTool ? lnTool : SelPar);
}

// Sets the selection and looks for the first LibNodes entry with the same Tid and Par, and also
// the same Mid when Mid >= 0. SelTreeID stays -1 if no entry matches.
void TToolMatLibDialog::SelectSavedNew(int32_t Tid, int32_t Mid, int Par) {
    SelTID = Tid;
    SelMID = Mid;
    SelPar = Par;
    SelTreeID = -1;
    for (size_t i = 0; i < LibNodes.size(); ++i) {
        const TLibNode& E = LibNodes[i];
        if (E.Tid != Tid || E.Par != Par) continue;
        // A tool listed under its materials: the first listing; a material: its own entry.
        if (Mid >= 0 && E.Mid != Mid) continue;
        SelTreeID = int32_t(i);
        // With Mid -1 (a tool), SelMID takes the Mid of the tool's first listing.
        SelMID = E.Mid;
        break;
    }
    TreeUpdating = true;
    TrVLibList->Selected = SelTreeID;
    TreeUpdating = false;
}

// Offers every list material behind a placeholder at index 0, so the choice k maps to
// MaterialTmp[k - 1]. It repeats on the placeholder or on a name the tool already has, and returns
// on Cancel or on an invalid Tid.
void TToolMatLibDialog::AddMaterialToLibTool(int32_t Tid) {
    if (Tid < 0 || size_t(Tid) >= ToolLibTmp.size()) return;
    for (;;) {
        TComboBox& B = *ValSelectDialog->CBoxSelect;
        ValSelectDialog->Caption = "Vyberte materiál";
        B.Items = {"Vyberte materiál"};
        for (const TMaterial& M : MaterialTmp) B.Items.push_back(M.Jmeno);
        // For example, with one material the items are {placeholder, that material} and index 1 is
        // preselected.
        B.ItemIndex = MaterialTmp.size() == 1 ? 1 : 0;
        B.Text = B.Items[size_t(B.ItemIndex)];
        if (ValSelectDialog->ShowModal() != mrOk) return;
        const int k = ValSelectDialog->Chosen();
        if (k <= 0) {
            Error(Msg[102]);
            continue;
        }
        const TMaterial& M = MaterialTmp[size_t(k - 1)];
        auto& mats = ToolLibTmp[size_t(Tid)].Material;
        if (std::any_of(mats.begin(), mats.end(), [&](const TMaterial& E) { return SameName(E.Jmeno, M.Jmeno); })) {
            Error(Msg[103]);
            continue;
        }
        // A copy is appended; it keeps the list material's MID, which is how Delete and
        // ExportImport later find it.
        mats.push_back(M);
        FillLibList(Order(), false, 1);
        return;
    }
}

// The log is written first, while the record and its name still exist.
void TToolMatLibDialog::SbtnDeleteClick() {
    const int ord = Order();
    const std::string sel = LibSelectionText(ord == 0, SelPar, SelTID, SelMID, SelPID);
    const bool record = SelTID >= 0 && size_t(SelTID) < ToolLibTmp.size();
    if (!record)
        WriteLog("Usr:Delete,(" + SbtnDelete->Caption + ")tool not select,  Sort:" + sel);
    else
        WriteLog("Usr:Delete,(" + SbtnDelete->Caption + ") " + ToolLibTmp[size_t(SelTID)].Tool.JmNastroje +
                 ", Sort:" + sel);
    // Tool-material order: tool and geometry nodes erase the whole record, while nodes past lnGeo
    // erase only the selected material on that tool.
    if (ord == 0) {
        if (record && (SelPar == lnTool || SelPar == lnGeo)) {
            ToolLibTmp.erase(ToolLibTmp.begin() + SelTID);
        } else if (record && SelPar > lnGeo) {
            auto& mats = ToolLibTmp[size_t(SelTID)].Material;
            if (SelMID >= 0 && size_t(SelMID) < mats.size()) mats.erase(mats.begin() + SelMID);
        }
    } else if (SelMID >= 0 && size_t(SelMID) < MaterialTmp.size()) {
        // L is a copy because MaterialTmp is erased below, and a reference would then be left
        // dangling.
        const TMaterial L = MaterialTmp[size_t(SelMID)];
        if (record) {
            auto& mats = ToolLibTmp[size_t(SelTID)].Material;
            // The tool's entry is found by the MID it shares with the list material.
            const auto it = std::find_if(mats.begin(), mats.end(), [&](const TMaterial& E) { return E.MID == L.MID; });
            if (it != mats.end()) mats.erase(it);
        }
        // Only after confirmation on a material page: every tool loses materials with that name
        // (ignoring case), and then the list material itself is erased.
        if (SelPar > lnGeo &&
            MessageDlg(Msg[104] + L.Jmeno + "\n\r" + Msg[117], TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes) {
            for (TToolLib& R : ToolLibTmp)
                std::erase_if(R.Material, [&](const TMaterial& E) { return SameName(E.Jmeno, L.Jmeno); });
            MaterialTmp.erase(MaterialTmp.begin() + SelMID);
        }
    }
    // Afterwards no page and no node remain selected.
    ShowPage(-1);
    FillLibList(ord, false, -1);
    ResetLibSelection();
    CommandButtons(false);
}

// Export true writes the selected node to a file; false reads one into it. Both need SelTID to
// name a record.
void TToolMatLibDialog::ExportImport(bool Export) {
    const int ord = Order();
    const bool record = SelTID >= 0 && size_t(SelTID) < ToolLibTmp.size();
    if (!record) return;
    // The record's own entry that the page shows: in material order, the one of the list material.
    int32_t mat = SelMID;
    // SelMID indexes MaterialTmp here; mat becomes the index of the tool's material with the same
    // MID (the last match), or -1.
    if (ord == 1) {
        mat = -1;
        const auto& mats = ToolLibTmp[size_t(SelTID)].Material;
        if (SelMID >= 0 && size_t(SelMID) < MaterialTmp.size())
            for (size_t j = 0; j < mats.size(); ++j)
                if (mats[j].MID == MaterialTmp[size_t(SelMID)].MID) mat = int32_t(j);
    }
    // A material page needs a material on the tool; with none, nothing happens.
    if (SelPar >= lnTech && SelPar <= lnOuts && mat < 0) return;
    if (!Export) {
        if (!SaveDialog.Execute()) return;
        const std::string& f = SaveDialog.FileName;
        // Only geometry through outputs can be imported; a whole tool node returns here after the
        // file dialog.
        if (SelPar < lnGeo || SelPar > lnOuts) return;
        // Read once here: a file that cannot be read is told by its own reason, and what
        // a section holds otherwise than written by its lines.
        TProgramText text(f);
        if (!text.Read()) {
            WriteLog("Err:FAILED Load tool file, " + text.Refusal.Log().substr(4));
            Error(text.Refusal.TextOr(Msg[29]));
            return;
        }
        // The lines read here are handed to the loader so the file is not read a second time, and
        // notes gather its remarks.
        const TLineViews lines(text.Lines().begin(), text.Lines().end());
        TReadNotes notes;
        bool ok = true;
        switch (SelPar) {
            case lnGeo: ok = LoadToolGeoSection(f, true, SelTID, &lines, &notes); break;
            case lnTech: ok = ToolFile::LoadLibToolTech(f, SelTID, mat, &lines, &notes); break;
            case lnPlunge: ok = ToolFile::LoadLibToolPlunges(f, SelTID, mat, &lines, &notes); break;
            case lnOuts: ok = ToolFile::LoadLibToolOuts(f, SelTID, mat, &lines, &notes); break;
            default: return;
        }
        if (!ok) {
            Error(Msg[29]);
            return;
        }
        // Notes are tied to their lines and reported, but what was loaded is kept and shown.
        notes.Locate(lines);
        if (!notes.Empty()) {
            WriteLog(notes.LogLine("tool file"));
            Error(notes.Message(f));
        }
        // The page must show what was read: the next store writes the page back.
        ShowSelectedPage();
        return;
    }
    struct TKind {
        int Title;
        const char *Filter, *Ext;
    };
    // Indexed by SelPar; Title is an index into Msg, Filter feeds the dialog, and Ext is the
    // required extension.
    static const TKind Kinds[5] = {{116, "Definice nástroje (*.tool)|*.tool|", ".tool"},
                                   {112, "Geometrie nástroje (*.geo)|*.geo|", ".geo"},
                                   {113, "Řezné podmínky nástroje (*.tech)|*.tech|", ".tech"},
                                   {114, "Zápichy nástroje (*.plun)|*.plun|", ".plun"},
                                   {115, "*.outs|*.outs|", ".outs"}};
    if (SelPar < lnTool || SelPar > lnOuts) return;
    // The shown page is stored first so that the file holds what the inputs show; a field that
    // does not read stops the export.
    if (!StoreShownPage()) return;
    const TKind& K = Kinds[SelPar];
    SaveDialog.Title = Msg[size_t(K.Title)];
    SaveDialog.Filter = K.Filter;
    // Kept on the dialog so that the named lambda can compare against it.
    ExportExt = K.Ext;
    SaveDialog.FileName = ToolLibTmp[size_t(SelTID)].Tool.JmNastroje;
    // For example, with ".tool": "drill" becomes "drill.tool", "drill.TOOL" is kept as written,
    // and "drill.txt" shows Msg[4] and yields an empty string.
    const auto named = [this](const std::string& Name) {
        const std::string ext = LowerExt(Name);
        if (ext.empty()) return Name + ExportExt;
        if (ext == ExportExt) return Name;
        MessageBox(Msg[4], "", MB_OK);
        return std::string();
    };
    // Asked before an existing file is replaced; OK allows the write.
    const auto overwrite = [] {
        ConfirmDialog->Caption = Msg[5];
        return ConfirmDialog->ShowModal() == mrOk;
    };
    std::string file;
    if (!ChooseFileToWrite(SaveDialog, file, named, overwrite)) return;
    bool ok = false;
    switch (SelPar) {
        case lnTool: ok = ExportLibTool(file, SelTID); break;
        case lnGeo: ok = SaveToolGeoSection(file, SelTID); break;
        case lnTech: ok = ToolFile::SaveToolTechSection(file, false, SelTID, mat); break;
        case lnPlunge: ok = ToolFile::SaveToolPlungesSection(file, false, SelTID, mat); break;
        case lnOuts: ok = ToolFile::SaveToolOutsSection(file, false, SelTID, mat); break;
        default: break;
    }
    // Every writer reports failure the same way.
    if (!ok) ShowFileNotWritten(file);
}

void TToolMatLibDialog::SbtnExportClick() {
    // Only a negative SelTID is checked here; ExportImport also checks the upper bound.
    if (SelTID < 0) return;
    WriteLog("Usr:Export tool, Sort:" + LibSelectionText(Order() == 0, SelPar, SelTID, SelMID, SelPID));
    ExportImport(true);
}

void TToolMatLibDialog::SbtnImportClick() {
    WriteLog("Usr:Import tool, Sort:" + LibSelectionText(Order() == 0, SelPar, SelTID, SelMID, SelPID));
    ExportImport(false);
}
