// What the tool dialog hands back when it closes. The dialog changes only its working
// copy ToolTmp; its caller puts the confirmed tools in place and lets the operations
// follow (cam/ToolChangesApply.h).
#pragma once
#include <cstdint>
#include <vector>

struct TToolChanges {
    // OK closed the dialog.
    bool Confirmed = false;
    // With OK: the layers whose tools the user changed; their new tools are ToolTmp's.
    std::vector<uint8_t> Changed;
    // Either way: the layers a tool was applied to while the dialog showed ("Použít")
    // with automatic regeneration on, no operation being made or edited: their
    // operations are regenerated from the live tools, as at the moment of applying.
    std::vector<uint8_t> Applied;
};

// The confirmed tools of C in place: each changed layer's tool becomes ToolTmp's.
void PutChangedTools(const TToolChanges& C);
