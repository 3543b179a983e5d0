// Sections of the job file that other parts of the program own: the tool sections
// and the operation list. The save and the reading take them from a table: the
// program's own writes and reads every one (the object block and the settings block are
// handled regardless); a table with an entry empty leaves that section unwritten or
// unread. Writers append their section to the job's text Out, which the save writes at
// once (File names the file in their log lines); readers get the job file's lines, read
// once by the opening (File names it in their messages), and must skip what they do not
// understand; they tell in Notes what they could not read as written, and take from it
// how the file's texts are encoded. They read into the job being read (a value the
// reading hands back), never into the one open.
#pragma once
#include <string>

#include "core/CamOpRecords.h"
#include "core/TextFile.h"
#include "core/ToolRecords.h"

class TReadNotes;

// Views into the job file's bytes, valid while the reader runs.
using TJobLines = TLineViews;

struct TJobSections {
    // "TOOLS" .. "ENDTOOLS": the tools of the 64 layers (Pack: packed form).
    bool (*SaveMillset)(const std::string& File, bool Pack, std::string& Out) = nullptr;
    bool (*LoadMillset)(const std::string& File, const TJobLines& Lines, TReadNotes& Notes, TToolArr& Tools,
                        TSpolParObr& Common) = nullptr;
    // "CAMOPLIST" .. "ENDCAMOPLIST": the operation list (cam/CamOpFile.h), appended to Ops;
    // AutoLayNum: the job's one-layer-per-operation setting.
    bool (*CamOpsToFile)(const std::string& File, std::string& Out) = nullptr;
    bool (*FileToCamOps)(const std::string& File, const TJobLines& Lines, TReadNotes& Notes, TOpList& Ops,
                         bool AutoLayNum) = nullptr;
    // "TECH", "PLUNGES", "OUTS": cutting conditions, plunges and outputs of the layer tools.
    bool (*SaveToolTech)(const std::string& File, std::string& Out) = nullptr;
    bool (*LoadToolTech)(const std::string& File, const TJobLines& Lines, TReadNotes& Notes, TToolArr& Tools) = nullptr;
    bool (*SaveToolPlunges)(const std::string& File, std::string& Out) = nullptr;
    bool (*LoadToolPlunges)(const std::string& File, const TJobLines& Lines, TReadNotes& Notes,
                            TToolArr& Tools) = nullptr;
    bool (*SaveToolOuts)(const std::string& File, std::string& Out) = nullptr;
    bool (*LoadToolOuts)(const std::string& File, const TJobLines& Lines, TReadNotes& Notes, TToolArr& Tools) = nullptr;
};

// The program's sections, every one written and read.
const TJobSections& JobSections();
