// The one walk of every NC export: the used tool layers in ascending order, each with
// its tool and passes in whole-pass or whole-object order, the objects by kind (groups
// opened, texts cut as their outlines), and a layer that cannot be cut told one way.
// The walk reads the job against the control's row of the table of what it writes
// (output/NcTable.h) and tells what the program leaves out; it keeps every control off
// the clamps: objects under one are left out and named, and a rapid across one rises
// over it. A control says only what it writes: it implements TNcWriter.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ClampAreas.h"
#include "core/ToolRecords.h"
#include "core/Types.h"
#include "formats/WriteResult.h"
#include "output/NcTable.h"

struct TObjHeader;
struct TTool;
class TNcFiles;
class TNcProgress;
class TNcWriter;

// What every export run keeps while it walks; a control's own run adds its words.
struct TNcRunBase {
    bool All = true;  // the whole drawing, else its selected objects
    // The export's progress, counted per object handed out (null: not counted).
    TNcProgress* Progress = nullptr;
    uint8_t CurLayer = 1;
    // The current layer is cut object by object: every pass of an object before the next.
    bool ObjectOrder = false;
    // The current layer's tool leaves the cut at its plunge feed (set by the walk for a
    // control that writes it; else the tool rises at rapid).
    bool RetractAtFeed = false;
    Extended CurDepth = 0, PrevDepth = 0;
    int PassCount = 0;
    // The heights the walk chose: a control writes the words of these and picks none
    // itself. Clear over the material (rapids, retracts, a tool's first move); OverClamps
    // for a rapid across a clamp and a stop for the operator, the higher of the two
    // clearances, so that a rise never goes down; Approach down to which the tool comes
    // at rapid before the pass from PrevDepth to CurDepth (set with them), PlungeHeight
    // above PrevDepth.
    Extended Clear = 0, OverClamps = 0, Approach = 0, PlungeHeight = 0;
    Osy LastPos;
    // What the clamps keep the current layer's tool from, made by the walk for its tool.
    TClampAreas Clamps;
    // The control walked and its row of the table (set by the walk while it runs).
    TNcWriter* Writer = nullptr;
    const TNcTable* Table = nullptr;
    // Each linked object's role in the machining operations (1 source, 2 generated
    // path) and the first operation it has that role in; built once per run, as the
    // operations do not change while a program is written (NcOpRoleOf).
    // Open addressing by the object's address (no key: an empty slot), a power of two
    // long: a pocket asks once per path, and a node per entry would be a cache miss each.
    struct TOpRole {
        const TObjHeader* Key = nullptr;
        int Role = 0, Op = 0;
    };
    std::vector<TOpRole> OpRoles;
    bool OpRolesBuilt = false;
    // Problems for the error list, shown once at the end of the run.
    std::vector<std::string> Errors;
    // What the run tells the user, in order; the command shows it when the run is over.
    TWriteResult Result;
    // The files the program goes to while the save runs (output/NcSave.h).
    TNcFiles* Files = nullptr;
    bool WriteFailed = false;
    // Objects the walk handed to a pass routine (those the control cut): with none the
    // program machines nothing.
    int64_t ObjectsCut = 0;

    TNcRunBase() = default;
    TNcRunBase(const TNcRunBase&) = delete;
    TNcRunBase& operator=(const TNcRunBase&) = delete;
    ~TNcRunBase();

    // The current layer's tool.
    const TTool& Tool() const;
    // Adds a line to the error list unless it is there already; true when it was new.
    bool Error(const std::string& Line);
};

// One pass of an object: the pass row, and whether it is the object's first and last
// (every pass is both in whole-pass order, where an object gets one pass at a time).
struct TNcPass {
    int Row = 0;
    bool First = true, Last = true;
};

// What a control writes. The walk sets the run's layer, order and depths before it
// asks; an object member is asked only for objects of the current layer.
class TNcWriter {
public:
    enum class TLayer { Cut, Fail };

    explicit TNcWriter(TNcRunBase& Run) : Run(Run) {}
    virtual ~TNcWriter() = default;
    TNcWriter(const TNcWriter&) = delete;
    TNcWriter& operator=(const TNcWriter&) = delete;

    // Lines before the first layer and after the last (not written when the run failed).
    virtual void Header() {}
    virtual void Footer() {}
    // The block that opens a used layer: its tool change. Fail ends the run (the control
    // has told why); which layers are left out is the walk's.
    virtual TLayer ToolChange() = 0;
    // The block that closes a layer; false ends the run (the control has told why).
    virtual bool LayerEnd() { return true; }
    // Lines before pass Row: once per pass in whole-pass order, before every object's
    // pass in whole-object order.
    virtual void PassOpening(int Row) { (void)Row; }
    // What the control writes of the job's settings: its row of the table.
    virtual TNcTable Table() const = 0;
    // Before a rapid from From to To that would cross a clamp: the words that take the
    // tool up to height Z (the run's OverClamps) for the rapid. The walk decides when
    // and how high (NcAcross); the control only writes them.
    virtual void RiseOverClamps(const Osy& From, const Osy& To, Extended Z) = 0;
    // An object of the current layer (a point, polyline or 3D polyline) comes up, before
    // the walk decides whether it is cut; ObjectEnd follows whatever the walk decided.
    virtual void ObjectStart(TObjHeader* A) { (void)A; }
    virtual void ObjectEnd(TObjHeader* A) { (void)A; }
    // One pass of an object from PrevDepth to CurDepth (both set): a point's drilling
    // cycle, the moves and arcs of a path.
    virtual void PointPass(TObjHeader* A, const TNcPass& P) = 0;
    virtual void PlinePass(TObjHeader* A, const TNcPass& P) = 0;
    virtual void Pline3DPass(TObjHeader* A, const TNcPass& P) = 0;
    // A used layer the run does not write (every one, when the run is refused): a
    // control that writes a file per layer names its older file to the save (Files).
    virtual void LayerNotWritten(int La) { (void)La; }
    // Puts the text still buffered into the file begun last (WriteFailed when it cannot).
    virtual void Flush() {}
    // After the whole walk: whether the program is one the control takes; false (the
    // user told why) writes nothing.
    virtual bool Complete() { return true; }

    TNcRunBase& Run;
};

// The shown tool layers that hold objects (groups opened), ascending: the layers the
// walk cuts.
std::vector<int> NcUsedLayers();
// How many objects the walk hands out over its layers: the drawing's for every pass
// of a layer cut pass by pass, once for a layer cut object by object.
int64_t NcObjectsHandedOut();
// The one test of a rapid across: a control calls it before every rapid from where the
// last object left the tool (R.LastPos) to To, and the walk has the control rise over a
// clamp the straight rapid would cross. True when it rose: the rapid then stays at that
// height until it stands over To.
bool NcAcross(TNcRunBase& R, const Osy& To);

// The role of a polyline in the first operation that links it (nullptr: none), by the
// run's table of the operations' links.
const TNcRunBase::TOpRole* NcOpRoleOf(TNcRunBase& R, const TObjHeader* Pline);
// Whether the polyline is an open piece of a contour whose paths stay as made (BRIDGE
// cut its path open): it plunges as the closed contour it was cut from, by the closed
// contours' plunge settings.
bool NcContourPiece(TNcRunBase& R, TObjHeader* Pline);

// How a walk ended.
enum class TNcWalkEnd { Done, Failed, Stopped };

// Why an export whose walk cut no object machines nothing (All: the whole drawing, else
// its selected objects), for the user; the log is told.
std::string NcNothingToMachine(bool All);

// The tool layers hidden in the layer panel that hold objects the export would write
// (All: any, else a selected one; groups opened): the walk leaves them out. "" when there
// is none; else the log is told and the line for the user, naming them, is returned.
std::string NcHiddenLayersText(bool All);

// A refused run writes none of its layers: the control is told so of every used layer.
void NcNoLayerWritten(TNcWriter& C);

// Header, every shown layer that holds objects, footer. Progress counts the objects
// handed out; Escape there stops the walk.
TNcWalkEnd WalkNc(TNcWriter& C, TNcProgress& Progress);
