#include "cam/ComPocket.h"

#include <cmath>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/CamOpListDelete.h"
#include "cam/CamOpRegen.h"
#include "cam/OpFixed.h"
#include "cam/ComContour.h"
#include "cam/FillDg.h"
#include "cam/LayerPasses.h"
#include "cam/PocketBuild.h"
#include "cam/SurfaceBuild.h"
#include "cam/SurfaceDg.h"
#include "core/AreaPicks.h"
#include "core/AutoSaveFile.h"
#include "core/CommandLine.h"
#include "core/CommandSnapshot.h"
#include "core/CommandSteps.h"
#include "core/Glob.h"
#include "core/MainCursor.h"
#include "core/MainVars.h"
#include "core/NumText.h"
#include "core/ObjRecords.h"
#include "core/Global.h"
#include "core/WindowOpsList.h"
#include "core/MainWindow.h"
#include "core/UniArea.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

namespace {

// The job as it stood before the build, in case the build goes wrong.
void AutoSave() {
    MainWindow().SaveJob(AutoSavePath(), true, true);
}

// Escape stopped the build: the drawing and the operations go back to the snapshot
// MEANDR's keyword took, which goes too (undoing it would undo nothing).
void PocketStopped(bool KeptSaved) {
    BackToCommandSnapshot("MEANDR");
    MainVars.FileSaved = KeptSaved;
    WriteLog("Usr:ComPocket stopped, drawing as before MEANDR");
    ShowMessage("Tvorba kapsy byla přerušena klávesou Esc, výkres je stejný jako před příkazem.");
    ResetMainCursor();
    ComLayPanelUpdate();
    RefreshOpsPanel();
}

// The shared body of MEANDR, SURFACE and ENGRBLOCK; false when the command waits for
// more input. Logged: the start line, the status of a failed build and the panel.
bool PocketStep(bool Logged, const char* Start, bool Surface) {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0 && Logged) WriteLog(Start);
    // A full operation list takes no new operation: said before anything is selected.
    // A pocket takes three records (its roughing and finishing follow it).
    if (V.ComCnt == 0 && !Glob.OpEdit && !Glob.OpRegen &&
        !NewOpRecordsFree(Surface ? 1 : 3, Surface ? "SURFACE" : Logged ? "MEANDR" : "ENGRBLOCK")) {
        V.ComCnt = -1;
        return true;
    }
    // The selection step marks the job unsaved; a stopped build puts the mark back.
    const bool KeptSaved = V.FileSaved;
    if (CamSelectStep("Usr:Select previous", Glob.OpRegen)) return false;
    // ENGRBLOCK (the unlogged one) shows the busy pointer while it builds.
    if (Logged)
        ResetMainCursor();
    else
        BusyMainCursor();
    for (TObjHeader* p = V.DataStart; p; p = p->Next)
        if ((p->Flags & FlagSelected) && p->Type == ObjText) {
            // The message says what to do: a stroke text has no outline to fill.
            ShowMessage(Msg[11] + "\r\nKapsu v písmenech vyfrézujete z jejich obrysů: převeďte text na obrysy "
                                  "příkazem TEXTTOPLINE (menu Text, „Text na polyline“) a na ně použijte MEANDR.");
            ClearSelection(V.DataStart);
            ComRedrawView();
            return true;
        }
    TObjHeader *S = nullptr, *E = nullptr;
    CopyMachinedObjects(false, false, S, E);
    const bool Fresh = !Glob.OpEdit && !Glob.OpRegen;
    if (Fresh) Glob.OpNew = true;
    const TKeptPasses Passes = KeepLayerPasses();
    // A MEANDR typed by the user can go back to the snapshot its keyword took: Escape
    // may stop it. Rebuilt inside another command, it runs to its end.
    const bool CanStop = Logged && !Surface && Fresh && V.Command[0] == "MEANDR" && HasCommandSnapshot("MEANDR");
    bool Stopped = false;
    const bool Ok = Surface ? CreateSurfaceToolpath(S, E, true)
                            : CreatePocketToolpath(S, E, true, V.DataStart, V.DataEnd, CanStop ? &Stopped : nullptr);
    if (Stopped) {
        Glob.OpNew = false;
        OpList.Index = -1;
        PocketStopped(KeptSaved);
        return true;
    }
    if (!Ok && Logged && OpList.Index >= 0 && OpList.Index < OpList.CamCnt) OpList.Cam[OpList.Index].Status = 3;
    Glob.OpNew = false;
    if (!Glob.OpRegen) SettleLayerPasses(Passes, Ok ? OpList.Index : -1);
    if (Fresh) OpList.Index = -1;
    ClearSelection(V.DataStart);
    ResetMainCursor();
    ComLayPanelUpdate();
    if (Logged) RefreshOpsPanel();
    return true;
}

}  // namespace

void ComMeandr() {
    AutoSave();
    if (PocketStep(true, "Sys:ComPocket Start", false)) WriteLog("Sys:ComPocket End");
}

void ComSurface() {
    AutoSave();
    if (PocketStep(true, "Sys:ComSurface Start", true)) WriteLog("Sys:ComSurface End");
}

void ComEngrBlock() {
    AutoSave();
    PocketStep(false, "", false);
}

namespace {

// Selects the drawing's outlines that the areas' loops (outer contours and islands) are:
// closed polylines of the part layer with the same path. False, with nothing selected,
// when a loop is none of them (a loop made of pieces of several objects).
bool SelectAreaOutlines(TObjHeader* Loops) {
    std::vector<TObjHeader*> Drawn;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (p->Type == ObjPline && p->Layer == LayerOrig && !EnPline.OpenPline(p)) Drawn.push_back(p);
    std::vector<TObjHeader*> Found;
    for (TObjHeader* l = Loops; l; l = l->Next) {
        TObjHeader* Same = nullptr;
        if (l->Type == ObjPline)
            for (TObjHeader* d : Drawn)
                if (Duplicity(l, d)) {
                    Same = d;
                    break;
                }
        if (!Same) return false;
        Found.push_back(Same);
    }
    for (TObjHeader* d : Found) d->Flags |= FlagSelected;
    return !Found.empty();
}

}  // namespace

void SurfaceOpToDg(int OpNum) {
    TSurfaceDialog* Dg = SurfaceDialog;
    if (!Dg) return;
    const TCamOp& Op = OpList.Cam[OpNum];
    SurfaceLa = uint8_t(Op.La1);
    Dg->EditOpSurfName->Text = Op.Name;
    Dg->EditDepth->Text = GeneralNumText(Op.Depth);
    Dg->EditDistOver->Text = Dg->DistText = GeneralNumText(Op.MfillPridavek);
    Dg->EditPresahSraf->Text = GeneralNumText(Op.MFillPresah);
    (Op.Sousledne ? Dg->RBtnSousledne : Dg->RBtnNesousledne)->Click();
    (Op.MFillUhel != 0 ? Dg->RbtnAlongY : Dg->RbtnAlongX)->Click();
    (Op.EdgeMode == 0 ? Dg->RBtnInside : Op.EdgeMode == 2 ? Dg->RbtnOutside : Dg->RbtnEdge)->Click();
}

void ComInteliMeandr() {
    AutoSave();
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Syss:ComInteliPocket Start");
        if (!NewOpRecordsFree(3, "INTELIMEANDR")) {
            V.ComCnt = -1;
            WriteLog("Syss:ComInteliPocket End");
            return;
        }
        StartAreaPicks(Prompt[16]);
        return;
    }
    // A point that does not read is asked for again; nothing typed makes the pocket.
    Osy Pt;
    const TAnswer A = ReadPointAnswer(ComInput(V.ComCnt), V.LastPos, Pt);
    if (A == TAnswer::AskedAgain) return;
    V.FileSaved = false;
    V.Mouse.NextMove = mmNone;
    V.Mouse.NextDown = mdNone;
    ComRedrawView();
    if (A == TAnswer::Read) {
        EnPoint.Add(Pt, LayerOrig, V.ViewStart, V.ViewEnd);
        if (TObjHeader* Area = AreaAround(Pt, V.SaveStart, V.SaveEnd)) AppendObj(Area, V.AreaStart, V.AreaEnd);
        V.ComCnt = 0;
        V.Mouse.NextDown = mdCoord;
        V.Mouse.NextMove = mmCross;
        SetPrompt(Prompt[16]);
        return;
    }
    V.ComCnt = -1;
    FreeObjList(V.SaveStart, V.SaveEnd);
    if (CountObjs(V.AreaStart) < CountObjs(V.ViewStart)) ShowMessage(Msg[13]);
    FreeObjList(V.ViewStart, V.ViewEnd);
    AreaJoin(V.AreaStart, V.AreaEnd);
    // The areas' contours, each area's outer contour before its islands.
    TObjHeader *S = nullptr, *E = nullptr;
    while (TObjHeader* G = V.AreaStart) {
        UnlinkObj(G, V.AreaStart, V.AreaEnd);
        if (G->Type == ObjGroup) {
            TObjHeader *MS = AsGroup(G)->First, *ME = AsGroup(G)->Last;
            FreeObjBlock(G);
            ConcatObjLists(S, E, MS, ME);
        } else {
            AppendObj(G, S, E);
        }
    }
    // No area: nothing to pocket, and no operation is made (the message said why).
    if (!S) {
        WriteLog("Err:No area to pocket");
        ComLayPanelUpdate();
        WriteLog("Syss:ComInteliPocket End");
        return;
    }
    // The drawn outlines the areas are become the pocket's sources (selected, the builder
    // links them), so that a regeneration pockets them again; areas made of pieces of
    // several objects keep their paths as made.
    ClearSelection(V.DataStart);
    const bool Drawn = SelectAreaOutlines(S);
    Glob.OpNew = true;
    const TKeptPasses Passes = KeepLayerPasses();
    const bool Made = CreatePocketToolpath(S, E, false, V.DataStart, V.DataEnd);
    Glob.OpNew = false;
    SettleLayerPasses(Passes, Made ? OpList.Index : -1);
    if (Made && !Drawn) FixCamOp(OpList.Index);
    OpList.Index = -1;
    ClearSelection(V.DataStart);
    ComLayPanelUpdate();
    RefreshOpsPanel();
    WriteLog("Syss:ComInteliPocket End");
}

void PocketOpToDg(int OpNum) {
    TFillDialog* Dg = FillDialog;
    if (!Dg) return;
    const TCamOp& Op = OpList.Cam[OpNum];
    Dg->EditOpPockName->Text = Op.Name;
    Dg->EditDepth->Text = GeneralNumText(Op.Depth);
    Dg->EditAllError->Text = GeneralNumText(Op.AllError);
    Dg->EditThinError->Text = GeneralNumText(Op.ThinError);
    (Op.Strategy == 1 ? Dg->RBtnSingleToolErr : Op.Strategy == 2 ? Dg->RBtnDoubleTool : Dg->RBtnSingleTool)->Click();
    (Op.FillType == 1 ? Dg->RBtnOffset : Op.FillType == 2 ? Dg->RbtnSpiral : Dg->RBtnMeandr)->Click();
    Dg->EditUhelSraf->Text = GeneralNumText(Op.MFillUhel * 180 / GeomPi);
    Dg->EditPresahSrafMm->Text = GeneralNumText(Op.MFillPresah);
    Dg->EditPridSrafMm->Text = GeneralNumText(Op.MfillPridavek);
    Dg->EditSmUhelSraf->Text = GeneralNumText(Op.RFillUhel * 180 / GeomPi);
    Dg->EditSmPresahSraf->Text = GeneralNumText(Op.RFillPresah);
    Dg->EditSmPridSraf->Text = GeneralNumText(Op.RFillPridavek);
    Dg->ChBox3DCorner->Checked = Op.Corner3D;
    Dg->Edit3DAngle->Text = GeneralNumText(Op.Corner3DUhel * 180 / GeomPi);
    Dg->ChBoxCrossing->Checked = Op.Crossing;
    (Op.Sousledne ? Dg->RBtnSousl : Dg->RBtnNesousl)->Click();
}

void RegenPocketOp(int OpNum) { RegenOpByCommand(OpNum, &ComMeandr, "PocketOp"); }

void RegenSurfaceOp(int OpNum) { RegenOpByCommand(OpNum, &ComSurface, "SurfaceOp"); }

void InstallPocketRegen() {
    RegisterCamOpKind(OpTypePocket, {&RegenPocketOp, &PocketOpToDg, "MEANDR", "Sys:Edit PocketOp"});
    RegisterCamOpKind(OpTypeSurface, {&RegenSurfaceOp, &SurfaceOpToDg, "SURFACE", "Sys:Edit SurfaceOp"});
}
