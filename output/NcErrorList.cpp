// The error list window for the G-code reader, which still shows its problems itself.
#include "cam/ErrorDg.h"
#include "output/NcOut.h"

void ShowNcErrors(const std::vector<std::string>& Lines, const std::string& Caption) {
    if (!ErrorDialog) CreateErrorDialog();
    ErrorDialog->Caption = Caption;
    ShowErrorList(Lines);
}
