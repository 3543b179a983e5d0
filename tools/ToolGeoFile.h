// The GEO section: identity and geometry of one library tool, alone in a ".geo" file
// or at the head of a whole-tool ".tool" file that adds the tool's cutting data,
// plunge settings and outputs for every material it has. Tnum is a record index of
// the library dialog's working copy ToolLibTmp.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextFile.h"
#include "core/ToolRecords.h"

class TProgramText;
class TReadNotes;

// A tool's geometry is written in one of two forms, both read by GeoTextToTool: the
// library's GEO section ("GEO", the key lines indented, "ENDGEO") and the tool dialog's
// key lines alone. The key lines of both (Indent before each): names, diameters,
// radius, tip angle, edge length, T and D numbers, type and edge count.
std::vector<std::string> GeoFieldLines(const TTool& T, std::string_view Indent);
// Reads a tool's geometry into T from a file of either form, told by what it holds (a
// GEO section, else key lines of the geometry): keys in any letter case; names read in
// the code page the file's reading decided. A value that does not read or lies outside
// its field's values (a type this installation lacks among them), a line of no key of the
// geometry and, in a whole file (Notes->Whole), a key missing are told in Notes at their
// lines (Notes->Locate finds them among Text's lines) with the value T keeps. The cone
// height, pass table, materials and library number stay. False, T as it was, for a file
// of neither form.
[[nodiscard]] bool GeoTextToTool(const TProgramText& Text, TTool& T, TReadNotes* Notes);

std::vector<std::string> ToolGeoLines(int32_t Tnum);
// Writes the file anew. False, with "Err:" logged, for a record that does not exist or
// a file that cannot be written.
bool SaveToolGeoSection(const std::string& JmFile, int32_t Tnum);
// Reads the geometry of a file of either form into record Tnum (GeoTextToTool). False
// when the record does not exist, the file cannot be read or holds neither form.
// Lines: the file's lines when they are read already (else the file is read). Notes:
// what was read otherwise than written, at the lines it stands on (located among Lines
// by the caller).
bool LoadToolGeoSection(const std::string& JmFile, bool Lib, int32_t Tnum,
                        const TLineViews* Lines = nullptr, TReadNotes* Notes = nullptr);
// GEO, then TECH, PLUNGES and OUTS in the library form for all the record's materials.
bool ExportLibTool(const std::string& JmFile, int32_t Tnum);
