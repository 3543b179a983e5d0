// The Datron program calls each tool by a number: the "N" number of its name; a tool
// without one takes the number set in the tool dialog, else its layer's number, else
// the lowest number, whichever no other tool holds. Two different tools never share a
// number: a tool changer would run one operation with the wrong tool. Two different
// tools named with one "N" number clash.
#pragma once
#include <array>
#include <vector>

#include "core/ToolRecords.h"

struct TMcrToolNumbers {
    enum TFrom : char { None, Name, Dialog, Layer, Free };
    std::array<int, ToolLayerCount + 1> Number{};   // by layer; 0 for a layer not given
    std::array<TFrom, ToolLayerCount + 1> From{};
    // Two layers whose different tools are named with one "N" number (0 when none).
    int ClashA = 0, ClashB = 0;
};

// Numbers for the tools of Layers (ascending layer numbers 1..64).
TMcrToolNumbers NumberMcrTools(const std::vector<int>& Layers);
