// A machine's view of a G-code program: the program runs through the standard
// RS-274/NGC interpreter "rs274" (a control's interpreter nobody here wrote), and its
// canonical machine calls are read back as moves for property checks.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

struct TMachineMove {
    bool Rapid = false;
    bool Arc = false;
    Osy3D From, To;  // From.z is +infinity while the height is unknown (after a tool change)
    Osy C;           // arc centre, in the arc plane's own axes (XY, ZX or YZ)
    int Plane = 17;  // arc plane: 17 XY, 18 ZX, 19 YZ
    int Turn = 0;    // arc: 1 anticlockwise, -1 clockwise
    double Feed = 0; // feed rate in force (feed moves)
    int Tool = 0;    // tool in the spindle, 0 none yet
};

struct TMachineRun {
    bool Ok = false;           // the interpreter ran to the end without an error
    std::string Messages;      // its error text and the canonical comments it made
    std::vector<TMachineMove> Moves;
    std::vector<int> ToolChanges;
    std::vector<double> Feeds;  // every feed rate set (the program end sets 0)
    int SpindleAtEnd = -1;      // the spindle at the program end: 1 turning, 0 stopped,
                                // -1 the program never switches it
    std::vector<size_t> Pauses; // program stops: the number of moves made before each
    std::vector<std::string> PauseNotes;  // the comment of each stop's line
};

// Runs the program file through rs274 with a tool table of tools 1..999.
TMachineRun RunOnMachine(const std::string& NcFile, const std::string& WorkDir);

// Points along a move, at most Step apart (arcs followed on their circle).
std::vector<Osy3D> MovePoints(const TMachineMove& M, Extended Step);

// How far the points of a run's feed moves below BelowZ lie from the rectangle X0..X1 x
// Y0..Y1 (0 inside it), sampled 0.25 mm apart; Points 0 when none cut.
struct TCutDistance {
    int Points = 0;
    double Nearest = 1e9, Farthest = 0;
};
TCutDistance CutDistanceFromRect(const TMachineRun& Run, double BelowZ, double X0, double Y0, double X1, double Y1);

// Machine-safety properties of a run; returns the descriptions of every violation:
// an XY rapid below Clearance; a rapid down below the material top (0) or below what
// was cut at that XY already; a move below -Deepest; a feed not above zero; a feed
// move before the first tool change.
std::vector<std::string> SafetyViolations(const TMachineRun& Run, Extended Clearance, Extended Deepest);
