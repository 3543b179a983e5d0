#include "shell/AutoSaveSlots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>

#include "core/AutoSaveFile.h"
#include "core/FileLock.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "formats/UniYDF.h"
#include "platform/Dialogs.h"
#include "shell/Main.h"

namespace {

std::unique_ptr<TFileLock> Mine;
// The marks of left copies, held while they are offered.
std::map<std::string, std::unique_ptr<TFileLock>> Left;

std::string MarkOf(const std::string& Copy) {
    const size_t slash = Copy.find_last_of('/');
    return Copy.substr(0, slash + 1) + "." + Copy.substr(slash + 1) + ".running";
}

bool Exists(const std::string& Path, struct stat* St = nullptr) {
    struct stat st;
    if (::lstat(Path.c_str(), &st) != 0) return false;
    if (St) *St = st;
    return true;
}

// The copy as the system tells it (file, size, time of its writing); "" when none is there.
std::string CopyIdentity(const std::string& Copy) {
    struct stat st;
    if (!Exists(Copy, &st) || !S_ISREG(st.st_mode)) return {};
    return "copy " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) +
           " " + std::to_string(int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
}

// The program that takes a slot notes in its mark which copy was there before it: a
// program killed before its first autosave leaves that older copy, which is not its work.
void NoteCopyBefore(const std::string& Mark, const std::string& Copy) {
    const int fd = ::open(Mark.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    const std::string text = CopyIdentity(Copy) + "\n";
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        WriteLog("Err:Autosave mark not written (" + Mark + ")");
    ::close(fd);
}

// The copy is the one that was there when the mark's program took the slot.
bool CopyFromBefore(const std::string& Mark, const std::string& Copy) {
    const int fd = ::open(Mark.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    const std::string before = CopyIdentity(Copy);
    return n > 0 && !before.empty() && std::string(buf, size_t(n)) == before + "\n";
}

std::string TimeText(time_t T) {
    std::tm parts{};
    localtime_r(&T, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%04d %d:%02d:%02d", parts.tm_mday, parts.tm_mon + 1,
                  parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

}  // namespace

std::vector<std::string> ClaimAutoSaveSlot() {
    EndAutoSaveSlot();
    int mine = -1;
    std::vector<std::pair<time_t, std::string>> left;
    for (int s = 0; s < AutoSaveSlots; ++s) {
        const std::string copy = AutoSaveSlotPath(s), mark = MarkOf(copy);
        const bool marked = Exists(mark);
        auto lock = std::make_unique<TFileLock>();
        // Held: a running program's slot.
        if (!lock->TakeLockFile(mark, false)) continue;
        struct stat st;
        if (marked && Exists(copy, &st) && S_ISREG(st.st_mode) && !CopyFromBefore(mark, copy)) {
            left.emplace_back(st.st_mtime, copy);
            Left[copy] = std::move(lock);
        } else if (mine < 0) {
            mine = s;
            Mine = std::move(lock);
            NoteCopyBefore(mark, copy);
        } else {
            lock->Release();
        }
    }
    SetAutoSaveSlot(std::max(mine, 0));
    WriteLog("Sys:Autosave into " + AutoSavePath() + (mine < 0 ? ", no mark in the program folder" : ""));
    std::sort(left.begin(), left.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
    std::vector<std::string> copies;
    for (const auto& l : left) copies.push_back(l.second);
    return copies;
}

bool OfferLeftCopies(TMainForm& F, const std::vector<std::string>& Copies) {
    bool opened = false;
    for (const std::string& copy : Copies) {
        auto it = Left.find(copy);
        if (it == Left.end()) continue;
        struct stat st;
        if (opened || !Exists(copy, &st)) continue;
        WriteLog("Sys:Recovery copy left by a program that did not end (" + copy + ")");
        const int answer =
            MessageDlg("Program, který nebyl řádně ukončen, zanechal záložní kopii své práce:\r\n" + copy + " (" +
                           TimeText(st.st_mtime) + ")\r\n\r\nAno: otevřít ji\r\nNe: ponechat ji na příští spuštění",
                       TMsgDlgType::mtConfirmation, mbYes | mbNo);
        if (answer != mrYes) {
            WriteLog("Usr:Recovery copy kept");
            continue;
        }
        WriteLog("Usr:Recovery copy opened");
        Osy Min, Max;
        if (!F.ReadJob(copy, TYdfLoadOptions::Whole(Glob.ReadYdfCfg), Min, Max)) continue;
        // Its work is in this window now (and in this program's own copy from its next
        // autosave on): the slot is free again.
        it->second->Release();
        Left.erase(it);
        opened = true;
        MainVars.FileSaved = false;
    }
    // The others keep their marks for the next start.
    for (auto& l : Left) l.second->LeaveFile();
    Left.clear();
    return opened;
}

void EndAutoSaveSlot() {
    for (auto& l : Left) l.second->LeaveFile();
    Left.clear();
    Mine.reset();
}
