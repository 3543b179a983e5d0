/*
 * Sends prompts to the main window and reads typed inputs from MainVars.Command; one flag carries
 * the asked-again note to the echo line.
 */
#include "core/CommandLine.h"

#include "core/MainVars.h"
#include "core/MainWindow.h"


void SetPrompt(const std::string& Text) {
    MainWindow().ShowPrompt(Text);
}

std::string GetPrompt() {
    return MainWindow().PromptShown();
}

const std::string& ComInput(int K) {
    static const std::string Empty;
    // K from 0 through MaxComInputs is read.
    if (K < 0 || K > MaxComInputs) return Empty;
    return MainVars.Command[K];
}

namespace {
bool AskedAgain = false;
}  // namespace

void NoteAskedAgain() { AskedAgain = true; }

bool TakeAskedAgain() {
    const bool Was = AskedAgain;
    AskedAgain = false;
    return Was;
}
