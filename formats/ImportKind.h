// What a file to import holds, told from its bytes: names and extensions of files
// that other programs wrote say little (".txt" drill data, ".tap" G-code, ".cnc" both).
#pragma once
#include <cstdint>
#include <string>

#include "core/InputFile.h"

enum class TImportKind { Unknown, Ydf, Dxf, Hpgl, PostScript, Gcode, Drill, Formica };

// The kind the first part of Bytes shows; Unknown when no reader of the program takes it.
TImportKind ImportKindOf(const std::string& Bytes);
// True when the first part of Bytes is Gerber data (the layers of a printed circuit
// board for a photoplotter: blocks ended by "*", format and aperture parameters), which
// no reader of the program takes; drill data and G-code are easily taken for it by name.
bool IsGerber(const std::string& Bytes);
// The same for the file at Path, of which only the head is read; Read false when the
// file cannot be opened (Unknown then).
TImportKind ImportKindOfFile(const std::string& Path, bool& Read);
// The same, telling what Path is: a FIFO, a device, a socket or a folder is opened
// without waiting and never read (NotAFile).
TImportKind ImportKindOfFile(const std::string& Path, TInputFile& File);

// The largest file each reader takes, checked before a byte is read: the readers hold a
// file whole in memory, and what they make of it takes a multiple of that.
inline constexpr uint64_t MaxYdfBytes = uint64_t(1) << 30;
inline constexpr uint64_t MaxDxfBytes = uint64_t(512) << 20;
inline constexpr uint64_t MaxHpglBytes = uint64_t(256) << 20;
// No larger than the 256 MB the PostScript conversion may write besides its input.
inline constexpr uint64_t MaxEpsBytes = uint64_t(256) << 20;
inline constexpr uint64_t MaxNcBytes = uint64_t(256) << 20;
inline constexpr uint64_t MaxDrillBytes = uint64_t(64) << 20;
inline constexpr uint64_t MaxFormicaBytes = uint64_t(64) << 20;
// The limit of the reader of kind K (the largest of them for Unknown).
uint64_t MaxImportBytes(TImportKind K);

// The formats the program reads, for a message about a file none of them takes.
inline constexpr const char* ImportFormatNames =
    "YDF, DXF, HPGL, PostScript (EPS, PS, AI), G-kód, vrtací data (Excellon) a Formica PCB";
