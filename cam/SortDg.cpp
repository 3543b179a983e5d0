#include "cam/SortDg.h"


#include "cam/LenDg.h"
#include "cam/OpLinks.h"
#include "cam/RegenQueue.h"
#include "core/CommandSnapshot.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FormRows.h"

TSortDialog* SortDialog = nullptr;

namespace {
constexpr int ItemHeight = 19, ItemWidth = 62, Columns = 4, Rows = 16;
constexpr int ListLeft = 8, ListTop = 28, Side = ListLeft + Columns * ItemWidth + 16, SideWidth = 200;

std::string TrueFalse(bool B) { return B ? "true" : "false"; }
}  // namespace

TSortDialog::TSortDialog() : TForm("SortDialog") {
    Caption = "Automatické řazení";
    BorderStyle = TBorderStyle::bsDialog;
    Width = Side + SideWidth + 12;
    Height = ListTop + Rows * ItemHeight + 100;
    const TRows R(*this);
    LabLayer = R.Label("LabLayer", "Hladiny", ListLeft, 8, 120);
    CheckListBox = R.At<TPanel>("CheckListBox", ListLeft, ListTop, Columns * ItemWidth + 8, Rows * ItemHeight + 8);
    const TRows List = R.In(CheckListBox);
    for (int i = 0; i < 64; ++i) {
        const std::string N = std::to_string(i + 1);
        // Column by column, as a multi-column list fills.
        LayerBox[size_t(i)] = List.Check("ChBoxT" + N, "T" + N, 4 + (i / Rows) * ItemWidth,
                                         4 + (i % Rows) * ItemHeight, ItemWidth - 4, ItemHeight);
    }
    ChBoxSortGroup = R.Check("ChBoxSortGroup", "Obsah skupin", Side, ListTop, SideWidth);
    ChBoxDivGroup = R.Check("ChBoxDivGroup", "Dělení skupin", Side, ListTop + 24, SideWidth);
    ChBoxJoin = R.Check("ChBoxJoin", "Spojování pline", Side, ListTop + 2 * 24, SideWidth);
    ChBoxPlineSwap1 = R.Check("ChBoxPlineSwap1", "Změny směrů", Side, ListTop + 3 * 24, SideWidth);
    BtnNone = R.Button("BtnNone", "Žádná hladina", Side, ListTop + 4 * 24 + 8, SideWidth);
    BtnNone->OnClick = [this] {
        for (TCheckBox* B : LayerBox) B->Checked = false;
    };
    BtnAll = R.Button("BtnAll", "Všechny hladiny", Side, ListTop + 4 * 24 + 40, SideWidth);
    BtnAll->OnClick = [this] {
        for (TCheckBox* B : LayerBox) B->Checked = true;
    };
    const int HelpTop = ListTop + 4 * 24 + 76;
    MemoHelp = R.At<TMemo>("MemoHelp", Side, HelpTop, SideWidth, ListTop + Rows * ItemHeight + 8 - HelpTop);
    MemoHelp->ReadOnly = true;
    MemoHelp->Lines = {"Objekty zaškrtnutých hladin se seřadí tak, aby přejezdy mezi nimi byly co nejkratší."};
    ProgressBar = R.At<TProgressBar>("ProgressBar", ListLeft, ListTop + Rows * ItemHeight + 16,
                                      Width - 2 * ListLeft - 4, 16);
    const int BtnTop = ListTop + Rows * ItemHeight + 42;
    LabDone = R.Label("LabDone", "Seřazeno", ListLeft + 220, BtnTop + 5, 130, 20);
    LabDone->Visible = false;
    BitBtnStart = R.Captioned<TBitBtn>("BitBtnStart", "Start", ListLeft, BtnTop, 100, 28);
    BitBtnStart->OnClick = [this] { BitBtnStartClick(); };
    BtnStatistika = R.Captioned<TBitBtn>("BtnStatistika", "Statistika", ListLeft + 110, BtnTop, 100, 28);
    BtnStatistika->OnClick = [] {
        WriteLog("Usr:Stats show");
        if (!LengthDialog) CreateLengthDialog();
        LengthDialog->ShowModal();
    };
    BitBtnExit = R.Closer("BitBtnExit", "Konec", mrOk, Width - ListLeft - 104, BtnTop, 100);
    BitBtnExit->Cancel = true;  // Escape ends the dialog as "Konec" does
    BitBtnExit->OnClick = [] { WriteLog("Usr:End"); };
    OnShow = [this] { FormShow(); };
    OnClose = [](TCloseAction&) { WriteLog("Sys:SortDg Close"); };
    LangRegisterForm("SortDg", this);
}

TSortDialog::~TSortDialog() {
    LangUnregisterForm(this);
    if (SortDialog == this) SortDialog = nullptr;
}

TSortOptions TSortDialog::Options() const {
    return {ChBoxJoin->Checked, ChBoxSortGroup->Checked, ChBoxPlineSwap1->Checked};
}

bool TSortDialog::Sort(uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr, const Osy& StartPt) {
    TRegenQueue Q(false);
    TSortOptions O = Options();
    // Escape may stop the walk only where the drawing can go back to SORT's snapshot.
    O.EscapeStops = HasCommandSnapshot("SORT");
    if (!SortLayer(Layer, StartAdr, EndAdr, StartPt, O, &Q, [this](int32_t P) { ProgressBar->Position = P; }))
        return false;
    HandOffRegen(Q);
    return true;
}

void TSortDialog::FormShow() {
    WriteLog("Sys:SortDg Open");
    for (TCheckBox* B : {ChBoxSortGroup, ChBoxDivGroup, ChBoxJoin, ChBoxPlineSwap1}) B->Checked = false;
    ProgressBar->Position = 0;
    LabDone->Visible = false;
    for (TCheckBox* B : LayerBox) B->Checked = false;
}

void TSortDialog::BitBtnStartClick() {
    WriteLog("Usr:Start sort (params:SortGroups:" + TrueFalse(ChBoxSortGroup->Checked) +
             " DivGroups:" + TrueFalse(ChBoxDivGroup->Checked) + " JoinPlines:" + TrueFalse(ChBoxJoin->Checked) +
             " ChDirPlines:" + TrueFalse(ChBoxPlineSwap1->Checked));
    TMainVars& V = MainVars;
    V.FileSaved = false;
    if (ChBoxDivGroup->Checked) {
        // Groups made by the division go to the front; walk only the groups there were.
        std::vector<TObjHeader*> Groups;
        for (TObjHeader* p = V.DataStart; p; p = p->Next)
            if (p->Type == ObjGroup) Groups.push_back(p);
        ResetEditAdr();
        for (TObjHeader* g : Groups) DivideGroupByLayer(g, V.DataStart, V.DataEnd);
        // Same geometry under new records: the operations follow without regenerating.
        RepointOpLinks();
        ResetEditAdr();
    }
    LabDone->Visible = false;
    StoppedLast = false;
    bool Sorted = false;
    for (int i = 0; i < 64; ++i)
        if (LayerBox[size_t(i)]->Checked) {
            if (!Sort(uint8_t(i + 1), V.DataStart, V.DataEnd, {0, 0})) {
                SortStopped();
                return;
            }
            Sorted = true;
        }
    // An empty layer sorted last sets the bar back to 0: the whole run is done.
    if (Sorted) ProgressBar->Position = 100;
    LabDone->Visible = Sorted;
}

// Escape stopped a Start: what the joins, reversals and divisions of this showing
// changed has no cheap way back, so the drawing and the operations go back to the
// snapshot SORT's keyword took; it stays while the dialog is open, for the next Start.
void TSortDialog::SortStopped() {
    ProgressBar->Position = 0;
    StoppedLast = true;
    BackToCommandSnapshot("SORT", false);
    MainVars.FileSaved = SavedBefore;
    WriteLog("Usr:Sort stopped, drawing as before SORT");
    ShowMessage("Řazení bylo přerušeno klávesou Esc, výkres je stejný jako před příkazem.");
}

// Left to the end of the process: no form may outlive the responder's teardown.
void CreateSortDialog() {
    delete SortDialog;
    SortDialog = new TSortDialog();
}

void ComSort() {
    MainVars.ComCnt = -1;
    WriteLog("Sys:ComSort Start");
    if (!SortDialog) CreateSortDialog();
    SortDialog->SavedBefore = MainVars.FileSaved;
    SortDialog->StoppedLast = false;
    SortDialog->ShowModal();
    // After a stop the drawing is as the keyword's snapshot holds it: undoing that
    // would undo nothing.
    if (SortDialog && SortDialog->StoppedLast) DropCommandSnapshot("SORT");
    WriteLog("Sys:ComSort End");
}
