/*
 * Builds the help window: fixed text lines, contact values read from the Info file in the program
 * directory, and two buttons. One shows the error log, and the other opens Manual.htm through the
 * desktop. Escape closes it through key preview. The file-local Dlg owns the instance and
 * HelpDialog mirrors it. The destructor clears HelpDialog only when it points here; FreeHelpDialog
 * clears both.
 */
#include "commands/Help.h"

#include "core/ErrLogDg.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Desktop.h"

THelpDialog* HelpDialog = nullptr;

namespace {
// The instance of the run (the start-up makes it; a command makes it when missing).
// It is left to the end of the process: no form may outlive the responder's teardown.
THelpDialog* Dlg = nullptr;
}  // namespace


THelpDialog::THelpDialog() : TForm("HelpDialog") {
    Caption = "Help, O programu";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 520;  // room for the longest line at the default font
    Height = 220;
    int Y = 8;
    // Y moves down 20 unless Next is false, so a caption and its value share a row: "Email:" at x
    // 8 and its value at x 80.
    auto Lab = [this, &Y](const char* N, const std::string& C, int X = 8, bool Next = true) {
        TLabel* L = Make<TLabel>(N);
        L->Caption = C;
        L->Left = X;
        L->Top = Y;
        if (Next) Y += 20;
        return L;
    };
    Label1 = Lab("Label1", "Help není přímo součástí programu, otevřete si soubor Manual.htm ");
    Label2 = Lab("Label2", "v HTML prohlížeči, např. MS Internet Explorer. Netscape Navigator apod.");
    Label3 = Lab("Label3", "Program: KESTRILON");
    Label4 = Lab("Label4", "Verze:");
    Label5 = Lab("Label5", "Datum:");
    LabEmail = Lab("LabEmail", "Email:", 8, false);
    LabEmailValue = Lab("LabEmailValue", "-", 80);
    LabPhone = Lab("LabPhone", "Tel: ", 8, false);
    LabPhoneValue = Lab("LabPhoneValue", "-", 80);
    Button1 = Make<TButton>("Button1");
    Button1->Caption = "Zobrazit SysLog";
    Button1->Left = 8;
    Button1->Width = 140;
    // After the labels Y is 148 (eight steps of 20 from 8, the two caption-only labels not
    // counted), so the buttons sit at 152.
    Button1->Top = Y + 4;
    Button1->OnClick = [this] { Button1Click(); };
    ButtonManual = Make<TButton>("ButtonManual");
    ButtonManual->Caption = "Otevřít Manual.htm";
    ButtonManual->Left = 156;
    ButtonManual->Width = 160;
    ButtonManual->Top = Y + 4;
    ButtonManual->OnClick = [this] { ButtonManualClick(); };
    KeyPreview = true;
    OnKeyPress = [this](char32_t& Key) {
        // 27 is the Escape character.
        if (Key == 27) Close();
    };
    // Each showing reloads Info, resets the height and rewrites the version and date captions.
    OnShow = [this] {
        Loadhelp();
        Height = 220;
        Label4->Caption = "Verze: 2.5 beta 6 ";
        Label5->Caption = "Datum: 09.02.2023";
    };
}

THelpDialog::~THelpDialog() {
    if (HelpDialog == this) HelpDialog = nullptr;
}

// "Email=" and "Phone=": keys compared as written, key and value without blanks around.
constexpr TKeyForm InfoKeyForm{0, false, TKeyForm::KeyBoth, false, TKeyForm::ValueTrimmed};

void THelpDialog::Loadhelp() {
    TProgramText text(Glob.ProgramDir + "/Info");
    // A missing or unreadable Info file leaves the values as they were, "-" at the start.
    if (!FileExists(text.File()) || !text.Read()) return;
    // A line without "=" keeps the value of the line before it.
    for (TKeyLines l(text, InfoKeyForm); !l.Eof();) {
        // Both keys are checked on every line, so a later line with the same key overwrites an
        // earlier one.
        l.Next();
        if (l.Key == "Email") LabEmailValue->Caption = text.Text(l.Val);
        if (l.Key == "Phone") LabPhoneValue->Caption = text.Text(l.Val);
    }
}

void THelpDialog::Button1Click() {
    // The help window closes first; the error log is shown only if it exists, with Filter set to
    // 0.
    Close();
    if (!ErrLogDialog) return;
    ErrLogDialog->Filter = 0;
    ErrLogDialog->Show();
}

void THelpDialog::ButtonManualClick() {
    const std::string Path = Glob.ProgramDir + "/Manual.htm";
    WriteLog("Usr:Open manual (" + Path + ")");
    // Success needs the file to exist and the desktop to report it opened; otherwise the failure
    // is logged and the user is told to open it by hand.
    if (FileExists(Path) && Desktop().OpenDocument(Path)) return;
    WriteLog("Err:Manual not opened (" + Path + ")");
    ShowMessage("Návod " + Path + " se nepodařilo otevřít v prohlížeči. Otevřete jej ručně.");
}

void CreateHelpDialog() {
    // Dlg, not HelpDialog, is deleted: the instance made here. Its destructor clears HelpDialog if
    // that pointed to it.
    delete Dlg;
    Dlg = new THelpDialog();
    HelpDialog = Dlg;
}

void ShowHelpDialog() {
    // Does nothing when no instance exists.
    if (HelpDialog) HelpDialog->ShowModal();
}

void FreeHelpDialog() {
    // Both pointers end up null, whatever HelpDialog pointed to before.
    delete Dlg;
    Dlg = nullptr;
    HelpDialog = nullptr;
}
