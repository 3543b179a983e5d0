#include "commands/ComFillet.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "commands/ComCommon.h"
#include "commands/ComOrder.h"
#include "commands/ComRegen.h"
#include "commands/ComTrim.h"
#include "core/CommandMade.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPlineFilletParts.h"
#include "core/UniWalk.h"

namespace {

// R replaces P at the end of the drawing; the record lets the links follow.
void ReplacePline(TObjHeader* P, TObjHeader* R) {
    TMainVars& V = MainVars;
    AddEditAdr(P).New = {R};
    DeleteObj(P, V.DataStart, V.DataEnd);
    AppendObj(R, V.DataStart, V.DataEnd);
    DrawObj(R, MainCanvas);
}

// The value of step 1 (a radius or a distance): one that does not read is asked for
// again (false then: the routine returns), and so is one within the coordinates'
// tolerance, which rounds or bevels nothing (a negative radius bulges towards the
// corner); nothing typed fails at the work step.
bool ValueStep(const std::string& ErrLine) {
    Extended R = 0;
    const TAnswer A = ReadNumberAnswer(ComInput(1), TNeed::Number, R, ErrLine);
    if (A == TAnswer::AskedAgain) return false;
    if (A == TAnswer::Read && std::fabs(R) <= CoordTol) {
        AskWithin("číslo, jehož velikost je větší než " + GeneralNumText(CoordTol), ErrLine);
        return false;
    }
    return true;
}

// "Zaoblení" or "Zkosení": the word every message of these commands starts with.
std::string What(bool Chamfer) { return Chamfer ? "Zkosení" : "Zaoblení"; }

// Tells the corners a fillet or chamfer did not fit into, which stay sharp.
void TellSharp(int64_t Sharp, bool Chamfer) {
    if (Sharp <= 0) return;
    MadeLess("Sys:Corners left sharp (" + std::to_string(Sharp) + ")",
             Sharp == 1 ? What(Chamfer) + " se nevešlo do 1 rohu, zůstal ostrý."
                        : What(Chamfer) + " se nevešlo do " + std::to_string(Sharp) + " rohů, zůstaly ostré.");
}

// Step 2 of the selection commands: "P" brings the previous selection back.
bool PreviousSelection() {
    TMainVars& V = MainVars;
    if (ComInput(2) != "P") return false;
    WriteLog("Usr:Select previous");
    RestoreDrawingSelection();
    V.ComCnt = 1;
    SetPrompt(PrSelObject);
    SaveSelection();
    return true;
}

void AskSelection() {
    SetPrompt(PrSelObject);
    MainVars.Mouse.NextMove = mmSel;
    MainVars.Mouse.NextDown = mdSel;
    ComRedrawView();
}

// How far the rounded outline may lie from the original where the rounding does not
// change it: the offsets' own accuracy, far below a drawing's step.
constexpr Extended FilletOffsTol = 0.001L;

// One offset pass: exactly one polyline from Src, else nullptr (and nothing kept).
TObjHeader* OnePass(TObjHeader* Src, bool Open, Extended D, bool Side) {
    TObjHeader* S = nullptr;
    TObjHeader* E = nullptr;
    if (Open)
        EnPline.GenOffsetOpen(Src, D, Side, S, E, Glob.LayerDraw);
    else
        EnPline.GenOffsetClose(Src, D, Side, true, S, E, Glob.LayerDraw);
    if (S && S == E && S->Type == ObjPline) return S;
    FreeObjList(S, E);
    return nullptr;
}

void FreeOne(TObjHeader* p) {
    TObjHeader* S = p;
    TObjHeader* E = p;
    FreeObjList(S, E);
}

// Out, in and out again (left, right, left for an open polyline): every corner rounded
// with radius R. nullptr when some pass does not give exactly one polyline.
TObjHeader* RoundByOffsets(TObjHeader* P, Extended R) {
    const bool Open = EnPline.OpenPline(P);
    TObjHeader* A = OnePass(P, Open, R, false);
    if (!A) return nullptr;
    TObjHeader* B = OnePass(A, Open, 2 * R, true);
    FreeOne(A);
    if (!B) return nullptr;
    TObjHeader* C = OnePass(B, Open, R, false);
    FreeOne(B);
    return C;
}

// The edit list is reset, then every selected object of the drawing as it was (the
// appended replacements are not visited) loses the bit; a polyline for which Make gives
// a replacement is replaced by it, anything else is drawn again.
template <class TMake>
void ReplaceSelectedPlines(TMake Make) {
    TMainVars& V = MainVars;
    ResetEditAdr();
    TObjHeader* Last = V.DataEnd;
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = p == Last ? nullptr : p->Next;
        if (p->Flags & FlagSelected) {
            ClearSelected(p);
            TObjHeader* r = p->Type == ObjPline ? Make(p) : nullptr;
            if (r)
                ReplacePline(p, r);
            else
                DrawObj(p, MainCanvas);
        }
        p = Next;
    }
}

}  // namespace

void ComFilletOne(bool Chamfer) {
    TMainVars& V = MainVars;
    const char* EndLine = Chamfer ? "Sys:ComChamferOne End" : "Sys:ComFillerOne End";
    switch (V.ComCnt) {
        case 0:
            WriteLog(Chamfer ? "Sys:ComChamferOne Start" : "Sys:ComFillerOne Start");
            SetPrompt(Prompt[Chamfer ? 14 : 13]);
            return;
        case 1:
            if (!ValueStep("Err: Wrong value (" + ComInput(1) + ")")) return;
            SetPrompt(Prompt[46]);
            V.Mouse.NextMove = mmSel;
            V.Mouse.NextDown = mdCoord;
            ComRedrawView();
            return;
        default:
            break;
    }
    // The corner: one that does not read is asked for again, nothing typed ends.
    Osy At;
    const TAnswer A = ReadPointAnswer(ComInput(2), Osy{}, At);
    if (A == TAnswer::AskedAgain) return;
    // A point on no polyline, or beside no corner of the one it hits, is asked for again.
    TObjHeader* Hit = nullptr;
    if (A == TAnswer::Read) {
        Hit = FirstPlineHit(At, false);
        if (!Hit) return AskWithin("bod na polylinii", "Err:No polyline at the pickpoint (" + ComInput(2) + ")");
        if (!EnPline.CornerNear(Hit, At))
            return AskWithin("bod u rohu polylinie", "Err:No corner at the pickpoint (" + ComInput(2) + ")");
    }
    V.ComCnt = -1;
    V.FileSaved = false;
    Extended R = 0;
    if (!StrToExtCalc(ComInput(1), R, false)) {
        WriteLog("Err: Wrong value (" + ComInput(1) + ")");
        WriteLog(EndLine);
        return;
    }
    WriteLog("Usr:Value:" + GeneralNumText(R));
    if (A == TAnswer::Read) V.PickPoint = At;
    if (A == TAnswer::Empty) {
        WrongPickPoint(ComInput(2));
        ClearSelection(V.DataStart);
        ComRedrawView();
        WriteLog(EndLine);
        return;
    }
    ResetEditAdr();
    int32_t Sharp = 0;
    if (TObjHeader* r = EnPline.FilletOneCounted(Hit, R, V.PickPoint, Chamfer, Sharp))
        ReplacePline(Hit, r);
    else
        DrawObj(Hit, MainCanvas);
    TRegenQueue Q;
    ReplaceSweep(Q);
    HandOffRegen(Q);
    ResetEditAdr();
    V.ComCnt = 1;
    V.Command[2].clear();
    SetPrompt(Prompt[46]);
    WriteLog(EndLine);
    TellSharp(Sharp, Chamfer);
}

void ComFilletAll(bool Chamfer) {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            WriteLog(Chamfer ? "Sys:ComChamferAll Start" : "Sys:ComFilletAll Start");
            SetPrompt(Prompt[Chamfer ? 14 : 13]);
            return;
        case 1:
            if (!ValueStep(Chamfer ? "Sys:wrong chamfer len" : "Sys:Wrong fillet radius")) return;
            AskSelection();
            return;
        default:
            break;
    }
    if (PreviousSelection()) return;
    const char* EndLine = Chamfer ? "Sys:ComChamferAll End" : "Sys:ComFillerAll End";
    WorkStepStart();
    Extended R = 0;
    if (!StrToExtCalc(ComInput(1), R, false)) {
        WriteLog(Chamfer ? "Sys:wrong chamfer len" : "Sys:Wrong fillet radius");
        WriteLog(EndLine);
        return;
    }
    int64_t Sharp = 0;
    int64_t Corners = 0;
    ReplaceSelectedPlines([&](TObjHeader* p) {
        Corners += EnPline.CornerCount(p);
        int32_t Left = 0;
        TObjHeader* r = EnPline.FilletAllCounted(p, R, Chamfer, Left);
        Sharp += Left;
        return r;
    });
    TRegenQueue Q;
    ReplaceSweep(Q);
    HandOffRegen(Q);
    WriteLog(EndLine);
    if (Corners == 0)
        MadeLess(Chamfer ? "Err:Chamfer of no corner" : "Err:Fillet of no corner",
                 What(Chamfer) + " nevzniklo: vybrané objekty nemají žádný roh.");
    TellSharp(Sharp, Chamfer);
}

void ComFilletOffs() {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            WriteLog("Sys:ComFilletOffset Start");
            SetPrompt(Prompt[13]);
            return;
        case 1:
            if (!ValueStep("Err:Wrong distance (" + ComInput(1) + ")")) return;
            AskSelection();
            return;
        default:
            break;
    }
    if (PreviousSelection()) return;
    WorkStepStart();
    Extended R = 0;
    if (!StrToExtCalc(ComInput(1), R, false)) {
        WriteLog("Err:Wrong distance (" + ComInput(1) + ")");
        WriteLog("Sys:ComFilletOffset End");
        return;
    }
    int Unchanged = 0;
    int64_t Corners = 0;
    ReplaceSelectedPlines([&](TObjHeader* p) {
        Corners += EnPline.CornerCount(p);
        TObjHeader* r = RoundByOffsets(p, R);
        // A part narrower than twice the radius would go with the rounding (an L keeps
        // its wide arm only): such an outline is not rounded at all, and the user is told.
        if (r && !RoundingKeepsParts(p, r, std::fabs(R), FilletOffsTol)) {
            FreeOne(r);
            r = nullptr;
        }
        if (!r) {
            ++Unchanged;
            WriteLog("Err:FilletOffset radius " + GeneralNumText(R) +
                     " above what the outline allows, left unchanged (Adr:" + std::to_string(uintptr_t(p)) + ")");
        }
        if (r) {
            // The rounded polyline stays on the original's layer.
            r->Layer = p->Layer;
            r->Flags = p->Flags;
            r->SavedFlags = p->SavedFlags;
            r->Type = p->Type;
        }
        return r;
    });
    TRegenQueue Q(false);
    RepointOpLinks([&](int op) { Q.SourceAction(op); },
                   [&](int op) {
                       // A rebuilt path runs the other way round: climb and conventional swap.
                       OpList.Cam[op].Sousledne = !OpList.Cam[op].Sousledne;
                       Q.PathAction(op);
                   });
    HandOffRegen(Q);
    if (Corners == 0) MadeLess("Err:Fillet of no corner", What(false) + " nevzniklo: vybrané objekty nemají žádný roh.");
    if (Unchanged > 0)
        MadeLess("", "Poloměr " + GeneralNumText(R) + " je větší, než obrys dovolí: část obrysu užší než " +
                    GeneralNumText(2 * std::fabs(R)) + " by zmizela.\r\nObrysů ponechaných beze změny: " +
                    std::to_string(Unchanged) + ".");
    WriteLog("Sys:ComFilletOffset End");
}
