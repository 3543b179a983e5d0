// An arc as GRBL 1.1 runs it, in 32-bit floats: it reads the words into floats (eight
// digits at most), works out the centre (from the start and I, J, or from the radius
// word) and cuts the arc into straight segments whose ends it finds by rotating the
// radius vector segment by segment, corrected exactly only every twelfth segment.
#pragma once
#include <string_view>

#include "core/Types.h"

// An arc's words as written: where the control stands (Px, Py), the end (Ex, Ey), and
// the centre words: I and J from P, I and J themselves with Absolute, or the radius in
// I with RadiusWord (Ccw: the anticlockwise arc word).
struct TWrittenArc {
    std::string_view Px, Py, Ex, Ey, I, J;
    bool Absolute = false, RadiusWord = false, Ccw = true;
};

// Whether every segment end GRBL computes for the arc lies within 0.001 mm of the arc
// the words give exactly, GRBL's arc tolerance at its 0.002 mm; false also for an arc
// GRBL refuses (no centre for the radius word, ends off one circle by more than it
// allows). UnitsPerMm: the program's units per millimetre (the coordinate multiplier).
bool FloatsHoldArc(const TWrittenArc& A, Extended UnitsPerMm);
// Whether GRBL takes the arc's words at all: a centre for the radius word, and an end
// within 0.005 mm (or 0.1 % of the radius, up to 0.5 mm) of the circle round the centre
// words through the start; else it stops the program with its error 33.
bool GrblTakesArc(const TWrittenArc& A, Extended UnitsPerMm);

// Arcs GRBL holds to 0.001 mm by bound, without running its routine: a radius from
// GrblSureRadiusMin to GrblSureRadiusMax, every number of the arc (its ends and centre)
// within GrblSureReach of zero, millimetres, the numbers of at most GrblSureDecimals
// decimals. Within these a point strays from the arc by 0.0005 mm at most: reading
// the words (three roundings of a float each) and adding the centre put it 4.5 float
// steps of the reach off, the rotations of twelve segments 35 steps of the radius, and
// the rotation's third-order sine and cosine (a segment's angle below 0.19 / sqrt(R)
// radians at GRBL's tolerance) 0.00018 mm / R. The bound is of GRBL's routine; its test
// of the radii (GrblTakesArc) holds by it only for centre words of 0.001 mm or finer.
inline constexpr Extended GrblSureRadiusMin = 1, GrblSureRadiusMax = 100, GrblSureReach = 1000;
inline constexpr int GrblSureDecimals = 4;
