// The outlines of the machining operation hovered in the operations list, in pixels at
// the current scale: the operations code fills them, the drawing view paints them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ObjRecords.h"  // RPolyPoints

// The first HighlightPolysCnt entries are valid.
extern std::vector<RPolyPoints> HighlightPolys;
extern int32_t HighlightPolysCnt;
