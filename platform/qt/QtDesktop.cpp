/*
 * Passes each desktop service to its Qt helper: clipboard text, document opening and HTTP clients,
 * with programs started through SpawnDetached.
 */
#include "platform/qt/QtDesktop.h"

#include "platform/Http.h"
#include "platform/Programs.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtHttp.h"

std::string TQtDesktop::ClipboardText() { return QtClipboardText(); }
void TQtDesktop::SetClipboardText(const std::string& Text) { SetQtClipboardText(Text); }
bool TQtDesktop::StartProgram(const std::string& Program, const std::string& Param) {
    return SpawnDetached(Program, Param);
}
bool TQtDesktop::OpenDocument(const std::string& Path) { return QtOpenDocument(Path); }
std::unique_ptr<THttpClient> TQtDesktop::MakeHttpClient() { return MakeQtHttpClient(); }

void InstallQtDesktop() {
    // Built on the first call only; later calls pass SetDesktop this same object again.
    static TQtDesktop D;
    SetDesktop(&D);
}
