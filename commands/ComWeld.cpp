#include "commands/ComWeld.h"

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "commands/ComCommon.h"
#include "commands/ComRegen.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/MainWindow.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniArea.h"
#include "core/UniDraw.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPlineDivide.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

namespace {

// The most points MARK places along one polyline: more would only exhaust memory.
constexpr Extended MaxMarkCount = 1000000;

bool UsedByOperation(const TObjHeader* p) {
    TOpMap Map;
    CamOpsOfObject(p, Map);
    for (int op = 0; op < OpList.CamCnt; ++op)
        if (Map[op] != 0) return true;
    return false;
}

// Unlinks the selected closed polylines into Start..End (WELD refuses a polyline an
// operation uses: the ones taken so far go back to the end of the drawing). Open ones
// stay as they are: welding is an area union, which would break them; Open counts them.
// False on refusal.
bool TakeSelectedPlines(TObjHeader*& Start, TObjHeader*& End, int& Open) {
    TMainVars& V = MainVars;
    Open = 0;
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = p->Next;
        if (p->Type == ObjPline && (p->Flags & FlagSelected) && EnPline.OpenPline(p)) {
            ++Open;
        } else if (p->Type == ObjPline && (p->Flags & FlagSelected)) {
            if (UsedByOperation(p)) {
                ConcatObjLists(V.DataStart, V.DataEnd, Start, End);
                MessageDlg(Msg[111], TMsgDlgType::mtError, mbOK);
                return false;
            }
            UnlinkObj(p, V.DataStart, V.DataEnd);
            AppendObj(p, Start, End);
        }
        p = Next;
    }
    return true;
}

}  // namespace

void ComWeld() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComWeld Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    TObjHeader* Start = nullptr;
    TObjHeader* End = nullptr;
    int Open = 0;
    if (TakeSelectedPlines(Start, End, Open)) {
        Weld(Start, End);
        ConcatObjLists(V.DataStart, V.DataEnd, Start, End);
        ComRedrawView();
        if (Open > 0) MadeLess("Err:Open polylines not welded (" + std::to_string(Open) + ")", Msg[15]);
    }
    MainWindow().RefillOpsList();
    WorkStepStart();
    ComLayPanelUpdate();
    WriteLog("Sys:ComWeld End");
}

void ComDivide() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComDivide Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    WorkStepStart();
    ResetEditAdr();
    TObjHeader* Start = nullptr;
    TObjHeader* End = nullptr;
    std::vector<TObjHeader*> Taken;
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = p->Next;
        if (p->Flags & FlagSelected) {
            ClearSelected(p);
            if (p->Type == ObjPline) {
                Taken.push_back(p);
                UnlinkObj(p, V.DataStart, V.DataEnd);
                AppendObj(p, Start, End);
            } else {
                DrawObj(p, MainCanvas);
            }
        }
        p = Next;
    }
    // Each divided polyline's operations take its pieces: the pieces of a split outline
    // are still what the user asked to machine.
    if (Start) {
        const std::vector<std::vector<TObjHeader*>> Made = DivideList(Start, End);
        for (size_t i = 0; i < Taken.size(); ++i) AddEditAdr(Taken[i]).New = i < Made.size() ? Made[i] : std::vector<TObjHeader*>{};
        ConcatObjLists(V.DataStart, V.DataEnd, Start, End);
    }
    TRegenQueue Q;
    ReplaceSweep(Q);
    HandOffRegen(Q);
    FindDirAll(V.DataStart);
    ClearSelection(V.DataStart);
    ComRedrawView();
    ComLayPanelUpdate();
    WriteLog("Sys:ComDivide End");
}

namespace {

// The points a typed count places: a whole number from 3 to MaxMarkCount; 0 when it does
// not read, is not whole (a rounded count would place other points than typed) or lies
// outside that range.
int32_t MarkCountOf(const std::string& In) {
    int32_t C = 0;
    if (!ReadWholeInto(In, C) || C < 3 || C > MaxMarkCount) return 0;
    return C;
}

}  // namespace

void ComMark() {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            WriteLog("Sys:ComMark Start");
            SetPrompt(Prompt[44]);
            V.Mouse.OsnapAuto.Search = false;
            return;
        case 1:
            // A count that does not read, is not whole, or is below three (which marks
            // nothing) is asked for again, and so is none: there is nothing to place.
            if (!MarkCountOf(ComInput(1))) {
                static const std::string Need = "počet bodů: celé číslo od 3 do " + std::to_string(int64_t(MaxMarkCount));
                return AskWithin(Need, "Err:Wrong count (" + ComInput(1) + ")");
            }
            SetPrompt(Prompt[45]);
            V.Mouse.NextMove = mmSel;
            V.Mouse.NextDown = mdSel;
            ComRedrawView();
            return;
        default:
            break;
    }
    if (ComInput(2) == "P") {
        WriteLog("Usr:Select previous");
        RestoreDrawingSelection();
        V.ComCnt = 1;
        SetPrompt(PrSelObject);
        SaveSelection();
        return;
    }
    WorkStepStart();
    const int32_t Count = MarkCountOf(ComInput(1));
    if (!Count) {
        WriteLog("Err:Wrong count (" + ComInput(1) + ")");
        WriteLog("Sys:ComMark End");
        return;
    }
    WriteLog("Usr:Count:" + std::to_string(Count));
    TObjHeader* Last = V.DataEnd;
    int Plines = 0;
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = p == Last ? nullptr : p->Next;
        if (p->Flags & FlagSelected) {
            ClearSelected(p);
            DrawObj(p, MainCanvas);
            if (p->Type == ObjPline) {
                ++Plines;
                if (TObjHeader* G = Mark(p, Count)) {
                    AppendObj(G, V.DataStart, V.DataEnd);
                    DrawObj(G, MainCanvas);
                }
            }
        }
        p = Next;
    }
    if (Plines == 0)
        MadeLess("Err:Mark of no polyline", "Body nevznikly: mezi vybranými objekty není žádná polylinie.");
    ComLayPanelUpdate();
    WriteLog("Sys:ComMark End");
}
