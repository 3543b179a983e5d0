// "Default.cfg" in the program folder: the version line and the packed settings block.
#pragma once
#include <string>

// ProgramDir + "/Default.cfg".
std::string DefaultCfgPath();

// Writes "Default.cfg": the version line and the packed block. The new file is written
// beside the old one and renamed over it, so a failed write keeps the old settings.
bool WriteDefaultCfg();
// The same file written to Path.
bool WriteDefaultCfgTo(const std::string& Path);
