/*
 * Keeps one installed desktop pointer and falls back to a process-wide headless desktop whenever
 * none is installed.
 */
#include "platform/Desktop.h"

#include "platform/Http.h"
#include "platform/Programs.h"

std::string THeadlessDesktop::ClipboardText() { return Clip; }
void THeadlessDesktop::SetClipboardText(const std::string& Text) { Clip = Text; }
bool THeadlessDesktop::StartProgram(const std::string& Program, const std::string& Param) {
    return SpawnDetached(Program, Param);
}
bool THeadlessDesktop::OpenDocument(const std::string&) { return false; }
std::unique_ptr<THttpClient> THeadlessDesktop::MakeHttpClient() { return nullptr; }

namespace {

THeadlessDesktop& Headless() {
    // Made on first use and kept for the whole process, so its clipboard text lasts between calls.
    static THeadlessDesktop D;
    return D;
}

TDesktop* Installed = nullptr;

}  // namespace

TDesktop& Desktop() { return Installed ? *Installed : Headless(); }

TDesktop* SetDesktop(TDesktop* D) {
    TDesktop* Previous = Installed;
    Installed = D;
    // Returns nullptr while the headless one was in use, so passing the result back restores it.
    return Previous;
}

void ResetDesktop() {
    Installed = nullptr;
    Headless().SetClipboardText(std::string());
}
