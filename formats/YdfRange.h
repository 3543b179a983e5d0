// Whether a drawing can be saved as a job that opens again: the job reader refuses a
// record number beyond the range the program draws (MaxDrawCoord), so the save looks
// first, and refuses rather than write a file the program would not open.
#pragma once

struct TObjHeader;

// The first object (top level or in a group; with SelectedOnly, of the selected top-level
// ones) with a coordinate, size or angle as the job file writes it beyond MaxDrawCoord or
// not finite; nullptr when there is none.
const TObjHeader* FirstBeyondDrawRange(const TObjHeader* First, bool SelectedOnly = false);
