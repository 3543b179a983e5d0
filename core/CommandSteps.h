// What every command routine shares beyond the command line: the pointer modes of a
// point step and of the final step, the pick text, and the select step with "P" for the
// previous selection.
//
// A command routine has no arguments: the command line calls it on the Enter that starts
// it (MainVars.ComCnt = 0) and on every later Enter (ComCnt raised by one, the input in
// MainVars.Command[ComCnt]); it ends its command by setting ComCnt to -1.
#pragma once
#include <cstdint>
#include <string>

#include "core/CommandLine.h"
#include "core/NumText.h"
#include "core/ObjRecords.h"
#include "core/Types.h"

// Redraws the view (the kept picture when nothing it shows changed) / refreshes the layer
// panel through the main window's hooks (nothing without them).
void ComRedrawView();
void ComLayPanelUpdate();

// Point step: cross-hair, left click types a point, object snaps searched.
void PointModes();
// The final settings of a step that ends a command: ComCnt -1, FileSaved false, no
// rubber band, no click meaning, no snap search, redraw.
void FinalSettings();
// The settings of the work step of a command on a selection: ComCnt -1, FileSaved false,
// no rubber band, no click meaning, redraw (the snap search is left as it is).
void WorkStepStart();
// Either of them for a step that leaves the drawing as it was (FileSaved untouched):
// SnapsOff as FinalSettings, else as WorkStepStart.
void StepEnd(bool SnapsOff);

// " La:" + layer + " X:" + PickPoint.x + " Y:" + PickPoint.y in the general number form.
std::string PickPointText();
// Logs "Usr:PickPoint" + PickPointText().
void LogPickPoint();

// Ends the running command after a point that did not parse:
// "Err:Wrong pickpoint (" + Input + ")", ComCnt -1, no snap search.
void WrongPickPoint(const std::string& Input);

// ---- A prompt's answer ----
//
// Every prompt that asks for a point or a number reads its answer by one rule: an answer
// that reads is taken as typed; an empty one (Enter or the right button alone) is left
// to the step, which ends its chain or takes what it offered, as before; any other
// answer is no answer: the step logs its error line and asks the same prompt again,
// naming what it needs. No step takes a default in place of what was typed, and none
// ends on such an answer.

// What a prompt asks for.
enum class TNeed : uint8_t {
    Point,     // two numbers "x y" ("@" before them: from the base point; "<": distance and angle)
    Number,    // a number (an expression of the four operators)
    Positive,  // a number above 0 within the drawing's range: a width, a spacing
    Angle,     // an angle in degrees
    Whole,     // a whole number
};
// The words naming what Need asks for, as the prompt asked again shows them.
std::string NeedText(TNeed Need);
// Two needs of one prompt ("A, nebo B").
std::string NeedEither(const std::string& A, const std::string& B);

enum class TAnswer : uint8_t {
    Read,        // the value is taken
    Empty,       // nothing was typed: the step does what an empty answer does there
    AskedAgain,  // the prompt is asked again; the routine returns at once
};

// The newest answer does not read: ErrLine is logged (none when empty), the answer is
// taken back (ComCnt one lower, its input emptied, so the next Enter comes to the same
// step), and the prompt shown is asked again with Need after its words:
// "Odkud (bod: dvě čísla „x y“)>". The command line marks the answer " = INVALID" in its
// echo. The step's modes and selection stay as they were.
void AskAgain(const std::string& Need, const std::string& ErrLine);

// Reads the newest answer In as a point (relative to Base, as StrToPt does) into P.
// Not read: ErrLine (default "Err:Wrong pickpoint (" + In + ")") and AskAgain.
[[nodiscard]] TAnswer ReadPointAnswer(const std::string& In, const Osy& Base, Osy& P);
[[nodiscard]] TAnswer ReadPointAnswer(const std::string& In, const Osy& Base, Osy& P, const std::string& ErrLine);
// Reads the newest answer In as Need asks into V (an angle stays in degrees). Not read
// or out of the need's range: ErrLine and AskAgain.
[[nodiscard]] TAnswer ReadNumberAnswer(const std::string& In, TNeed Need, Extended& V, const std::string& ErrLine);
// Whether V is within what Need asks for (a whole number, above 0 ...).
bool NeedHolds(TNeed Need, Extended V);

// A typed factor, radius or distance within the drawing's range (as a typed point must
// be); else the prompt is marked " = INVALID" as for such a point, and false.
bool TypedInRange(Extended V);

// ---- Selection (the walks of core/UniWalk.h as the command line uses them) ----

// Combines the remembered selection back into the flags, shows the count and redraws;
// returns the selected count.
int RestoreDrawingSelection();
// Clears the selected bit of a record (no redraw).
void ClearSelected(TObjHeader* p);
// Number of selected top-level objects of the drawing.
int CountDrawingSelection();
// Shows Count in the main window's selection panel (nothing without the window).
void ShowSelectionCount(int Count);

// Step 0 of a command working on a selection: the select prompt, selection modes, redraw.
void SelectStepStart();
// Step 1 of such a command: with the input "P" logs LogLine, restores the previous
// selection, sets ComCnt to 0 and asks again; returns true then (the routine returns).
// Any other input remembers the selection and returns false (the routine goes on).
bool SelectStepPrevious(const std::string& LogLine);
// Steps 0 and 1 of a command on a selection that then asks for one point: step 0 logs
// StartLog and asks for the selection; step 1 ("P" as above) asks Prompt[PromptNo] in the
// point modes. True while such a step ran (the routine returns); false on the point's Enter.
bool SelectThenPointStep(const std::string& StartLog, int PromptNo);
