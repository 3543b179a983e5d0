// The PCB design exchange (".pcb" text files in steps of 0.0254 mm): the reader turns
// pads, tracks and texts into milling geometry; the writer (TFormicaOutDg::SaveFormica)
// writes the drawing as the file's layout block.
#pragma once
#include <array>
#include <string>

#include "core/Types.h"
#include "formats/ReadResult.h"

// One step of the file, mm.
inline constexpr Extended FormicaStep = 0.0254L;

// What the import dialog chose: the PCB layers taken, and tracks kept as centre lines
// instead of outlined at their width.
struct TFormicaInOptions {
    std::array<bool, 24> Layers{};
    bool SingleLines = false;
};
// Imports FileName by Options and appends the objects to the drawing; the extents are
// those of all track end points read. A file that breaks the format adds nothing: the
// line is named in the log and among the problems.
TReadResult LoadFormica(const std::string& FileName, const TFormicaInOptions& Options);
