// PostScript as today's programs write it (procedures in a prolog, transformation
// matrices, PDF-based Illustrator files): flattened by pstoedit into plain absolute
// moveto/lineto/curveto/closepath paths, which are read here.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

struct TReadResult;

// True when Bytes are in the reader's own line dialect: a "%%EndSetup" line and
// none of PostScript's own path operator names, no PDF.
bool IsEpsLineDialect(const std::string& Bytes);

enum class TFlatResult { Ok, Missing, Failed, TimedOut, TooBig, OutOfMemory, Stopped };

// Runs pstoedit on a copy of FileName in a private temporary folder, confined there and
// bounded in time, bytes and memory, and returns what it wrote; the folder goes whatever
// the end.
// Pdf: the file is PDF (Illustrator 9 and later write ".ai" so). The wait shows its
// progress (the share of the time limit); Escape there ends pstoedit (Stopped).
TFlatResult FlattenPostScript(const std::string& FileName, bool Pdf, std::string& Out);
// What LoadEps flattens with: FlattenPostScript. The fuzz target's seam, where no
// program may run (it hands the file's own bytes on to the reader of flattened files);
// the program keeps the default.
extern TFlatResult (*EpsFlattener)(const std::string& FileName, bool Pdf, std::string& Out);

// Points beyond this many millimetres either way are no drawing of a page.
inline constexpr Extended EpsMaxCoordMm = 20000;

// What a reading of PostScript left out, for the user: the paths that held a point
// beyond EpsMaxCoordMm (an outline is not drawn past a point it lacks), and the lines
// whose numbers did not read.
struct TEpsLeftOut {
    struct TFar {
        int Line;  // the file's line of the point; 0 where pstoedit's reading gives none
        Osy At;    // the point, mm
    };
    int Far = 0;
    std::vector<TFar> FarNamed;  // the first ones
    int Unread = 0;
    std::vector<int> UnreadNamed;
    void NoteFar(int Line, const Osy& At) {
        if (++Far <= 10) FarNamed.push_back({Line, At});
    }
    void NoteUnread(int Line) {
        if (++Unread <= 10) UnreadNamed.push_back(Line);
    }
    // What the user is told of the paths left out ("křivky s body mimo rozsah ..."),
    // empty for none; the unread lines alike.
    std::string FarText() const;
    std::string UnreadText() const;
};

// Appends one polyline on layer 68 per painted subpath of the first page of pstoedit's
// output (points of 1/72 inch into millimetres; closepath closes; clipping paths are no
// drawing; a path painted twice in a row, filled and then stroked, comes in once; a
// stroke of no length is a point; a subpath with a point beyond EpsMaxCoordMm is left out
// whole, into Left). Returns the number of objects made, -1 when the user stopped the
// reading (what it made stays for the caller to take out); Min/Max are widened by what
// was read, Pages receives the file's number of pages.
int ReadFlatPostScript(const std::string& Bytes, bool Arcs, TReadResult& R, int& Pages, TEpsLeftOut& Left);
