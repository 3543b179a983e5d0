/*
 * Implements the helpers shared by command steps: prompts on the main window's second command
 * line, reading typed inputs, pointer modes, ending a step and the selection stage.
 * MainVars.ComCnt counts the steps; step 0 starts selection, and FinalSettings and WorkStepStart
 * set it to -1 to end the command's input. The prompt, redraw, layer panel and selection count
 * helpers check MainForm first and do nothing without a window.
 */
#include "commands/ComCommon.h"

#include <cstdio>

#include "core/DrawRange.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "shell/Main.h"

void SetPrompt(const std::string& Text) {
    if (MainForm && MainForm->ComLine2) MainForm->ComLine2->Caption = Text;
}

std::string GetPrompt() {
    return MainForm && MainForm->ComLine2 ? MainForm->ComLine2->Caption : std::string();
}

const std::string& ComInput(int K) {
    static const std::string Empty;
    // An index outside 0..MaxComInputs returns a shared empty string, so nothing outside Command
    // is read.
    if (K < 0 || K > MaxComInputs) return Empty;
    return MainVars.Command[K];
}

void ComRedrawView() {
    if (MainForm) MainForm->RedrawIfChanged();
}

void ComLayPanelUpdate() {
    if (MainForm) MainForm->LayPanelUpdate();
}

void PointModes() {
    MainVars.Mouse.NextMove = mmCross;
    MainVars.Mouse.NextDown = mdCoord;
    MainVars.Mouse.OsnapAuto.Search = true;
}

// Differs from WorkStepStart only in also switching off the automatic snap search.
void FinalSettings() {
    MainVars.ComCnt = -1;
    MainVars.FileSaved = false;
    MainVars.Mouse.NextMove = mmNone;
    MainVars.Mouse.NextDown = mdNone;
    MainVars.Mouse.OsnapAuto.Search = false;
    ComRedrawView();
}

void WorkStepStart() {
    MainVars.ComCnt = -1;
    MainVars.FileSaved = false;
    MainVars.Mouse.NextMove = mmNone;
    MainVars.Mouse.NextDown = mdNone;
    ComRedrawView();
}

void ClearSelected(TObjHeader* p) { p->Flags &= static_cast<uint8_t>(~FlagSelected); }

std::string GeneralNumText(Extended X) { return CfgRegionalReal(X); }

std::string PickPointText() {
    return " La:" + std::to_string(Glob.LayerDraw) + " X:" + GeneralNumText(MainVars.PickPoint.x) +
           " Y:" + GeneralNumText(MainVars.PickPoint.y);
}

void LogPickPoint() { WriteLog("Usr:PickPoint" + PickPointText()); }

// The decimals are the 0 or # characters right after the first dot: pattern "0.00#" gives 3, so
// 2.5 prints as "2.500" before the separator is swapped.
std::string PatternNumText(Extended X, const std::string& Pattern) {
    int Decimals = 0;
    const size_t Dot = Pattern.find('.');
    if (Dot != std::string::npos)
        for (size_t i = Dot + 1; i < Pattern.size() && (Pattern[i] == '0' || Pattern[i] == '#'); ++i)
            ++Decimals;
    char Buf[128];
    std::snprintf(Buf, sizeof Buf, "%.*Lf", Decimals, X);
    std::string S = Buf;
    // A value that rounds to zero, such as "-0.00", loses its minus sign; "-0.01" keeps it,
    // because 1 is not among "-0.".
    if (S.size() > 1 && S[0] == '-' && S.find_first_not_of("-0.") == std::string::npos) S.erase(0, 1);
    const char Sep = CfgDecimalSeparator();
    for (char& c : S)
        if (c == '.') c = Sep;
    return S;
}

void WrongPickPoint(const std::string& Input) {
    MainVars.ComCnt = -1;
    MainVars.Mouse.OsnapAuto.Search = false;
    WriteLog("Err:Wrong pickpoint (" + Input + ")");
}

bool TypedInRange(Extended V) {
    // A value outside the drawing range calls OnMarkInvalidInput when it is set, then returns
    // false.
    if (InDrawRange(V)) return true;
    if (OnMarkInvalidInput) OnMarkInvalidInput();
    return false;
}

// ---- Selection ----

int RestoreDrawingSelection() {
    RestoreSelection();
    return CountDrawingSelection();
}

int CountDrawingSelection() {
    int n = 0;
    // Only the top level is counted; members inside groups add nothing.
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (p->Flags & FlagSelected) ++n;
    return n;
}

void ShowSelectionCount(int Count) {
    if (MainForm && MainForm->PanelSelect) MainForm->PanelSelect->Caption = std::to_string(Count);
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
    // From step 2 on it returns false and leaves the step to the caller; step 1 either restarts
    // the selection on P or moves on to prompt PromptNo.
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
    // Any other input keeps the current selection and saves it, so a later P can bring it back.
    SaveSelection();
    return false;
}
