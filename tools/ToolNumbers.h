// What a tool's numbers can be. A job comes from anyone: a pass depth of 1e308 would be
// kept and written back as a number of 309 digits, a rapid speed of -5 would reach the
// machine. The job reader asks before it takes anything, as it does of coordinates.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/TextFile.h"
#include "core/ToolRecords.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolSpans.h"

class TReadNotes;

// Empty when every number of the tool sections (TOOLS, TECH, PLUNGES, OUTS layer lines)
// is one a tool can have; else "number out of range (key=value)" for the first that is
// not, and its index in Lines from 1 in Line. A field that does not read as a number is
// left to the readers (they keep what the tool had), but NaN and infinity are numbers
// out of range. A value told is read as its line is read: by Notes, the notes of the
// file's reading (Lines view the file's lines), or in the code page without them.
std::string ToolNumberProblem(const TLineViews& Lines, size_t& Line, const TReadNotes* Notes = nullptr);
// The same with the sections' starts found already (ToolSectionStarts of Lines).
std::string ToolNumberProblem(const TLineViews& Lines, const std::array<size_t, tsCount>& Starts, size_t& Line,
                              const TReadNotes* Notes = nullptr);

// Whether every number the job's writers write of the layer tools Tools and the common
// parameters Common (TOOLS in the keyed form, or the compact one with Pack, then TECH,
// PLUNGES and OUTS) is one ToolNumberProblem takes from the text written: the same spans
// asked of the values themselves. A value within its span is written as a text that
// reads back within it (each writer rounds to a grid the spans' ends lie on, and
// rounding keeps order); the text of a value is made only where the value lies outside
// its span, as it may still round into it. A save asks this in place of reading back
// the sections it wrote (tens of thousands of lines), and reads them only to word what
// the reader would refuse.
bool ToolValuesReadBack(const TToolArr& Tools, const TSpolParObr& Common, bool Pack);

// The spans of the TOOLS section's numbers, which its reader holds them to as the check
// above holds the job (a ".set" file is read by the reader alone): of a keyed tool key
// after "T<n>", of field k of the compact tool line, of field k of a pass row (depth,
// plunge feed, feed, speed), and of a common key. A span with Lo above Hi holds a text,
// no number.
const TToolSpan& ToolsKeyedSpan(std::string_view Key);
const TToolSpan& ToolsCompactSpan(size_t Field);
const TToolSpan& ToolsPassSpan(size_t Field);
const TToolSpan& ToolsCommonSpan(std::string_view Key);
