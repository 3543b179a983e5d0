/*
 * Starts a pick-points command. The Orig-layer objects copied from the drawing form the boundary
 * list SaveStart, marked as the border. The next click reads a coordinate, and the area and marker
 * lists are emptied.
 */
#include "core/AreaPicks.h"

#include "core/CommandLine.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniArea.h"
#include "core/UniWalk.h"

void StartAreaPicks(const std::string& PromptText) {
    TMainVars& V = MainVars;
    // The boundaries: every object of the "Orig" layer, selected or shown.
    FreeObjList(V.SaveStart, V.SaveEnd);
    CopySelObjects(V.DataStart, true, false, false, V.SaveStart, V.SaveEnd);
    for (TObjHeader* p = V.SaveStart; p;) {
        // Next is read before p is deleted.
        TObjHeader* Next = p->Next;
        if (p->Layer != LayerOrig) DeleteObj(p, V.SaveStart, V.SaveEnd);
        p = Next;
    }
    SelectBorder(V.SaveStart, V.SaveEnd);
    V.Mouse.NextDown = mdCoord;
    SetPrompt(PromptText);
    FreeObjList(V.AreaStart, V.AreaEnd);
    FreeObjList(V.ViewStart, V.ViewEnd);
}
