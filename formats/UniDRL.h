// Drill data: text files of hole positions grouped by drill diameter, in hundredths of
// a millimetre. Every circle of the drawing is a hole; read back, every hole is a point.
#pragma once
#include <string>

#include "core/Types.h"
#include "formats/ReadResult.h"
#include "formats/WriteResult.h"

// The largest coordinate or diameter the format holds (16 bits of hundredths), mm.
inline constexpr Extended DrlMaxMm = 655.35L;
// Tool numbers the format counts to; a drawing with more distinct diameters is refused.
inline constexpr int DrlMaxTools = 99;

// Writes the holes of the drawing (All) or of its selected objects through the
// temporary file. A hole outside 0..655.35 mm, a diameter above it or more than 99
// distinct diameters write nothing and say so among the problems.
TWriteResult SaveDrl(const std::string& FileName, bool All);

// Reads one point per hole of FileName, on the layer of its tool, and returns them
// with their extents. Reads the program's own layout and drill files as
// PCB programs write them (M48 header, inches or millimetres); OwnLayout false takes
// only the latter (extensions other programs share). Why a file was refused or gave no
// hole is among the problems; what a drill file gave is the summary, which tells the
// layers against the holes Drawing (the list the points are to join) holds already.
TReadResult LoadDrl(const std::string& FileName, bool OwnLayout = true, const TObjHeader* Drawing = nullptr);
