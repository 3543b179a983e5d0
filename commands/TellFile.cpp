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
    for (const TFileProblem& p : R.Problems) ShowProblem(p);
    if (!R.Summary.empty()) ShowMessage(R.Summary);
}

bool TellWrite(const TWriteResult& R) {
    for (const TFileProblem& p : R.Problems) ShowProblem(p);
    ShowList(R.ErrorList, R.ListCaption);
    return R.Written;
}
