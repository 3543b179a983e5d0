/*
 * Builds the HPGL import dialog with local helpers. Group boxes hold X/Y steps per millimetre and
 * an X/Y position, and two radio buttons choose which point lands on that position. Each showing
 * loads the scales from Glob.HpImpX/Y, and OK stores them back before setting mrOk. Closing logs
 * every value. Options returns the four edit texts unparsed.
 */
#include "commands/HPInDg.h"

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"

THPInputDialog* HPInputDialog = nullptr;


THPInputDialog::THPInputDialog() : TForm("HPInputDialog") {
    Caption = "Parametry vstupu HPGL";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 420;
    Height = 250;
    // Every group box is 196 × 100 at top 8; only the name, caption and left edge differ.
    auto Group = [this](const char* N, const char* C, int X) {
        TGroupBox* G = Make<TGroupBox>(N);
        G->Caption = C;
        G->Left = X;
        G->Top = 8;
        G->Width = 196;
        G->Height = 100;
        return G;
    };
    // The caption comes from Y: rows above 50 say "osa X", so the rows at 24 and 58 give X and Y.
    // Each label sits 4 px below its edit.
    auto Row = [this](TGroupBox* G, const char* LN, const char* EN, int Y, const char* Text, TLabel*& L, TEdit*& E) {
        L = Make<TLabel>(LN, G);
        L->Caption = Y < 50 ? "osa X" : "osa Y";
        L->Left = 10;
        L->Top = Y + 4;
        L->Width = 50;
        E = Make<TEdit>(EN, G);
        E->Text = Text;
        E->Left = 70;
        E->Top = Y;
        E->Width = 110;
        E->Height = 24;
    };
    GrBoxScale = Group("LabScale", "Měřítko [kroků / mm]", 8);
    Row(GrBoxScale, "LabScX", "EditXscale", 24, "80", LabXscale, EditXscale);
    Row(GrBoxScale, "LabScY", "EditYscale", 58, "80", LabYscale, EditYscale);
    GrBoxDest = Group("LabPosition", "Poloha [mm]", 212);
    Row(GrBoxDest, "LabPosX", "EditXdest", 24, "0", LabXdest, EditXdest);
    Row(GrBoxDest, "LabPosY", "EditYdest", 58, "0", LabYdest, EditYdest);
    // Radio buttons share the left edge, width and height; only the top differs.
    auto Radio = [this](const char* N, const char* C, int Y) {
        TRadioButton* R = Make<TRadioButton>(N);
        R->Caption = C;
        R->Left = 16;
        R->Top = Y;
        R->Width = 380;
        R->Height = 22;
        return R;
    };
    RBtnZeroHpCoord = Radio("RBtnZeroHpCoord", "0,0 HPGL souřadnic", 116);
    RBtnLeftBottom = Radio("RBtnLeftBottom", "Levý,spodní roh", 142);
    RBtnZeroHpCoord->Checked = true;
    // Each button's ModalResult is its close result, given by the caller.
    auto Btn = [this](const char* N, const char* C, int Result, int X) {
        TBitBtn* B = Make<TBitBtn>(N);
        B->Caption = C;
        B->ModalResult = Result;
        B->Left = X;
        B->Top = 180;
        B->Width = 100;
        B->Height = 28;
        return B;
    };
    // Steps are above 0; the position is anywhere in the drawing's range.
    for (auto [E, L] : {std::pair{EditXscale, LabXscale}, {EditYscale, LabYscale}})
        NumberField(E).Above(0).AtMost(MaxDrawCoord).Named(L, GrBoxScale);
    for (auto [E, L] : {std::pair{EditXdest, LabXdest}, {EditYdest, LabYdest}})
        NumberField(E).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(L, GrBoxDest);
    // OK closes the dialog once what is typed reads (the fields' rules).
    BitBtnOK = Btn("BitBtnOK", "OK", mrNone, 100);
    // OK is given mrNone so the click alone does not end the dialog; its handler sets mrOk after
    // storing the scales.
    BitBtnCancel = Btn("BitBtnCancel", "Zrušit", mrCancel, 220);
    BitBtnOK->Default = true;
    BitBtnCancel->Cancel = true;
    // The steps are the user's last ones (the settings record's, which the settings
    // block carries): shown, and taken over on OK.
    BitBtnOK->OnClick = [this] {
        WriteLog("Usr:ok");
        Glob.HpImpX = EditXscale->Text;
        Glob.HpImpY = EditYscale->Text;
        ModalResult = mrOk;
    };
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    // Each showing reloads the scales from Glob, so edits left by a cancelled showing are
    // replaced. The position fields keep what was last typed.
    OnShow = [this] {
        WriteLog("Sys:HpglInDg Open");
        EditXscale->Text = Glob.HpImpX;
        EditYscale->Text = Glob.HpImpY;
    };
    OnClose = [this](TCloseAction&) {
        WriteLog("Sys:HpglInDg Close (ScaleX:" + EditXscale->Text + " ScaleY:" + EditYscale->Text +
                 " PosX:" + EditXdest->Text + " PosY;" + EditYdest->Text +
                 " Origin:" + (RBtnZeroHpCoord->Checked ? "0,0" : "Down-left"));
    };
    LangRegisterForm("HpInDg", this);
}

THPInputDialog::~THPInputDialog() {
    LangUnregisterForm(this);
    // Clears the global only while it still refers to this instance.
    if (HPInputDialog != this) return;
    HPInputDialog = nullptr;
}

void CreateHPInputDialog() { HPInputDialog = RemakeForm<THPInputDialog>(); }

THpglInOptions THPInputDialog::Options() const {
    // The braces fill THpglInOptions in member order, so the order here must match its fields. The
    // radio choice is not included.
    return {EditXscale->Text, EditYscale->Text, EditXdest->Text, EditYdest->Text};
}
