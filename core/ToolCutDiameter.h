// The diameter an operator knows a tool by: the widest that cuts.
#pragma once
#include <algorithm>

#include "core/ToolRecords.h"

// A cylindrical mill, a drill and a probe cut with their one (lower) diameter, whatever
// an upper one left in the record from another type says. Any other shape is as wide as
// the wider of its two: a lower diameter typed above the upper one widens the tool (the
// toolpaths are offset by it), so a label of the upper one would name a narrower tool
// than the one that cuts.
inline Extended ToolCutDiameter(const TTool& T) {
    const bool OneDiameter = T.ToolType == 1 || T.ToolType == 7 || T.ToolType == 8;
    return OneDiameter ? T.SpodniPrumer : std::max(T.HorniPrumer, T.SpodniPrumer);
}
