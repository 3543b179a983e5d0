// DELETE: deletes the selected objects; the operations follow through the one link
// place (cam/OpLinks.h, DeleteWithLinks).
#include "commands/ComDelete.h"

#include <unordered_set>
#include <vector>

#include "commands/ComCommon.h"
#include "commands/ComRegen.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"

void ComDelete() {
    TMainVars& V = MainVars;
    // On the first call (ComCnt 0) only the selection step starts; the deletion runs on a later
    // call, after objects are picked.
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComDelete Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    V.ComCnt = -1;
    // Deleting changes the drawing, so it is marked as not saved.
    V.FileSaved = false;
    DeleteSelectedObjects();
    V.Mouse.NextMove = mmCross;
    V.Mouse.NextDown = mdNone;
    ComLayPanelUpdate();
    WriteLog("Sys:ComDelete End");
}

// Collects the selected objects in the order of the drawing's list and hands them to
// DeleteWithLinks.
void DeleteSelectedObjects() {
    TMainVars& V = MainVars;
    std::vector<TObjHeader*> Objs;
    std::unordered_set<TObjHeader*> Seen;
    for (TObjHeader* p = V.DataStart; p; p = p->Next)
        if ((p->Flags & FlagSelected) && Seen.insert(p).second) Objs.push_back(p);
    DeleteWithLinks(Objs);
}
