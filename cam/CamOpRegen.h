// Regeneration of operations: rebuilding an operation's paths from its sources by
// running its machining command again with the mode switches set, loading an
// operation's parameters into its dialog, and the per-type routines that the pocket
// and surfacing code register beside the contour's.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"

// What the operation list knows of one kind of main operation.
struct TCamOpKind {
    void (*Regen)(int OpNum) = nullptr;     // RegenContourOp, RegenPocketOp, RegenSurfaceOp
    void (*ToDg)(int OpNum) = nullptr;      // loads the parameters into the kind's dialog
    const char* Keyword = nullptr;          // the machining command that edits it ("CONTOUR")
    const char* EditLog = nullptr;          // "Sys:Edit ContourOp"
};
// Installs the routines of operation type OpType (1..5).
void RegisterCamOpKind(int OpType, const TCamOpKind& Kind);
// The routines of OpType (all nullptr for a type nobody registered).
const TCamOpKind& CamOpKind(int OpType);

// Regenerates operation OpNum when it still has sources. One without sources cannot be
// made again: it keeps its paths (and its sub-operations theirs), is marked not current
// and named. What the user must hear of (no sources, sources lost since the paths were
// made, fewer paths than before) is noted for the step's message.
void RegenOpByNum(int OpNum);
// Regenerates every operation on tool layer La (its tool changed), as RegenOpByNum.
void RegenOpsByLa(uint8_t La);
// The notes of the regenerations so far, taken (EXPORT puts them in its own message).
std::vector<std::string> TakeRegenNotes();
// The notes of the regenerations so far go to the step's one message.
void TellRegenNotes();
// What the export's question says of an operation that is not current beyond its
// status: the sources it lost, or that it has none and cannot be regenerated ("" when
// neither).
std::string RegenLossText(int OpNum);
// Rebuilds operation OpNum from its sources by running its machining command with
// the mode switches set (no dialog); What names the kind in the log ("ContourOp").
void RegenOpByCommand(int OpNum, void (*Command)(), const char* What);
// Rebuilds the paths of contour operation OpNum from its sources (no dialog).
void RegenContourOp(int OpNum);
// Loads the parameters of operation OpNum into its dialog.
void CamOpToDg(int OpNum);
// Loads a contour operation into the contour dialog.
void ContourOpToDg(int OpNum);

// Registers the contour kind (and the pocket and surfacing kinds): the editing
// commands' regeneration runs through the registered kinds.
void InstallCamRegen();
