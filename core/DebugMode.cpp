/*
 * Asks the object MainWindow() returns whether debug mode is on.
 */
#include "core/DebugMode.h"

#include "core/MainWindow.h"

bool DebugModeOn() {
    return MainWindow().InDebugMode();
}
