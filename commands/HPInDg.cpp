#include "commands/HPInDg.h"

#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumText.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"

THPInputDialog* HPInputDialog = nullptr;

namespace {

// OK closes the dialog only when the steps read as numbers above 0 and the position as
// numbers; otherwise it stays open and names each field that does not.
bool ValuesRead(const THPInputDialog& D) {
    std::string refused;
    const auto read = [&](const TEdit* E, const TLabel* L, const TGroupBox* G, bool Positive, const char* Log) {
        Extended V = 0;
        if (StrToExtCalc(E->Text, V, false) && std::isfinite(V) && (!Positive || V > 0)) return;
        WriteLog(std::string("Err:Wrong ") + Log + " (" + E->Text + ")");
        refused += "\n" + L->Caption + " (" + G->Caption + "): \"" + E->Text + "\" " +
                   (Positive ? "není kladné číslo" : "není číslo");
    };
    read(D.EditXscale, D.LabXscale, D.GrBoxScale, true, "scale X");
    read(D.EditYscale, D.LabYscale, D.GrBoxScale, true, "scale Y");
    read(D.EditXdest, D.LabXdest, D.GrBoxDest, false, "pos X");
    read(D.EditYdest, D.LabYdest, D.GrBoxDest, false, "pos Y");
    if (refused.empty()) return true;
    MessageDlg("Tyto hodnoty nebyly převzaty:" + refused, TMsgDlgType::mtError, mbOK);
    return false;
}

}  // namespace

THPInputDialog::THPInputDialog() : TForm("HPInputDialog") {
    Caption = "Parametry vstupu HPGL";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 420;
    Height = 250;
    auto Group = [this](const char* N, const char* C, int X) {
        TGroupBox* G = Make<TGroupBox>(N);
        G->Caption = C;
        G->Left = X;
        G->Top = 8;
        G->Width = 196;
        G->Height = 100;
        return G;
    };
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
    // OK closes the dialog once what is typed reads (ValuesRead).
    BitBtnOK = Btn("BitBtnOK", "OK", mrNone, 100);
    BitBtnCancel = Btn("BitBtnCancel", "Zrušit", mrCancel, 220);
    BitBtnOK->Default = true;
    BitBtnCancel->Cancel = true;
    // The steps are the user's last ones (the settings record's, which the settings
    // block carries): shown, and taken over on OK.
    BitBtnOK->OnClick = [this] {
        WriteLog("Usr:ok");
        if (!ValuesRead(*this)) return;
        Glob.HpImpX = EditXscale->Text;
        Glob.HpImpY = EditYscale->Text;
        ModalResult = mrOk;
    };
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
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
    if (HPInputDialog != this) return;
    HPInputDialog = nullptr;
}

void CreateHPInputDialog() { HPInputDialog = RemakeForm<THPInputDialog>(); }

THpglInOptions THPInputDialog::Options() const {
    return {EditXscale->Text, EditYscale->Text, EditXdest->Text, EditYdest->Text};
}
