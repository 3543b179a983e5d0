#include "commands/ComExplode.h"

#include <algorithm>
#include <cstdint>
#include <string>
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
#include "core/UniGeom.h"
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

// The most a join tolerance can be set to: free ends nearer than this that stay apart
// are an outline left open by a hair, told with the tolerance that left them open.
constexpr Extended HairGap = 1;

// The selected polylines that have segments (what JOIN joins).
int SelectedPlines() {
    int n = 0;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (p->Type == ObjPline && (p->Flags & FlagSelected) && PlineSegCount(p) > 0) ++n;
    return n;
}

// A selected polyline whose own ends lie within the join tolerance is closed: its end
// moves onto its start, as the ends of two joined pieces meet. Returns how many.
int CloseWithinTolerance(TRegenQueue& Q) {
    int Closed = 0;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
        if (p->Type != ObjPline || !(p->Flags & FlagSelected) || PlineSegCount(p) < 2 || !EnPline.OpenPline(p))
            continue;
        TPlineSeg& Last = PlineSegs(p)[PlineSegCount(p) - 1];
        if (Dist(AsPline(p)->S, Last.E) > Glob.JoinTol + CoordTol) continue;
        const Osy Was = Last.E;
        Last.E = AsPline(p)->S;
        // Two segments that fold back on each other close nothing.
        if (EnPline.OpenPline(p)) {
            Last.E = Was;
            continue;
        }
        EnPline.FindDir(p);
        InPlaceSweep(p, Q, true);
        ++Closed;
    }
    return Closed;
}

// The gaps a join left between free ends of the selected polylines, nearer than a hair
// but beyond the tolerance: each pair of ends nearest to one another counts once.
struct TJoinGaps {
    int Count = 0;
    Extended Largest = 0;
};
TJoinGaps GapsLeft() {
    struct TEnd {
        Osy P;
        const TObjHeader* Of;
    };
    std::vector<TEnd> Ends;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (p->Type == ObjPline && (p->Flags & FlagSelected) && PlineSegCount(p) > 0 && EnPline.OpenPline(p)) {
            Ends.push_back({AsPline(p)->S, p});
            Ends.push_back({PlineEndPt(p), p});
        }
    std::sort(Ends.begin(), Ends.end(), [](const TEnd& a, const TEnd& b) { return a.P.x < b.P.x; });
    // Each end's nearest other end within a hair (the sweep stops a hair away in x).
    std::vector<size_t> Nearest(Ends.size(), SIZE_MAX);
    std::vector<Extended> Gap(Ends.size(), HairGap + 1);
    for (size_t i = 0; i < Ends.size(); ++i)
        for (size_t j = i + 1; j < Ends.size() && Ends[j].P.x - Ends[i].P.x <= HairGap; ++j) {
            const Extended d = Dist(Ends[i].P, Ends[j].P);
            if (d < Gap[i]) Gap[i] = d, Nearest[i] = j;
            if (d < Gap[j]) Gap[j] = d, Nearest[j] = i;
        }
    TJoinGaps G;
    for (size_t i = 0; i < Ends.size(); ++i) {
        const size_t j = Nearest[i];
        if (j == SIZE_MAX || j < i || Nearest[j] != i) continue;
        if (Gap[i] <= Glob.JoinTol + CoordTol || Gap[i] > HairGap) continue;
        ++G.Count;
        G.Largest = std::max(G.Largest, Gap[i]);
    }
    return G;
}

// What JOIN made of Pieces selected polylines, told when it left an outline open by a
// hair or joined nothing at all.
void TellJoin(int Pieces, int Closed) {
    const int Results = SelectedPlines();
    const std::string Tol = GeneralNumText(Glob.JoinTol);
    if (const TJoinGaps G = GapsLeft(); G.Count > 0) {
        MadeLess("Err:Join left gaps (" + std::to_string(G.Count) + ", largest " + GeneralNumText(G.Largest) + ")",
                 "Objektů ke spojení: " + std::to_string(Pieces) + ", po spojení: " + std::to_string(Results) +
                     ". Mezi konci zůstaly otevřené mezery větší než tolerance spojování " + Tol +
                     " mm: " + std::to_string(G.Count) + ", největší " + GeneralNumText(G.Largest) +
                     " mm (toleranci lze zvětšit v Nastavení).");
    } else if (Pieces > 0 && Results == Pieces && Closed == 0) {
        MadeLess("Err:Join joined nothing",
                 "Nic nebylo spojeno: žádné konce vybraných polylinií neleží blíž než tolerance spojování " + Tol +
                     " mm.");
    }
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
    const int Pieces = SelectedPlines();
    TRegenQueue Q(false);
    JoinKeepingLinks(0, V.DataStart, V.DataEnd, Q);
    TellJoin(Pieces, CloseWithinTolerance(Q));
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
