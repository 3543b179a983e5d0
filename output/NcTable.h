// What each NC output writes of the job's settings, declared in one place per output
// (output/NcTable.cpp). The walk reads the job against it: what an output cannot write,
// or writes as another value, is named in the export's message per layer and setting,
// and a safety height it would write at or below the material refuses the export. No
// writer decides on its own to leave a setting out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/ToolRecords.h"
#include "core/Types.h"

struct TGcodeConfig;

// A number as an output writes it: the value times Mult to Decimals decimals (halves to
// even), within Min..Max where Limited. Not Written: the output has no word for it.
struct TNcForm {
    bool Written = true;
    int Decimals = 3;
    Extended Mult = 1;
    bool Limited = false;
    Extended Min = 0, Max = 0;
    // Decimals without their trailing zeros ("0" for zero), as the output writes them.
    bool Trimmed = false;
    // Why a value comes out otherwise, for the user ("GravoGraph bere jen celá čísla 1
    // až 35"); for a setting the output does not write, the profile key that is empty.
    std::string Why;

    // The value the program carries, in the job's unit.
    Extended Of(Extended V) const;
    // The value's text in the program (its own unit).
    std::string Text(Extended V) const;
};

// What an output makes of the plunge a tool asks for on one kind of object.
enum class TNcPlungeMade : uint8_t {
    Made,      // as asked
    Vertical,  // straight down, and told
    LeftOut,   // the object is left out, and told
};

// The plunge a path or point asks for: the plunge object whose setting applies (its
// tab), the method there, and the object's kind.
struct TNcPlungeAsk {
    uint8_t Obj = poOpen;
    uint8_t Method = 0;  // 0 vertical, 1 tangential, 2 ramp, 3 helix
    bool Point = false, Path3D = false;
    bool Drawn = true;   // not a path an operation made
    bool Lead = false;   // a path its operation gave a tangential lead-in
    bool Closed = false;
};

struct TNcPlungeCell {
    TNcPlungeMade Made = TNcPlungeMade::Made;
    // The user's line after "Vrstva N: "; empty: made of the output's name and the plunge.
    std::string Text;
};

// One output's row: what it writes of every setting that reaches an NC program.
struct TNcTable {
    std::string Name;  // the output as the user knows it: "Comagrav", "Gcode.cfg"
    // The number the program calls layer La's tool by (0: none) and its correction
    // number (0: none written). Callable false: the output leaves such a layer out.
    std::function<int(const TTool& T, int La)> ToolCalled, CorrectionCalled;
    std::function<bool(const TTool& T)> Callable;
    std::string Uncallable;  // why such a layer is left out, for the user
    // The words of the tool's settings and their numbers: the angle of axis A (degrees),
    // spindle speeds (rpm), the dwells after the spindle and the coolant start (s), the
    // coolant of each kind (TChlaz; Zadne unused).
    TNcForm AxisA, Speed, RunUpDwell, Coolant[4], CoolantDwell;
    // Heights and depths (mm), the cutting and plunge feeds (mm/s).
    TNcForm Height, Feed, PlungeFeed;
    // The depth a tool goes down at rapid before its first pass, the plunge height of the
    // common parameters (FixedPlunge: the output's own, where it writes one), the tool
    // staying in the cut between the passes of a closed path, sloped 3D moves, a plunge
    // feed per kind of object (else the open objects' feed for every object).
    bool RapidDepth = true;
    bool PlungeHeight = true;
    Extended FixedPlunge = -1;
    std::string RapidDepthInstead, PlungeHeightInstead;  // what the output does in their place
    bool NoRetract = true;
    // The retract modes (TVyjezd) the control writes as the tool asks: every control
    // rises at rapid; one that also rises at the plunge feed follows the run's
    // RetractAtFeed. The walk refuses a layer whose tool the control would pull out of
    // a thread at rapid, and names one that rises at rapid in place of the plunge feed.
    bool Retract[4] = {true, true, false, false};
    // The laser (water jet, plasma) and the air blow of the tool's outputs page.
    bool Laser = false, AirBlow = false;
    bool Sloped3D = true;
    bool PlungeFeedPerKind = true;
    std::function<TNcPlungeCell(const TNcPlungeAsk& Ask)> Plunge;
};

TNcTable GcodeTable(const TGcodeConfig& Config);
TNcTable SinumerikTable();
TNcTable ComagravTable();
TNcTable IselTable();
TNcTable DatronTable();
TNcTable GravoGraphTable();

// "zápich po rampě" for plunge method Method; "Otevřené" for plunge object Obj (its tab).
const char* NcPlungeName(int Method);
const char* NcPlungeTab(int Obj);

// The tool number Isel and Comagrav call: the tool dialog's T, else the layer's number.
int NcNumberOrLayer(const TTool& T, int La);
