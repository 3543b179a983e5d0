// Drill files as PCB programs write them: an optional M48 header (units, zero
// suppression, number format, tool diameters), then holes, slots and routed paths.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

// True when Bytes hold drill data of this kind rather than the program's own layout
// (an M48 header, a units keyword, or a tool given with its diameter).
bool IsExcellon(const std::string& Bytes);

struct TExcHole {
    Osy At;    // mm
    int Tool;  // -1 before any tool is chosen
};

// One piece of a slot or routed path: to End, straight (Alfa 0) or along an arc of the
// signed included angle Alfa (radians, anticlockwise positive, at most half a turn).
struct TExcSeg {
    Osy End;
    Extended Alfa;
};

// A slot's centre line or a route's outline, cut with its tool lowered.
struct TExcPath {
    Osy Start;
    std::vector<TExcSeg> Segs;
    int Tool;
};

struct TExcTool {
    int Number;
    Extended DiameterMm;
};

struct TExcResult {
    bool Ok = false;          // false: the file was refused, Why says why
    std::string Why;          // the refusal, for the log (English) ...
    std::string WhyUser;      // ... and for the user (Czech)
    std::vector<TExcHole> Holes;
    std::vector<TExcPath> Paths;  // slots (G85) and routes (M15 ... M16, or G01..G03 of route mode
                                  // in a file without M15), in file order
    std::vector<TExcTool> Tools;  // in the order the file defines them
    bool Metric = true;
    std::string Format;       // how the numbers were read, e.g. "3.3 TZ" or "decimal"
    int Skipped = 0;          // commands that place nothing and were left out
    bool Ended = false;       // the program's end (M30 or M00) was read
    // A last line cut off inside its coordinates (a file without its end whose last line
    // gives one coordinate alone): its line number (0: none) and text, left out.
    int CutLine = 0;
    std::string CutText;
};

// Reads the holes of Bytes, repeated holes (R) included; slots and routed paths come
// as the lines and arcs they cut. The reading steps its work (TWork "IMPORT"): stopped
// there, it ends where it stands.
TExcResult ReadExcellon(const std::string& Bytes);
