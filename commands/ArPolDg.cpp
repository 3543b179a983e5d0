/*
 * Builds the modal dialog that asks a polar array for its element count and angle increment,
 * checks both edits with NumberField rules and offers OK and Cancel buttons that set the modal
 * result. The global ArrPolarDialog holds the one live instance: CreateArrPolarDialog replaces it
 * through RemakeForm, and the destructor clears the global only when it still names the dialog
 * being destroyed, so a newer instance is kept.
 */
#include "commands/ArPolDg.h"

#include "core/NumberField.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"

TArrPolarDialog* ArrPolarDialog = nullptr;

TArrPolarDialog::TArrPolarDialog() : TForm("ArrPolarDialog") {
    Caption = "Rotační pole";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 250;
    Height = 150;
    auto Row = [this](const char* LName, const char* C, const char* EName, const char* T, int Y, TLabel*& L,
                      TEdit*& E) {
        L = Make<TLabel>(LName);
        L->Caption = C;
        L->Left = 12;
        L->Top = Y + 4;
        E = Make<TEdit>(EName);
        E->Text = T;
        E->Left = 140;
        E->Top = Y;
        E->Width = 90;
    };
    Row("LabCountElements", "Počet elementů", "EditCount", "1", 12, LabCountElements, EditCount);
    Row("LabAddAngle", "Přírůstek úhlu", "EditAngle", "0", 40, LabAddAngle, EditAngle);
    // The count must be a whole number of at least 1; the angle is held to one full turn either
    // way, -360 to 360.
    NumberField(EditCount).Whole().AtLeast(1).Named(LabCountElements);
    NumberField(EditAngle).AtLeast(-360).AtMost(360).Named(LabAddAngle);
    auto Btn = [this](const char* N, const char* C, int Result, int X, const char* Log) {
        TBitBtn* B = Make<TBitBtn>(N);
        B->Caption = C;
        B->ModalResult = Result;
        B->Left = X;
        B->Top = 76;
        B->Width = 100;
        B->Height = 28;
        // Each button writes its own log line when clicked.
        B->OnClick = [Log] { WriteLog(Log); };
        return B;
    };
    BitBtnOK = Btn("BitBtnOK", "OK", mrOk, 12, "Usr:ok");
    BitBtnCancel = Btn("BitBtnCancel", "Zrušit", mrCancel, 128, "Usr:cancel");
    // Enter acts as OK and Escape as Cancel.
    BitBtnOK->Default = true;
    BitBtnCancel->Cancel = true;
    OnShow = [] { WriteLog("Sys:PolarArrayDg Open"); };
    OnClose = [this](TCloseAction&) {
        // The close log records the count and angle as typed, valid or not.
        WriteLog("Sys:PolarArrayDg Close (Cnt:" + EditCount->Text + ", Ang:" + EditAngle->Text);
    };
    LangRegisterForm("ArrPolarDg", this);
}

TArrPolarDialog::~TArrPolarDialog() {
    LangUnregisterForm(this);
    if (ArrPolarDialog == this) ArrPolarDialog = nullptr;
}

void CreateArrPolarDialog() {
    ArrPolarDialog = RemakeForm<TArrPolarDialog>();
}
