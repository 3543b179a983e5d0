// The G-code export: its control for the shared walk of layers, passes and objects,
// and the routines that write a point's and a path's pass.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"
#include "formats/WriteResult.h"
#include "output/NcRun.h"
#include "output/PassWalk.h"

struct TObjHeader;
struct TTool;

// Writes the program of the drawing (All) or of its selected objects to FileName
// through a temporary file beside it; Written when the file was written,
// and what the user is to be told.
TWriteResult SaveNc(const std::string& FileName, bool All);

// "T12 fréza" gives TWord "T12" and Rest " fréza"; false (TWord empty, Rest = Name)
// unless the name starts with "T" followed by a number.
[[nodiscard]] bool ToolNumberFromName(const std::string& Name, std::string& TWord, std::string& Rest);
// Tool and correction numbers of layer La's tool.
int NcToolNumber(const TTool& T, int La);
int NcCorrectionNumber(const TTool& T, int La);

// Plunge feed of pass row P for plunge object K: the row's own, else the plunge
// setting's (per cent of the row's feed or its own feed).
Extended NcPlungeFeed(const TTool& T, int P, int K);

// Out of the cut up to the clearance height: at rapid, or at the plunge feed of pass
// row P for plunge object K where the layer's tool leaves the cut so.
void NcRetract(TNcRun& R, int P, int K);

// Rapid to a point's or 3D polyline's start S at PrevDepth + DepthToPlunge, over the
// clamps where the rapid would cross one.
void NcRapidToStart(TNcRun& R, const Osy& S, Extended Z);

// The object members of the G-code control: one pass of an object. NcPlineStart logs
// a polyline's start; the control logs the ends.
void NcPointPass(TNcRun& R, TObjHeader* A, const TNcPass& P);
void NcPlineStart(TNcRun& R, TObjHeader* A);
void NcPlinePass(TNcRun& R, TObjHeader* A, const TNcPass& P);
void NcPline3DPass(TNcRun& R, TObjHeader* A, const TNcPass& P);

// Vertical plunge at the polyline's start to CurDepth and the cut of all segments.
void NcPlineCut(TNcRun& R, TObjHeader* Pline, int K, int Pass);
// Radius of the helix of the point plunge settings (every helix uses it).
Extended HelixRadius(const TTool& T);
// A helix around P from height Z1 (upper) to Z2 (lower) with the point plunge settings.
void NcSpiralPlunge(TNcRun& R, bool MoveOut, bool MoveBack, const Osy& P, Extended Z1, Extended Z2, Extended Pitch);

// The run's error list (Errors, when any) for R, under the caption the writers' lists have.
void NcErrorList(const std::vector<std::string>& Errors, TWriteResult& R);
// Utf8 in 7-bit bytes: letters with diacritics as their base letters, other characters
// beyond ASCII as "?".
std::string NcAsciiText(const std::string& Utf8);
// What the user is told when layer La's tool cannot be used: the layer, the tool's
// name and what is wrong with it, and that no program was written.
std::string NcToolFault(int La);
// Whether the objects an export writes (of the list from First: All, or the selected
// ones) lie within the drawing's range: a program with coordinates beyond it is none a
// machine can run (lines of 300 digits stop the interpreter). Empty when they do; else
// the log is told and the text for the user, naming the layer, is returned.
std::string NcRangeProblem(const TObjHeader* First, bool All);
// "Vrstva <La>: nástroj "<name>" nemá žádný průchod": the start of the message of an
// export that stops at a layer whose tool has no pass.
std::string NcNoPassText(int La);
// The user stopped the export with Escape (its temporary files already gone): a file of
// the target's name stays as it was (the user chose to keep it, unlike a failed export's);
// the log is told and R tells the user which. FileNames: the targets of the run.
void NcExportStopped(const std::vector<std::string>& FileNames, TWriteResult& R);
