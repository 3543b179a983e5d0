/*
 * Provides the dialog that replaces a part of the selected texts and hands the user's choice to
 * ReplaceSelectedTexts as a TTextSource. A radio button picks the source: a constant text, a
 * number series from a start and an increment, or the rows of a table memo, which can be loaded
 * from a file. OK counts the selected texts first and does nothing when there are none. User text
 * is UTF-8 and is converted to the 8-bit code page the texts keep. ChangeTextDialog is made with
 * new and freed by FreeChangeTextDialog or on being made again.
 */
#include "commands/ChangeTextDg.h"

#include "commands/ComChangeTexts.h"
#include "commands/ComText.h"
#include "core/NumberField.h"
#include "core/NumberGrammar.h"
#include "core/DialogLog.h"
#include "core/Glob.h"
#include "core/ProgramText.h"
#include "core/Global.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRows.h"

TChangeTextDialog* ChangeTextDialog = nullptr;

namespace {
// A table file: the user's editor writes it, never the program, so it is UTF-8 where it
// reads as UTF-8 (with or without a byte order mark), else the program's code page; the
// one decision of every file the program reads.
std::vector<std::string> TableLines(const std::string& File, std::string Bytes) {
    // The views from T.Lines() are copied into strings before T goes out of scope at the return.
    TProgramText T(File, TWrittenIn::Utf8);
    T.Take(std::move(Bytes));
    std::vector<std::string> Lines;
    Lines.reserve(T.Count());
    for (const std::string_view L : T.Lines()) Lines.push_back(T.Text(L));
    return Lines;
}
}  // namespace

TChangeTextDialog::TChangeTextDialog() : TForm("ChangeTextDialog") {
    Caption = "Záměna textu";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 420;
    Height = 450;
    const TRows R(*this);
    GrBoxReplaced = R.Group("GrBoxReplaced", " Co nahradit ", 8, 8, 396, 60);
    EditReplaced = R.In(GrBoxReplaced).Edit("EditReplaced", "", 12, 24, 370);

    GrBoxReplaceBy = R.Group("GrBoxReplaceBy", " Čím nahradit ", 8, 76, 396, 310);
    const TRows By = R.In(GrBoxReplaceBy);
    RBtnConstText = By.Radio("RBtnConstText", "Konstantní text", 12, 24, 200);
    RBtnConstText->OnClick = [] { WriteLog("Usr:Const. text"); };
    EditConstText = By.Edit("EditConstText", "", 32, 48, 350);
    RBtnNumSeries = By.Radio("RBtnNumSeries", "Číselná řada", 12, 82, 200);
    RBtnNumSeries->OnClick = [] { WriteLog("Usr:Numbers"); };
    // The series is the source chosen when the dialog opens, matching the 1 and 1 in its edits.
    RBtnNumSeries->Checked = true;
    LabStart = By.Label("LabStart", "První číslo", 32, 110, 90);
    EditStart = By.Edit("EditStart", "1", 124, 106, 70);
    LabInkrement = By.Label("LabInkrement", "Přírůstek", 212, 110, 80);
    EditInkrement = By.Edit("EditInkrement", "1", 294, 106, 70);
    FreeTextFields({EditReplaced, EditConstText});
    // The start and increment rules are tied by When to the series button; the two text edits take
    // any text.
    NumberField(EditStart).Digits().Named(LabStart).When(RBtnNumSeries);
    NumberField(EditInkrement).Digits().Named(LabInkrement).When(RBtnNumSeries);
    RBtnTableRow = By.Radio("RBtnTableRow", "Řádek z tabulky", 12, 140, 200);
    RBtnTableRow->OnClick = [] { WriteLog("Usr:Row from table"); };
    Table = By.At<TMemo>("Table", 32, 164, 230, 134);
    Table->WordWrap = false;
    Table->ScrollBars = true;
    BtnLoadFile = By.Button("BtnLoadFile", "Načíst soubor", 272, 164, 112);
    BtnLoadFile->OnClick = [this] { BtnLoadFileClick(); };
    BtnClear = By.Button("BtnClear", "Vymazat", 272, 200, 112);
    BtnClear->OnClick = [this] {
        WriteLog("Usr:clear");
        Table->Lines.clear();
    };

    BitBtnOK = R.Ok("BitBtnOK", "OK", 8, 398, 100);
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
    BitBtnCancel = R.Cancel("BitBtnCancel", "Zrušit", 118, 398, 100);
    LogOpenAndClose(*this, "ChangeTextDg");
    LangRegisterForm("ChangeTextDg", this);
}

TChangeTextDialog::~TChangeTextDialog() {
    LangUnregisterForm(this);
    if (ChangeTextDialog == this) ChangeTextDialog = nullptr;
}

void TChangeTextDialog::BtnLoadFileClick() {
    WriteLog("Usr:Load file");
    // The picker opens in the program's directory with every filter removed.
    OpenDialog.InitialDir = ProgramDir;
    OpenDialog.Filter.clear();
    if (!OpenDialog.Execute()) return;
    WriteLog("Sys:Load file:" + OpenDialog.FileName);
    std::string Bytes;
    // A file that cannot be read leaves the table as it was and is reported both in the log and in
    // a message.
    if (!ReadFileBytes(OpenDialog.FileName, Bytes)) {
        WriteLog("Err:Cannot read table file (" + OpenDialog.FileName + ")");
        ShowMessage("Soubor nelze přečíst: " + OpenDialog.FileName);
        return;
    }
    Table->Lines = TableLines(OpenDialog.FileName, std::move(Bytes));
}

void TChangeTextDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    // With no selected text there is nothing to replace, so OK returns before reading any field.
    const int N = CountSelectedTexts();
    if (N == 0) return;
    TTextSource Src;
    // An empty EditReplaced gives an empty Part, which ReplaceIn matches in no text, so nothing
    // changes.
    Src.Part = Utf8ToCp1250(EditReplaced->Text);
    if (RBtnConstText->Checked) {
        Src.Kind = TTextSource::Const;
        Src.ConstText = Utf8ToCp1250(EditConstText->Text);
    } else if (RBtnTableRow->Checked) {
        Src.Kind = TTextSource::Table;
        const int R = int(Table->Lines.size());
        // An empty table has no value to give: nothing is replaced.
        if (R == 0) {
            WriteLog("Err:Empty replacement table");
            ShowMessage("Tabulka je prázdná, texty se nezměnily.");
            return;
        }
        // A count that differs only warns. With fewer rows NextValue wraps to the first row: 2
        // rows for 5 changed texts give rows 1, 2, 1, 2, 1. With more rows, the extra ones go
        // unused.
        if (R != N)
            ShowMessage(Msg[48] + std::to_string(N) + "\n" + Msg[49] + std::to_string(R) + "\n" +
                        (R < N ? Msg[50] : Msg[51]));
        for (const std::string& L : Table->Lines) Src.Rows.push_back(Utf8ToCp1250(L));
    } else {
        Src.Kind = TTextSource::Series;
        int32_t First = 0, Step = 0;
        // Both numbers must read as whole 32-bit values; otherwise the user is told and nothing is
        // replaced.
        if (!ReadWholeInto(EditStart->Text, First) || !ReadWholeInto(EditInkrement->Text, Step)) {
            WriteLog("Err:Wrong number (" + EditStart->Text + ", " + EditInkrement->Text + ")");
            ShowMessage(Msg[47]);
            return;
        }
        // The value is stored before any step is added, so the first changed text gets First
        // itself.
        Src.Next = First;
        Src.Increment = Step;
    }
    int Refused = 0;
    ReplaceSelectedTexts(Src, Refused);
    // Refused counts texts whose result would build nothing; they keep their old string.
    if (Refused > 0) TextNotBuilt(Refused);
}

void CreateChangeTextDialog() {
    // Deleting first makes the destructor clear the global, which the next line sets again, so
    // only one instance lives.
    delete ChangeTextDialog;
    ChangeTextDialog = new TChangeTextDialog();
}

void FreeChangeTextDialog() {
    delete ChangeTextDialog;
    ChangeTextDialog = nullptr;
}
