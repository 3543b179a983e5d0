/*
 * Defines the shared list of outline polygons and its count, which starts at zero.
 */
#include "core/HighlightPolys.h"

std::vector<RPolyPoints> HighlightPolys;
int32_t HighlightPolysCnt = 0;
