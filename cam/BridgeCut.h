// The gap a holding bridge cuts into a tool path.
//
// The gap is every part of the path within the bridge radius of its centre that hangs
// together with the centre: counted round a closed path, and across every place where
// the path comes back to a vertex it passed (the seam of a loop, the end of a lead-in
// where the lead-out leaves). So the tool stops on both sides of the bridge wherever
// the path starts.
#pragma once
#include <utility>
#include <vector>

#include "core/ObjRecords.h"
#include "core/Types.h"

struct TBridgeCut {
    bool Loop = false;
    // The stretches of the path kept, as path positions; on a loop a stretch whose end
    // lies before its start runs through the start.
    std::vector<std::pair<Extended, Extended>> Kept;
    bool Whole() const { return Kept.empty(); }  // the gap would take the whole path
};

// The gap of radius R round F (a point of Path) planned; Path is not changed.
TBridgeCut PlanBridge(const TObjHeader* Path, const Osy& F, Extended R);

// The kept stretches appended to the drawing on the path's layer in path order, the
// path deleted from it; returns the pieces.
std::vector<TObjHeader*> CutBridge(TObjHeader* Path, const TBridgeCut& Plan);

// The distance from F to the point of Path farthest from it.
Extended FarthestFrom(const TObjHeader* Path, const Osy& F);
