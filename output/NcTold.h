// The walk's reading of the job against the control's row of the table: what a program
// leaves out of the job's settings, writes as another value, or cannot write at all is
// told here, per layer and setting, and nowhere else.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>

#include "core/CamOpRecords.h"
#include "output/NcTable.h"
#include "output/NcWalk.h"

struct TObjHeader;

// The common heights as the control writes them: false (each said, the log told) when
// one does not lie above the material as written; a height written as another value is
// told, and so is a plunge height the control does not write.
bool NcHeightsWritten(TNcRunBase& R, const TNcTable& Tb);

// The heights of the run (output/NcWalk.h) from the common parameters and the control's
// row: the clearance over the material, the higher of it and the clamp clearance for
// the rapids across a clamp, and the height above the last depth a plunge starts from.
void NcChooseHeights(TNcRunBase& R, const TNcTable& Tb);

// The clamp lines of the run's areas that stay open are named: they keep the tool off
// themselves, not off what they surround.
void NcTellOpenClamps(TNcRunBase& R);

// Whether the control calls layer La's tool at all; else the layer is left out, told.
bool NcLayerCalled(TNcRunBase& R, const TNcTable& Tb, int La);

// The tool's settings of the current layer the control does not write as asked: its
// number and correction, axis A, the spindle, the dwells, the coolant, the depth reached
// at rapid, the pass depths.
void NcTellLayer(TNcRunBase& R, const TNcTable& Tb);

// The objects of one layer against the table: what each asks of the control (its plunge,
// feeds, the tool staying in the cut, sloped moves) is checked once per layer and kind.
class TNcObjectsTold {
public:
    TNcObjectsTold() { Layer(); }
    // A new layer: nothing of it checked yet.
    void Layer() {
        Kinds.reset();
        Cells.fill(-1);
        PathFeeds = NoRetract = false;
    }
    // Whether object A of the current layer is cut: not under a clamp, its plunge one the
    // control makes or goes down vertically for, its moves ones it writes. What is left
    // out or made otherwise is told.
    bool Admit(TNcRunBase& R, const TNcTable& Tb, TObjHeader* A);

private:
    std::bitset<6> Kinds;  // plunge objects whose plunge feeds were checked
    // What the control makes of each plunge asked (TNcPlungeAsk by its bits; -1: not yet
    // asked in this layer).
    std::array<int8_t, 1024> Cells;
    bool PathFeeds = false, NoRetract = false;
    std::bitset<MaxCamOps> KeptChecked;  // operations KeptPaths looked at

    // The paths of an operation that cannot be regenerated, written for a tool that no
    // longer cuts as when they were made: told once per operation and run.
    void KeptPaths(TNcRunBase& R, TObjHeader* A);

    void Feeds(TNcRunBase& R, const TNcTable& Tb, int Kind, bool Path);
    // What the control makes of the plunge Ask, told the first time in a layer.
    TNcPlungeMade Plunge(TNcRunBase& R, const TNcTable& Tb, const TNcPlungeAsk& Ask);
    bool PlungeOk(TNcRunBase& R, const TNcTable& Tb, const TNcPlungeAsk& Ask);
};
