// The native job file (".ydf"): a line-based text file holding the settings block,
// the tool sections, the operation list and the object block, in that order.
// The object block's records ("POINT", "PLINE", "PLINE3D", "TEXT", "GROUP") are also
// the records of the clipboard text.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CamOpRecords.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/ToolRecords.h"
#include "core/Types.h"
#include "formats/UniYDFSections.h"
#include "formats/WriteResult.h"

struct TObjHeader;
struct TReadResult;

// Writes the job to FileName through the temporary file of the program folder.
// AllObjects false: only the selected top-level objects (members of a written group
// always). Pack chooses the packed form of the settings and tool sections. A job with
// an object beyond the drawing range, or a tool value the reader refuses (a diameter of
// 1e309), is not written: the reader would refuse the whole job.
TWriteResult SaveYdfFile(const std::string& FileName, bool AllObjects, bool Pack);
// The text SaveYdfFile would write to FileName, into Text (its log lines name FileName
// where the save's name its temporary file). False when it could not be made.
// Sections: the sections written beside the objects and the settings.
bool YdfJobText(const std::string& FileName, bool AllObjects, bool Pack, std::string& Text,
                const TJobSections& Sections = JobSections());

// What a job file's reading takes from the file besides its records, and how.
struct TYdfLoadOptions {
    bool Tools = false;     // the tool library section
    bool Cfg = false;       // the settings block
    bool Outs = false;      // the tools' lead-outs
    bool Plunges = false;   // the tools' plunges
    bool Tech = false;      // the tools' cutting data
    bool Ops = false;       // the operation list (the records' links to it with it)
    // The job read replaces the open one (OPEN): its operations are the file's alone,
    // else they follow the job's.
    bool Replaces = false;
    // Escape may stop the reading; it then returns false with R.Stopped set and nothing
    // read.
    bool EscapeStops = false;
    // Every section and every tool table: what opening a job reads.
    static TYdfLoadOptions Whole(bool Cfg) {
        TYdfLoadOptions o;
        o.Tools = o.Outs = o.Plunges = o.Tech = o.Ops = true;
        o.Cfg = Cfg;
        o.Replaces = true;
        return o;
    }
};

// What a job file holds beside its records, read as a value before anything of it goes
// into the job: each section the options asked for, as the job will hold it once put
// in (the settings and the tools start from the job's own, so that what the file lacks
// stays as it was). A section not asked for is null.
struct TYdfJob {
    std::unique_ptr<TToolArr> Tools;      // the layer tools (TOOLS, TECH, PLUNGES, OUTS)
    std::unique_ptr<TSpolParObr> Common;  // the common machining parameters (TOOLS)
    std::unique_ptr<TCfgRecord> Cfg;      // the settings (SETUP)
    std::unique_ptr<TOpList> Ops;         // the operations (CAMOPLIST), the records linked to them
    // The layer tools are the settings' own table (Cfg), not Tools: read with the
    // settings, the large table is not copied a second time.
    bool ToolsInCfg = false;
    bool Any() const { return Tools || Common || Cfg || Ops; }
};
// The sections of J and those of the open job change places: J goes in, and the job as
// it was is held in J (a second call puts it back). The operations panel follows.
void SwapYdfJob(TYdfJob& J);

// Reads the sections the options ask for into Job and every record of the object block
// into R's own list, changing nothing of the open job and showing nothing: the command
// puts both in (SwapYdfJob, TReadResult::GiveTo) and tells the user R's problems.
// R.Min, R.Max: extents of the records read (they start at (1000000, 1000000) and
// (-1000000, -1000000)); R.Problems, in order: why the file was refused, or what the
// reading changed (groups nested too deep, a missing font). False, the reason logged and
// in R, when the file is missing, unreadable or not whole (no object block, a record or
// the block without its end line).
bool LoadYdfFile(const std::string& FileName, const TYdfLoadOptions& Options, TReadResult& R, TYdfJob& Job);
// The same with the sections read put in at once (the records stay in R).
bool LoadYdfFile(const std::string& FileName, const TYdfLoadOptions& Options, TReadResult& R);
// LoadYdfFile with the file's text given (FileName names it in the log and problems),
// its sections read by the readers of Sections and put in at once (Options.EscapeStops
// is not taken).
bool LoadYdfText(const std::string& FileName, std::string_view Bytes, const TYdfLoadOptions& Options,
                 TReadResult& R, const TJobSections& Sections = JobSections());
// Empty when the reading takes the lines as a job: an object block whose records all
// end, and numbers in the records and the tool sections that the reading takes; else
// where and what ("line 7: expected ENDPLINE"). The reading refuses exactly these.
std::string YdfStructureProblem(const std::vector<std::string>& Lines);
std::string YdfStructureProblem(const TLineViews& Lines);

// ---- the object records (shared with the clipboard text) ----

// Appends the record of Obj at Indent (members of a group two blanks deeper). OpLines:
// the "OpParrent="/"OpChild=" lines of the operation list are written.
void YdfObjectLines(const TObjHeader* Obj, const std::string& Indent, bool OpLines,
                    std::vector<std::string>& Out);

// How the records are read.
struct TYdfReadOptions {
    bool OpLinks = true;      // "OPPARRENT="/"OPCHILD=" lines link the new objects
    // Operation n of the lines is operation LinkBase + n of the list; numbers from
    // LinkCount on (-1: the list's operation count less LinkBase) are not linked.
    int LinkBase = 0;
    int LinkCount = -1;
    bool Extents = true;      // Min/Max widened by what was read
    bool DebugLines = true;   // per-record "Sys:Load ..." lines when the debug switch is on
    bool TrimBoth = false;    // lines trimmed at both ends (else only leading blanks)
    // Escape in the main window's bar stops the reading (the caller drops what was read).
    bool EscapeStops = false;
    // The operation list the links go into (null: the job's), and the layer a group is
    // made on (0: the job's drawing layer).
    TOpList* Ops = nullptr;
    uint8_t GroupLayer = 0;
};

// Reads records from Lines[Pos] on until a line equal to EndLine (or the end), into
// First..Last; Pos ends after the end line. MissingFont is set when a text's font was
// replaced by "YF01.SHP". Min/Max widened when Opt.Extents.
void YdfReadRecords(const std::vector<std::string>& Lines, size_t& Pos, const std::string& EndLine,
                    const TYdfReadOptions& Opt, TObjHeader*& First, TObjHeader*& Last, Osy& Min, Osy& Max,
                    bool& MissingFont);

// The reading form of one line: CR bytes dropped, leading blanks removed (both ends
// with TrimBoth), ASCII letters upper-cased unless Keep.
std::string YdfLine(const std::string& Raw, bool TrimBoth, bool KeepCase);

// Finds Letter + "=" in Line and reads the decimal number after it up to the next
// blank; 0 when the key is missing or its value is not a finite number.
Extended NumAfterKey(const std::string& Line, const std::string& Letter);
