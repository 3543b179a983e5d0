/*
 * Collects the running step's shortfall sentences in order, each with a count, logging error lines
 * at once, then turns them into one message or drops them; AskWithin passes on to AskAgain.
 */
#include "core/CommandMade.h"

#include <utility>
#include <vector>

#include "core/CommandSteps.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"

namespace {

// The sentences of the running step with how often each was noted.
std::vector<std::pair<std::string, int>>& Noted() {
    // Built on first use, so it exists whenever anything notes.
    static std::vector<std::pair<std::string, int>> Sentences;
    return Sentences;
}

}  // namespace

void MadeLess(const std::string& ErrLine, const std::string& Told) {
    if (!ErrLine.empty()) WriteLog(ErrLine);
    if (Told.empty()) return;
    for (auto& [Text, Count] : Noted())
        if (Text == Told) {
            ++Count;
            return;
        }
    Noted().emplace_back(Told, 1);
}

void AskWithin(const std::string& Limit, const std::string& ErrLine) { AskAgain(Limit, ErrLine); }

std::string TakeMadeLess() {
    std::string Message;
    for (const auto& [Text, Count] : Noted()) {
        if (!Message.empty()) Message += "\r\n";
        Message += Text;
        // A sentence noted three times is shown once, followed by its count.
        if (Count > 1) Message += " (" + std::to_string(Count) + "×)";
    }
    Noted().clear();
    return Message;
}

void TellMadeLess() {
    if (const std::string Message = TakeMadeLess(); !Message.empty()) ShowMessage(Message);
}

void ForgetMadeLess() { Noted().clear(); }
