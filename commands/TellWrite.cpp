#include "commands/TellWrite.h"

#include "cam/ErrorDg.h"
#include "platform/Dialogs.h"

bool TellWrite(const TWriteResult& R) {
    for (size_t i = 0; i < R.Problems.size(); ++i) {
        if (R.IsErrorBox(i))
            MessageDlg(R.Problems[i], TMsgDlgType::mtError, mbOK);
        else
            ShowMessage(R.Problems[i]);
    }
    if (!R.ErrorList.empty()) {
        if (!ErrorDialog) CreateErrorDialog();
        ErrorDialog->Caption = R.ListCaption;
        ShowErrorList(R.ErrorList);
    }
    return R.Written;
}
