/*
 * Shows each of R's problems in its own message box, then returns whether the file was written.
 */
#include "commands/TellWrite.h"

#include "platform/Dialogs.h"

bool TellWrite(const TWriteResult& R) {
    for (const std::string& m : R.Problems) ShowMessage(m);
    return R.Written;
}
