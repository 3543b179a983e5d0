#include "cam/CamOpRegen.h"

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/CamOpListDelete.h"
#include "cam/ComContour.h"
#include "cam/ComPocket.h"
#include "cam/ContourDg.h"
#include "cam/OpFixed.h"
#include "cam/RegenQueue.h"
#include "core/CommandMade.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumText.h"
#include "core/ObjIndex.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "tools/ToolDg.h"

namespace {

std::array<TCamOpKind, 6> Kinds;

bool ValidOp(int OpNum) { return OpNum >= 0 && OpNum < OpList.CamCnt && OpNum < MaxCamOps; }

std::string OpLine(int n) {
    const TCamOp& Op = OpList.Cam[n];
    return std::to_string(n) + ", OpName:" + Op.Name + ", La1:" + std::to_string(Op.La1) +
           ", La2" + std::to_string(Op.La2) + ", OpType:" + std::to_string(Op.OpType) + ")";
}

}  // namespace

void RegisterCamOpKind(int OpType, const TCamOpKind& Kind) {
    if (OpType >= 1 && OpType < int(Kinds.size())) Kinds[OpType] = Kind;
}

const TCamOpKind& CamOpKind(int OpType) {
    static const TCamOpKind None;
    return OpType >= 1 && OpType < int(Kinds.size()) ? Kinds[OpType] : None;
}

namespace {

std::vector<std::string>& Notes() {
    static std::vector<std::string> N;
    return N;
}

// The paths an operation holds: its own and its sub-operations' (a pocket's roughing and
// finishing).
int PathCount(int OpNum) {
    int n = OpList.Cam[OpNum].ChilCnt;
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i)
        if (i != OpNum && OpList.Cam[i].MasterOp == OpNum) n += OpList.Cam[i].ChilCnt;
    return n;
}

std::string Quoted(int OpNum) { return "\"" + OpList.Cam[OpNum].Name + "\""; }

// An operation whose paths stay as made is not built again: a rebuild would close the
// gaps BRIDGE cut, or lose the areas picked. It stays as it is (named where its tool
// changes, cam/OpFixed.h); once its sources were edited it is out of date, and the user
// hears that it cuts its paths as made, not its sources as they are now.
bool KeptAsMade(int OpNum) {
    TCamOp& Op = OpList.Cam[OpNum];
    if (!Op.Fixed) return false;
    WriteLog("Ops:Op keeps its paths as made, not regenerated (OpNum:" + std::to_string(OpNum) + ")");
    if (!Op.SourcesEdited) return true;
    Op.Status = 1;
    Notes().push_back("Operace " + Quoted(OpNum) +
                      " nelze regenerovat, její dráhy zůstávají, jak byly vytvořeny (příkazem BRIDGE, nebo pro "
                      "oblasti vybrané body): její zdroje se od té doby změnily, obrobí se dřívější dráhy.");
    return true;
}

void RegenByType(int OpNum) {
    const TCamOpKind& K = CamOpKind(OpList.Cam[OpNum].OpType);
    if (K.Regen) K.Regen(OpNum);
}

// One regeneration of OpNum by its kind, or none for an operation without sources; the
// user hears what it lost.
void RegenOrKeep(int OpNum) {
    if (KeptAsMade(OpNum)) return;
    TCamOp& Op = OpList.Cam[OpNum];
    const int PathsBefore = PathCount(OpNum);
    if (Op.ParCnt == 0) {
        // Nothing to make it again from: its paths stay as they were made, out of date.
        Op.Status = 1;
        WriteLog("Err:Operation without sources not regenerated (OpNum:" + std::to_string(OpNum) +
                 ", OpName:" + Op.Name + ", Paths:" + std::to_string(PathsBefore) + ")");
        Notes().push_back("Operace " + Quoted(OpNum) +
                          " nemá žádné zdrojové objekty, nelze ji regenerovat: zůstaly její dřívější dráhy (" +
                          std::to_string(PathsBefore) + ").");
        return;
    }
    const int Lost = Op.SourcesLost;
    RegenByType(OpNum);
    // The record may have moved (a pocket's sub-operations made again): by number.
    if (OpNum >= OpList.CamCnt) return;
    TCamOp& Now = OpList.Cam[OpNum];
    const int PathsAfter = PathCount(OpNum);
    if (Lost > 0) {
        WriteLog("Err:Operation regenerated without lost sources (OpNum:" + std::to_string(OpNum) + ", Lost:" +
                 std::to_string(Lost) + ")");
        Notes().push_back("Operace " + Quoted(OpNum) + " přišla o zdrojové objekty (" + std::to_string(Lost) +
                          "), regenerována ze zbylých (" + std::to_string(Now.ParCnt) + ").");
    }
    if (PathsAfter < PathsBefore) {
        WriteLog("Err:Operation regenerated with fewer paths (OpNum:" + std::to_string(OpNum) + ", " +
                 std::to_string(PathsBefore) + " -> " + std::to_string(PathsAfter) + ")");
        Notes().push_back("Operace " + Quoted(OpNum) + " má po regeneraci méně drah než předtím: " +
                          std::to_string(PathsBefore) + " → " + std::to_string(PathsAfter) + ".");
    }
    // Its paths are made of what it has now.
    Now.SourcesLost = 0;
}

}  // namespace

void RegenOpByNum(int OpNum) {
    if (!ValidOp(OpNum)) return;
    WriteLog("Ops:Regenerating Op by Num (OpNum:" + OpLine(OpNum));
    RegenOrKeep(OpNum);
}

void RegenOpsByLa(uint8_t La) {
    for (int n = 0; n < OpList.CamCnt && n < MaxCamOps; ++n) {
        const TCamOp& Op = OpList.Cam[n];
        if (Op.La1 != La && Op.La2 != La) continue;
        // Sub-operations are made with their master.
        if (Op.OpType == OpTypePocketRough || Op.OpType == OpTypePocketFin) continue;
        WriteLog("Ops:Regenerating Op by La (OpNum:" + std::to_string(n) + ", Opname:" + Op.Name +
                 ", La1:" + std::to_string(Op.La1) + ", La2" + std::to_string(Op.La2) +
                 ", OpType:" + std::to_string(Op.OpType) + ")");
        RegenOrKeep(n);
    }
    TellRegenNotes();
}

std::vector<std::string> TakeRegenNotes() {
    std::vector<std::string> Out;
    Out.swap(Notes());
    return Out;
}

void TellRegenNotes() {
    for (const std::string& s : TakeRegenNotes()) MadeLess("", s);
}

std::string RegenLossText(int OpNum) {
    if (OpNum < 0 || OpNum >= OpList.CamCnt || OpNum >= MaxCamOps) return {};
    const TCamOp& Op = OpList.Cam[OpNum];
    if (Op.OpType == OpTypePocketRough || Op.OpType == OpTypePocketFin) return {};
    if (Op.Fixed) return "nelze ji regenerovat, zapíší se její dráhy, jak byly vytvořeny";
    if (Op.ParCnt == 0) return "nemá žádné zdrojové objekty, nelze ji regenerovat";
    if (Op.SourcesLost > 0)
        return "přišla o zdrojové objekty (" + std::to_string(Op.SourcesLost) + "), regenerace obrobí jen zbylé (" +
               std::to_string(Op.ParCnt) + ")";
    return {};
}

void RegenOpByCommand(int OpNum, void (*Command)(), const char* What) {
    if (!ValidOp(OpNum)) return;
    WriteLog(std::string("Ops:Regen ") + What + " Start (OpNum:" + std::to_string(OpNum) + ")");
    TMainVars& V = MainVars;
    // Exactly the sources are machined; the user's selection comes back afterwards, on
    // what is still there: the regeneration deletes the old paths, and the user may
    // have had them selected.
    std::unordered_set<const TObjHeader*> Selected;
    for (TObjHeader* p = V.DataStart; p; p = p->Next)
        if (p->Flags & FlagSelected) Selected.insert(p);
    ClearSelection(V.DataStart);
    SelectCamOpParents(OpNum);
    SaveSelection();
    CamOpToDg(OpNum);
    const bool SavRegen = Glob.OpRegen, SavEdit = Glob.OpEdit;
    const int SavIndex = OpList.Index, SavCnt = V.ComCnt;
    Glob.OpRegen = Glob.OpEdit = true;
    V.ComCnt = 1;
    OpList.Index = OpNum;
    Command();
    // The regeneration rebuilt paths of the drawing, some of them in place.
    DrawingIndex().Recheck();
    OpList.Index = SavIndex;
    V.ComCnt = SavCnt;
    Glob.OpRegen = SavRegen;
    Glob.OpEdit = SavEdit;
    for (TObjHeader* p = V.DataStart; p && !Selected.empty(); p = p->Next) {
        if (!Selected.count(p)) continue;
        p->Flags |= FlagSelected;
        if (p->Type == ObjGroup) SelectAll(AsGroup(p)->First);
    }
    WriteLog(std::string("Ops:Regen ") + What + " End");
}

void RegenContourOp(int OpNum) { RegenOpByCommand(OpNum, &ComContour, "ContourOp"); }

void ContourOpToDg(int OpNum) {
    TContourDialog* Dg = ContourDialog;
    if (!Dg) return;
    const TCamOp& Op = OpList.Cam[OpNum];
    Dg->ContourLa = Op.La1;
    Dg->ContourTID = Op.La1 >= 1 && Op.La1 <= ToolLayerCount ? Glob.Tool[Op.La1].TID : -1;
    Dg->EditOpConName->Text = Op.Name;
    Dg->ContourShowLaTool(Op.La1);
    Dg->ChBoxFillet->Checked = Op.Fillet;
    Dg->ChBoxInsideRevers->Checked = Op.Revers;
    (Op.Sousledne ? Dg->RBtnSousledne : Dg->RBtnNesousledne)->Click();
    Dg->ChBox3DCorner->Checked = Op.Corner3D;
    Dg->Edit3DAngle->Text = GeneralNumText(Op.Corner3DUhel * 180 / GeomPi);
    Dg->EditPridavek->Text = GeneralNumText(Op.Pridavek);
    Dg->EditDepth->Text = GeneralNumText(Op.Depth);
    if (Op.Inside && Op.Outside)
        Dg->RBtnBoth->Click();
    else if (Op.Inside)
        Dg->RBtnInside->Click();
    else if (Op.Outside)
        Dg->RBtnOutside->Click();
}

void CamOpToDg(int OpNum) {
    if (OpNum > OpList.CamCnt - 1) {
        WriteLog("Err:CamOpToDg FAILED, OpNum > OpCount (OpNum:" + std::to_string(OpNum) +
                 "OpCount:" + std::to_string(OpList.CamCnt - 1) + ")");
        return;
    }
    if (OpNum < 0) return;
    const TCamOpKind& K = CamOpKind(OpList.Cam[OpNum].OpType);
    if (K.ToDg) K.ToDg(OpNum);
}

void InstallCamRegen() {
    RegisterCamOpKind(OpTypeContour, {&RegenContourOp, &ContourOpToDg, "CONTOUR", "Sys:Edit ContourOp"});
    InstallPocketRegen();
}
