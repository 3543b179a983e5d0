// Steps of start-up and shutdown that other parts of the program provide once they
// exist (job file, file commands, tool files, plug-in, update check, new-job wizard).
// An empty hook means the part is not there yet: the caller does what it does without
// it and logs nothing extra unless said.
#pragma once
#include <functional>
#include <string>

#include "core/StartupHooks.h"

class TMainForm;

// SAVE AS as the close question runs it; it leaves FileSaved true only when it saved.
extern std::function<void(TMainForm& F)> ComSaveAsHook;

// Every hook emptied, ProgramFile empty, 96 pixels per inch (state between tests).
void ResetStartupHooks();

// Loads every ".shp" font of Folder and its subfolders (depth first, names beginning
// with "." skipped), logging "Sys:Load SHP font (" + name + ")" for each.
void LoadShpFonts(const std::string& Folder);

// Start-up state of the main window's companions between tests: the hooks emptied,
// the layer and view dialog and the end dialog made anew.
void ResetMainWindowState();
