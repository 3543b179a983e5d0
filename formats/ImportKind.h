// What a file to import holds, told from its bytes: names and extensions of files
// that other programs wrote say little (".txt" drill data, ".tap" G-code, ".cnc" both).
#pragma once
#include <string>

enum class TImportKind { Unknown, Ydf, Dxf, Hpgl, PostScript, Gcode, Drill, Formica };

// The kind the first part of Bytes shows; Unknown when no reader of the program takes it.
TImportKind ImportKindOf(const std::string& Bytes);
// The same for the file at Path, of which only the head is read; Read false when the
// file cannot be opened (Unknown then).
TImportKind ImportKindOfFile(const std::string& Path, bool& Read);

// The formats the program reads, for a message about a file none of them takes.
inline constexpr const char* ImportFormatNames =
    "YDF, DXF, HPGL, PostScript (EPS, PS, AI), G-kód, vrtací data (Excellon) a Formica PCB";
