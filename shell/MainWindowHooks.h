// The main window fills the kernel's hooks through which the machining side reaches it
// (its pointer, undo ring, operations list, command line, drawing panel, place and
// focus) when it is made, and empties them when it goes.
#pragma once

void InstallMainWindowHooks();
void RemoveMainWindowHooks();
