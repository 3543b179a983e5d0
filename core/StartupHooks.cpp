#include "core/StartupHooks.h"

std::function<bool(const std::string&, bool, bool, bool, bool, bool, bool, Osy&, Osy&)> LoadYdfFileHook;
std::function<void()> LoadToolTypesHook;
std::function<void()> SaveToolFilesHook;
std::function<void(int)> ShowToolDialogHook;
std::function<void()> ShowToolLibDialogHook;
std::function<void()> ShowHelpDialogHook;
std::function<int(bool)> NewFileDialogHook;
std::function<void()> LoadUserDllHook;
std::function<void()> FreeUserDllHook;
std::function<void()> CheckForUpdatesHook;
std::string ProgramFile;
int ScreenPxPerInch = 96;
