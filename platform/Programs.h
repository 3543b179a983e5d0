// Starting another program without waiting for it.
#pragma once
#include <string>

// Starts Program with the one argument Param, detached; false when it could not be
// started (what the desktops' StartProgram does, platform/Desktop.h).
bool SpawnDetached(const std::string& Program, const std::string& Param);
