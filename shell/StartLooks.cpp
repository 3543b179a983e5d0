#include "shell/StartLooks.h"

#include <dirent.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "core/MainWindow.h"

std::function<void(const std::string&)> BeforeFolderLook;
std::function<void(const std::string&)> AfterFolderLook;

namespace {

// What a look shares with the start: only whether it ended. The look owns its share
// with the start, so a look that ends long after the start (or never) touches nothing
// else.
struct TLook {
    std::atomic<bool> Done{false};
};

// Reads the folder through as the clean-up will: a folder that answers this answers it.
void ReadThrough(const std::string& Folder) {
    DIR* dir = ::opendir(Folder.c_str());
    if (!dir) return;
    while (::readdir(dir)) {
    }
    ::closedir(dir);
}

}  // namespace

std::vector<std::string> FoldersThatAnswer(const std::vector<std::string>& Folders) {
    std::vector<std::shared_ptr<TLook>> looks;
    for (const std::string& folder : Folders) {
        auto look = std::make_shared<TLook>();
        looks.push_back(look);
        const auto run = [look, folder, before = BeforeFolderLook, after = AfterFolderLook] {
            if (before) before(folder);
            ReadThrough(folder);
            look->Done.store(true, std::memory_order_release);
            if (after) after(folder);
        };
        try {
            std::thread(run).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the folder is looked at here.
            run();
        }
    }
    const auto allDone = [&looks] {
        for (const auto& l : looks)
            if (!l->Done.load(std::memory_order_acquire)) return false;
        return true;
    };
    for (int moment = 0; moment < StartLookMoments && !allDone(); ++moment) MainWindow().WaitAMoment();
    std::vector<std::string> answered;
    for (size_t i = 0; i < Folders.size(); ++i)
        if (looks[i]->Done.load(std::memory_order_acquire)) answered.push_back(Folders[i]);
    return answered;
}
