/*
 * Builds the print dialog. It offers what to print (the window contents, all objects, or the
 * drawing limits), how to print (1:1 or fit to page), and a button that opens the printer setup.
 * The option clicks only write the user's choice to the log; the setup button is the only one the
 * dialog acts on itself. One instance is kept in Dlg and mirrored in TiskDialog.
 */
#include "commands/PrintDg.h"

#include "core/DialogLog.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRows.h"
#include "platform/Printer.h"

TTiskDialog* TiskDialog = nullptr;

namespace {
// The instance of the run (the start-up makes it; a command makes it when missing).
// It is left to the end of the process: no form may outlive the responder's teardown.
TTiskDialog* Dlg = nullptr;
}  // namespace

TTiskDialog::TTiskDialog() : TForm("TiskDialog") {
    Caption = "Tisk";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 330;
    Height = 250;
    const TRows R(*this);
    LabNote = R.Label("LabNote", "Vytištěny budou jen viditelné objekty.", 8, 6, 0, 0);
    GrBoxWhat = R.Group("GrBoxWhat", " Co tisknout ", 8, 26, 310, 86);
    const TRows What = R.In(GrBoxWhat);
    RBtnDisplay = What.Radio("RBtnDisplay", "Vše v okně programu", 12, 18, 0, 0);
    RBtnObjects = What.Radio("RBtnObjects", "Všechny objekty", 12, 40, 0, 0);
    RBtnLimits = What.Radio("RBtnLimits", "Vše v limitech kresby", 12, 62, 0, 0);
    GrBoxHow = R.Group("GrBoxHow", " Jak tisknout ", 8, 118, 310, 64);
    const TRows How = R.In(GrBoxHow);
    RBtnScale1 = How.Radio("RBtnScale1", "1:1", 12, 18, 0, 0);
    RBtnFitToPage = How.Radio("RBtnFitToPage", "Vyplnit papír", 12, 40, 0, 0);
    // The window contents and fit-to-page options are checked when the dialog is made.
    RBtnDisplay->Checked = true;
    RBtnFitToPage->Checked = true;
    BitBtnOK = R.Ok("BitBtnOK", "OK", 8, 190, 80);
    BitBtnCancel = R.Cancel("BitBtnCancel", "Zrušit", 94, 190, 80);
    BtnSetup = R.Button("BtnSetup", "Nastavení tiskárny", 180, 190, 138);

    // All buttons of one group share a handler, which logs the group's current choice.
    for (TRadioButton* B : {RBtnDisplay, RBtnObjects, RBtnLimits}) B->OnClick = [this] { RBtnDisplayClick(); };
    for (TRadioButton* B : {RBtnScale1, RBtnFitToPage}) B->OnClick = [this] { RBtnScale1Click(); };
    BtnSetup->OnClick = [this] { BtnSetupClick(); };
    BitBtnOK->OnClick = [] { WriteLog("Usr:ok"); };
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    LogOpenAndClose(*this, "PrintDg");
    LangRegisterForm("TiskDg", this);
}

// The global is cleared only if it still points here, so deleting another instance leaves it
// alone.
TTiskDialog::~TTiskDialog() {
    LangUnregisterForm(this);
    if (TiskDialog == this) TiskDialog = nullptr;
}

void TTiskDialog::RBtnDisplayClick() {
    // "Limits" is logged whenever neither of the first two buttons is checked.
    WriteLog(std::string("Usr:Select view:") +
             (RBtnDisplay->Checked ? "All in win" : RBtnObjects->Checked ? "All objects" : "Limits"));
}

void TTiskDialog::RBtnScale1Click() {
    WriteLog(std::string("Usr:Select scale:") + (RBtnScale1->Checked ? "1:1" : "Zoom all"));
}

void TTiskDialog::BtnSetupClick() {
    WriteLog("Usr:Print setup");
    Printer().Setup();
}

// Any earlier instance is deleted before the new one takes both pointers.
void CreateTiskDialog() {
    delete Dlg;
    Dlg = new TTiskDialog();
    TiskDialog = Dlg;
}

void FreeTiskDialog() {
    delete Dlg;
    Dlg = nullptr;
    TiskDialog = nullptr;
}
