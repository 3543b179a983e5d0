// The pocket toolpath builder: clears the inside of closed contours (regions with
// islands) with fill paths of the layer's tool and adds finishing contours along the
// walls, recorded as a pocket operation with roughing and finishing sub-operations.
#pragma once
#include <string>
#include <vector>

#include "core/ObjRecords.h"
#include "core/Types.h"

// Builds the pocket OpList.Index (a new one at CamCnt) from the copies SrcStart..SrcEnd,
// which it frees, appending one group per region to DrawStart..DrawEnd. TestObjects:
// check the copies and offer to join open ones. True when paths were made or the
// dialog was cancelled; false when the build stopped on an error.
// Stopped (when given): Escape may stop the build between regions; it is then set,
// the tools' pass tables are as they were and the caller puts the drawing and the
// operations back (the build returns false, having shown nothing).
bool CreatePocketToolpath(TObjHeader*& SrcStart, TObjHeader*& SrcEnd, bool TestObjects, TObjHeader*& DrawStart,
                          TObjHeader*& DrawEnd, bool* Stopped = nullptr);

// A typed fill angle in degrees as a line direction in 0..pi; false for a value that
// is no number or lies beyond a full turn.
[[nodiscard]] bool FillAngle(Extended Degrees, Extended& Radians);

// The error lines of the last build (the list the user was shown).
const std::vector<std::string>& PocketErrors();
