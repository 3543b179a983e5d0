// The operation list's section of the job file: "CAMOPLIST", seven lines per
// operation (name, status, master, type, two layers, 25 parameters), "ENDCAMOPLIST".
// Links to objects are not here: the object records carry them.
#pragma once
#include <string>
#include <vector>

#include "core/CamOpRecords.h"
#include "core/TextFile.h"

// The section appended to the job's text Out, with the log lines of a save to FileName.
bool AppendCamOps(const std::string& FileName, std::string& Out);
// Reads the first section of FileName into the operation list, counting CamCnt up
// from its value (the caller empties the list first). False when the file is missing.
bool FileToCamOps(const std::string& FileName);
// The same over the lines of FileName, read already (the same log lines). Notes: told
// what the section holds otherwise than its writer writes it (an operation's line cut
// short or missing, a value that does not read), and how its texts are encoded.
class TReadNotes;
[[nodiscard]] bool LinesToCamOps(const std::string& FileName, const TLineViews& Lines, TReadNotes* Notes = nullptr);
// The same into Ops (a job read as a value, not yet in place); AutoLayNum: the job's
// one-layer-per-operation setting, by which the list's last layer is set.
[[nodiscard]] bool LinesToCamOps(const std::string& FileName, const TLineViews& Lines, TReadNotes* Notes, TOpList& Ops,
                   bool AutoLayNum);
