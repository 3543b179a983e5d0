#include "core/MainWindow.h"

namespace {
TMainWindow* Installed = nullptr;
}  // namespace

TMainWindow* MainWindow() { return Installed; }

void SetMainWindow(TMainWindow* W) { Installed = W; }
