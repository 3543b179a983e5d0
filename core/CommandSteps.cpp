#include "core/CommandSteps.h"

#include "core/DrawRange.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/MainWindow.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"

void ComRedrawView() {
    MainWindow().RedrawView();
}

void ComLayPanelUpdate() {
    MainWindow().RefreshLayerPanel();
}

void PointModes() {
    MainVars.Mouse.NextMove = mmCross;
    MainVars.Mouse.NextDown = mdCoord;
    MainVars.Mouse.OsnapAuto.Search = true;
}

void StepEnd(bool SnapsOff) {
    MainVars.ComCnt = -1;
    MainVars.Mouse.NextMove = mmNone;
    MainVars.Mouse.NextDown = mdNone;
    if (SnapsOff) MainVars.Mouse.OsnapAuto.Search = false;
    ComRedrawView();
}

void FinalSettings() {
    MainVars.FileSaved = false;
    StepEnd(true);
}

void WorkStepStart() {
    MainVars.FileSaved = false;
    StepEnd(false);
}

void ClearSelected(TObjHeader* p) { p->Flags &= static_cast<uint8_t>(~FlagSelected); }

std::string PickPointText() {
    return " La:" + std::to_string(Glob.LayerDraw) + " X:" + GeneralNumText(MainVars.PickPoint.x) +
           " Y:" + GeneralNumText(MainVars.PickPoint.y);
}

void LogPickPoint() { WriteLog("Usr:PickPoint" + PickPointText()); }

void WrongPickPoint(const std::string& Input) {
    MainVars.ComCnt = -1;
    MainVars.Mouse.OsnapAuto.Search = false;
    WriteLog("Err:Wrong pickpoint (" + Input + ")");
}

bool TypedInRange(Extended V) {
    if (InDrawRange(V)) return true;
    MarkInvalidInput();
    return false;
}

// ---- Selection ----

int RestoreDrawingSelection() {
    RestoreSelection();
    return CountDrawingSelection();
}

int CountDrawingSelection() {
    int n = 0;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (p->Flags & FlagSelected) ++n;
    return n;
}

void ShowSelectionCount(int Count) {
    MainWindow().ShowSelectedCount(Count);
}

void SelectStepStart() {
    MainVars.Mouse.NextMove = mmSel;
    MainVars.Mouse.NextDown = mdSel;
    SetPrompt(PrSelObject);
    MainVars.Mouse.OsnapAuto.Search = false;
    ComRedrawView();
}

bool SelectThenPointStep(const std::string& StartLog, int PromptNo) {
    if (MainVars.ComCnt == 0) {
        WriteLog(StartLog);
        SelectStepStart();
        return true;
    }
    if (MainVars.ComCnt != 1) return false;
    if (SelectStepPrevious("Usr:Select previous")) return true;
    SetPrompt(Prompt[PromptNo]);
    PointModes();
    ComRedrawView();
    return true;
}

bool SelectStepPrevious(const std::string& LogLine) {
    if (ComInput(MainVars.ComCnt) == "P") {
        WriteLog(LogLine);
        RestoreDrawingSelection();
        MainVars.ComCnt = 0;
        SetPrompt(PrSelObject);
        return true;
    }
    SaveSelection();
    return false;
}
