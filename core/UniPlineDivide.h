// A closed polyline divided at its own crossings into closed loops.
#pragma once
#include <vector>

#include "core/ObjRecords.h"

// When the list StartAdr..EndAdr holds one closed polyline of finite numbers and at
// least two segments, replaces it by the closed loops it is made of, divided at every
// point where it meets itself, and returns true (one loop: it meets itself nowhere).
// At each crossing the path coming in on one strand goes on along the other strand's
// way out, so the loops together are the whole path, each piece of it once, and they
// touch at the crossings without crossing one another. Each loop starts at a crossing.
// False, the list unchanged, for anything else.
bool DivideIntoLoops(TObjHeader*& StartAdr, TObjHeader*& EndAdr);

// Every polyline of the list divided at its own crossings (TEnPline::Divide), then all
// of them split where they cross one another; the loops of one polyline, which touch
// where it crossed itself, are not split there. Returns, for each polyline of the list
// in its order, the records it ended in.
std::vector<std::vector<TObjHeader*>> DivideList(TObjHeader*& StartAdr, TObjHeader*& EndAdr);
