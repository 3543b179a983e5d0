// Arcs of a source outline wider than a half circle, split in two before offsetting.
#pragma once

struct TObjHeader;

// The polyline P of the list S..E with each arc over a half circle replaced by its two
// halves (the same curve): a nearly full arc has a chord far shorter than its radius,
// so the offset's tiny moves of its ends would turn it into another circle, or none.
// Returns the polyline now in the list (P itself, unchanged, when it had no such arc).
TObjHeader* SplitWideArcs(TObjHeader* P, TObjHeader*& S, TObjHeader*& E);
