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

struct TExcTool {
    int Number;
    Extended DiameterMm;
};

struct TExcResult {
    bool Ok = false;          // false: the file was refused, Why says why
    std::string Why;          // the refusal, for the log (English) ...
    std::string WhyUser;      // ... and for the user (Czech)
    std::vector<TExcHole> Holes;
    std::vector<TExcTool> Tools;  // in the order the file defines them
    bool Metric = true;
    std::string Format;       // how the numbers were read, e.g. "3.3 TZ" or "decimal"
    int Skipped = 0;          // commands that place nothing and were left out
};

// Reads the holes of Bytes; slots and routed paths give their end points.
TExcResult ReadExcellon(const std::string& Bytes);
