// What the tool dialog hands back when it closes: the tools the user changed, each with
// its layer. The dialog changes only its working copy; its caller puts the confirmed
// tools in place and lets the operations follow (cam/ToolChangesApply.h).
#pragma once
#include <cstdint>
#include <vector>

#include "core/ToolRecords.h"

struct TToolChanges {
    // OK closed the dialog.
    bool Confirmed = false;
    // With OK: the layers whose tools the user changed, with their new tools.
    struct TChanged {
        uint8_t Layer = 0;
        TTool Tool;
    };
    std::vector<TChanged> Changed;
    // Either way: the layers a tool was applied to while the dialog showed ("Použít")
    // with automatic regeneration on, no operation being made or edited: their
    // operations are regenerated from the live tools, as at the moment of applying.
    std::vector<uint8_t> Applied;
};

// The confirmed tools of C in place of their layers' tools.
void PutChangedTools(const TToolChanges& C);
// How many times confirmed tools were put on layer La since the program started: a
// machining command that gives back the passes its depth wrote keeps a tool the user
// confirmed in the tool dialog meanwhile.
uint32_t ToolsPutCount(int La);
