// A window a test stands over the one installed (the real main window of a harness, or
// none): installed on construction, it passes every member to the window under it, so
// the program goes on as it would, and a test overrides only what it watches (the
// progress of long work). The window before is put back on destruction. Without a window
// under it, it answers as no window would: nothing shown, nothing chosen, no snapshot.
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
    ~TWindowOver() override { SetMainWindow(Under); }
    TWindowOver(const TWindowOver&) = delete;
    TWindowOver& operator=(const TWindowOver&) = delete;

    void ShowPointer(TCursor C) override {
        if (Under) Under->ShowPointer(C);
    }
    void ShowPrompt(const std::string& Text) override {
        if (Under) Under->ShowPrompt(Text);
    }
    std::string PromptShown() override { return Under ? Under->PromptShown() : ""; }
    void MarkInputInvalid() override {
        if (Under) Under->MarkInputInvalid();
    }
    bool HasSnapshot(const std::string& Keyword) override { return Under && Under->HasSnapshot(Keyword); }
    bool BackToSnapshot(const std::string& Keyword, bool Drop) override {
        return Under && Under->BackToSnapshot(Keyword, Drop);
    }
    void DropSnapshot(const std::string& Keyword) override {
        if (Under) Under->DropSnapshot(Keyword);
    }
    void NewStep(const std::string& Keyword) override {
        if (Under) Under->NewStep(Keyword);
    }
    void UndoSizeChanged() override {
        if (Under) Under->UndoSizeChanged();
    }
    void RefillOpsList() override {
        if (Under) Under->RefillOpsList();
    }
    int OpsRowChosen() override { return Under ? Under->OpsRowChosen() : -1; }
    void RefreshLayerPanel() override {
        if (Under) Under->RefreshLayerPanel();
    }
    void RedrawView() override {
        if (Under) Under->RedrawView();
    }
    void ShowSelectedCount(int Count) override {
        if (Under) Under->ShowSelectedCount(Count);
    }
    void ShowObjAdr(const TObjHeader* Adr) override {
        if (Under) Under->ShowObjAdr(Adr);
    }
    void ListSelectedAdr(const TObjHeader* Adr) override {
        if (Under) Under->ListSelectedAdr(Adr);
    }
    void ListPickedAdr(const TObjHeader* Adr) override {
        if (Under) Under->ListPickedAdr(Adr);
    }
    bool InDebugMode() override { return Under && Under->InDebugMode(); }
    void RunKeyword(const std::string& Keyword) override {
        if (Under) Under->RunKeyword(Keyword);
    }
    void ShowPanelLayer(const std::string& Name, uint32_t Color) override {
        if (Under) Under->ShowPanelLayer(Name, Color);
    }
    void Corner(int32_t& Left, int32_t& Top) override {
        Left = Top = 0;
        if (Under) Under->Corner(Left, Top);
    }
    void Size(int32_t& Width, int32_t& Height) override {
        Width = Height = 0;
        if (Under) Under->Size(Width, Height);
    }
    bool GridShown() override { return Under && Under->GridShown(); }
    void SetGridShown(bool On) override {
        if (Under) Under->SetGridShown(On);
    }
    void DrawingAreaOnScreen(int32_t& Left, int32_t& Top, int32_t& Width, int32_t& Height) override {
        Left = Top = Width = Height = 0;
        if (Under) Under->DrawingAreaOnScreen(Left, Top, Width, Height);
    }
    void TakeFocus() override {
        if (Under) Under->TakeFocus();
    }
    bool SaveJob(const std::string& File, bool AllObjects, bool Pack) override {
        return Under && Under->SaveJob(File, AllObjects, Pack);
    }
    bool ShowWork(int Percent, const std::string& Text) override {
        return Under && Under->ShowWork(Percent, Text);
    }

protected:
    // The window under this one; nullptr when there was none.
    TMainWindow* const Under;
};

// The window under it, with its progress of long work shown by Show instead: Show
// answers whether the user asked to stop.
class TWorkShownBy : public TWindowOver {
public:
    explicit TWorkShownBy(std::function<bool(int Percent, const std::string& Text)> Show) : Show(std::move(Show)) {}
    bool ShowWork(int Percent, const std::string& Text) override { return Show(Percent, Text); }

private:
    std::function<bool(int, const std::string&)> Show;
};
