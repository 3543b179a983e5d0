// G-code programs read by an interpreter nobody here wrote: the npm package
// gcode-toolpath, pinned in tests/support/npm and installed by scripts/deps.sh in the
// user's cache. Node reads every program of a call in one run (GcodeMoves.js); the moves
// it finds are set against the suite's own GRBL reading, so that a fault of that reader
// (an arc's sense, the side of a radius word's centre, a modal word) does not pass
// unseen. Its acceptance rules (GRBL's limit on an arc's end off its circle) stay with
// the suite's reader: this judge checks the geometry.
#pragma once
#include <string>
#include <vector>

#include "support/NcMachine.h"

struct TNpmMove {
    int G = 0;  // 0 rapid, 1 feed, 2 clockwise arc, 3 anticlockwise arc
    Osy3D To;
    Osy C;      // arcs: the centre
};

struct TNpmRun {
    bool Ok = false;       // node ran and read every program
    std::string Messages;  // why not: the package missing, node's own error
    std::vector<std::vector<TNpmMove>> Programs;  // the moves of each program, in millimetres
};

// Runs node once, in a temporary folder of its own, at most two minutes.
TNpmRun ReadWithNpm(const std::vector<std::string>& Programs);

// Where the npm reading of a program parts from the suite's: a move of another kind, an
// end or an arc centre further than Tol off (a height only where the suite's run knows it).
std::vector<std::string> NpmDisagreements(const std::vector<TNpmMove>& Npm, const TMachineRun& Ours, double Tol);
