// The operations follow the tools the tool dialog changed: its callers hand what it
// gave back to ApplyToolChanges.
#pragma once
#include "tools/CamToolPick.h"
#include "tools/ToolChanges.h"

// Regenerates the operations of the layers a tool was applied to; after OK, puts the
// changed tools in place, every layer's operations taking its tool's depth, and
// regenerates (or marks out of date) the operations of each layer whose tool, plunges
// or depth changed.
void ApplyToolChanges(const TToolChanges& C);
// The tool choice of a machining dialog's tool box (ShowToolChoice), the tool dialog's
// changes put in place whatever the answer; true when the user confirmed a tool.
bool PickCamTool(TCamToolPick& Pick);
