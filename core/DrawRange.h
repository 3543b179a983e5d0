// The range the drawing holds its numbers in (MaxDrawCoord): typed points beyond it are
// no points, the job reader refuses a record beyond it, the save looks first and refuses
// rather than write a file the program would not open, commands keep their results
// within it and the NC writers write no coordinate beyond it.
#pragma once

#include "core/Types.h"

struct TObjHeader;

// Whether V (each coordinate of P) is finite and within MaxDrawCoord.
bool InDrawRange(Extended V);
bool InDrawRange(const Osy& P);

// The first object (top level or a group's member, never the group; with SelectedOnly, of
// the selected top-level ones) with a coordinate, size or angle as the job file writes it
// beyond MaxDrawCoord or not finite; nullptr when there is none.
const TObjHeader* FirstBeyondDrawRange(const TObjHeader* First, bool SelectedOnly = false);
