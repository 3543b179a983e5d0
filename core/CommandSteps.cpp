#include "core/CommandSteps.h"

#include <cmath>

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

std::string NeedText(TNeed Need) {
    switch (Need) {
        case TNeed::Point: return "bod: dvě čísla „x y“";
        case TNeed::Number: return "číslo";
        case TNeed::Positive: return "číslo větší než 0";
        case TNeed::Angle: return "úhel ve stupních";
        case TNeed::Whole: return "celé číslo";
    }
    return "číslo";
}

std::string NeedEither(const std::string& A, const std::string& B) { return A + ", nebo " + B; }

void AskAgain(const std::string& Need, const std::string& ErrLine) {
    TMainVars& V = MainVars;
    if (!ErrLine.empty()) WriteLog(ErrLine);
    if (V.ComCnt >= 1 && V.ComCnt <= MaxComInputs) {
        V.Command[V.ComCnt].clear();
        --V.ComCnt;
    }
    // The prompt's words without the answer, and without the need an earlier asking
    // again put behind them (one prompt may name two needs: an answer that does not
    // read, then one beyond a limit).
    static std::string LastTail;
    const std::string Line = GetPrompt();
    std::string Words = Line.substr(0, Line.find('>'));
    const std::string Tail = " (" + Need + ")";
    for (const std::string& T : {Tail, LastTail})
        if (!T.empty() && Words.size() >= T.size() && Words.compare(Words.size() - T.size(), T.size(), T) == 0) {
            Words.erase(Words.size() - T.size());
            break;
        }
    LastTail = Tail;
    SetPrompt(Words + Tail + ">");
    NoteAskedAgain();
}

TAnswer ReadPointAnswer(const std::string& In, const Osy& Base, Osy& P) {
    return ReadPointAnswer(In, Base, P, "Err:Wrong pickpoint (" + In + ")");
}

TAnswer ReadPointAnswer(const std::string& In, const Osy& Base, Osy& P, const std::string& ErrLine) {
    if (In.empty()) return TAnswer::Empty;
    if (StrToPt(In, Base, P)) return TAnswer::Read;
    AskAgain(NeedText(TNeed::Point), ErrLine);
    return TAnswer::AskedAgain;
}

bool NeedHolds(TNeed Need, Extended V) {
    switch (Need) {
        case TNeed::Positive: return V > 0 && InDrawRange(V);
        case TNeed::Whole: return std::isfinite(V) && V == std::nearbyint(V) && std::fabs(V) <= 2147483647.0L;
        default: return std::isfinite(V);
    }
}

TAnswer ReadNumberAnswer(const std::string& In, TNeed Need, Extended& V, const std::string& ErrLine) {
    if (In.empty()) return TAnswer::Empty;
    Extended X = 0;
    // A blank ends a number: "1 2" where one number is asked for is no answer.
    if (In.find(' ') == std::string::npos && StrToExtCalc(In, X, false) && NeedHolds(Need, X)) {
        V = X;
        return TAnswer::Read;
    }
    AskAgain(NeedText(Need), ErrLine);
    return TAnswer::AskedAgain;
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
