// What a machining command's depth does to the pass tables of the tool layers. With
// "Použít nástroje při otevření" the depth typed for an operation becomes its layer's
// passes, and every operation on that layer is cut with them. So a command that made no
// operation at that depth (it failed, was cancelled, or put the operation on another
// layer) gives the passes back, and one that did names, in the one message of its step,
// the other operations of the layer that are now cut to another depth.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/ToolRecords.h"

// The pass tables of the tool layers as a machining command found them.
struct TKeptPasses {
    std::array<decltype(TTool::Pruchod), ToolLayerCount + 1> Passes{};
    std::array<uint32_t, ToolLayerCount + 1> Puts{};  // ToolsPutCount of each layer
};
TKeptPasses KeepLayerPasses();

// The end of a machining command that built or edited operation Built (-1, or a number
// outside the list: none was made). Each layer whose passes changed since Before keeps
// them only when Built lies on it at the depth of its deepest pass, or the user confirmed
// the layer's tool in the tool dialog meanwhile; otherwise its passes go back. The other
// operations of a layer whose deepest pass moved take that depth, go to the regeneration
// hand-off and are named in the step's message.
void SettleLayerPasses(const TKeptPasses& Before, int Built);

// A depth of 0 or less (or not a number) typed for an operation of layer La writes no
// pass: the operation would be cut to the depth of the passes the layer has. The refusal
// naming both; "" for a depth passes can take, with "Použít nástroje při otevření" off
// (the depth is the passes') and in a regeneration (a stored depth is built as it was).
std::string DepthGivesNoPassText(Extended Depth, int La);
