#include "shell/StartLooks.h"

#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "core/MainWindow.h"

namespace {

// What a look shares with the start: only whether it ended. The look owns its share
// with the start, so a look that ends long after the start (or never) touches nothing
// else.
struct TLook {
    std::atomic<bool> Done{false};
};

}  // namespace

std::vector<std::string> FoldersThatAnswer(const std::vector<std::string>& Folders) {
    // A copy for each look: a look held by a share that does not answer keeps its own
    // thread and its copy, never the window.
    const std::function<void(const std::string&)> lookAt = MainWindow().FolderLook();
    std::vector<std::shared_ptr<TLook>> looks;
    for (const std::string& folder : Folders) {
        auto look = std::make_shared<TLook>();
        looks.push_back(look);
        const auto run = [look, folder, lookAt] {
            if (lookAt) lookAt(folder);
            look->Done.store(true, std::memory_order_release);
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
