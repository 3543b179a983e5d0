/*
 * Passes the operations list's refill and its chosen-row query straight to the main window.
 */
#include "core/WindowOpsList.h"

#include "core/MainWindow.h"

void RefreshOpsPanel() {
    MainWindow().RefillOpsList();
}

int ChosenOpsRow() {
    return MainWindow().OpsRowChosen();
}
