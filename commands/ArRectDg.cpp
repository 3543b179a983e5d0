/*
 * Builds the modal dialog for a rectangular array: row and column counts and the spacing between
 * rows and between columns, each edit starting at 1. The counts must be whole numbers of at least
 * 1, and the spacings may be any number within plus or minus MaxDrawCoord. ArrRectDialog holds the
 * single instance: CreateArrRectDialog replaces it through RemakeForm, and the destructor clears
 * it only while it still names the dialog being destroyed.
 */
#include "commands/ArRectDg.h"

#include "core/NumberField.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"

TArrRectDialog* ArrRectDialog = nullptr;

TArrRectDialog::TArrRectDialog() : TForm("ArrRectDialog") {
    Caption = "Pravoúhlé pole";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 250;
    Height = 200;
    // The label sits 4 pixels below the top of its edit, and the rows are 28 pixels apart.
    auto Row = [this](const char* LName, const char* C, const char* EName, int Y, TLabel*& L, TEdit*& E) {
        L = Make<TLabel>(LName);
        L->Caption = C;
        L->Left = 12;
        L->Top = Y + 4;
        E = Make<TEdit>(EName);
        E->Text = "1";
        E->Left = 140;
        E->Top = Y;
        E->Width = 90;
    };
    Row("LabRowCount", "Počet řádků", "EditRowCount", 12, LabRowCount, EditRowCount);
    Row("LabColCount", "Počet sloupců", "EditColCount", 40, LabColCount, EditColCount);
    Row("LabRowDist", "Rozteč řádků", "EditRowDist", 68, LabRowDist, EditRowDist);
    Row("LabColDist", "Rozteč sloupců", "EditColDist", 96, LabColDist, EditColDist);
    // Each edit is paired with the label its rule is Named by.
    for (auto [E, L] : {std::pair{EditRowCount, LabRowCount}, {EditColCount, LabColCount}})
        NumberField(E).Whole().AtLeast(1).Named(L);
    for (auto [E, L] : {std::pair{EditRowDist, LabRowDist}, {EditColDist, LabColDist}})
        NumberField(E).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(L);
    auto Btn = [this](const char* N, const char* C, int Result, int X, const char* Log) {
        TBitBtn* B = Make<TBitBtn>(N);
        B->Caption = C;
        B->ModalResult = Result;
        B->Left = X;
        // The buttons sit at 132, below the fourth row at 96.
        B->Top = 132;
        B->Width = 100;
        B->Height = 28;
        B->OnClick = [Log] { WriteLog(Log); };
        return B;
    };
    BitBtnOK = Btn("BitBtnOK", "OK", mrOk, 12, "Usr:ok");
    BitBtnCancel = Btn("BitBtnCancel", "Zrušit", mrCancel, 128, "Usr:cancel ");
    BitBtnOK->Default = true;
    BitBtnCancel->Cancel = true;
    OnShow = [] { WriteLog("Sys:RectArrayDg Open"); };
    OnClose = [this](TCloseAction&) {
        // H is the column spacing and count, V the row spacing and count, so the log lists columns
        // before rows.
        WriteLog("Sys:RectArrayDg Close (H.Dist:" + EditColDist->Text + " V.Dist:" + EditRowDist->Text +
                 " H.Cnt:" + EditColCount->Text + " V.Cnt:" + EditRowCount->Text);
    };
    LangRegisterForm("ArrRectDg", this);
}

TArrRectDialog::~TArrRectDialog() {
    LangUnregisterForm(this);
    if (ArrRectDialog == this) ArrRectDialog = nullptr;
}

void CreateArrRectDialog() {
    ArrRectDialog = RemakeForm<TArrRectDialog>();
}
