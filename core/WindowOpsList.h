// The main window's operations list as the machining commands reach it: refilled after
// the operations changed, and its chosen row naming the operation OPEDIT works on
// (core/MainWindow.h). Without the window nothing is listed and no row is chosen.
#pragma once

// Refills the list from the operations.
void RefreshOpsPanel();
// The row chosen in the list, counted from 0; -1 when none.
int ChosenOpsRow();
