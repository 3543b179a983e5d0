// DXF exchange: the reader of ASCII DXF drawings (any version that common CAD
// programs write) and the writer of version "AC1006" files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Types.h"
#include "formats/ReadResult.h"
#include "formats/WriteResult.h"

// Limits of one read, against files that would never finish or fill the memory.
inline constexpr int32_t DxfMaxInsertDepth = 32;         // block references inside references
inline constexpr int64_t DxfMaxObjects = 2'000'000;      // records one read may make
inline constexpr int64_t DxfMaxVertices = 4'000'000;     // polyline vertices one read may make
inline constexpr int64_t DxfMaxBytes = 256LL << 20;      // bytes of records one read may make
inline constexpr int32_t DxfMaxBlocks = 65536;           // block definitions
inline constexpr int32_t DxfMaxStyles = 65536;           // text styles

// Appends the entities of FileName to the end of the drawing list and returns them with
// their extents. A missing, binary, damaged or truncated file adds nothing and says so
// among the problems, and so does one that would make more than the limits above
// (block references expanded) or that runs out of memory; the notes of a read (units,
// entities left out, fonts replaced) are one problem, one note a line.
TReadResult LoadDxf(const std::string& FileName);
// The same from the bytes of a DXF file (Name for the log).
TReadResult LoadDxfBytes(const std::string& Name, std::string Bytes);

// The program layer of a DXF layer name: the first layer 1..68 of that name (ASCII
// case ignored), else the number of the name's trailing digits when it is 1..68,
// else 68.
uint8_t DxfLayerToLayer(const std::string& Name);

// The export dialog's choices.
struct TDxfWriteOptions {
    bool PlineWidth = false;   // polyline widths from the layers' tools (else zero)
    bool ExplodeText = false;  // texts as polylines
    // The dialog's "convert to inches": the file is written in millimetres all the same,
    // which the user is told.
    bool ToInch = false;
};
// Writes the drawing (All) or its selected top-level objects as a DXF file of the
// version "AC1006" through the temporary file.
TWriteResult SaveDxf(const std::string& FileName, bool All, const TDxfWriteOptions& Options);
// The bytes SaveDxf writes, lines ended by CR LF.
std::string DxfText(bool All, const TDxfWriteOptions& Options);

// Fixed point with 12 decimals, trailing zeros removed but one kept behind the point.
std::string DxfExtToStr(Extended X);
// The same into Buf (64 bytes); its length.
size_t DxfExtToChars(Extended X, char* Buf);
