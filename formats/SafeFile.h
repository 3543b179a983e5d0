// Writing a file the user chose: the whole file is first written into a temporary file
// of its own beside the target (core/SafeWrite.h, opened with the room asked), its size
// is checked against the free space at the target, and only then the temporary file
// replaces the target by rename. A full disk is reported before the target is touched, a
// failed write keeps the old file whole, and two programs saving at once never share a
// temporary file. Each writer holds its own TTempFile; this is how its end is told.
#pragma once
#include <string>

#include "core/SafeWrite.h"
#include "formats/WriteResult.h"

// Puts the writer's temporary file T (opened with the room asked) in the place of
// Target; the temporary file is gone in every case. Not enough room at the target (or
// no answer about it): DiskFullLog is logged, message 24 put in R's problems, the target
// untouched, EndLog logged. Target not written: CopyFailLog (when not empty) is logged
// and message 25 with the file name put in R; no EndLog. Written: EndLog logged. True
// when the target was written. An empty log text logs nothing.
bool CommitTempFile(TTempFile& T, const std::string& Target, const std::string& DiskFullLog,
                    const std::string& CopyFailLog, const std::string& EndLog, TWriteResult& R);
