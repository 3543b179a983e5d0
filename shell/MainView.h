// Program-wide state of the drawing view that lives outside the main form: the
// pointer-over-panel flag, the highlight polygons of a hovered machining operation,
// and the point helpers of the previews.
#pragma once
#include <cstdint>
#include <string>

#include "core/HighlightPolys.h"
#include "core/Types.h"
#include "platform/Canvas.h"

// The pointer is over a panel around the drawing area: no cross-hair.
extern bool MouseInPanel;

// Point helpers of the manipulation previews.
// Base + |P - Base| (cos, sin)(Angle(Base, P) + A), the angle normalised.
Osy RotatePt(const Osy& P, const Osy& Base, Extended A);
// P mirrored at the line through A and B.
Osy MirrorPt(const Osy& P, const Osy& A, const Osy& B);
// Base + (P - Base) * Scale per axis.
Osy ScalePtXY(const Osy& P, const Osy& Base, const Osy& Scale);

// Start-up values of the flags and lists above (called by ResetAllState).
void ResetViewState();
