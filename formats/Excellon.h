// Drill files as PCB programs write them: an optional M48 header (units, zero
// suppression, number format, tool diameters), then holes, slots and routed paths.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"

// True when Bytes hold drill data of this kind rather than the program's own layout
// (an M48 header, a units keyword, or a tool given with its diameter).
bool IsExcellon(const std::string& Bytes);
// True when Bytes hold drill data without any header, as some PCB programs write it
// (units and number format in a parameter file beside it): holes, with or without tool
// selects, and signs of another writer than this program (comments, G and M codes, tool
// numbers with leading zeros), and nothing else; or routes among them, plunged with M14 or M15 and
// lifted with M16 or M17, their coordinates digits alone, with the route mode's feed
// (F), spindle speed (S) and cutter compensation (G40..G42).
bool IsHeaderlessExcellon(const std::string& Bytes);

// The number format a parameter file beside drill data without a header declares (the
// file "nc_param.txt" of a large PCB program): what it gives, 0 for what it does not.
struct TExcDeclared {
    int Units = 0;         // 1 millimetres, 2 inches
    int Int = 0, Dec = 0;  // digits before and after the implied point
    char Zeros = 0;        // 'L': trailing zeros left out (read from the left), 'T': leading ones
    bool Incremental = false;
    std::string Source;    // the file's name, for the user
    // Lines whose value does not read, named for the user ("řádek 1 (INTEGER-PLACES x)").
    std::vector<std::string> Bad;
    bool Any() const { return Units || Int || Zeros || Incremental; }
};

// The parameter file beside a drill file: the name its writer gives it, and the most of
// it that is read (a few dozen lines of keywords).
inline constexpr const char* ExcParamFileName = "nc_param.txt";
inline constexpr uint64_t MaxExcParamBytes = 64 * 1024;
// True when Bytes hold an M48 header, which gives the file's own format.
bool HasExcHeader(const std::string& Bytes);
// Reads the format a parameter file of that kind declares (Source names it).
TExcDeclared ReadExcParams(const std::string& Text, const std::string& Source);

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
    bool Metric = true;       // the units the file names first
    // Where the units of the holes and routes change (the file switches with M71 / M72):
    // the line of the first one placed in the new units, and whether they are millimetres.
    std::vector<std::pair<int, bool>> UnitChanges;
    std::string Format;       // how the numbers were read, e.g. "3.3 TZ" or "decimal"
    // The parameter file the units or digits came from ("" when none was used).
    std::string FormatFrom;
    // The file has no M48 header; the units, or the digits of its numbers, were not given
    // and are those drill files take by default (inches; 2.4 digits, 3.3 in millimetres).
    bool Headerless = false, UnitsAssumed = false, DigitsAssumed = false;
    std::string FormatUser;   // the number format for the user, e.g. "2.4, úvodní nuly vynechány"
    int Skipped = 0;          // commands that place nothing and were left out
    bool Ended = false;       // the program's end (M30 or M00) was read
    int AfterEnd = 0;         // lines with coordinates after the end, not read
    // Lines left out whole for a coordinate whose number does not read ("X1.2.3"): how
    // many, and the first ones with their line numbers, for the user.
    int BadLines = 0;
    std::string BadNames;
    // A last line cut off (a file without its end whose last line has no line end, or
    // gives one coordinate alone): its line number (0: none) and text, left out.
    int CutLine = 0;
    std::string CutText;
};

// Counts a line left out for a number that does not read, and names it in Names ("řádek
// 7 (X1.2.3Y5)"), the first ten of them.
void NameBadLine(int& Count, std::string& Names, int Line, const std::string& Text);

// Reads the holes of Bytes, repeated holes (R) included; slots and routed paths come
// as the lines and arcs they cut. The reading steps its work (TWork "IMPORT"): stopped
// there, it ends where it stands. AssumeUnits: a file that names no units is read in
// inches (refused otherwise). Declared: what a parameter file beside a file without an
// M48 header gives, taken where the file itself says nothing. A coordinate of more digits
// than the format holds refuses the file, naming its line: it is read in another format
// than it was written in.
TExcResult ReadExcellon(const std::string& Bytes, bool AssumeUnits = false, const TExcDeclared* Declared = nullptr);
