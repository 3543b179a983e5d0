/*
 * Sends every dialog through one current responder. By default this is a responder that throws
 * EUnexpectedDialog, and each such exception records its text so a test can still read it after
 * the exception was caught. MessageBox turns the classic flags into a button set and a dialog type
 * before asking the responder.
 */
#include "platform/Dialogs.h"

#include <utility>

namespace {
std::vector<std::string> Unexpected;
}  // namespace

EUnexpectedDialog::EUnexpectedDialog(const std::string& What) : std::runtime_error(What) { Unexpected.push_back(What); }

// Hands back the list and leaves it empty for the next test.
std::vector<std::string> TakeUnexpectedDialogs() { return std::exchange(Unexpected, {}); }

namespace {
// Without an installed responder every dialog is unexpected.
class TNoResponder : public TResponder {
public:
    int ShowModal(TForm& Form) override { throw EUnexpectedDialog("modal form " + Form.Name); }
    int MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType, uint16_t) override {
        throw EUnexpectedDialog("message box: " + Caption + "|" + Msg);
    }
    bool OpenDialog(TOpenDialog&) override { throw EUnexpectedDialog("open dialog"); }
    bool SaveDialog(TSaveDialog&) override { throw EUnexpectedDialog("save dialog"); }
    bool ColorDialog(TColorDialog&) override { throw EUnexpectedDialog("colour dialog"); }
};

TNoResponder NoResponder;
TResponder* Current = &NoResponder;
}  // namespace

TResponder& Responder() { return *Current; }

TResponder* SetResponder(TResponder* R) {
    // Reports nullptr instead of the default, so handing the result back to SetResponder restores
    // the default.
    TResponder* prev = Current == &NoResponder ? nullptr : Current;
    Current = R ? R : &NoResponder;
    return prev;
}

bool TOpenDialog::Execute() { return Responder().OpenDialog(*this); }
bool TSaveDialog::Execute() { return Responder().SaveDialog(*this); }
bool TColorDialog::Execute() { return Responder().ColorDialog(*this); }

int MessageDlg(const std::string& Msg, TMsgDlgType Type, uint16_t Buttons) {
    return Responder().MessageDlg("", Msg, Type, Buttons);
}

// The responder's answer is dropped.
void ShowMessage(const std::string& Msg) { Responder().MessageDlg("", Msg, TMsgDlgType::mtCustom, mbOK); }

int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) {
    uint16_t buttons = mbOK;
    // The low four bits pick the buttons and the next four the icon: MB_YESNO | MB_ICONQUESTION,
    // 0x24, asks with mbYesNo as mtConfirmation; unknown values fall back to OK and mtCustom.
    switch (Flags & 0x0F) {
        case MB_OKCANCEL: buttons = mbOKCancel; break;
        case MB_YESNOCANCEL: buttons = mbYesNoCancel; break;
        case MB_YESNO: buttons = mbYesNo; break;
        default: break;
    }
    TMsgDlgType type = TMsgDlgType::mtCustom;
    switch (Flags & 0xF0) {
        case MB_ICONERROR: type = TMsgDlgType::mtError; break;
        case MB_ICONQUESTION: type = TMsgDlgType::mtConfirmation; break;
        case MB_ICONWARNING: type = TMsgDlgType::mtWarning; break;
        case MB_ICONINFORMATION: type = TMsgDlgType::mtInformation; break;
        default: break;
    }
    // The mr... and ID... values of OK, Cancel, Yes and No are the same numbers.
    return Responder().MessageDlg(Caption, Text, type, buttons);
}

void ProcessMessages() { Responder().ProcessMessages(); }
bool ProcessWorkEvents() { return Responder().WorkEvents(); }
