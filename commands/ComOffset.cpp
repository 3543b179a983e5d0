#include "commands/ComOffset.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/ComCommon.h"
#include "commands/ComRegen.h"
#include "core/CommandMade.h"
#include "core/CommandSnapshot.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniWalk.h"
#include "core/WorkProgress.h"
#include "platform/Dialogs.h"

namespace {

bool DeleteOriginals() { return !Glob.OffsetLeave; }

// What the distance prompt needs: a size above the coordinates' tolerance, either sign
// (a negative distance offsets to the other side).
std::string OffsetDistanceNeed() {
    return "číslo, jehož velikost je větší než " + GeneralNumText(CoordTol);
}

void AskSelection() {
    SetPrompt(PrSelObject);
    MainVars.Mouse.NextMove = mmSel;
    MainVars.Mouse.NextDown = mdSel;
    ComRedrawView();
}

// Step 2: identical copies of the selected objects into the temporary list, one
// edit-address record each. False when nothing was selected.
bool CopySelection() {
    TMainVars& V = MainVars;
    FreeObjList(V.SaveStart, V.SaveEnd);
    ResetEditAdr();
    for (TObjHeader* p = V.DataStart; p; p = p->Next)
        if (p->Flags & FlagSelected) AddEditAdr(p, CopyIdentObj(p, V.SaveStart, V.SaveEnd));
    return V.SaveStart != nullptr;
}

// The offset curves of the copies, appended to the drawing; returns the number of
// points that gave no circle (a distance of 0 or less) and of polylines whose offset
// did not give exactly one polyline. Work tells how far it is; asked to stop, it
// stops at once (the caller takes the curves made back out).
int OffsetCopies(Extended D, TWork& Work) {
    TMainVars& V = MainVars;
    const int64_t Copies = CountObjs(V.SaveStart);
    int64_t Done = 0;
    // Self-crossing copies are offset loop by loop; a split copy's record follows its
    // last part.
    for (TObjHeader* p = V.SaveStart; p;) {
        if (!Work.Step(Done++, 2 * Copies)) return 0;
        TObjHeader* Next = p->Next;
        if (p->Type == ObjPline) {
            TEditAdr* R = FindEditAdrByTemp(p);
            std::vector<TObjHeader*> Parts = EnPline.Divide(p, V.SaveStart, V.SaveEnd);
            if (R && !Parts.empty()) SetEditAdrTemp(*R, Parts.back());
        }
        p = Next;
    }
    int Failed = 0;
    Done = Copies;
    for (TObjHeader* p = V.SaveStart; p; p = p->Next) {
        // Pieces of self-crossing copies count as their copy's share.
        if (!Work.Step(std::min(Done++, 2 * Copies), 2 * Copies)) return Failed;
        TObjHeader* Made = nullptr;
        if (p->Type == ObjPoint) {
            Made = EnPoint.Offset(p, false, false, D, 1, 1);
            if (Made) {
                Made->Layer = Glob.LayerDraw;
                AppendObj(Made, V.DataStart, V.DataEnd);
                DrawObj(Made, MainCanvas);
            } else {
                WriteLog("Err:No circle around a point at the distance " + GeneralNumText(D));
                ++Failed;
            }
        } else if (p->Type == ObjPline) {
            TObjHeader* OffS = nullptr;
            TObjHeader* OffE = nullptr;
            if (EnPline.OpenPline(p)) {
                EnPline.GenOffsetOpen(p, D, EnPline.PointRight(p, V.PickPoint), OffS, OffE, Glob.LayerDraw);
            } else {
                const bool Inside = EnPline.PointInside(p, V.PickPoint);
                EnPline.GenOffsetClose(p, D, Inside, true, OffS, OffE, Glob.LayerDraw);
            }
            if (CountObjs(OffS) != 1) ++Failed;
            Made = OffE;
            for (TObjHeader* q = OffS; q; q = q->Next) DrawObj(q, MainCanvas);
            ConcatObjLists(V.DataStart, V.DataEnd, OffS, OffE);
        }
        if (!Made) continue;
        if (TEditAdr* R = FindEditAdrByTemp(p)) R->New = {Made};
    }
    return Failed;
}

// The offset curve takes the place of a source (the record original -> curve); a
// curve made beside a path is the user's own, not a path its operation would delete
// when it is made again. A selected object that gave no curve keeps its links.
void RelinkOffsets(TRegenQueue& Q) {
    std::vector<TEditAdr> Made;
    for (int i = 0; i < Glob.OpEditAdrCnt && i < int(Glob.OpEditAdr.size()); ++i)
        if (!Glob.OpEditAdr[size_t(i)].New.empty()) Made.push_back(Glob.OpEditAdr[size_t(i)]);
    ResetEditAdr();
    for (const TEditAdr& R : Made) AddEditAdr(R.Orig).New = {R.New[0]};
    RepointOpLinks([&Q](int op) { Q.SourceAction(op); }, {}, false);
}

// With "delete the original" every selected point and polyline that gave an offset
// curve goes; its links go with it.
void DeleteSelectedOriginals(TRegenQueue& Q) {
    TMainVars& V = MainVars;
    for (int i = 0; i < Glob.OpEditAdrCnt && i < int(Glob.OpEditAdr.size()); ++i) {
        TObjHeader* o = Glob.OpEditAdr[size_t(i)].Orig;
        if (!o || (o->Type != ObjPoint && o->Type != ObjPline)) continue;
        DeleteObj(o, V.DataStart, V.DataEnd);
    }
    DropGoneLinks(Q, false);
}

// Segments of the copies to offset; from ShowAtOnceSegments on, the work takes long
// enough for its bar to show from the start.
constexpr int64_t ShowAtOnceSegments = 20000;
int64_t CopiedSegments() {
    int64_t N = 0;
    for (const TObjHeader* p = MainVars.SaveStart; p; p = p->Next) N += p->Type == ObjPline ? PlineSegCount(p) : 1;
    return N;
}

// Either way the step ends alike: the edit records and the saved copies go, the view is
// painted and the command asks for the next selection.
void EndOffsetStep(TMainVars& V) {
    Glob.OpEditAdr.clear();
    ResetEditAdr();
    FreeObjList(V.SaveStart, V.SaveEnd);
    ComRedrawView();
    V.ComCnt = 1;
    ShowSelectionCount(0);
    AskSelection();
}

}  // namespace

void ComOffset() {
    TMainVars& V = MainVars;
    Extended D = 0;
    switch (V.ComCnt) {
        case 0:
            WriteLog("Sys:ComOffset Start");
            SetPrompt(Prompt[14]);
            ResetEditAdr();
            return;
        case 1:
            // A distance that does not read is asked for again; nothing typed ends.
            switch (ReadNumberAnswer(ComInput(1), TNeed::Number, D, "Err:Wrong distance (" + ComInput(1) + ")")) {
                case TAnswer::Read:
                    // A distance within the coordinates' tolerance would lay the curve
                    // on its source, or make none: it is asked for again.
                    if (std::fabs(D) <= CoordTol)
                        return AskWithin(OffsetDistanceNeed(), "Err:Wrong distance (" + ComInput(1) + ")");
                    AskSelection();
                    break;
                case TAnswer::Empty:
                    V.ComCnt = -1;
                    WriteLog("Sys:ComOffset End");
                    break;
                case TAnswer::AskedAgain: break;
            }
            return;
        case 2:
            if (ComInput(2) == "P") {
                WriteLog("Usr:Select previous");
                RestoreDrawingSelection();
                V.ComCnt = 1;
                SetPrompt(PrSelObject);
                return;
            }
            SaveSelection();
            if (CopySelection()) {
                SetPrompt(Prompt[15]);
                V.Mouse.NextMove = mmCross;
                V.Mouse.NextDown = mdCoord;
                ComRedrawView();
            } else {
                V.ComCnt = -1;
                WriteLog("Sys:ComOffset End");
            }
            return;
        default:
            break;
    }
    // A typed side point counts as much as a click (which types its own point); one that
    // does not read is asked for again.
    Osy Typed;
    const TAnswer Side = ReadPointAnswer(ComInput(3), Osy{}, Typed);
    if (Side == TAnswer::AskedAgain) return;
    WorkStepStart();
    if (Side == TAnswer::Read) V.PickPoint = Typed;
    if (!StrToExtCalc(ComInput(1), D, false)) {
        WriteLog("Err:Wrong distance (" + ComInput(1) + ")");
        WriteLog("Sys:ComOffset End");
        return;
    }
    // Each offset of the command is a change of its own: one UNDO takes back one offset,
    // and an offset stopped half way goes back to its own snapshot, not to one that
    // holds the offsets before it.
    NewCommandStep("OFFSET");
    TObjHeader* const LastBefore = V.DataEnd;
    // The curves take nine tenths of the work; putting them in place of the sources and
    // the repaint of the changed drawing (its index built again) the rest, which cannot
    // stop half-way.
    TWork Work("OFFSET");
    Work.Phase(0, 90);
    // A large selection shows its bar from the start, with Escape offered, instead of
    // appearing first in the part that cannot stop.
    if (CopiedSegments() >= ShowAtOnceSegments) Work.ShowNow();
    const int Failed = OffsetCopies(D, Work);
    if (Work.Stopped()) {
        // Stopped by the user: the drawing as it was; "P" selects the same objects again.
        // The curves this offset made: no operation links them yet.
        while (V.DataEnd && V.DataEnd != LastBefore) DeleteObj(V.DataEnd, V.DataStart, V.DataEnd);
        WriteLog("Usr:ComOffset stopped");
        ShowMessage("Offset byl přerušen klávesou Esc, výkres je stejný jako před ním.");
        ClearSelection(V.DataStart);
        EndOffsetStep(V);
        WriteLog("Sys:ComOffset End");
        return;
    }
    if (Failed > 0) MadeLess("Err:Offset did not fit", Msg[9] + std::to_string(Failed) + "\r\n" + Msg[10]);
    // Putting the curves in place cannot stop half-way; an Escape pressed in the bar
    // meanwhile, or until the bar goes, stops the offset all the same: the drawing goes
    // back to this offset's own snapshot (there is none without the window).
    const bool TakeBack = HasCommandSnapshot("OFFSET");
    Work.Phase(90, 100, false, TakeBack);
    TRegenQueue Q(false);
    RelinkOffsets(Q);
    if (DeleteOriginals()) DeleteSelectedOriginals(Q);
    ClearSelection(V.DataStart);
    HandOffRegen(Q);
    EndOffsetStep(V);
    const bool Stopped = Work.End();
    if (TakeBack && Stopped && BackToCommandSnapshot("OFFSET")) {
        WriteLog("Usr:ComOffset stopped");
        ShowMessage("Offset byl přerušen klávesou Esc, výkres je stejný jako před ním.");
        ComRedrawView();
    }
    ComLayPanelUpdate();
    WriteLog("Sys:ComOffset End");
}
