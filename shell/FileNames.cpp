/*
 * Path helpers built on std::filesystem, plus the shared confirmation and format reports used by
 * the file commands. The path helpers only take names apart and never look at the disk.
 */
#include "shell/FileNames.h"

#include <filesystem>

#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"

namespace fs = std::filesystem;

namespace FileCmd {

std::string Folder(const std::string& File) { return fs::path(File).parent_path().string(); }
std::string Stem(const std::string& File) { return fs::path(File).stem().string(); }

// Keeps the leading dot and lowers only ASCII letters, so "Part.DXF" gives ".dxf"; other bytes of
// a UTF-8 name pass unchanged.
std::string LowerExt(const std::string& File) {
    std::string e = fs::path(File).extension().string();
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return e;
}

// Ext is added only when the name has no extension at all: "a" with ".dxf" gives "a.dxf", while
// "a.txt" stays as it is.
std::string WithExt(const std::string& File, const char* Ext) {
    return fs::path(File).extension().empty() ? File + Ext : File;
}

bool Confirm(int MsgNo) {
    const int r = MessageDlg(Msg[MsgNo], TMsgDlgType::mtConfirmation, mbYesNo);
    return r == mrYes || r == mrOk;
}

void WrongExtension(const std::string& Ext) { WriteLog("Err:Wrong extension (" + Ext + ")"); }

void NotAvailable(const std::string& Ext) {
    WriteLog("Err:Format not available (" + Ext + ")");
    ShowMessage("Formát " + Ext + " není k dispozici");
}

}  // namespace FileCmd
