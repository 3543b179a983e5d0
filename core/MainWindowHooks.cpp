/*
 * Holds the main window's hooks, null until set; DebugModeOn is false while its hook is null.
 */
#include "core/MainWindowHooks.h"

bool (*DebugModeHook)() = nullptr;
void (*RunKeywordHook)(const std::string& Keyword) = nullptr;
void (*ShowPanelLayerHook)(const std::string& Name, uint32_t Color) = nullptr;
bool (*MainWindowCornerHook)(int32_t& Left, int32_t& Top) = nullptr;
void (*FocusMainWindowHook)() = nullptr;

bool DebugModeOn() { return DebugModeHook && DebugModeHook(); }
