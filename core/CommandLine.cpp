#include "core/CommandLine.h"

#include "core/MainVars.h"

TSetPromptFn SetPromptHook = nullptr;
TGetPromptFn GetPromptHook = nullptr;

void SetPrompt(const std::string& Text) {
    if (SetPromptHook) SetPromptHook(Text);
}

std::string GetPrompt() { return GetPromptHook ? GetPromptHook() : std::string(); }

const std::string& ComInput(int K) {
    static const std::string Empty;
    if (K < 0 || K > MaxComInputs) return Empty;
    return MainVars.Command[K];
}
