// The clipboard text of objects: a "BasePoint= x=.. y=.." line, then the object block
// of the job file without operation lines. Lines here are Unicode (UTF-8); the records'
// 8-bit texts are converted on the way.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

struct TObjHeader;

// Appends "OBJECTS", the records of the drawing's (selected) top-level objects and
// "ENDOBJECTS" to Memo. Cut: each written object is deleted from the drawing, its
// operation links dropped first.
void ClipWriteObjects(std::vector<std::string>& Memo, bool Cut, bool SelectedOnly);

// What a clipboard text held.
struct TClipRead {
    bool Objects = false;      // the program's objects: a first line with "BasePoint" and an "OBJECTS" line
    bool MissingFont = false;  // a text whose font is not installed came in with the built-in font
    // The characters the pasted texts' fonts cannot draw, named for the user (an "Err:"
    // line logged); empty when every one is drawn.
    std::string Lacks;
};

// Reads the objects of Memo into First..Last (normally an empty list) and moves them by
// PastePoint minus the text's base point. Nothing when the first line has no
// "BasePoint" or there is no "OBJECTS" line (Objects false then).
TClipRead ClipReadObjects(const std::vector<std::string>& Memo, const Osy& PastePoint, TObjHeader*& First,
                          TObjHeader*& Last);
