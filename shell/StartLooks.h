// The folders the start looks into besides the program folder (the job folder, the
// folders of the recent files and those the program wrote to): each is looked at on a
// thread of its own, so that a folder on a share whose server does not answer holds
// that thread, never the window. The start waits for them a short moment, counted in
// the window's moments (TMainWindow::WaitAMoment), and passes over a folder that has
// not answered by then.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The moments the start waits at most for the folders to answer.
inline constexpr int StartLookMoments = 10;

// The folders of Folders that answered within the short moment (read through to their
// end), in the order given; the others are passed over.
std::vector<std::string> FoldersThatAnswer(const std::vector<std::string>& Folders);

// For the tests: run on a look's thread before it looks at Folder, so that a test can
// hold the look as a share that does not answer holds it, and after the look ended (the
// start counts the folder as answered from then on), so that a test can wait for the
// looks instead of the clock. The program installs nothing (nullptr); each look keeps the
// hooks it started with. A test sets them before it starts the program (the start's reset
// of the state keeps them) and takes them back after.
extern std::function<void(const std::string& Folder)> BeforeFolderLook;
extern std::function<void(const std::string& Folder)> AfterFolderLook;
