// The end every refused export shares, whatever it writes (an NC program, drill data):
// it writes nothing, and an older file of the name typed is removed, and said, so that
// it is not run at the machine in place of the program refused.
#pragma once
#include <string>

#include "formats/WriteResult.h"

// Removes the older file FileName (a file, or a link as a link; through the safe
// writes' removal) and tells R so; a file that cannot be removed is told as not this
// job's program.
void DropStaleTarget(const std::string& FileName, TWriteResult& R);
