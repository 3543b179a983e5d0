/*
 * Builds the library dialog's two small questions, a one-line text input and a combo box that also
 * takes typed text, each with a label, OK and Cancel laid out by TRows. On each show the caption
 * the caller set is copied into the label and logged; on close the typed text is logged, whether
 * the form closed by OK or Cancel. Each form registers with the language tables when built and
 * unregisters when destroyed.
 */
#include "tools/ToolParamDgs.h"

#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"

// Null until the matching Create function has run.
TCMDParamDialog* CMDParamDialog = nullptr;
TValSelectDialog* ValSelectDialog = nullptr;

namespace {

// Buttons are 100 wide with an 8-pixel gap: on a 340-wide form Cancel spans 224 to 324, keeping
// the same 16-pixel right margin as the label and input.
void OkCancel(TForm& F, TBitBtn*& Ok, TBitBtn*& Cancel, int Top) {
    Ok = TRows(F).Ok("BitBtnOK", "OK", F.Width - 224, Top, 100, 30);
    Cancel = TRows(F).Cancel("BitBtnCancel", "Zrušit", F.Width - 116, Top, 100, 30);
}

}  // namespace

TCMDParamDialog::TCMDParamDialog() : TForm("CMDParamDialog") {
    BorderStyle = TBorderStyle::bsDialog;
    Width = 340;
    Height = 130;
    // What is asked for is the caption the caller set; it also stands above the input.
    LabParam = TRows(*this).Label("LabParam", "", 16, 12, 308, 20);
    EditParam = TRows(*this).At<TEdit>("EditParam", 16, 40, 308, 24);
    EditParam->FreeText = true;  // a name
    OkCancel(*this, BitBtnOK, BitBtnCancel, 84);
    Caption = "Zadejte hodnotu";  // callers name what they ask for
    OnShow = [this] {
        // Set here, not in the constructor, because callers change Caption after the form is
        // built.
        LabParam->Caption = Caption;
        WriteLog("Sys:CMDParamDg Open (" + Caption + ")");
    };
    OnClose = [this](TCloseAction&) { WriteLog("Sys:CMDParamDg Close (" + EditParam->Text + ")"); };
    LangRegisterForm("CMDParamDg", this);
}
TCMDParamDialog::~TCMDParamDialog() { LangUnregisterForm(this); }

TValSelectDialog::TValSelectDialog() : TForm("ValSelectDialog") {
    BorderStyle = TBorderStyle::bsDialog;
    Width = 340;
    Height = 130;
    LabSelect = TRows(*this).Label("LabSelect", "", 16, 12, 308, 20);
    CBoxSelect = TRows(*this).At<TComboBox>("CBoxSelect", 16, 40, 308, 24);
    // Typed text need not name an item, so Chosen can give -1.
    CBoxSelect->DropDownList = false;
    CBoxSelect->FreeText = true;  // a name from the list
    OkCancel(*this, BitBtnOK, BitBtnCancel, 84);
    Caption = "Vyberte hodnotu";  // callers name what is chosen
    OnShow = [this] {
        LabSelect->Caption = Caption;
        WriteLog("Sys:ValSelectDg Open (" + Caption + ")");
    };
    OnClose = [this](TCloseAction&) { WriteLog("Sys:ValSelectDg Close (" + CBoxSelect->Text + ")"); };
    LangRegisterForm("ValSelectDg", this);
}
TValSelectDialog::~TValSelectDialog() { LangUnregisterForm(this); }

int TValSelectDialog::Chosen() const {
    // ItemIndex counts only when its item's text still equals the box text; typing after a
    // selection would otherwise return the stale index.
    const int i = CBoxSelect->ItemIndex;
    if (i >= 0 && size_t(i) < CBoxSelect->Items.size() && CBoxSelect->Items[size_t(i)] == CBoxSelect->Text) return i;
    // Otherwise the first item with exactly that text wins, so of duplicates the lower index is
    // given.
    for (size_t k = 0; k < CBoxSelect->Items.size(); ++k)
        if (CBoxSelect->Items[k] == CBoxSelect->Text) return int(k);
    return -1;
}

void CreateCMDParamDialog() {
    CMDParamDialog = RemakeForm<TCMDParamDialog>();
}

void CreateValSelectDialog() {
    ValSelectDialog = RemakeForm<TValSelectDialog>();
}
