#include "commands/ComExplode.h"

#include <vector>

#include "commands/ComCommon.h"
#include "commands/ComOrder.h"
#include "commands/ComRegen.h"
#include "commands/ComTrim.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniSpace.h"
#include "core/UniWalk.h"

namespace {

// Re-pointing with the source action and the path action (CHANGEDIR also swaps the
// climb sense of a reversed path's operation), then the hand-off.
void RepointAndHandOff(bool SwapClimb) {
    TRegenQueue Q(false);
    RepointOpLinks([&](int op) { Q.SourceAction(op); },
                   [&](int op) {
                       if (SwapClimb) OpList.Cam[op].Sousledne = !OpList.Cam[op].Sousledne;
                       Q.PathAction(op);
                   });
    HandOffRegen(Q);
}

}  // namespace

void ComExplode() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComExplode Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    WorkStepStart();
    ResetEditAdr();
    TObjHeader* Last = V.DataEnd;
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = p == Last ? nullptr : p->Next;
        if (p->Flags & FlagSelected) {
            ClearSelected(p);
            if (p->Type == ObjPline) {
                TEditAdr& R = AddEditAdr(p, V.DataEnd);
                std::vector<TObjHeader*> Pieces = EnPline.Explode(p, V.DataStart, V.DataEnd);
                R.New.assign(Pieces.rbegin(), Pieces.rend());
                for (TObjHeader* q : Pieces) DrawObj(q, MainCanvas);
            } else {
                DrawObj(p, MainCanvas);
            }
        }
        p = Next;
    }
    RepointAndHandOff(false);
    ComLayPanelUpdate();
    WriteLog("Sys:ComExplode End");
}

void ComJoin() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComJoin Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    V.ComCnt = -1;
    V.FileSaved = false;
    TRegenQueue Q(false);
    JoinKeepingLinks(0, V.DataStart, V.DataEnd, Q);
    HandOffRegen(Q);
    ClearSelection(V.DataStart);
    ComRedrawView();
    WriteLog("Sys:ComJoin End");
}

void ComChangeDir() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComChangeDir Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    WorkStepStart();
    ResetEditAdr();
    for (TObjHeader* p = V.DataStart; p; p = p->Next) {
        if (!(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjPline) {
            AddEditAdr(p).New = {p};
            EnPline.ChangeDir(p);
        } else if (p->Type == ObjPline3D) {
            AddEditAdr(p).New = {p};
            EnSpace.ChangeDir(p);
        }
        DrawObj(p, MainCanvas);
    }
    TRegenQueue Q(false);
    RepointOpLinks([&](int op) { Q.SourceAction(op); },
                   [&](int op) {
                       // A reversed path is cut the other way round.
                       OpList.Cam[op].Sousledne = !OpList.Cam[op].Sousledne;
                       Q.PathAction(op);
                   });
    Glob.OpEditAdr.clear();
    ResetEditAdr();
    HandOffRegen(Q);
    WriteLog("Sys:ComChangeDir End");
}

void ComChangeStart() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComChangeStart Start");
        SetPrompt(Prompt[9]);
        V.Mouse.NextMove = mmSel;
        V.Mouse.NextDown = mdCoord;
        ComRedrawView();
        return;
    }
    Osy At;
    const TAnswer A = ReadPointAnswer(ComInput(1), Osy{}, At);
    if (A == TAnswer::AskedAgain) return;
    V.ComCnt = -1;
    V.FileSaved = false;
    if (A == TAnswer::Empty) {
        WriteLog("Err:Wrong pickpoint (" + ComInput(1) + ")");
        V.Mouse.OsnapAuto.Search = false;
        ClearSelection(V.DataStart);
        ComRedrawView();
        WriteLog("Sys:ComChangeStart End");
        return;
    }
    V.PickPoint = At;
    Osy Min, Max;
    PickBox(V.PickPoint, Min, Max);
    ResetEditAdr();
    if (TObjHeader* p = FirstPlineHit(V.PickPoint, false)) {
        if (TObjHeader* r = EnPline.ChangeStart(p, V.PickPoint, Min, Max)) {
            AddEditAdr(p).New = {r};
            DeleteObj(p, V.DataStart, V.DataEnd);
            AppendObj(r, V.DataStart, V.DataEnd);
            DrawObj(r, MainCanvas);
        } else {
            ClearSelected(p);
            DrawObj(p, MainCanvas);
        }
    }
    RepointAndHandOff(false);
    V.ComCnt = 0;
    V.Command[1].clear();
    SetPrompt(Prompt[9]);
    WriteLog("Sys:ComChangeStart End");
}
