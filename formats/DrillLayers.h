// What a drill import tells the user about the layers its holes land on: per layer the
// diameter the file gives them, and, by the layer's name, where the layer already holds
// holes of another diameter or its tool has another diameter. A hole is a point without
// a size: the diameters of the holes read before are remembered by their places, as
// long as points stand there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"

struct TObjHeader;

// One hole (or one piece of a slot or route: no place) of the file, on its layer, with
// the diameter of its tool (0 or less: the file gives none).
struct TDrillPiece {
    uint8_t Layer;
    Extended DiameterMm;
    Osy At;
    bool Hole;
};

struct TDrillReport {
    std::string User;               // lines for the import's message, "" when nothing to say
    std::vector<std::string> Log;   // "Sys:" and "Err:" lines
    bool Warned = false;            // some layer mixes diameters or its tool differs
};

// Looks at the drawing (the list from Drawing) as it is before the pieces join it and
// remembers the diameters of the new holes.
TDrillReport DrillLayerReport(const std::vector<TDrillPiece>& Pieces, const TObjHeader* Drawing);

// Forgets every remembered hole (start-up state).
void ResetDrillMemory();
