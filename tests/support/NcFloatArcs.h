// Every arc of a G-code program as a control that computes in 32-bit floats (GRBL 1.1)
// takes it: the start, the end and I, J as floats, the centre as the start plus I and J
// added in floats (I and J themselves after G90.1), the radius from I and J in floats.
#pragma once
#include <string>
#include <vector>

// One line per arc whose centre or radius so taken lies more than 0.001 mm from the
// arc the program's numbers give exactly.
std::vector<std::string> FloatArcFaults(const std::string& Program);
