#include "core/DebugMode.h"

#include "core/MainWindow.h"

bool DebugModeOn() {
    TMainWindow* W = MainWindow();
    return W && W->InDebugMode();
}
