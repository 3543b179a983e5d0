#include "commands/TellFile.h"

#include "cam/ErrorDg.h"
#include "platform/Dialogs.h"

namespace {

void ShowProblem(const TFileProblem& P) {
    if (P.ErrorBox)
        MessageDlg(P.Text, TMsgDlgType::mtError, mbOK);
    else
        ShowMessage(P.Text);
}

void ShowList(const std::vector<std::string>& Lines, const std::string& Caption) {
    if (Lines.empty()) return;
    if (!ErrorDialog) CreateErrorDialog();
    ErrorDialog->Caption = Caption;
    ShowErrorList(Lines);
}

}  // namespace

void TellRead(const TReadResult& R) {
    ShowList(R.ErrorList, R.ListCaption);
    // One reading, one box: a key pressed after its OK goes back to the window, not into
    // a second box about the same file.
    TFileProblem all;
    for (const std::string& m : R.Messages()) all.Text += (all.Text.empty() ? "" : "\r\n") + m;
    for (const TFileProblem& p : R.Problems) all.ErrorBox = all.ErrorBox || p.ErrorBox;
    if (!all.Text.empty()) ShowProblem(all);
}

bool TellWrite(const TWriteResult& R) {
    for (const TFileProblem& p : R.Problems) ShowProblem(p);
    ShowList(R.ErrorList, R.ListCaption);
    return R.Written;
}
