// Operations follow their tool layers. An operation is cut with the tool of its layer
// (La1, and La2 for a pocket's rest tool), so when the layer dialog deletes, inserts or
// exchanges tool layers, moving their objects and tools, the operations' layer numbers
// move with them; an operation whose layer goes (with its objects) goes too, named in
// the question before.
#pragma once
#include <array>
#include <string>
#include <vector>

// Where each tool layer goes: To[L] is the new number of layer L (1..64), 0 when the layer
// and its objects go. Entry 0 is unused.
using TLayerMoves = std::array<int, 65>;
// Every layer keeps its number.
TLayerMoves LayersStay();

// The main operations that name a layer that goes (their sub-operations go with them),
// in list order.
std::vector<int> OpsOfGoneLayers(const TLayerMoves& To);
// The names of Ops as a question shows them: "Kontura1", "Kapsa1".
std::string OpNamesText(const std::vector<int>& Ops);
// Removes the main operations Ops, their sub-operations and their paths from the list
// and the drawing (logged). No layer is freed on the way: the caller moves the layers.
void DeleteOpsOfGoneLayers(const std::vector<int>& Ops);
// Every operation's La1 and La2, and the layer a new operation takes (LastLa), take the
// new numbers of their layers.
void MoveOpLayers(const TLayerMoves& To);
