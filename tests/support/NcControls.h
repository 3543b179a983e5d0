// The seven NC outputs judged alike: each program read back by a reader written from
// its control's documentation (the standard interpreter for RS-274/NGC G-code), then
// checked for what keeps a machine and a part safe on every control.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/NcMachine.h"

enum class TNcControl { LinuxCnc, Grbl, Isel, Sinumerik, Datron, Comagrav, GravoGraph };

struct TNcControlInfo {
    TNcControl Control;
    const char* Name;
    const char* Extension;  // of the file EXPORT writes
    double FeedToMmPerSec;  // what one unit of the run's feeds is in mm/s
    // How far the program's coordinate step may put the tool aside: 0.001 mm written
    // coordinates round by at most half a step on each axis, which the 0.001 mm the
    // check allows already holds; GravoGraph's HPGL counts in 1/40 mm.
    double Step;
    bool Spindle;  // the program switches the spindle (Comagrav's dialect has no word for it)
};

const std::vector<TNcControlInfo>& NcControls();

// The program File (Comagrav: the target name, whose layer files are read in layer
// order) read back as its control runs it; WorkDir holds the interpreter's files.
TMachineRun ReadBackProgram(TNcControl Control, const std::string& File, const std::string& WorkDir);

struct TNcRules {
    double Clearance = 0;                     // the height a tool is lifted to before it moves across
    std::map<int, std::vector<double>> Passes;  // each tool's pass depths (positive), by its number in the run
    std::set<double> Feeds;                   // the feeds of the job in mm/s
};

// Faults of a run against the rules: a tool's first move across the stock (at the
// program start and after each tool change or stop) from an unknown height or below the
// clearance; a feed that is none of the job's; a pass depth of a tool that none of its
// cuts reaches, or a cut at a depth that is none of its passes; the spindle turning at
// the program end; on GRBL, tools in the job that have no stop before them.
std::vector<std::string> ControlFaults(const TNcControlInfo& Control, const TMachineRun& Run, const TNcRules& Rules);
