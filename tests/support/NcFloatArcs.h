// Every arc of a G-code program run as a GRBL 1.1 control runs it: the words read into
// 32-bit floats as its read_float reads them, the centre worked out as its block reader
// does (I and J from the start, I and J themselves after G90.1, or the radius word),
// and the arc cut into segments by its mc_arc: the radius vector rotated segment by
// segment in floats, corrected exactly every twelfth segment, as many segments as its
// arc tolerance of 0.002 mm asks.
#pragma once
#include <string>
#include <vector>

// One line per arc with a segment end more than 0.001 mm off the arc the program's
// numbers give exactly, and per arc GRBL refuses.
std::vector<std::string> FloatArcFaults(const std::string& Program);

// The farthest the segment ends GRBL computes for one arc lie from the arc its words
// give exactly (mm): from the start (X0, Y0) to (X, Y), centre offset (I, J) from the
// start (Absolute: the centre itself) or radius R (a text, empty for I and J), anticlockwise
// when Ccw. Negative when GRBL refuses the arc.
double GrblArcOff(const std::string& X0, const std::string& Y0, const std::string& X, const std::string& Y,
                  const std::string& I, const std::string& J, const std::string& R, bool Ccw, bool Absolute = false);
