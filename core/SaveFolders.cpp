#include "core/SaveFolders.h"

#include <algorithm>
#include <filesystem>

#include "core/Glob.h"
#include "core/InputFile.h"
#include "core/TextFile.h"
#include "core/UniLog.h"

namespace {

std::string ListFile() { return ProgramDir + "/SaveFolders"; }

// Absolute, without "." and ".." and without a separator at its end.
std::string Normal(const std::string& Folder) {
    std::error_code ec;
    std::string f = std::filesystem::absolute(Folder, ec).lexically_normal().string();
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return ec ? std::string() : f;
}

// The list's own write makes a temporary file too: in the program folder, noted nowhere.
bool Noting = false;

}  // namespace

std::vector<std::string> SaveFolders() {
    std::vector<std::string> folders;
    if (ProgramDir.empty()) return folders;
    std::string bytes;
    // A list that is no file or too large is left as it is; it is rewritten whole by the
    // next note.
    if (ReadInputFile(ListFile(), 1 << 20, bytes).State != TInputState::Ok) return folders;
    for (const std::string& l : SplitTextLines(bytes))
        if (!l.empty() && l[0] == '/' && folders.size() < SaveFoldersKept &&
            std::find(folders.begin(), folders.end(), l) == folders.end())
            folders.push_back(l);
    return folders;
}

void NoteSaveFolder(const std::string& Folder) {
    if (Noting || ProgramDir.empty() || Folder.empty()) return;
    const std::string folder = Normal(Folder);
    if (folder.empty() || folder == Normal(ProgramDir)) return;
    // Read again each time: another program on this program folder notes its folders too.
    std::vector<std::string> folders = SaveFolders();
    if (!folders.empty() && folders.front() == folder) return;
    std::erase(folders, folder);
    folders.insert(folders.begin(), folder);
    if (folders.size() > SaveFoldersKept) folders.resize(SaveFoldersKept);
    Noting = true;
    if (!WriteTextLinesSafe(ListFile(), folders)) WriteLog("Err:FAILED Save folder list (" + ListFile() + ")");
    Noting = false;
}
