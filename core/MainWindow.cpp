/*
 * Keeps the installed main window behind MainWindow() and supplies a do-nothing window for
 * whenever none is installed, so callers never test for null. SetMainWindow swaps the pointer, and
 * passing nullptr goes back to the do-nothing window. The do-nothing window answers every query
 * with false, -1 or an empty string and leaves reference arguments untouched. It still waits real
 * time and still reads folders through.
 */
#include "core/MainWindow.h"

#include <time.h>

#include "platform/Files.h"

namespace {

// Where no window is: nothing shown, nothing chosen, no snapshot, no debug mode, no job
// saved, no stop asked; a place or size asked for is left as the caller had it.
class TNoWindow final : public TMainWindow {
public:
    void ShowPointer(TCursor) override {}
    void ShowPrompt(const std::string&) override {}
    std::string PromptShown() override { return {}; }
    void MarkInputInvalid() override {}
    bool HasSnapshot(const std::string&) override { return false; }
    bool BackToSnapshot(const std::string&, bool) override { return false; }
    void DropSnapshot(const std::string&) override {}
    void NewStep(const std::string&) override {}
    void UndoSizeChanged() override {}
    void SettingsApplied() override {}
    bool EndWork() override { return false; }
    void RefillOpsList() override {}
    // -1 means no row is chosen.
    int OpsRowChosen() override { return -1; }
    void RefreshLayerPanel() override {}
    void RedrawView() override {}
    void ShowSelectedCount(int) override {}
    void ShowObjAdr(const TObjHeader*) override {}
    void ListSelectedAdr(const TObjHeader*) override {}
    void ListPickedAdr(const TObjHeader*) override {}
    bool InDebugMode() override { return false; }
    void RunKeyword(const std::string&) override {}
    void ShowPanelLayer(const std::string&, uint32_t) override {}
    // Left untouched, so the caller's values stand.
    void Corner(int32_t&, int32_t&) override {}
    void Size(int32_t&, int32_t&) override {}
    bool GridShown() override { return false; }
    void SetGridShown(bool) override {}
    void DrawingAreaOnScreen(int32_t&, int32_t&, int32_t&, int32_t&) override {}
    void TakeFocus() override {}
    bool SaveJob(const std::string&, bool, bool) override { return false; }
    bool ShowWork(int, const std::string&) override { return false; }
    void WaitAMoment() override { SleepAMoment(); }
    std::function<void(const std::string&)> FolderLook() override { return ReadFolderThrough; }
};

TNoWindow None;
// Starts at the do-nothing window, so MainWindow() works before any window installs itself.
TMainWindow* Installed = &None;

}  // namespace

TMainWindow& MainWindow() { return *Installed; }

void SleepAMoment() {
    // Fifty million nanoseconds is a wait of 50 ms; the remaining-time argument is null, so a
    // signal can cut the wait short.
    const timespec t{0, 50 * 1000000L};
    ::nanosleep(&t, nullptr);
}

void SetMainWindow(TMainWindow* W) { Installed = W ? W : &None; }

TMainWindow& NoMainWindow() { return None; }
