/*
 * Runs the OPEDIT and OPDELETE commands on the operation list. OPEDIT takes its operation from the
 * chosen panel row, else over command steps from the selected objects, with a picker when they
 * link several operations. It refuses an operation whose paths are kept as made, loads the
 * parameters into the kind's dialog, selects the operation's parents and runs the kind's machining
 * command with Glob.OpEdit set. OPDELETE removes the operation and every operation whose MasterOp
 * names it. Both commands leave OpList.Index at -1, so the next call chooses afresh.
 */
#include "cam/ComCamOpEdit.h"

#include <algorithm>
#include <string>

#include "cam/CamOpList.h"
#include "cam/CamOpListDelete.h"
#include "cam/CamOpRegen.h"
#include "cam/OpsListRows.h"
#include "cam/SelOpsDg.h"
#include "core/AutoSaveFile.h"
#include "core/CommandLine.h"
#include "core/CommandSteps.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/MainWindow.h"
#include "core/ObjRecords.h"
#include "core/WindowOpsList.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

namespace {

// Indexes Cam[n] unchecked; every caller passes a number ValidOp accepted or one below CamCnt.
std::string OpText(int n) {
    return "(OpNum:" + std::to_string(n) + ", OpName:" + OpList.Cam[n].Name + ")";
}

// Both bounds are checked because CamCnt is not clamped to MaxCamOps here.
bool ValidOp(int n) { return n >= 0 && n < OpList.CamCnt && n < MaxCamOps; }

// A row other than the first chosen in the operations panel names the operation.
void IndexFromPanel() {
    const int Row = ChosenOpsRow();
    if (Row > 0) OpList.Index = ListRowToOpNum(Row);
}

// The operations of the selected top-level objects (at most 100 objects): the picker
// when there are several, else the lowest operation of the one object. False when the
// user declined the picker.
bool IndexFromSelection() {
    // Free slots hold -1; AddOpNumToSet keeps the numbers unique in the order met.
    std::array<int, 100> Set;
    Set.fill(-1);
    int Objects = 0, FirstCount = 0, FirstOp = -1;
    for (TObjHeader* p = MainVars.DataStart; p && Objects < 100; p = p->Next) {
        if (!(p->Flags & FlagSelected)) continue;
        // A group's members keep their own operations.
        TOpMap Map{};
        CamOpsOfObjectNested(p, Map);
        for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i) {
            if (!Map[i]) continue;
            AddOpNumToSet(i, Set);
            // FirstCount counts the first selected object's operations: one object linked to
            // operations 3 and 5 gives 2 and opens the picker with 3 and 5. An object with no
            // operations leaves FirstOp at -1, which ComCamOpEdit reports as no operation
            // selected.
            if (Objects == 0) {
                ++FirstCount;
                if (FirstOp < 0) FirstOp = i;
            }
        }
        ++Objects;
    }
    SaveSelection();
    if (Objects > 1 || FirstCount > 1) {
        std::vector<int> Ops;
        for (int v : Set)
            if (v >= 0) Ops.push_back(v);
        if (!SelOpsDialog) CreateSelOpsDialog();
        SelOpsDialog->SetOps(Ops);
        const int R = SelOpsDialog->ShowModal();
        const int Row = SelOpsDialog->ListBoxOps->ItemIndex;
        // Only an OK with a row inside the listed numbers counts; any other close declines.
        if (R == mrOk && Row >= 0 && Row < int(Ops.size())) {
            WriteLog("Usr:Yes");
            OpList.Index = Ops[Row];
            return true;
        }
        WriteLog("Usr:No");
        return false;
    }
    OpList.Index = FirstOp;
    return true;
}

}  // namespace

// A value already present is ignored, and once all 100 slots are used further values are dropped.
void AddOpNumToSet(int Value, std::array<int, 100>& Set) {
    if (std::find(Set.begin(), Set.end(), Value) != Set.end()) return;
    auto Free = std::find(Set.begin(), Set.end(), -1);
    if (Free != Set.end()) *Free = Value;
}

void ComCamOpEdit() {
    TMainVars& V = MainVars;
    MainWindow().SaveJob(AutoSavePath(), true, true);
    // The panel row is read only at the first step, so a later step keeps the index the selection
    // set.
    if (V.ComCnt == 0) IndexFromPanel();
    if (OpList.Index == -1) {
        if (V.ComCnt == 0) {
            WriteLog("Sys:ComCamOpEdit Start");
            SelectStepStart();
            return;
        }
        // "P" puts back the previous drawing selection and restarts the selection step.
        if (ComInput(V.ComCnt) == "P") {
            WriteLog("Usr:Select previous");
            RestoreDrawingSelection();
            V.ComCnt = 0;
            SetPrompt(PrSelObject);
            return;
        }
        if (!IndexFromSelection()) {
            WriteLog("Sys:ComCamOpEdit End;");
            V.ComCnt = -1;
            return;
        }
    } else if (ValidOp(OpList.Index)) {
        WriteLog("Sys:ComCamOpEdit Start " + OpText(OpList.Index));
    }
    // Every branch below ends the command within this call.
    V.ComCnt = -1;
    const int n = OpList.Index;
    if (!ValidOp(n)) {
        OpList.Index = -1;
        WriteLog("Err:CamOpEdit FAILED, no op selected");
        ShowMessage(Msg[85]);
    } else if (OpList.Cam[n].Fixed) {
        // Its dialog's OK would build its paths anew: the bridges or the areas picked
        // would be lost.
        OpList.Index = -1;
        WriteLog("Err:CamOpEdit refused, paths kept as made " + OpText(n));
        ShowMessage(Msg[126] + OpList.Cam[n].Name + "\r\n" + Msg[127] +
                    "\r\nJejí dráhy zůstávají, jak byly vytvořeny (příkazem BRIDGE, nebo pro oblasti vybrané body). "
                    "Smažte ji (OPDELETE) a vytvořte znovu.");
    } else {
        ClearSelection(V.DataStart);
        // With OpEdit set, the keyword's selection step takes the parents selected here instead of
        // asking the user to pick objects.
        Glob.OpEdit = true;
        CamOpToDg(n);
        const TCamOpKind& K = CamOpKind(OpList.Cam[n].OpType);
        // An unregistered type has no keyword: the dialog is loaded but nothing is rebuilt.
        if (K.Keyword) {
            WriteLog(K.EditLog);
            SelectCamOpParents(n);
            MainWindow().RunKeyword(K.Keyword);
        }
        V.LastCom = "OPEDIT";
        OpList.Index = -1;
        Glob.OpEdit = false;
        ClearSelection(V.DataStart);
        RefreshOpsPanel();
        ComRedrawView();
    }
    WriteLog("Sys:ComCamOpEdit End;");
}

void ComCamOpDelete() {
    TMainVars& V = MainVars;
    // With no row chosen, the index left in OpList.Index decides, and -1 gives the error.
    IndexFromPanel();
    const int n = OpList.Index;
    if (!ValidOp(n)) {
        WriteLog("Err:CamOpDelete FAILED, no op selected");
        ShowMessage(Msg[85]);
    } else {
        WriteLog("Sys:ComCamOpDelete Start " + OpText(n));
        std::vector<int> Subs;
        for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i)
            if (i != n && OpList.Cam[i].MasterOp == n && std::find(Subs.begin(), Subs.end(), i) == Subs.end()) {
                Subs.push_back(i);
                WriteLog("Ops:Adding OpNum:" + std::to_string(i) + " to delete");
            }
        // Sub-operations follow their master: removing the highest first keeps the
        // other numbers, so exactly the operation's own sub-operations go.
        for (auto It = Subs.rbegin(); It != Subs.rend(); ++It) {
            WriteLog("Sys:Delete SubOp " + OpText(*It));
            CamOpDelAllChilds(*It);
            DeleteCamOp(*It);
        }
        CamOpDelAllChilds(n);
        DeleteCamOp(n);
    }
    OpList.Index = -1;
    Glob.OpEdit = false;
    V.ComCnt = -1;
    RefreshOpsPanel();
    ComRedrawView();
    WriteLog("Sys:ComCamOpDelete End");
}
