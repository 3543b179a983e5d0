/*
 * Builds the EPS import dialog: where the lower left corner lands, whether curves become lines or
 * arcs, and the largest conversion error. Each showing refills the edits from Glob.ErrorConv and
 * Glob.Dest. OK reads all three through their number rules and only then stores them and closes,
 * so a partial entry stores nothing. Glob.Dest is shared with the DXF input dialog, so a position
 * set in one dialog is shown by the other.
 */
#include "commands/EpsInDg.h"

#include <algorithm>
#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/NumText.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"

TEpsInputDialog* EpsInputDialog = nullptr;


TEpsInputDialog::TEpsInputDialog() : TForm("EpsInputDialog") {
    Caption = "Parametry vstupu EPS";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 470;
    Height = 220;
    // Two equal group boxes side by side, at X 8 and 236.
    auto Group = [this](const char* N, const char* C, int X) {
        TGroupBox* G = Make<TGroupBox>(N);
        G->Caption = C;
        G->Left = X;
        G->Top = 8;
        G->Width = 220;
        G->Height = 130;
        return G;
    };
    // Labels sit 4 px below their edit's top so the captions line up with the edit's text.
    auto Label = [this](TGroupBox* G, const char* N, const char* C, int X, int Y) {
        TLabel* L = Make<TLabel>(N, G);
        L->Caption = C;
        L->Left = X;
        L->Top = Y + 4;
        L->Width = 60;
        return L;
    };
    auto Edit = [this](TGroupBox* G, const char* N, int X, int Y) {
        TEdit* E = Make<TEdit>(N, G);
        E->Left = X;
        E->Top = Y;
        E->Width = 110;
        E->Height = 24;
        return E;
    };
    GrBoxPosition = Group("GrBoxPosition", "Poloha levého, spodního rohu", 8);
    LabAxisX = Label(GrBoxPosition, "LabAxisX", "osa X", 10, 30);
    EditXdest = Edit(GrBoxPosition, "EditXdest", 80, 30);
    LabAxisY = Label(GrBoxPosition, "LabAxisY", "osa Y", 10, 70);
    EditYdest = Edit(GrBoxPosition, "EditYdest", 80, 70);
    GrBoxConversion = Group("GrBoxConversion", "Převod křivek", 236);
    auto Radio = [this](const char* N, const char* C, int Y) {
        TRadioButton* R = Make<TRadioButton>(N, GrBoxConversion);
        R->Caption = C;
        R->Left = 10;
        R->Top = Y;
        R->Width = 200;
        R->Height = 22;
        return R;
    };
    RBtnToLine = Radio("RBtnToLine", "Na úsečky", 20);
    RBtnToArc = Radio("RBtnToArc", "Na oblouky", 44);
    RBtnToArc->Checked = true;
    LabErrConv = Label(GrBoxConversion, "LabErrConv", "Maximální chyba", 10, 74);
    LabErrConv->Width = 110;
    EditError = Edit(GrBoxConversion, "EditError", 10, 96);
    EditError->Width = 100;
    LabErrUnit = Label(GrBoxConversion, "LabErrUnit", "[mm]", 116, 96);
    // The error of the curves' conversion: 0 gives the finest the program takes (0.000001).
    NumberField(EditError).AtLeast(0).AtMost(1).UnitOf(LabErrUnit).Named(LabErrConv->Caption + " " + LabErrUnit->Caption);
    for (auto [E, L] : {std::pair{EditXdest, LabAxisX}, {EditYdest, LabAxisY}})
        NumberField(E).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(L, GrBoxPosition);
    auto Btn = [this](const char* N, const char* C, int Result, int X) {
        TBitBtn* B = Make<TBitBtn>(N);
        B->Caption = C;
        B->ModalResult = Result;
        B->Left = X;
        B->Top = 150;
        B->Width = 100;
        B->Height = 28;
        return B;
    };
    // OK closes the dialog once what is typed reads (the fields' rules).
    BitBtnOK = Btn("BitBtnOK", "OK", mrNone, 120);
    BitBtnCancel = Btn("BitBtnCancel", "Zrušit", mrCancel, 240);
    BitBtnOK->Default = true;
    BitBtnCancel->Cancel = true;
    BitBtnOK->OnClick = [this] {
        WriteLog("Usr:ok");
        Extended Err = 0, X = 0, Y = 0;
        // The fields' rules took the texts before: one that does not read keeps the form.
        if (!NumberRuleOf(EditError)->Read(EditError->Text, Err) || !NumberRuleOf(EditXdest)->Read(EditXdest->Text, X) ||
            !NumberRuleOf(EditYdest)->Read(EditYdest->Text, Y))
            return;
        // Example: 0 typed is stored as 0.000001, while 0.05 stays 0.05.
        Glob.ErrorConv = std::max<Extended>(Err, 0.000001L);
        Glob.Dest = Osy{X, Y};
        ModalResult = mrOk;
    };
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    OnShow = [this] {
        WriteLog("Sys:EpsInDg Open");
        // Refilled at each showing, so a cancelled edit is discarded.
        EditError->Text = GeneralNumText(Glob.ErrorConv);
        EditXdest->Text = GeneralNumText(Glob.Dest.x);
        EditYdest->Text = GeneralNumText(Glob.Dest.y);
    };
    OnClose = [this](TCloseAction&) {
        // Logs the edit texts, not the stored values, so after Cancel it records what was typed.
        WriteLog("Sys:EpsInDg Close (Xpos:" + EditXdest->Text + ", Ypos:" + EditYdest->Text + ", Err;" +
                 EditError->Text + ", Curves:" + (RBtnToArc->Checked ? "Arcs" : "Lines"));
    };
    LangRegisterForm("EpsInDg", this);
}

TEpsInputDialog::~TEpsInputDialog() {
    LangUnregisterForm(this);
    // Clears the global only while it still points at this instance.
    if (EpsInputDialog == this) EpsInputDialog = nullptr;
}

void CreateEpsInputDialog() {
    EpsInputDialog = RemakeForm<TEpsInputDialog>();
}

// Reads Glob.Dest, so it can return a position set through the DXF input dialog.
Osy TEpsInputDialog::Dest() const { return Glob.Dest; }
