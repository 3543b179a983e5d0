/*
 * Builds the import dialog for DXF and job files and keeps its landing position in Glob.Dest, the
 * same field the EPS input dialog reads and writes. Each showing refills the X and Y edits from
 * Glob.Dest. OK reads both through their number rules and only then stores the position and
 * closes, so a cancelled or unreadable entry leaves Glob.Dest unchanged. Dest() reads Glob.Dest,
 * not the edits. The origin radio buttons and the section check boxes are laid out here, and only
 * the origin choice is logged.
 */
#include "commands/DxfInDg.h"

#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/NumText.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"

// Set by CreateDxfInputDialog and cleared by the destructor of the instance it points at.
TDxfInputDialog* DxfInputDialog = nullptr;


TDxfInputDialog::TDxfInputDialog() : TForm("DxfInputDialog") {
    Caption = "Parametry vstupu YDF a DXF";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 520;
    Height = 300;
    GrBoxOrigin = Make<TGroupBox>("GrBoxOrigin");
    GrBoxOrigin->Left = 8;
    GrBoxOrigin->Top = 8;
    GrBoxOrigin->Width = 250;
    GrBoxOrigin->Height = 96;
    // The radio buttons go into GrBoxOrigin; the file's own zero point is chosen at start.
    auto Radio = [this](const char* N, const char* C, int Y) {
        TRadioButton* R = Make<TRadioButton>(N, GrBoxOrigin);
        R->Caption = C;
        R->Left = 10;
        R->Top = Y;
        R->Width = 232;
        R->Height = 22;
        return R;
    };
    RBtnZeroDxfCoord = Radio("RBtnZeroDxfCoord", "0,0 YDF nebo DXF souřadnic", 8);
    RBtnLeftBottom = Radio("RBtnLeftBottom", "Levý, spodní roh", 38);
    RBtnZeroDxfCoord->Checked = true;

    GrBoxDest = Make<TGroupBox>("GrBoxDest");
    GrBoxDest->Caption = "Poloha";
    GrBoxDest->Left = 8;
    GrBoxDest->Top = 112;
    GrBoxDest->Width = 250;
    GrBoxDest->Height = 104;
    // Each row places a label 4 px lower than its edit, so the caption lines up with the edit's
    // text; both go in GrBoxDest.
    auto Row = [this](const char* LN, const char* C, const char* EN, int Y, TLabel*& L, TEdit*& E) {
        L = Make<TLabel>(LN, GrBoxDest);
        L->Caption = C;
        L->Left = 10;
        L->Top = Y + 4;
        L->Width = 60;
        E = Make<TEdit>(EN, GrBoxDest);
        E->Left = 80;
        E->Top = Y;
        E->Width = 140;
        E->Height = 24;
    };
    Row("LabXdest", "osa X", "EditXdest", 24, LabXdest, EditXdest);
    Row("LabYdest", "osa Y", "EditYdest", 58, LabYdest, EditYdest);
    // Both coordinates are limited to ±MaxDrawCoord and named by their label within GrBoxDest.
    for (auto [E, L] : {std::pair{EditXdest, LabXdest}, {EditYdest, LabYdest}})
        NumberField(E).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(L, GrBoxDest);

    auto Check = [this](const char* N, const char* C, int Y, bool On) {
        TCheckBox* B = Make<TCheckBox>(N);
        B->Caption = C;
        B->Left = 270;
        B->Top = Y;
        B->Width = 242;
        B->Height = 22;
        B->Checked = On;
        return B;
    };
    // Section defaults: all on except settings and colours.
    ChBoxTools = Check("ChBoxTools", "Nástroje a technologii", 12, true);
    ChBoxCfg = Check("ChBoxCfg", "Nastavení a barvy", 40, false);
    ChBoxOps = Check("ChBoxOps", "Nastavení obráběcích operací", 68, true);
    ChBoxTech = Check("ChBoxTech", "Řezné podmínky nástrojů", 96, true);
    ChBoxPluns = Check("ChBoxPluns", "Nastavení zápichu nástrojů", 124, true);
    ChBoxOuts = Check("ChBoxOuts", "nastavení výstupů nástrojů", 152, true);

    auto Btn = [this](const char* N, const char* C, int Result, int X) {
        TBitBtn* B = Make<TBitBtn>(N);
        B->Caption = C;
        B->ModalResult = Result;
        B->Left = X;
        B->Top = 232;
        B->Width = 100;
        B->Height = 28;
        return B;
    };
    // OK closes the dialog once what is typed reads (the fields' rules).
    BitBtnOK = Btn("BitBtnOK", "OK", mrNone, 150);
    BitBtnCancel = Btn("BitBtnCancel", "Zrušit", mrCancel, 270);
    BitBtnOK->Default = true;
    BitBtnCancel->Cancel = true;
    BitBtnOK->OnClick = [this] {
        WriteLog("Usr:ok");
        Extended X = 0, Y = 0;
        // The fields' rules took the texts before: one that does not read keeps the form.
        if (!NumberRuleOf(EditXdest)->Read(EditXdest->Text, X) || !NumberRuleOf(EditYdest)->Read(EditYdest->Text, Y))
            return;
        // Stored only after both coordinates have read.
        Glob.Dest = Osy{X, Y};
        ModalResult = mrOk;
    };
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    OnShow = [this] {
        WriteLog("Sys:DxfInDg Open");
        // Refilled at every showing, so a value typed and then cancelled does not stay in the
        // edit.
        EditXdest->Text = GeneralNumText(Glob.Dest.x);
        EditYdest->Text = GeneralNumText(Glob.Dest.y);
    };
    OnClose = [this](TCloseAction&) {
        // Logs Glob.Dest rather than the edits, so after Cancel it records the position kept, not
        // what was typed.
        WriteLog("Sys: DxfInDg Close (Xpos:" + GeneralNumText(Glob.Dest.x) + " Ypos:" + GeneralNumText(Glob.Dest.y) +
                 " Origin:" + (RBtnZeroDxfCoord->Checked ? "0,0" : "Down-left") + ")");
    };
    LangRegisterForm("DxfInDg", this);
}

TDxfInputDialog::~TDxfInputDialog() {
    LangUnregisterForm(this);
    // Clears the global only while it still points here, so destroying an older instance after a
    // newer one was made leaves the newer pointer alone.
    if (DxfInputDialog == this) DxfInputDialog = nullptr;
}

void CreateDxfInputDialog() {
    DxfInputDialog = RemakeForm<TDxfInputDialog>();
}

// Ignores the edits: it gives whatever position was last stored in Glob.Dest, here or by the EPS
// dialog.
Osy TDxfInputDialog::Dest() const { return Glob.Dest; }
