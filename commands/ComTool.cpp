#include "commands/ComTool.h"

#include "cam/ToolChangesApply.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "tools/ToolDialog.h"

namespace {

// The tool dialog, then the tools it hands back put in place with their operations.
void ShowAndApply() {
    ToolDialog->ShowModal();
    ApplyToolChanges(ToolDialog->Changes);
}

}  // namespace

void ComTool() {
    WriteLog("Sys:ComTool Start");
    MainVars.ComCnt = -1;
    MainVars.FileSaved = false;
    ShowAndApply();
    WriteLog("Sys:ComTool End");
}

void ShowToolDialogAt(int Tab) {
    if (!ToolDialog || Tab < 0 || Tab >= ToolLayerCount) return;
    ToolDialog->TabControl->ActivePageIndex = Tab;
    ShowAndApply();
}
