// Temporary files of the safe writes. Each write gets its own: a unique name beside its
// target, created exclusively and locked while its writer runs, so two programs writing
// into one folder never share one and a clean-up never removes the file of a write still
// running. The name tells it as this program's own and whose: "." + the target's name +
// ".kestrilon-" + the computer's name + "-" + the process number + ".tmp" + six
// characters, so that a clean-up leaves the user's own files ("zaloha.tmp202612") and the
// files of programs on other computers of a shared folder alone. The content is synced
// before the file is renamed over the target, so the target is either the old file or the
// new one, never a part of it.
//
// Every file the program writes goes this one way: a writer holds its own TTempFile,
// opens it beside the target (OpenTempFile), appends to it and puts it in the target's
// place (CommitTemp), or discards it.
#pragma once
#include <cstdint>
#include <functional>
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
    // The free bytes at the target, asked before the temporary file took any of them
    // (OpenTempFile with AskRoom); -1 when not asked or unknown.
    int64_t Room = -1;
};

// Free bytes at the folder of Target (as WriteTargetOf resolved it), or at its nearest
// existing parent: a missing folder is a failure to write, not a full disk. -1 when
// unknown.
int64_t DiskFreeFor(const std::string& Target);
// The free space the program asks of the file system, for the tests (a full disk, a
// roomy one): the program installs nothing, and nullptr asks the file system;
// ResetSafeFile restores that.
extern std::function<int64_t(const std::string& Folder)> SafeFileDiskFree;
void ResetSafeFile();

// Creates the temporary file beside Target (resolved by WriteTargetOf), once the
// temporary files that earlier writes of that target left when they were killed are gone
// from its folder (the current folder for a name without one). With AskRoom, the free
// space at the target is asked first (T.Room). False when it cannot be created.
bool OpenTempFile(const std::string& Target, TTempFile& T, bool AskRoom = false);
// OpenTempFile and the whole of Bytes appended; false, and nothing left, when either
// fails.
bool WriteTempFile(const std::string& Target, TTempFile& T, std::string_view Bytes, bool AskRoom = false);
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

// Why a commit to Target would be refused before anything is renamed: EISDIR for a
// folder in the file's place, EACCES for a write-protected file (a rename would replace
// it regardless of its permissions); 0 when nothing there refuses the write. The reason
// is kept for TakeWriteErrno.
int WriteRefusal(const std::string& Target);

// Removes the file Name as the safe writes remove: the name itself (a symbolic link as a
// link, never the file it leads to; never a folder), noted as not there. True when
// nothing is left under the name; false, with the system's reason kept for
// TakeWriteErrno, when it stays.
bool RemoveFileSafe(const std::string& Name);

// How a commit that weighs the file against the room at its target ended.
enum class TTempEnd { Written, NoRoom, NotWritten };
// CommitTemp once the file is found to fit into the room asked at the opening (no
// answer about the room counts as none): without room the target is not touched. The
// temporary file is gone in every case.
TTempEnd CommitTempInRoom(TTempFile& T, const std::string& Target);

// Copies the file From to To through a temporary file of its own beside To: To is
// replaced only by a whole copy, and stays as it was when the copy fails part-way (a
// full disk, a file-size limit). False then, and the system's reason is kept for
// TakeWriteErrno.
bool CopyFileSafe(const std::string& From, const std::string& To);

// The system's error number of the last safe write that failed (0: none since the last
// call that took it); taken, it is cleared. The message of a failed write says why.
int TakeWriteErrno();
void NoteWriteErrno(int Errno);

// A computer's name as the names of its temporary files carry it: letters, digits, "-"
// and "_" for anything else; a name longer than 32 characters is cut to 24 and followed
// by "_" and a checksum of the whole name, so that two computers whose names begin alike
// never take each other's temporary files for their own.
std::string TempHostTag(const std::string& HostName);
// True when Tag, read from a temporary file's name, names the computer called HostName:
// in the form above or in the older one, the name cut to 32 characters.
bool TempHostOf(const std::string& Tag, const std::string& HostName);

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
