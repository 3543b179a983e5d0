/*
 * Reads and writes the settings file in the program folder. Reading passes the path to
 * FileToGlobalCfg, then reports either its refusal or the notes it made. Writing puts the version
 * line ahead of GlobalCfgText(true) and saves it through WriteFileSafe.
 */
#include "shell/DefaultCfg.h"

#include "core/Glob.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"

std::string DefaultCfgPath() { return ProgramDir + "/Default.cfg"; }

void ReadDefaultCfg() {
    TReadNotes notes;
    const std::string path = DefaultCfgPath();
    TReadRefusal refusal;
    if (!FileToGlobalCfg(path, &notes, &refusal)) {
        // A refusal that found no file at all returns with no message and no log line.
        if (!refusal.FoundNothing()) ShowMessage(refusal.Text());
        return;
    }
    // Empty notes mean every line was read as written, so nothing is logged or shown.
    if (notes.Empty()) return;
    WriteLog(notes.LogLine("CFG"));
    ShowMessage(notes.Message(path));
}

bool WriteDefaultCfg() { return WriteDefaultCfgTo(DefaultCfgPath()); }

bool WriteDefaultCfgTo(const std::string& path) {
    if (!WriteFileSafe(path, std::string(DefaultCfgVersionLine) + "\r\n" + GlobalCfgText(true))) {
        WriteLog("Err:FAILED Save CFG (" + path + ")");
        ShowFileNotWritten(path);
        return false;
    }
    return true;
}
