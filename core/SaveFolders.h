// The folders outside the program folder that this program wrote files into (an export
// to a folder of its own, a setup sheet, a copy), newest first, at most SaveFoldersKept,
// kept in ProgramDir + "/SaveFolders" (one path a line, UTF-8). A write killed half-way
// leaves its temporary file beside its target: the next start cleans these folders too,
// besides the program's, the job's and the recent files' folders. Noted before the
// temporary file is made, so that a killed program has noted it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t SaveFoldersKept = 32;

// Notes Folder as the newest (nothing for the program folder, or without one).
void NoteSaveFolder(const std::string& Folder);
// The folders noted, newest first.
std::vector<std::string> SaveFolders();
