#include "commands/ComTool.h"

#include "cam/ToolChangesApply.h"
#include "core/CommandSnapshot.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "tools/ToolDialog.h"

namespace {

// The tool dialog, then the tools it hands back put in place with their operations:
// one undo step, which takes the tools back with the operations they regenerated. A
// dialog that changed nothing leaves none.
void ShowAndApply() {
    const TToolArr Tools = Glob.Tool;
    const TSpolParObr Common = Glob.SpolParObr;
    const auto Layers = Glob.TabLayer;
    NewCommandStep("TOOL");
    ToolDialog->ShowModal();
    ApplyToolChanges(ToolDialog->Changes);
    if (Glob.Tool == Tools && Glob.SpolParObr == Common && Glob.TabLayer == Layers &&
        ToolDialog->Changes.Applied.empty())
        DropCommandSnapshot("TOOL");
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
