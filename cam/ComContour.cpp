#include "cam/ComContour.h"

#include "cam/CamOpList.h"
#include "cam/CamOpRegen.h"
#include "cam/ContourBuild.h"
#include "cam/LayerPasses.h"
#include "core/CommandLine.h"
#include "core/CommandMade.h"
#include "core/CommandSnapshot.h"
#include "core/CommandSteps.h"
#include "core/Glob.h"
#include "core/MainCursor.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/WindowOpsList.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

bool CamSelectStep(const std::string& LogLine, bool KeepModes) {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0 && !Glob.OpEdit) {
        SelectStepStart();
        return true;
    }
    if (!Glob.OpEdit && ComInput(V.ComCnt) == "P") {
        if (!LogLine.empty()) WriteLog(LogLine);
        RestoreDrawingSelection();
        V.ComCnt = 0;
        SetPrompt(PrSelObject);
        return true;
    }
    SaveSelection();
    V.ComCnt = -1;
    V.FileSaved = false;
    if (!KeepModes) {
        V.Mouse.NextMove = mmNone;
        V.Mouse.NextDown = mdNone;
        ComRedrawView();
    }
    // Clamp outlines and dimensions are never machined.
    for (TObjHeader* p = V.DataStart; p; p = p->Next)
        if (p->Layer == 66 || p->Layer == 67) p->Flags &= uint8_t(~FlagSelected);
    // An operation of nothing would be recorded empty and look built.
    if (!Glob.OpEdit && !Glob.OpRegen && CountDrawingSelection() == 0) {
        WriteLog("Err:No object selected");
        MessageDlg(Msg[107], TMsgDlgType::mtError, mbOK);
        return true;
    }
    return false;
}

namespace {

// The selected 3D polylines, members of selected groups too (as the sources are copied):
// a contour is offset in the plane and takes none of them.
int Selected3DPolylines(TObjHeader* First) {
    int N = 0;
    for (TObjHeader* p = First; p; p = p->Next) {
        if (!(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjGroup)
            N += Selected3DPolylines(AsGroup(p)->First);
        else if (p->Type == ObjPline3D)
            ++N;
    }
    return N;
}

// Escape stopped the build: the drawing and the operations go back to the snapshot
// CONTOUR's keyword took, which goes too (undoing it would undo nothing).
void ContourStopped(bool KeptSaved) {
    BackToCommandSnapshot("CONTOUR");
    MainVars.FileSaved = KeptSaved;
    WriteLog("Usr:ComContour stopped, drawing as before CONTOUR");
    ShowMessage("Tvorba kontury byla přerušena klávesou Esc, výkres je stejný jako před příkazem.");
    ResetMainCursor();
    ComLayPanelUpdate();
    RefreshOpsPanel();
}

}  // namespace

void ComContour() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) WriteLog("Sys:ComContour Start");
    // A full operation list takes no new operation: said before anything is selected.
    if (V.ComCnt == 0 && !Glob.OpEdit && !Glob.OpRegen && !NewOpRecordsFree(1, "CONTOUR")) {
        V.ComCnt = -1;
        WriteLog("Sys:ComContour End");
        return;
    }
    // The selection step marks the job unsaved; a stopped build puts the mark back.
    const bool KeptSaved = V.FileSaved;
    if (CamSelectStep("Usr:Select previous", Glob.OpRegen)) return;
    TObjHeader *S = nullptr, *E = nullptr;
    CopyMachinedObjects(true, true, S, E);
    const bool Fresh = !Glob.OpEdit && !Glob.OpRegen;
    const int Skipped3D = Fresh ? Selected3DPolylines(V.DataStart) : 0;
    if (Skipped3D > 0 && !S) {
        // An operation of nothing would be recorded without paths and look built.
        WriteLog("Err:Contour of 3D polylines only (" + std::to_string(Skipped3D) + ")");
        MessageDlg("Ve výběru jsou jen 3D polyline (" + std::to_string(Skipped3D) +
                       "), kontura se dělá jen z rovinných objektů.\r\nOperace nebyla vytvořena.",
                   TMsgDlgType::mtError, mbOK);
        V.FileSaved = KeptSaved;
        ClearSelection(V.DataStart);
        ComRedrawView();
        ResetMainCursor();
        WriteLog("Sys:ComContour End");
        return;
    }
    if (Fresh) Glob.OpNew = true;
    const TKeptPasses Passes = KeepLayerPasses();
    // A CONTOUR typed by the user can go back to the snapshot its keyword took: Escape
    // may stop it. Rebuilt inside another command, it runs to its end.
    const bool CanStop = Fresh && V.Command[0] == "CONTOUR" && HasCommandSnapshot("CONTOUR");
    bool Stopped = false;
    const int OpsBefore = OpList.CamCnt;
    const bool Ok = CreateContourToolpath(S, E, V.DataStart, V.DataEnd, CanStop ? &Stopped : nullptr);
    if (Stopped) {
        Glob.OpNew = false;
        OpList.Index = -1;
        ContourStopped(KeptSaved);
        WriteLog("Sys:ComContour End");
        return;
    }
    if (!Ok && OpList.Index >= 0 && OpList.Index < OpList.CamCnt) OpList.Cam[OpList.Index].Status = 3;
    const bool Made = Fresh && Ok && OpList.CamCnt > OpsBefore;
    Glob.OpNew = false;
    if (!Glob.OpRegen) SettleLayerPasses(Passes, Ok ? OpList.Index : -1);
    // A new operation is not the current one: OPEDIT and OPDELETE ask for theirs.
    if (Fresh) OpList.Index = -1;
    ClearSelection(V.DataStart);
    ResetMainCursor();
    ComLayPanelUpdate();
    RefreshOpsPanel();
    // Told with whatever else the step tells (the layer's other operations a new depth
    // changed), in its one message.
    if (Made && Skipped3D > 0)
        MadeLess("Err:Contour left out 3D polylines (" + std::to_string(Skipped3D) + ")",
                 "3D polyline ve výběru (" + std::to_string(Skipped3D) +
                     ") kontura nebere: dráhy jsou jen z rovinných objektů.");
    WriteLog("Sys:ComContour End");
}
