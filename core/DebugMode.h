// What the machining dialogs and commands ask of the main window besides its redraw,
// its operations list and its undo ring: its debug mode. The rest (a keyword typed on
// its command line, the layer shown on its drawing panel, its place and focus around a
// dialog) they ask of the window itself (core/MainWindow.h).
#pragma once

// The program runs in debug mode (its first argument contains "debug"); false without
// a window.
bool DebugModeOn();
