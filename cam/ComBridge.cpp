#include "cam/ComBridge.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cam/BridgeCut.h"
#include "cam/CamOpList.h"
#include "cam/OpFixed.h"
#include "cam/OpLinks.h"
#include "cam/RegenQueue.h"
#include "core/CommandLine.h"
#include "core/CommandSteps.h"
#include "core/Global.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumText.h"
#include "core/ObjRecords.h"
#include "core/WindowOpsList.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"
#include "tools/ToolDg.h"

namespace {

void End() {
    MainVars.ComCnt = -1;
    WriteLog("Sys:ComBridge End");
}

// Every operation that uses the polyline, asked about one by one: its paths stay as
// they are from now on (a regeneration would close the gap), with the pieces the bridge
// leaves in place of the polyline. An operation asked about before is not asked again.
// False when the user said no.
bool KeepOpsOf(TObjHeader* P) {
    TOpMap Map{};
    CamOpsOfObject(P, Map);
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i) {
        if (!Map[i]) continue;
        // A pocket's paths are its master's.
        const int M = OpList.Cam[i].MasterOp;
        const int Op = M >= 0 && M < OpList.CamCnt ? M : i;
        if (OpList.Cam[Op].Fixed) continue;
        WriteLog("Sys:Obj in op, Contnue?");
        if (MessageDlg(Msg[126] + OpList.Cam[Op].Name + "\r\n" + Msg[127], TMsgDlgType::mtInformation, mbYesNo) !=
            mrYes) {
            WriteLog("Usr:No");
            return false;
        }
        WriteLog("Usr:Yes");
        FixCamOp(Op);
    }
    return true;
}

// The gap cut into the path; the operations that used it take the pieces it was cut
// into, through the one record of what an edit replaced.
void CutKeepingLinks(TObjHeader* Path, const TBridgeCut& Plan) {
    ResetEditAdr();
    TEditAdr& R = AddEditAdr(Path);
    R.New = CutBridge(Path, Plan);
    RepointOpLinks();
    ResetEditAdr();
}

// The point of the polyline's nearest segment closest to P.
Osy BridgeCentre(const TObjHeader* Pl, const Osy& P) {
    int32_t Seg = 0;
    EnPline.DistPoint(Pl, P, Seg);
    const Osy S = PlineSegStart(Pl, Seg), E = PlineSegs(Pl)[Seg].E;
    const Extended Alfa = PlineSegs(Pl)[Seg].Alfa;
    Osy F;
    Extended D = 0;
    const bool On = std::fabs(Alfa) <= CoordTol ? PerpFootLine(P, S, E, F, D) : PerpFootArc(P, S, E, Alfa, F, D);
    if (!On) F = Dist(P, S) <= Dist(P, E) ? S : E;
    return F;
}

// The bridge radius on the path's layer: half the width and the cutting radius of the
// layer's tool at its deepest pass.
Extended BridgeRadius(const TObjHeader* Pl, Extended W) {
    Extended ToolDist = 0;
    return W / 2 + (ToolDistLa(Pl->Layer, ToolDist, -1, false) ? ToolDist : 0);
}

// A width that would take a whole path leaves no bridge: nothing is changed, and the
// width is asked for again, below the largest that leaves some of every picked path
// (a path on which no bridge fits: the position is asked for again).
void RefuseWidth(const std::string& In, Extended Limit) {
    TMainVars& V = MainVars;
    const std::string Err = "Err:Bridge wider than the path (" + In + ")";
    if (Limit <= 0.001L) {
        V.ComCnt = 2;
        AskAgain("bod dráhy, na kterou se můstek vejde", Err);
        return;
    }
    V.Command[2].clear();
    V.ComCnt = 1;
    SetPrompt(Prompt[5]);
    V.Mouse.NextMove = mmCross;
    V.Mouse.NextDown = mdCoord;
    AskAgain(NeedText(TNeed::Positive) + " a menší než " + MmText(std::floor(Limit * 1000) / 1000), Err);
    ComRedrawView();
}

}  // namespace

void ComBridge() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComBridge Start");
        SetPrompt(Prompt[5]);
        V.Mouse.NextMove = mmCross;
        V.Mouse.NextDown = mdCoord;
        ComRedrawView();
        return;
    }
    Extended W = 0;
    if (V.ComCnt == 1) {
        // A width that does not read, or one not above 0 (which would leave no bridge),
        // is asked for again before any operation is asked about; nothing typed ends.
        const std::string& In = V.Command[1];
        const bool Read = StrToExtCalc(In, W, false);
        if (!In.empty() && !(Read && NeedHolds(TNeed::Positive, W))) {
            AskAgain(NeedText(TNeed::Positive),
                     (Read ? "Err:Wrong bridge with (" : "Err:Wrong pickpoint (") + In + ")");
            return;
        }
        if (In.empty()) {
            WriteLog("Err:Wrong pickpoint (" + In + ")");
            End();
            return;
        }
        SetPrompt(Prompt[6]);
        V.Mouse.NextMove = mmSel;
        V.Mouse.NextDown = mdCoord;
        ComRedrawView();
        return;
    }
    // A position that does not read is asked for again; nothing typed ends.
    Osy P;
    const TAnswer At = ReadPointAnswer(V.Command[2], V.PickPoint, P);
    if (At == TAnswer::AskedAgain) return;
    V.ComCnt = -1;
    V.FileSaved = false;
    if (!StrToExtCalc(V.Command[1], W, false)) {
        WriteLog("Err:Wrong bridge with (" + V.Command[1] + ")");
        End();
        return;
    }
    if (At == TAnswer::Empty) {
        WriteLog("Err:Wrong pickpoint (" + V.Command[1] + ")");
        ClearSelection(V.DataStart);
        ComRedrawView();
        End();
        return;
    }
    V.PickPoint = P;
    const Extended Half = Glob.BoduNaMm > 0 ? Glob.SelectSize / (2 * Glob.BoduNaMm) : 0;
    const Osy Min{P.x - Half, P.y - Half}, Max{P.x + Half, P.y + Half};
    std::vector<TObjHeader*> Hit;
    for (TObjHeader* p = V.DataStart; p; p = p->Next)
        if (p->Type == ObjPline && p->Layer >= 1 && p->Layer <= ToolLayerCount && EnPline.RawSelect(p, Min, Max, false))
            Hit.push_back(p);
    // Every gap is planned before anything changes.
    std::vector<TBridgeCut> Plans;
    bool Refuse = false;
    Extended Limit = 0;
    for (TObjHeader* Pl : Hit) {
        const Osy F = BridgeCentre(Pl, P);
        const Extended R = BridgeRadius(Pl, W);
        Plans.push_back(PlanBridge(Pl, F, R));
        if (Plans.back().Whole()) {
            const Extended Fits = 2 * (FarthestFrom(Pl, F) - (R - W / 2));
            Limit = Refuse ? std::min(Limit, Fits) : Fits;
            Refuse = true;
        }
    }
    if (Refuse) {
        RefuseWidth(V.Command[1], Limit);
        return;
    }
    const std::string Pos = "X:" + GeneralNumText(P.x) + " Y:" + GeneralNumText(P.y) + ")";
    for (size_t i = 0; i < Hit.size(); ++i) {
        if (!KeepOpsOf(Hit[i])) {
            End();
            return;
        }
        CutKeepingLinks(Hit[i], Plans[i]);
    }
    RefreshOpsPanel();
    WriteLog(Hit.empty() ? "Err:No tool path at bridge pos " + Pos : "Sys:Bridge pos " + Pos);
    V.Command[2].clear();
    V.ComCnt = 1;
    SetPrompt(Prompt[6]);
    ComRedrawView();
    WriteLog("Sys:ComBridge End");
}
