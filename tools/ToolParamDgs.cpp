#include "tools/ToolParamDgs.h"

#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "tools/FormPlace.h"

TCMDParamDialog* CMDParamDialog = nullptr;
TValSelectDialog* ValSelectDialog = nullptr;

namespace {

void OkCancel(TForm& F, TBitBtn*& Ok, TBitBtn*& Cancel, int Top) {
    Ok = MakeAt<TBitBtn>(F, "BitBtnOK", "OK", nullptr, F.Width - 224, Top, 100, 30);
    Ok->ModalResult = mrOk;
    Ok->Default = true;
    Cancel = MakeAt<TBitBtn>(F, "BitBtnCancel", "Zrušit", nullptr, F.Width - 116, Top, 100, 30);
    Cancel->ModalResult = mrCancel;
    Cancel->Cancel = true;
}

}  // namespace

TCMDParamDialog::TCMDParamDialog() : TForm("CMDParamDialog") {
    BorderStyle = TBorderStyle::bsDialog;
    Width = 340;
    Height = 130;
    // What is asked for is the caption the caller set; it also stands above the input.
    LabParam = MakeAt<TLabel>(*this, "LabParam", "", nullptr, 16, 12, 308, 20);
    EditParam = MakeAt<TEdit>(*this, "EditParam", "", nullptr, 16, 40, 308, 24);
    OkCancel(*this, BitBtnOK, BitBtnCancel, 84);
    Caption = "Zadejte hodnotu";  // callers name what they ask for
    OnShow = [this] {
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
    LabSelect = MakeAt<TLabel>(*this, "LabSelect", "", nullptr, 16, 12, 308, 20);
    CBoxSelect = MakeAt<TComboBox>(*this, "CBoxSelect", "", nullptr, 16, 40, 308, 24);
    CBoxSelect->DropDownList = false;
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
    const int i = CBoxSelect->ItemIndex;
    if (i >= 0 && size_t(i) < CBoxSelect->Items.size() && CBoxSelect->Items[size_t(i)] == CBoxSelect->Text) return i;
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
