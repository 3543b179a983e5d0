// Writing a file the user chose: the whole file is first written into a temporary file
// of its own beside the target (core/SafeWrite.h), its size is checked against the free
// space at the target, and only then the temporary file replaces the target by rename.
// A full disk is reported before the target is touched, a failed write keeps the old
// file whole, and two programs saving at once never share a temporary file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/WriteResult.h"

// The temporary file of the write in progress; empty when none runs. Sections that
// other parts of the program own are appended to it by name.
std::string TempFilePath();

// Asks for the free space at Target and creates the temporary file beside it (the
// file a symbolic link names). False when it cannot be created.
bool BeginTempFile(const std::string& Target);
// Appends lines, each ended by CR LF, to the temporary file. False on failure.
bool AppendTempLines(const std::vector<std::string>& Lines);
bool AppendTempBytes(std::string_view Bytes);
// Makes the disk keep what was appended so far; may run beside appends on another
// thread, never beside the commit or the deletion. False on failure.
bool SyncTempFile();

// Deletes the temporary file (nothing when there is none).
void DeleteTempFile();

struct TTempFile;
// Free bytes at the folder of Target (as WriteTargetOf resolved it), or at its nearest
// existing parent: a missing folder is a failure to write, not a full disk. -1 when
// unknown. Asked before a temporary file takes any of it.
int64_t DiskFreeFor(const std::string& Target);
// Opens T beside Target (as WriteTargetOf resolved it), once the temporary files that
// earlier writes of it left when they were killed are gone. False when it cannot.
bool OpenTempFor(const std::string& Target, TTempFile& T);

// Puts the temporary file in the place of Target; the temporary file is gone in every
// case. Not enough room at the target (or no answer about it): DiskFullLog is logged,
// message 24 put in R's problems, the target untouched, EndLog logged. Target not written:
// CopyFailLog (when not empty) is logged and message 25 with the file name put in R; no
// EndLog. Written: EndLog logged. True when the target was written. An empty log
// text logs nothing.
bool CommitTempFile(const std::string& Target, const std::string& DiskFullLog, const std::string& CopyFailLog,
                    const std::string& EndLog, TWriteResult& R);

// Copies the file From to To through a temporary file of its own beside To: To is
// replaced only by a whole copy, and stays as it was when the copy fails part-way (a
// full disk, a file-size limit). False then, and the system's reason is kept for
// TakeWriteErrno.
bool CopyFileSafe(const std::string& From, const std::string& To);

// Free bytes at the target's folder; -1 when unknown (counts as no room). The tests'
// seam (a full disk, a roomy one): the program installs nothing, and nullptr asks the
// file system; ResetSafeFile restores that.
extern std::function<int64_t(const std::string& Folder)> SafeFileDiskFree;
void ResetSafeFile();
