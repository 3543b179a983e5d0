// The pieces of a split outline machined as the outline they make: open polylines among
// a machining command's working copies whose ends meet one by one round a loop (an
// outline divided, exploded, broken into pieces) are joined into that closed outline,
// so that a contour keeps its side of the outline and a pocket its area, wherever the
// outline was split.
#pragma once

struct TObjHeader;

// Joins in StartAdr..EndAdr every chain of open polylines that closes: each end meets
// exactly one other piece's end (within the coordinate tolerance) and the chain comes
// back to its start. Pieces of a chain that does not close, or that branches, stay as
// they are. Returns the number of outlines made.
int JoinClosingChains(TObjHeader*& StartAdr, TObjHeader*& EndAdr);
