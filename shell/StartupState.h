// Start-up state the main window shares with the program's main routine, and its reset
// between tests.
#pragma once
#include <string>

#include "core/Surroundings.h"

// The plug-in freed, ProgramFile empty, 96 pixels per inch (state between tests).
void ResetStartupState();

// Loads every ".shp" font of Folder and its subfolders (depth first, names beginning
// with "." skipped), logging "Sys:Load SHP font (" + name + ")" for each.
void LoadShpFonts(const std::string& Folder);

// Start-up state of the main window's companions between tests: the plug-in freed,
// the layer and view dialog and the end dialog made anew.
void ResetMainWindowState();
