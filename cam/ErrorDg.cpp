#include "cam/ErrorDg.h"

#include "core/MainWindow.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"

TErrorDialog* ErrorDialog = nullptr;

TErrorDialog::TErrorDialog() : TForm("ErrorDialog") {
    Caption = "Seznam chyb";
    Width = 520;
    Height = 360;
    ErrorList = Make<TMemo>("ErrorList");
    ErrorList->Left = 0;
    ErrorList->Top = 0;
    ErrorList->Width = Width;
    ErrorList->ReadOnly = true;
    // A message is read whole: its lines wrap at the window's edge instead of scrolling sideways.
    ErrorList->WordWrap = true;
    ErrorList->ScrollBars = true;
    BitBtnOK = Make<TBitBtn>("BitBtnOK");
    BitBtnOK->Caption = "OK";
    BitBtnOK->Width = 90;
    BitBtnOK->Height = 28;
    BitBtnOK->ModalResult = mrOk;
    BitBtnOK->Default = true;
    BitBtnOK->Cancel = true;
    // Return and Escape typed in the list close the window: the form sees keys before its memo.
    KeyPreview = true;
    OnKeyPress = [this](char32_t& Key) { ErrorListKeyPress(Key); };
    FormResize();
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    ErrorList->OnKeyPress = [this](char32_t& Key) { ErrorListKeyPress(Key); };
    LangRegisterForm("ErrorDg", this);
}

TErrorDialog::~TErrorDialog() {
    LangUnregisterForm(this);
    if (ErrorDialog == this) ErrorDialog = nullptr;
}

void TErrorDialog::FormShow() {
    std::string Text;
    for (const std::string& L : ErrorList->Lines) Text += (Text.empty() ? "" : "\r\n") + L;
    WriteLog("Sys:ErrorDG:" + Text);
}

void TErrorDialog::FormResize() {
    ErrorList->Width = Width;
    ErrorList->Height = Height > 80 ? Height - 80 : 0;
    BitBtnOK->Left = (Width - BitBtnOK->Width) / 2;
    BitBtnOK->Top = ErrorList->Height + (80 - BitBtnOK->Height) / 2;
}

void TErrorDialog::ErrorListKeyPress(char32_t& Key) {
    if (Key == 27 || Key == '\r' || Key == '\n') {
        ModalResult = Key == 27 ? mrCancel : mrOk;
        Key = 0;
        Close();
    }
}

void CreateErrorDialog() {
    ErrorDialog = RemakeForm<TErrorDialog>();
}

void ShowErrorList(const std::vector<std::string>& Lines) {
    if (!ErrorDialog) CreateErrorDialog();
    ErrorDialog->ErrorList->Lines = Lines;
    MainWindow().Corner(ErrorDialog->Left, ErrorDialog->Top);
    ErrorDialog->ShowModal();
    // The next command is typed at once (Ctrl+E, a file name): the keys go to the drawing again.
    MainWindow().TakeFocus();
}
