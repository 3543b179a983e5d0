#include "core/CommandSteps.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/DrawRange.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/MainWindow.h"
#include "core/NumberGrammar.h"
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

namespace {

// The number of an answer (a number, or one of a point's or a pair's numbers, after "@"
// or "<") that the grammar calls too large, quoted with why, as a field names it; "" when
// none is. A number may hold group blanks ("1 000 000"): every part of the answer up to or
// from a blank is looked at, the longest first, so that a number is named whole.
std::string TooLargeInAnswer(std::string_view In) {
    const auto Trim = [](std::string_view S) {
        while (!S.empty() && S.front() == ' ') S.remove_prefix(1);
        while (!S.empty() && S.back() == ' ') S.remove_suffix(1);
        return S;
    };
    In = Trim(In);
    while (!In.empty() && (In.front() == '@' || In.front() == '<')) In = Trim(In.substr(1));
    std::vector<std::string_view> Parts = {In};
    for (size_t B = In.find(' '); B != std::string_view::npos; B = In.find(' ', B + 1)) {
        Parts.push_back(Trim(In.substr(0, B)));
        Parts.push_back(Trim(In.substr(B + 1)));
    }
    std::stable_sort(Parts.begin(), Parts.end(), [](std::string_view A, std::string_view B) { return A.size() > B.size(); });
    const auto Named = [](std::string_view W) {
        return "„" + std::string(W) + "“ " + NumberFaultText(TNumberFault::TooLarge);
    };
    for (const std::string_view W : Parts)
        if (const TNumberRead R = ReadNumberText(W); R.Ok() && !(std::fabs(R.Value) <= TypedMagnitude)) return Named(W);
    // Beyond the numbers the program holds at all ("1e5000"): the grammar stops at such a
    // number, so only a part without blanks is it alone.
    for (const std::string_view W : Parts)
        if (!W.empty() && W.find(' ') == std::string_view::npos && ReadNumberText(W).Fault == TNumberFault::TooLarge)
            return Named(W);
    return {};
}

}  // namespace

void AskAgain(const std::string& Need, const std::string& ErrLine) {
    TMainVars& V = MainVars;
    if (!ErrLine.empty()) WriteLog(ErrLine);
    // An answer refused for a number beyond what the program holds says so, whatever the
    // step needs: the user who typed it learns why it did not count.
    std::string Why;
    if (V.ComCnt >= 1 && V.ComCnt <= MaxComInputs) {
        Why = TooLargeInAnswer(V.Command[V.ComCnt]);
        V.Command[V.ComCnt].clear();
        --V.ComCnt;
    }
    // The prompt's words without the answer, and without the need an earlier asking
    // again put behind them (one prompt may name two needs: an answer that does not
    // read, then one beyond a limit).
    static std::string LastTail;
    const std::string Line = GetPrompt();
    std::string Words = Line.substr(0, Line.find('>'));
    const std::string Tail = " (" + (Why.empty() ? std::string() : Why + "; ") + Need + ")";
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
        // A number beyond what a person types (an angle of 1e300 degrees is no direction,
        // a distance of it no offset) is refused as the number fields refuse it.
        default: return std::fabs(V) <= TypedMagnitude;
    }
}

TAnswer ReadNumberAnswer(const std::string& In, TNeed Need, Extended& V, const std::string& ErrLine) {
    if (In.empty()) return TAnswer::Empty;
    // The one grammar: "1 000" is a number, "1 2" or "0 5" none; a whole number digits only.
    const TNumberRead R = Need == TNeed::Whole ? ReadWholeText(In) : ReadNumberText(In);
    if (R.Ok() && NeedHolds(Need, R.Value)) {
        V = R.Value;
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
