// Tool types: the nine built-in mill types and the file "TTypeDef.ytf".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TReadNotes;
struct TToolFileRead;

// Highest index of Glob.MillToolType / Glob.LatheToolType as the type file counts them.
extern int32_t MillTypeMax;
extern int32_t LatheTypeMax;

// Nine mill types named from StrMillTType, every geometry and cutting input enabled
// with no value given, no plunge method allowed. Logs "Sys:Init Tool types".
void InitToolType();

// Allows each of the nine built-in mill types the plunge methods it can enter the
// material with, for every kind of object (the laid-out type file of a first start).
void AllowBuiltInPlunges();

// Checks a tool type number read from line Line (from 1) of File: true when it names a
// type of Glob.MillToolType (or no list is loaded yet to judge by). Otherwise logs
// "Err:Wrong tool type" with the file and line and notes it in the reading's Notes (when
// given) at the line whose text LineText views, with Kept, the type the tool keeps: the
// caller keeps it and tells the notes with the rest of what the reading could not take.
bool ToolTypeReadOk(int32_t Type, int32_t Kept, const std::string& File, size_t Line, std::string_view LineText,
                    TReadNotes* Notes);

// Reads the type file into the type lists and shows nothing: R says what could not be
// read. A missing file is logged and the types stay. A refused one (too large, no
// regular file) is not read. A damaged one (a count refused, a value that does not read,
// fewer type blocks than counted, no end line) keeps what was read. R's notes name, with
// their lines, the values not taken (a value outside its field's values, a flag neither
// TRUE nor FALSE, a key the reading does not know) with what was taken instead. False
// when refused or damaged. Afterwards MillTypeMax matches the mill list, and LatheTypeMax the lathe
// list once it has entries.
[[nodiscard]] bool ReadToolTypeFile(const std::string& JmFile, TToolFileRead& R);
// The same, and what could not be read told to the user (tools/ToolFilesStart.cpp): a
// damaged file is kept as JmFile + ".bak" first. False too for a file read with notes
// (what the program writes at its end would lose what they name).
bool FileToToolType(const std::string& JmFile);

// The text of the type file (lines ended with CR LF); ToolTypeToFile writes it (through
// a temporary file) and is false when it could not.
std::string ToolTypeText();
bool ToolTypeToFile(const std::string& JmFile);
