// HPGL exchange: the reader of plot files (".plt") and the writer of one plot file
// per pen table column. Both take their steps per millimetre as their dialogs hold them.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "formats/FileSet.h"
#include "formats/ReadResult.h"
#include "formats/WriteResult.h"

// What a read left out: label texts (LB) and drawing instructions the reader does
// not draw (fills, polygons, encoded polylines, curves of later dialects).
struct THpglReport {
    int Labels = 0;
    int Skipped = 0;
    std::string SkippedNames;  // the left-out instructions, each named once
    int Encoded = 0;           // of them, encoded polylines (PE): lines the reader cannot draw
    // Instructions that could not be read whole and were left out (the reading is then
    // partial): how many, the first ones named with their lines, the first's line.
    int Broken = 0;
    std::string BrokenNames;
    int FirstBrokenLine = 0;
};

// The import dialog's values as typed: steps per millimetre of the file and where its
// zero point lands, mm.
struct THpglInOptions {
    std::string StepsX, StepsY, DestX, DestY;
};
// What a read gave, with what it left out. Read is false when nothing was read: a wrong
// option (its problem told), a file that cannot be read, or a reading the user stopped.
struct THpglRead : TReadResult {
    THpglReport Report;
    bool Read = false;
    // The position of the options, once the file was taken for reading (none before).
    std::optional<Osy> Dest;
};
// Reads FileName with the given scales and position (which comes back as Dest):
// pen-down strokes become polylines of the result's own list, pens 1..8 on layers
// 1..8, any other pen on layer 68; circles (CI) and edged rectangles (EA, ER) become
// closed polylines of their own. Label text runs to its terminator and is no command.
// An instruction that cannot be read whole (a number it cannot take, a coordinate beyond
// the range or without its pair) is named with its line and left out, and the reading
// goes on, told as partial; a reading the user stopped with Escape keeps nothing.
THpglRead LoadHPGL(const std::string& FileName, const THpglInOptions& Options);

// The export dialog's values as typed.
struct THpglWriteOptions {
    std::string StepsX = "80.000", StepsY = "80.000";  // steps per millimetre
    std::string Skew;                                  // degrees; empty: none
    bool Info = false;     // the step header at the top of each file
    bool Chords = false;   // arcs as chords
    bool OnlyOne = true;   // one file under the given name
    // The pen table: Pens[file][pen] names the layer ("T1".."T64") pen 1..8 draws in
    // file A..H.
    std::array<std::array<std::string, 8>, 8> Pens;
};
// Writes the drawing (All) or its selected objects by the pen table, one file per
// column with something to draw (only the first with OnlyOne). The columns' files are
// one set (formats/FileSet.h), all made before any goes in place, whose family is the
// files of the eight columns; Set says what the user allowed (links, existing files,
// older files of columns not written). Not Written when a scale is wrong, a file was
// not written or the user is still to be asked (Ask); layers no pen draws are a problem
// of a write that went well.
TSetWriteResult SaveHPGL(const std::string& FileName, bool All, const THpglWriteOptions& Options,
                         const TFileSetAnswer& Set = {});
// The files SaveHPGL writes for FileName (nothing for an empty drawing): FileName itself
// with OnlyOne, else the file of each column with something to draw, the column's letter
// before the extension ("outA.plt").
std::vector<std::string> HpglFileNames(const std::string& FileName, const THpglWriteOptions& Options);
std::string HpglColumnFile(const std::string& FileName, int Col);
