#include "commands/ComTool.h"

#include "cam/ToolChangesApply.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "tools/ToolDialog.h"

void ComTool() {
    WriteLog("Sys:ComTool Start");
    MainVars.ComCnt = -1;
    MainVars.FileSaved = false;
    ToolDialog->ShowModal();
    ApplyToolChanges(ToolDialog->Changes);
    WriteLog("Sys:ComTool End");
}

void ShowToolDialogAt(int Tab) {
    if (!ToolDialog || Tab < 0 || Tab >= ToolLayerCount) return;
    ToolDialog->TabControl->ActivePageIndex = Tab;
    ToolDialog->ShowModal();
    ApplyToolChanges(ToolDialog->Changes);
}
