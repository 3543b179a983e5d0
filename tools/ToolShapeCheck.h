// The geometry fields of a tool page taken together: a tool with a sloped flank widens
// upwards, so its upper diameter is at least what its bottom (lower diameter and
// corner radius) spans. Typed otherwise (a cutter's diameter typed into the lower
// diameter of a pointed tool with a smaller upper one), OK names it; a shape left as
// the page showed it is no typing.
#pragma once
#include <functional>

#include "core/ToolRecords.h"
#include "tools/ToolPageControls.h"

// The lower diameter's rule of C checks the shape; Shown gives the tool the page shows
// (nullptr: a new one).
void ShapeIsChecked(TToolPageControls& C, std::function<const TTool*()> Shown);
