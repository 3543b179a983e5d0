/*
 * A two-step command: its first call starts a selection; the next computes the selection's
 * extents, creates the info dialog on first use, refreshes and shows it, then clears the
 * selection.
 */
#include "commands/ComInfo.h"

#include "commands/ComCommon.h"
#include "commands/InfoDg.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"

void ComInfo() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComInfo Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    StepEnd(true);
    SelEnvelope();
    if (!InfoDialog) CreateInfoDialog();
    InfoDialog->Aktualize();
    InfoDialog->Show();
    ClearSelection(V.DataStart);
    ComRedrawView();
    WriteLog("Sys:ComInfo End");
}
