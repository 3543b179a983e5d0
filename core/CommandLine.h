// The command line: the prompt a running command shows, and what the user typed at each
// of its steps. The main window installs the prompt hooks when it is made; without them
// (no window, tools, tests) a prompt is shown nowhere and reads "".
#pragma once
#include <string>

using TSetPromptFn = void (*)(const std::string& Text);
using TGetPromptFn = std::string (*)();
extern TSetPromptFn SetPromptHook;
extern TGetPromptFn GetPromptHook;

// The command line's text (prompt and typed text).
void SetPrompt(const std::string& Text);
std::string GetPrompt();

// The newest input of the running command: MainVars.Command[ComCnt] ("" when out of range).
const std::string& ComInput(int K);
