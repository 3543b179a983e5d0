#include "core/WindowOpsList.h"

#include "core/MainWindow.h"

void RefreshOpsPanel() {
    if (TMainWindow* W = MainWindow()) W->RefillOpsList();
}

int ChosenOpsRow() {
    TMainWindow* W = MainWindow();
    return W ? W->OpsRowChosen() : -1;
}
