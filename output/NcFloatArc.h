// An arc as a control that computes in 32-bit floats (GRBL) works it out: it reads the
// numbers written into floats and takes the centre and radius from them, in floats.
#pragma once
#include "core/Types.h"

// An arc's numbers as written, in the program's units: where the control stands (P),
// the end (E), and the centre words: I and J from P, I and J themselves with Absolute,
// or the radius in I with RadiusWord (Ccw: the anticlockwise arc word).
struct TWrittenArc {
    Extended Px = 0, Py = 0, Ex = 0, Ey = 0, I = 0, J = 0;
    bool Absolute = false, RadiusWord = false, Ccw = true;
};

// Whether the centre and radius the control works out in floats lie within Tol of those
// the numbers give exactly.
bool FloatsHoldArc(const TWrittenArc& A, Extended Tol);
