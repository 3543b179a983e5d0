/*
 * Replaces a form's show and close handlers with ones logging its opening and closing.
 */
#include "core/DialogLog.h"

#include "core/UniLog.h"
#include "platform/Forms.h"

void LogOpenAndClose(TForm& F, const std::string& Name) {
    F.OnShow = [Name] { WriteLog("Sys:" + Name + " Open"); };
    F.OnClose = [Name](TCloseAction&) { WriteLog("Sys:" + Name + " Close"); };
}
