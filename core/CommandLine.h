// The command line: the prompt a running command shows, and what the user typed at each
// of its steps. The prompt is the main window's (core/MainWindow.h); without the window
// (tools, tests) a prompt is shown nowhere and reads "".
#pragma once
#include <string>

// The command line's text (prompt and typed text).
void SetPrompt(const std::string& Text);
std::string GetPrompt();

// The newest input of the running command: MainVars.Command[ComCnt] ("" when out of range).
const std::string& ComInput(int K);

// A step that asked its prompt again (core/CommandSteps.h, AskAgain) notes it here for
// the command line, which then marks the answer in its echo line. Taking the note
// clears it.
void NoteAskedAgain();
bool TakeAskedAgain();
