#include "core/CommandLine.h"

#include "core/MainVars.h"
#include "core/MainWindow.h"


void SetPrompt(const std::string& Text) {
    if (TMainWindow* W = MainWindow()) W->ShowPrompt(Text);
}

std::string GetPrompt() {
    TMainWindow* W = MainWindow();
    return W ? W->PromptShown() : std::string();
}

const std::string& ComInput(int K) {
    static const std::string Empty;
    if (K < 0 || K > MaxComInputs) return Empty;
    return MainVars.Command[K];
}
