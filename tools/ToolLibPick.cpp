/*
 * Lets the user pick a tool from the library for the current material, or choose between library
 * and file when loading or saving a tool. The open dialog fills its list from Glob.ToolLib and
 * keeps LibPickRowMap beside it, mapping each visible row to its library record. A row click
 * stores that record in LibPickIndex, which the caller reads after OK. The type checkboxes write
 * LibPickTypeFilter and refill the list. The location dialog reads ToolLocOpen on each show and
 * click to choose between loading and saving.
 */
#include "tools/ToolLibPick.h"

#include <algorithm>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"
#include "tools/ToolDialog.h"
#include "tools/UniTType.h"

// Library record index of the chosen row; -1 until a row mapping to a record is clicked.
int32_t LibPickIndex = -1;
// Row r of the list box shows record LibPickRowMap[r]; rebuilt together with the list items in
// FillList.
std::vector<int32_t> LibPickRowMap;
std::vector<bool> LibPickTypeFilter(26, true);
bool ToolLocOpen = true;
TToolLibOpenDialog* ToolLibOpenDialog = nullptr;
TToolLocDialog* ToolLocDialog = nullptr;

namespace {

// One filter per type the lists hold (the lathe boxes reach type 9); a tool of a type
// beyond the filter is listed.
size_t TypeSlots() { return std::max<size_t>({Glob.MillToolType.size(), Glob.LatheToolType.size(), 10}); }

// A negative type, or one past the filter's end, is always listed, so a type with no checkbox can
// never be hidden.
bool TypeListed(int32_t Type) {
    return Type < 0 || size_t(Type) >= LibPickTypeFilter.size() || LibPickTypeFilter[size_t(Type)];
}


}  // namespace

// A record outside Glob.ToolLib yields an empty row text rather than throwing.
std::string LibPickRowText(int32_t Record) {
    if (Record < 0 || size_t(Record) >= Glob.ToolLib.size()) return "";
    const TTool& T = Glob.ToolLib[size_t(Record)].Tool;
    return T.JmNastroje + " T#=" + std::to_string(T.Tnum) + " D#=" + std::to_string(T.Dnum) +
           " Dia=" + ExtToStr(T.SpodniPrumer) + " L=" + ExtToStr(T.DelkaBritu);
}

TToolLibOpenDialog::TToolLibOpenDialog() : TForm("ToolLibOpenDialog") {
    const TRows Rows(*this);
    Caption = "Otevřít nástroj z knihovny";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 620;
    Height = 456;
    LabMat = Rows.Label("LabMat", "Nástroje pro materiál:", 12, 10, 170, 20);
    LabMatInfo = Rows.Label("LabMatInfo", "", 186, 10, 260, 20);
    LabMatInfo->Font.Bold = true;
    LboxTools = Rows.At<TListBox>("LboxTools", 12, 36, 390, 334);
    GrBoxFilter = Rows.Group("GrBoxFilter", " Typ nástroje ", 412, 30, 196, 340);
    for (int i = 0; i < 12; ++i) {
        // Boxes are stacked 22 pixels apart inside the group, so box 11 sits at y = 34 + 242 =
        // 276.
        ChBoxTType[i] = Rows.Under(GrBoxFilter).Check("ChBoxTType" + std::to_string(i), "", 8, 34 + 22 * i, 176);
        ChBoxTType[i]->OnClick = [this, i] {
            if (ShownDone) WriteLog("Usr:All/none");
            // The filter is grown (new slots listed) before writing, so box i always has a slot
            // even if the filter was shorter.
            if (size_t(i) >= LibPickTypeFilter.size()) LibPickTypeFilter.resize(size_t(i) + 1, true);
            LibPickTypeFilter[size_t(i)] = ChBoxTType[i]->Checked;
            FillList();
        };
    }
    SbtnShowAll = Rows.Under(GrBoxFilter).Button("SbtnShowAll", "Všechny / žádný", 8, 2, 176, 26);
    SbtnShowAll->OnClick = [this] {
        if (ShownDone) WriteLog("Usr:All/none");
        LibPickTypeFilter.assign(std::max(LibPickTypeFilter.size(), TypeSlots()), true);
        for (int i = 0; i < 10; ++i) ChBoxTType[i]->Checked = true;
        FillList();
    };
    ChBoxApply = Rows.Check("ChBoxApply", "Použít parametry nástroje do nastavení hladiny", 12, 380, 390, 24);
    BitBtnOk = Rows.Captioned<TBitBtn>("BitBtnOk", "OK", 396, 414, 100, 30);
    BitBtnOk->ModalResult = mrOk;
    BitBtnOk->Default = true;
    BitBtnOk->OnClick = [] { WriteLog("Usr:ok"); };
    BitBtnCancel = Rows.Captioned<TBitBtn>("BitBtnCancel", "Cancel", 508, 414, 100, 30);
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    LboxTools->OnClick = [this] {
        const int r = LboxTools->ItemIndex;
        if (r < 0 || size_t(r) >= LibPickRowMap.size()) return;
        LibPickIndex = LibPickRowMap[size_t(r)];
        // OK stays disabled until a row maps to a record; FormShow disables it again on each show.
        if (LibPickIndex >= 0) BitBtnOk->Enabled = true;
    };
    LboxTools->OnDblClick = [this] {
        // Reuses the click handler to set LibPickIndex before closing with mrOk.
        LboxTools->OnClick();
        if (BitBtnOk->Enabled && LibPickIndex >= 0) {
            WriteLog("Usr:ok");
            ModalResult = mrOk;
        }
    };
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) {
        const int r = LboxTools->ItemIndex;
        // Closing with no valid row is only logged; LibPickIndex keeps whatever it held.
        if (r < 0 || size_t(r) >= LibPickRowMap.size() || LibPickRowMap[size_t(r)] < 0) {
            WriteLog("Sys:ToolLibDgOpDg Close (no tool selected)");
            return;
        }
        const TTool& T = Glob.ToolLib[size_t(LibPickRowMap[size_t(r)])].Tool;
        WriteLog("Sys:ToolLibOpenDg Close (ToolName:" + T.JmNastroje + ", TID:" + std::to_string(T.TID) +
                 ", ApplyToLay:" + (ChBoxApply->Checked ? "true" : "false") + ")");
    };
    LangRegisterForm("ToolLibOpenDg", this);
}
TToolLibOpenDialog::~TToolLibOpenDialog() { LangUnregisterForm(this); }

void TToolLibOpenDialog::FillList() {
    LboxTools->Items.clear();
    LibPickRowMap.clear();
    for (size_t r = 0; r < Glob.ToolLib.size(); ++r) {
        const TToolLib& R = Glob.ToolLib[r];
        // A record appears once for each of its material entries whose MID equals Glob.MID, so a
        // record with no such entry is not listed.
        if (!TypeListed(R.Tool.ToolType)) continue;
        // Materials are matched by their number, not by their place in the list.
        for (const TMaterial& M : R.Material)
            if (M.MID == Glob.MID) {
                LboxTools->Items.push_back(LibPickRowText(int32_t(r)));
                LibPickRowMap.push_back(int32_t(r));
            }
    }
    // After a refill the old selection may point past the shorter list, so it is cleared.
    if (LboxTools->ItemIndex >= int32_t(LboxTools->Items.size())) LboxTools->ItemIndex = -1;
}

void TToolLibOpenDialog::FormShow() {
    // Kept false while the boxes are set up, so the checkbox and all/none handlers skip their user
    // log lines.
    ShownDone = false;
    WriteLog("Sys:ToolLibOpenDg Open");
    std::string mat;
    // The caption stays empty when no material has the current MID.
    for (const TMaterial& M : Glob.Material)
        if (M.MID == Glob.MID) {
            mat = M.Jmeno;
            break;
        }
    LabMatInfo->Caption = mat;
    ChBoxApply->Checked = Glob.AutoApplyToolOpen;
    if (LibPickTypeFilter.size() < TypeSlots()) LibPickTypeFilter.resize(TypeSlots(), true);
    for (int i = 0; i < 12; ++i) {
        ChBoxTType[i]->Checked = size_t(i) >= LibPickTypeFilter.size() || LibPickTypeFilter[size_t(i)];
        // All boxes are hidden first; only those with a type name for the job kind are shown again
        // below.
        ChBoxTType[i]->Visible = false;
    }
    // Job types 0 to 3 show up to nine mill type names; other jobs show up to seven lathe names.
    if (Glob.JobType <= 3) {
        for (int i = 0; i < 9 && size_t(i) < Glob.MillToolType.size(); ++i) {
            ChBoxTType[i]->Caption = Glob.MillToolType[size_t(i)].Name;
            ChBoxTType[i]->Visible = true;
        }
    } else {
        for (int i = 0; i < 7 && size_t(i) < StrLatheTType.size(); ++i) {
            ChBoxTType[i]->Caption = StrLatheTType[size_t(i)];
            ChBoxTType[i]->Visible = true;
        }
        if (LibPickTypeFilter.size() < 10) LibPickTypeFilter.resize(10, true);
        // Lathe types 7 to 9 have no visible box, so their slots are forced on and their tools are
        // always listed.
        for (int i = 7; i <= 9; ++i) LibPickTypeFilter[size_t(i)] = true;
    }
    BitBtnOk->Enabled = false;
    LboxTools->ItemIndex = -1;
    FillList();
    ShownDone = true;
}

TToolLocDialog::TToolLocDialog() : TForm("ToolLocDialog") {
    const TRows Rows(*this);
    Caption = "Tool";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 360;
    Height = 70;
    SbtnLib = Rows.Button("SbtnLib", "Z knihovny", 12, 20, 110, 32);
    SbtnFile = Rows.Button("SbtnFile", "Ze souboru", 128, 20, 110, 32);
    BitBtnCancel = Rows.Captioned<TBitBtn>("BitBtnCancel", "Cancel", 244, 20, 104, 32);
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;
    SbtnLib->OnClick = [this] {
        WriteLog("Usr:Library");
        if (ToolLocOpen) {
            WriteLog("Usr:Lib load");
            // In load mode this dialog closes with the library dialog's result, so the caller gets
            // mrOk only when a tool was picked.
            ModalResult = ToolLibOpenDialog->ShowModal() == mrOk ? mrOk : mrCancel;
        } else {
            WriteLog("Usr:Lib save");
            // In save mode the library choice just closes with mrOk; the caller does the saving.
            ModalResult = mrOk;
        }
    };
    SbtnFile->OnClick = [this] {
        // Layer 1 is used when there is no tool dialog to ask.
        const int La = ToolDialog ? ToolDialog->CurLayer() : 1;
        if (ToolLocOpen) {
            WriteLog("Usr:File load (La:" + std::to_string(La) + ")");
            if (ToolDialog) ToolDialog->OpenToolGeo(La);
        } else {
            WriteLog("Usr:File save (La:" + std::to_string(La) + ")");
            if (ToolDialog) ToolDialog->SaveToolGeo(La);
        }
        // The file path did its work here, so the dialog closes with mrCancel and the caller takes
        // no library action.
        ModalResult = mrCancel;
    };
    OnShow = [this] {
        WriteLog("Sys:ToolLocDg Open");
        // Captions follow ToolLocOpen, which must be set before ShowModal.
        SbtnLib->Caption = ToolLocOpen ? StrFromLib : StrToLib;
        SbtnFile->Caption = ToolLocOpen ? StrFromFile : StrToFile;
    };
    OnClose = [](TCloseAction&) { WriteLog("Sys:ToolLocDg Close"); };
    LangRegisterForm("ToolLocDg", this);
}
TToolLocDialog::~TToolLocDialog() { LangUnregisterForm(this); }

void CreateToolLibOpenDialog() {
    ToolLibOpenDialog = RemakeForm<TToolLibOpenDialog>();
    LibPickIndex = -1;
    // A new form starts with no pick and every type listed.
    LibPickTypeFilter.assign(TypeSlots(), true);
}

void CreateToolLocDialog() {
    ToolLocDialog = RemakeForm<TToolLocDialog>();
    // The location dialog starts in load mode.
    ToolLocOpen = true;
}
