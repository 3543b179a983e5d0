// HPGL exchange: the reader of plot files (".plt") and the writer of one plot file
// per pen table column. Both take their steps per millimetre from their dialogs.
#pragma once
#include <string>

#include "core/Types.h"

// What a read left out: label texts (LB) and drawing instructions the reader does
// not draw (fills, polygons, encoded polylines, curves of later dialects).
struct THpglReport {
    int Labels = 0;
    int Skipped = 0;
    std::string SkippedNames;  // the left-out instructions, each named once
    int Encoded = 0;           // of them, encoded polylines (PE): lines the reader cannot draw
};

// Reads FileName with the scales and position of HPInputDialog: pen-down strokes
// become polylines at the end of the drawing list, pens 1..8 on layers 1..8, any
// other pen on layer 68; circles (CI) and edged rectangles (EA, ER) become closed
// polylines of their own. Label text runs to its terminator and is no command. Min/Max receive the extents of what was drawn (left as they
// are when a dialog value is wrong). False when nothing was read: a wrong dialog
// value, a file that cannot be read, or a reading the user stopped with Escape (what
// it had drawn is taken out again).
bool LoadHPGL(const std::string& FileName, Osy& Min, Osy& Max, THpglReport* Report = nullptr);

// Writes the drawing (All) or its selected objects by the pen table of
// HPOutputDialog, one file per column with something to draw (only the first with
// "Jen File_A"). False when a dialog value is wrong or a file was not written.
bool SaveHPGL(const std::string& FileName, bool All);
