/*
 * Builds the HPGL export dialog. It has X/Y step fields, three output check boxes, and a 9 × 9 pen
 * table with File_A..File_H columns and SP1..SP8 rows. Buttons clear or fill the table, and a skew
 * field is hidden. Each showing rewrites the headers and loads the steps from Glob.HpExpX/Y. OK
 * stores the steps back. Options copies the texts, the ticks and the 8 × 8 body of the table.
 */
#include "commands/HPOutDg.h"

#include "core/NumberField.h"
#include "core/Glob.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"

THPOutputDialog* HPOutputDialog = nullptr;

namespace {

void HeaderCells(TStringGrid& G) {
    // The grid grows to 9 × 9 if smaller, so the header writes stay inside it; cell [0][0] is left
    // as it is.
    if (G.ColCount() < 9 || G.RowCount() < 9) G.SetSize(9, 9);
    for (int i = 1; i <= 8; ++i) {
        G.Cells[0][i] = "SP" + std::to_string(i);
        // Cells are [column][row]: char(64 + 1) is 'A', so columns run File_A..File_H and rows
        // SP1..SP8.
        G.Cells[i][0] = std::string("File_") + char(64 + i);
    }
}

}  // namespace

THPOutputDialog::THPOutputDialog() : TForm("HPOutputDialog") {
    Caption = "HPGL výstup";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 560;
    Height = 430;
    auto Label = [this](const char* N, const char* C, int X, int Y) {
        TLabel* L = Make<TLabel>(N);
        L->Caption = C;
        L->Left = X;
        L->Top = Y + 4;
        L->Width = 90;
        return L;
    };
    auto Edit = [this](const char* N, const char* T, int X, int Y) {
        TEdit* E = Make<TEdit>(N);
        E->Text = T;
        E->Left = X;
        E->Top = Y;
        E->Width = 100;
        E->Height = 24;
        return E;
    };
    LabScale = Label("LabStepPerMm", "Kroků na mm", 12, 8);
    LabXscale = Label("LabStepX", "osa X", 12, 36);
    EditXscale = Edit("EditXscale", "80.000", 70, 36);
    LabYscale = Label("LabStepY", "osa Y", 190, 36);
    EditYscale = Edit("EditYscale", "80.000", 250, 36);
    LabXscale->Width = LabYscale->Width = 50;
    auto Check = [this](const char* N, const char* C, int Y, bool On) {
        TCheckBox* B = Make<TCheckBox>(N);
        B->Caption = C;
        B->Left = 12;
        B->Top = Y;
        B->Width = 530;
        B->Height = 22;
        B->Checked = On;
        return B;
    };
    ChBoxInfoToPlt = Check("ChBoxInfoToPlt", "Informace o krocích do souboru", 68, false);
    ChBoxExplodeArc = Check("ChBoxExplodeArc", "Oblouky do čárek (Odchylka sečny = 1/2 kroku)", 94, false);
    ChBoxOnlyOne = Check("ChBoxOnlyOne", "Jen File_A, nepřidávat písmeno do názvu", 120, true);
    StrGrid = Make<TStringGrid>("StrGrid");
    StrGrid->Left = 12;
    StrGrid->Top = 150;
    StrGrid->Width = 530;
    StrGrid->Height = 200;
    StrGrid->SetSize(9, 9);
    // The whole pen table at a glance: nine rows and nine columns inside the frame.
    StrGrid->DefaultRowHeight = 20;
    // Nine columns of 58 px take 522 px of the 530 px width; nine rows of 20 px take 180 px of
    // 200.
    StrGrid->ColWidths.assign(9, 58);
    StrGrid->Editing = true;  // the layer of each pen is typed in
    auto Button = [this](const char* N, const char* C, int X) {
        TButton* B = Make<TButton>(N);
        B->Caption = C;
        B->Left = X;
        B->Top = 358;
        B->Width = 120;
        B->Height = 28;
        return B;
    };
    BtnDelTab = Button("BtnDelTab", "Vymazat tabulku", 12);
    BtnFillTab = Button("BtnFillTab", "Vyplnit tabulku", 140);
    // Only the body is cleared; the headers are rewritten first, so they survive.
    BtnDelTab->OnClick = [this] {
        WriteLog("Usr:Delete table");
        HeaderCells(*StrGrid);
        for (int c = 1; c <= 8; ++c)
            for (int r = 1; r <= 8; ++r) StrGrid->Cells[c][r].clear();
    };
    BtnFillTab->OnClick = [this] {
        WriteLog("Usr:AutoFill table");
        HeaderCells(*StrGrid);
        for (int c = 1; c <= 8; ++c)
            for (int r = 1; r <= 8; ++r) StrGrid->Cells[c][r] = "T" + std::to_string((c - 1) * 8 + r);
    };
    LblDorsek = Label("LblDorsek", "Zkosení", 380, 8);
    EditDorsek = Edit("EditDorsek", "", 440, 8);
    LblDorsek->Width = 55;
    // The skew label and field are hidden and start empty, yet Options still passes the field's
    // text.
    LblDorsek->Visible = false;
    EditDorsek->Visible = false;
    for (auto [E, L] : {std::pair{EditXscale, LabXscale}, {EditYscale, LabYscale}})
        NumberField(E).Above(0).AtMost(MaxDrawCoord).Named(L, LabScale);
    // The slant of the letters, in degrees; none given is none.
    NumberField(EditDorsek).Above(-90).Below(90).Blank("").Named(LblDorsek);
    StrGrid->FreeText = true;  // the layers of the pens
    auto Btn = [this](const char* N, const char* C, int Result, int X) {
        TBitBtn* B = Make<TBitBtn>(N);
        B->Caption = C;
        B->ModalResult = Result;
        B->Left = X;
        B->Top = 392;
        B->Width = 100;
        B->Height = 28;
        return B;
    };
    // ModalResult is mrOk from the start; the click handler adds only the logging and the storing
    // of the steps.
    BitBtnOK = Btn("BitBtnOK", "OK", mrOk, 320);
    BitBtnCancel = Btn("BitBtnCancel", "Zrušit", mrCancel, 440);
    BitBtnOK->Default = true;
    BitBtnCancel->Cancel = true;
    // The steps are the user's last ones (the settings record's, which the settings
    // block carries): shown, and taken over on OK.
    BitBtnOK->OnClick = [this] {
        WriteLog("Usr:ok");
        Glob.HpExpX = EditXscale->Text;
        Glob.HpExpY = EditYscale->Text;
    };
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    OnShow = [this] {
        WriteLog("Sys:HpglOutDg Open");
        HeaderCells(*StrGrid);
        EditXscale->Text = Glob.HpExpX;
        EditYscale->Text = Glob.HpExpY;
        // A job saved with empty scales would leave nothing OK can take: the default.
        for (TEdit* E : {EditXscale, EditYscale})
            if (E->Text.find_first_not_of(" \t") == std::string::npos) E->Text = "80.000";
    };
    OnClose = [this](TCloseAction&) {
        WriteLog(std::string("Sys:HpglOutDg Close (") + (ChBoxInfoToPlt->Checked ? "StepInfo:true" : "StepInfo:false") +
                 (ChBoxExplodeArc->Checked ? " Arcs:lines" : " Arcs:Arc") +
                 (ChBoxOnlyOne->Checked ? " OneFile:true" : " OneFile:false") + " Steps/mm X:" + EditXscale->Text +
                 " Steps/mm Y:" + EditYscale->Text);
    };
    LangRegisterForm("HpOutDg", this);
}

THPOutputDialog::~THPOutputDialog() {
    LangUnregisterForm(this);
    // Clears the global only while it still refers to this instance.
    if (HPOutputDialog != this) return;
    HPOutputDialog = nullptr;
}

void CreateHPOutputDialog() { HPOutputDialog = RemakeForm<THPOutputDialog>(); }

THpglWriteOptions THPOutputDialog::Options() const {
    THpglWriteOptions O;
    O.StepsX = EditXscale->Text;
    O.StepsY = EditYscale->Text;
    O.Skew = EditDorsek->Text;
    O.Info = ChBoxInfoToPlt->Checked;
    O.Chords = ChBoxExplodeArc->Checked;
    O.OnlyOne = ChBoxOnlyOne->Checked;
    for (int c = 1; c <= 8 && c < StrGrid->ColCount(); ++c)
        for (int r = 1; r <= 8 && r < StrGrid->RowCount(); ++r) O.Pens[size_t(c - 1)][size_t(r - 1)] = StrGrid->Cells[c][r];
    return O;
}
