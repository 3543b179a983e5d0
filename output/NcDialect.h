// What the controls without a post-processor file (Isel NCP, Datron MCR, GravoGraph
// HPGL) share over the walk: one temporary file, plain lines and the walks along a
// path's segments. A dialect says only what it writes.
#pragma once
#include <cmath>
#include <string>

#include "core/ObjRecords.h"
#include "core/Types.h"
#include "formats/WriteResult.h"
#include "output/NcRun.h"
#include "output/NcSave.h"
#include "output/NcWalk.h"

// The run a dialect keeps, made before the control that walks with it.
struct TNcDialectRun {
    TNcRun R;
};

class TNcDialect : protected TNcDialectRun, public TNcWriter {
public:
    explicit TNcDialect(bool All) : TNcWriter(R) { R.All = All; }

    // Writes the program to FileName through the one NC save (output/NcSave.h); Written
    // when written, and what the user is to be told.
    TWriteResult Save(const std::string& FileName, const TNcSaving& Saving);

protected:
    void Line(const std::string& Text) { WriteNcRawLine(R, Text); }
    // Plunge feed of pass row P for plunge object K: the row's own, else the tool's
    // plunge setting (a row without one holds -1, which is no feed).
    Extended PlungeFeed(int P, int K) const;
    // The plunge object of a polyline: closed or open contour.
    static int PlungeKind(TObjHeader* Pline);

    // Seg(From, E, Alfa) for each segment of a polyline; returns the end point.
    template <class F>
    static Osy WalkPline(TObjHeader* A, F Seg) {
        Osy prev = AsPline(A)->S;
        for (int32_t i = 0; i < PlineSegCount(A); ++i) {
            const TPlineSeg& g = PlineSegs(A)[i];
            Seg(prev, g.E, g.Alfa);
            prev = g.E;
        }
        return prev;
    }
    // Walks a 3D polyline's segments at the pass: a vertex off Z 0 is cut at CurDepth,
    // one at Z 0 stays there (the start counts with its stored height). Seg(From, E,
    // Alfa, Z, Step) gets each segment, Step when its height differs from the last.
    // Returns the end point.
    template <class F>
    Osy Walk3D(TObjHeader* A, F Seg) const {
        const TPline3DRec* pl = AsPline3D(A);
        Osy prev{pl->S.x, pl->S.y};
        Extended prevZ = pl->S.z;
        for (int32_t i = 0; i < Pline3DSegCount(A); ++i) {
            const TPlineSeg3D& g = Pline3DSegs(A)[i];
            const Osy E{g.E.x, g.E.y};
            const Extended z = std::fabs(g.E.z) > CoordTol ? R.CurDepth : g.E.z;
            Seg(prev, E, g.Alfa, z, std::fabs(prevZ - z) > CoordTol);
            prev = E;
            prevZ = z;
        }
        return prev;
    }

    void Flush() override { R.Flush(); }
};

// Nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(Extended V);

// A user's text (tool name, note, job name) for one line of a program: in the code
// page of the program file, line breaks and the characters of Closing made blanks, so
// the text can neither end its comment or label early nor spill into commands.
std::string ProgramText(const std::string& Utf8, const char* Closing = "");
