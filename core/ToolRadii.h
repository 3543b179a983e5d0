// What the drawing and the writers ask of the tool code: the cutting radius of a
// layer's tool. The tool code implements it and installs it at start-up
// (InstallToolServices); without it every answer is false (no tool), and the tool
// views draw with a 1-pixel pen.
#pragma once
#include <cstdint>

#include "core/Types.h"

class TToolRadii {
public:
    virtual ~TToolRadii() = default;
    // Cutting radius of layer Num's tool at depth Hloubka (-1: its deepest pass), of
    // the working copy when TmpCopy.
    virtual bool ToolDistLa(int32_t Num, Extended& Dist, Extended Hloubka, bool TmpCopy) = 0;
    // The stroke width of the tool-top view: the live tool's radius at its deepest pass.
    virtual bool ShpToolDist(int Layer, Extended& Dist) = 0;
};

// Installs R (nullptr: none); returns the previous one.
TToolRadii* SetToolRadii(TToolRadii* R);
// The installed answers; false without them.
bool ToolRadiusOfLayer(int32_t Num, Extended& Dist, Extended Hloubka, bool TmpCopy);
bool ToolRadiusDeepest(int Layer, Extended& Dist);
