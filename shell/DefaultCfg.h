// "Default.cfg" in the program folder: the version line and the packed settings block.
#pragma once
#include <string>

// ProgramDir + "/Default.cfg".
std::string DefaultCfgPath();

// Applies "Default.cfg". A file that is there but refused is told; one whose lines do
// not all read as its writer writes them is told by line in one message (the settings
// those lines held stay as they were).
void ReadDefaultCfg();

// Writes "Default.cfg": the version line and the packed block. The new file is written
// beside the old one and renamed over it, so a failed write keeps the old settings.
bool WriteDefaultCfg();
// The same file written to Path.
bool WriteDefaultCfgTo(const std::string& Path);
