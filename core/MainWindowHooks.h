// What the machining dialogs and commands ask of the main window besides its redraw,
// its operations list and its undo ring: its debug mode, a keyword typed on its
// command line, the layer shown on its drawing panel, and its place and focus around a
// dialog. The main window installs the hooks while it lives; while they are empty
// there is no window: no debug mode, no command line, nothing shown.
#pragma once
#include <cstdint>
#include <string>

// The program runs in debug mode (its first argument contains "debug").
extern bool (*DebugModeHook)();
bool DebugModeOn();

// Types "?>" + Keyword on the command line and presses Enter, as a menu item does.
extern void (*RunKeywordHook)(const std::string& Keyword);

// The drawing panel shows the layer a machining dialog works in: its name and colour.
extern void (*ShowPanelLayerHook)(const std::string& Name, uint32_t Color);

// The main window's top left corner on the screen; false without a window.
extern bool (*MainWindowCornerHook)(int32_t& Left, int32_t& Top);
// The keyboard goes back to the main window.
extern void (*FocusMainWindowHook)();
