// The undo snapshot a command took when it started, named by the command's keyword: a
// command the user stops half way puts the drawing back from it. The snapshots are the
// main window's undo ring (core/MainWindow.h); without the window there is no snapshot
// and nothing goes back.
#pragma once
#include <string>

// Whether the newest snapshot was taken for Keyword.
bool HasCommandSnapshot(const std::string& Keyword);
// The drawing and the operations back as the snapshot of Keyword holds them; Drop: the
// snapshot goes too. False, with nothing changed, when there is no such snapshot.
bool BackToCommandSnapshot(const std::string& Keyword, bool Drop = true);
// The newest snapshot goes when it was taken for Keyword (the command changed nothing).
void DropCommandSnapshot(const std::string& Keyword);
// Before each change of a command that makes several (OFFSET asks for the next selection
// after each offset): the change gets an undo step of its own, so that UNDO takes back
// one change and a change stopped half way goes back to its own snapshot alone.
void NewCommandStep(const std::string& Keyword);
