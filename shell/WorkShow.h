// Long work shown in the main window (core/WorkProgress.h): the progress bar and label of
// the download panel, over the drawing while the work runs.
#pragma once
#include <string>

bool ShowWorkOnMainForm(int Percent, const std::string& Text);
