// A window a test stands over the one installed (the real main window of a harness, or
// none): installed on construction, it passes every member to the window under it, so
// the program goes on as it would, and a test overrides only what it watches (the
// progress of long work). The window before is put back on destruction. Without a window
// under it, the window that does nothing answers.
//
//   struct TBarWatch : TWindowOver {
//       bool ShowWork(int Percent, const std::string& Text) override { ... }
//   } Watch;
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "core/MainWindow.h"

class TWindowOver : public TMainWindow {
public:
    TWindowOver() : Under(MainWindow()) { SetMainWindow(this); }
    ~TWindowOver() override { SetMainWindow(&Under); }
    TWindowOver(const TWindowOver&) = delete;
    TWindowOver& operator=(const TWindowOver&) = delete;

    void ShowPointer(TCursor C) override { Under.ShowPointer(C); }
    void ShowPrompt(const std::string& Text) override { Under.ShowPrompt(Text); }
    std::string PromptShown() override { return Under.PromptShown(); }
    void MarkInputInvalid() override { Under.MarkInputInvalid(); }
    bool HasSnapshot(const std::string& Keyword) override { return Under.HasSnapshot(Keyword); }
    bool BackToSnapshot(const std::string& Keyword, bool Drop) override { return Under.BackToSnapshot(Keyword, Drop); }
    void DropSnapshot(const std::string& Keyword) override { Under.DropSnapshot(Keyword); }
    void NewStep(const std::string& Keyword) override { Under.NewStep(Keyword); }
    void UndoSizeChanged() override { Under.UndoSizeChanged(); }
    void SettingsApplied() override { Under.SettingsApplied(); }
    void RefillOpsList() override { Under.RefillOpsList(); }
    int OpsRowChosen() override { return Under.OpsRowChosen(); }
    void RefreshLayerPanel() override { Under.RefreshLayerPanel(); }
    void RedrawView() override { Under.RedrawView(); }
    void ShowSelectedCount(int Count) override { Under.ShowSelectedCount(Count); }
    void ShowObjAdr(const TObjHeader* Adr) override { Under.ShowObjAdr(Adr); }
    void ListSelectedAdr(const TObjHeader* Adr) override { Under.ListSelectedAdr(Adr); }
    void ListPickedAdr(const TObjHeader* Adr) override { Under.ListPickedAdr(Adr); }
    bool InDebugMode() override { return Under.InDebugMode(); }
    void RunKeyword(const std::string& Keyword) override { Under.RunKeyword(Keyword); }
    void ShowPanelLayer(const std::string& Name, uint32_t Color) override { Under.ShowPanelLayer(Name, Color); }
    void Corner(int32_t& Left, int32_t& Top) override {
        Left = Top = 0;
        Under.Corner(Left, Top);
    }
    void Size(int32_t& Width, int32_t& Height) override {
        Width = Height = 0;
        Under.Size(Width, Height);
    }
    bool GridShown() override { return Under.GridShown(); }
    void SetGridShown(bool On) override { Under.SetGridShown(On); }
    void DrawingAreaOnScreen(int32_t& Left, int32_t& Top, int32_t& Width, int32_t& Height) override {
        Left = Top = Width = Height = 0;
        Under.DrawingAreaOnScreen(Left, Top, Width, Height);
    }
    void TakeFocus() override { Under.TakeFocus(); }
    bool SaveJob(const std::string& File, bool AllObjects, bool Pack) override {
        return Under.SaveJob(File, AllObjects, Pack);
    }
    bool ShowWork(int Percent, const std::string& Text) override { return Under.ShowWork(Percent, Text); }
    bool EndWork() override { return Under.EndWork(); }
    void WaitAMoment() override { Under.WaitAMoment(); }
    std::function<void(const std::string&)> FolderLook() override { return Under.FolderLook(); }

protected:
    // The window under this one (the window that does nothing when there was none).
    TMainWindow& Under;
};

// The window under it, with the moments of a wait (TMainWindow::WaitAMoment) counted
// instead of waited: no time passes, and each moment runs Each with the count so far.
class TMomentsCounted : public TWindowOver {
public:
    int Count = 0;
    std::function<void(int Count)> Each;
    void WaitAMoment() override {
        ++Count;
        if (Each) Each(Count);
    }
};

// The window under it, with its progress of long work shown by Show instead: Show
// answers whether the user asked to stop (the bar's going at the work's end is Percent -1).
class TWorkShownBy : public TWindowOver {
public:
    explicit TWorkShownBy(std::function<bool(int Percent, const std::string& Text)> Show) : Show(std::move(Show)) {}
    bool ShowWork(int Percent, const std::string& Text) override { return Show(Percent, Text); }
    bool EndWork() override { return Show(-1, ""); }

private:
    std::function<bool(int, const std::string&)> Show;
};
