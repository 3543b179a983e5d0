// The reader of the path geometry of PostScript page descriptions: Encapsulated
// PostScript (".eps"), print files (".prn") and Illustrator files (".ai").
#pragma once
#include <string>

#include "core/Types.h"
#include "formats/ReadResult.h"

// Appends one polyline on layer 68 per path after "%%ENDSETUP" (moves, lines and the
// curve forms C, V and Y, curves within Glob.ErrorConv as arcs when Arcs, else as
// lines); other PostScript goes through pstoedit (text as outlines, the first page,
// told when there are more). Returns what was read and its extents. A file that cannot
// be read, a pstoedit that fails or a file without a path is told among the problems;
// a reading or pstoedit the user stopped with Escape imports nothing.
TReadResult LoadEps(const std::string& FileName, bool Arcs);
