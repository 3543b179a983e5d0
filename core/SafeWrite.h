// Temporary files of the safe writes. Each write gets its own: a unique name beside its
// target, created exclusively and locked while its writer runs, so two programs writing
// into one folder never share one and a clean-up never removes the file of a write still
// running. The name tells it as this program's own and whose: "." + the target's name +
// ".kestrilon-" + the computer's name + "-" + the process number + ".tmp" + six
// characters, so that a clean-up leaves the user's own files ("zaloha.tmp202612") and the
// files of programs on other computers of a shared folder alone. The content is synced
// before the file is renamed over the target, so the target is either the old file or the
// new one, never a part of it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileStamp.h"

// The file a write to Path really replaces: a symbolic link is followed to the file it
// names (an existing target keeps its links), a missing target is Path itself.
std::string WriteTargetOf(const std::string& Path);

struct TTempFile {
    std::string Path;    // empty when none is open
    int Fd = -1;
    int64_t Written = 0;  // bytes appended through Append
    int64_t Flushed = 0;  // bytes the disk was asked to take before the sync
    TByteHash Hash;       // of the bytes appended through Append
};

// Creates the temporary file beside Target (resolved by WriteTargetOf). False when it
// cannot be created.
bool OpenTempFile(const std::string& Target, TTempFile& T);
bool AppendTemp(TTempFile& T, std::string_view Bytes);
// Makes the disk keep the data appended so far (not yet the name). May run on another
// thread beside appends to the same file. False on failure.
bool SyncTemp(const TTempFile& T);
// Syncs and closes the file, gives it the target's permissions (0644 for a new target)
// and renames it over Target. False on any failure, and then the temporary file is gone.
// Written whole through Append, the target's stamp (core/FileStamp.h) is noted.
bool CommitTemp(TTempFile& T, const std::string& Target);
// Closes and deletes the temporary file (nothing when none is open).
void DiscardTemp(TTempFile& T);

// The system's error number of the last safe write that failed (0: none since the last
// call that took it); taken, it is cleared. The message of a failed write says why.
int TakeWriteErrno();
void NoteWriteErrno(int Errno);

// True for a name that a temporary file of a safe write has (of a write of TargetName
// when it is given), made on any computer by any process.
bool IsTempFileName(const std::string& Name, const std::string& TargetName = "");
// The name of a temporary file of a write of TargetName made by process Pid on the
// computer this program runs on, with the six characters Unique.
std::string TempFileNameOf(const std::string& TargetName, long Pid, const std::string& Unique);
// Removes from Folder the temporary files of interrupted writes (only those of TargetName
// when it is given) that this computer's processes left and nobody uses: their process has
// ended (or is this one) and no writer holds them. Files of other computers and names that
// are not of this program stay. The number removed; their paths are added to Removed.
int RemoveStaleTempFiles(const std::string& Folder, const std::string& TargetName = "",
                         std::vector<std::string>* Removed = nullptr);
