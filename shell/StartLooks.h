// The folders the start looks into besides the program folder (the job folder, the
// folders of the recent files and those the program wrote to): each is looked at on a
// thread of its own, so that a folder on a share whose server does not answer holds
// that thread, never the window. The start waits for them a short moment, counted in
// the window's moments (TMainWindow::WaitAMoment), and passes over a folder that has
// not answered by then. Each look runs the window's look at a folder
// (TMainWindow::FolderLook), taken once, so that a look left behind needs no window.
#pragma once
#include <string>
#include <vector>

// The moments the start waits at most for the folders to answer.
inline constexpr int StartLookMoments = 10;

// The folders of Folders that answered within the short moment (read through to their
// end), in the order given; the others are passed over.
std::vector<std::string> FoldersThatAnswer(const std::vector<std::string>& Folders);

