/*
 * Forwards the operations list's refresh and chosen-row requests to installed hooks; without one,
 * nothing happens or -1.
 */
#include "core/OpsPanelHooks.h"

void (*RefreshOpsPanelHook)() = nullptr;
int (*ChosenOpsRowHook)() = nullptr;

void RefreshOpsPanel() {
    if (RefreshOpsPanelHook) RefreshOpsPanelHook();
}

int ChosenOpsRow() { return ChosenOpsRowHook ? ChosenOpsRowHook() : -1; }
