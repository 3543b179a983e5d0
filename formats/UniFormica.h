// The PCB design exchange (".pcb" text files in steps of 0.0254 mm): the reader turns
// pads, tracks and texts into milling geometry; the writer writes the drawing as the
// file's layout block.
#pragma once
#include <array>
#include <string>

#include "core/Types.h"
#include "formats/ReadResult.h"
#include "formats/WriteResult.h"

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

// The line types and pad types of the format.
inline constexpr int FormicaLineTypes = 16, FormicaPadTypes = 12;

// What the export dialog holds, as typed.
struct TFormicaOutOptions {
    Extended Step = FormicaStep;  // one step of the file, mm
    // The program layer names that go to PCB layer 0..15.
    std::array<std::string, 16> Layers;
    // The milled width each line type takes and the pad size each pad type takes,
    // Min <= size < Max, mm.
    std::array<std::string, FormicaLineTypes> LineMin, LineMax;
    std::array<std::string, FormicaPadTypes> PadMin, PadMax;
    // The names of the layers whose circles are pads.
    std::string PadLayers;
};
// Writes the drawing as the layout block of a PCB file through the temporary file. A
// drawing moved into the format's positive numbers is a problem of a write that went well.
TWriteResult SaveFormica(const std::string& JmPCB, const TFormicaOutOptions& Options);
