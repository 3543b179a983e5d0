// Whether rounding a polyline by offsets kept every part of it.
#pragma once
#include "core/Types.h"

struct TObjHeader;

// Rounding by radius R (out, in and out again) takes material away or adds it only in
// the caps of its own arcs of radius R: the region between such an arc and the tangents
// at its ends. True when every point of Src farther than Tol from Rounded lies in such
// a cap. A part of Src narrower than 2R goes as a whole, far from any cap: false.
bool RoundingKeepsParts(const TObjHeader* Src, const TObjHeader* Rounded, Extended R, Extended Tol);
