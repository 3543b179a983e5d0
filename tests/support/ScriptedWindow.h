// The main window's stand-in for tests without one: installs itself as the window on
// construction (and puts the one before back on destruction), keeps what the kernel,
// the commands and the machining side asked of it, and answers from what the test set.
//
//   TScriptedWindow W;
//   W.Snapshots = {"POINT"};         // the undo ring holds a snapshot of POINT
//   ... run the code ...
//   EXPECT_EQ(W.Keywords, std::vector<std::string>{"CONTOUR"});
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/MainWindow.h"
#include "platform/Files.h"

class TScriptedWindow : public TMainWindow {
public:
    TScriptedWindow() : Previous(&MainWindow()) { SetMainWindow(this); }
    ~TScriptedWindow() override { SetMainWindow(Previous); }
    TScriptedWindow(const TScriptedWindow&) = delete;
    TScriptedWindow& operator=(const TScriptedWindow&) = delete;

    // What was shown or asked for.
    TCursor Pointer = TCursor::crDefault;
    std::string Prompt;
    int OpsRefills = 0, LayerRefreshes = 0, Redraws = 0, Focused = 0, InvalidMarks = 0, UndoSizeChanges = 0,
        SettingsApplications = 0;
    int SelectedCount = -1;
    std::vector<const TObjHeader*> Adrs, SelectedAdrs, PickedAdrs;
    std::vector<std::string> Keywords;
    std::string PanelLayer;
    uint32_t PanelColor = 0;
    std::vector<std::string> SavedJobs;  // "File all|selection packed|plain"
    // The answers: the keywords whose snapshots the undo ring holds, newest last; the
    // chosen row; debug mode; the corner and size; the grid switch; whether a job is
    // written.
    std::vector<std::string> Snapshots;
    int ChosenRow = -1;
    bool Debug = false;
    int32_t Left = 0, Top = 0, Width = 800, Height = 600;
    bool Grid = false;
    bool SaveWorks = true;

    // The drawing area on the screen.
    int32_t AreaLeft = 0, AreaTop = 0, AreaWidth = 0, AreaHeight = 0;
    void DrawingAreaOnScreen(int32_t& L, int32_t& T, int32_t& W, int32_t& H) override {
        L = AreaLeft;
        T = AreaTop;
        W = AreaWidth;
        H = AreaHeight;
    }

    void ShowPointer(TCursor C) override { Pointer = C; }
    void ShowPrompt(const std::string& Text) override { Prompt = Text; }
    std::string PromptShown() override { return Prompt; }
    void MarkInputInvalid() override { ++InvalidMarks; }
    bool HasSnapshot(const std::string& Keyword) override { return !Snapshots.empty() && Snapshots.back() == Keyword; }
    bool BackToSnapshot(const std::string& Keyword, bool Drop) override {
        if (!HasSnapshot(Keyword)) return false;
        if (Drop) Snapshots.pop_back();
        return true;
    }
    void DropSnapshot(const std::string& Keyword) override {
        if (HasSnapshot(Keyword)) Snapshots.pop_back();
    }
    // A new step for each change: the stand-in keeps no drawing to compare, so every
    // change gets one.
    void NewStep(const std::string& Keyword) override { Snapshots.push_back(Keyword); }
    void UndoSizeChanged() override { ++UndoSizeChanges; }
    void SettingsApplied() override { ++SettingsApplications; }
    void RefillOpsList() override { ++OpsRefills; }
    int OpsRowChosen() override { return ChosenRow; }
    void RefreshLayerPanel() override { ++LayerRefreshes; }
    void RedrawView() override { ++Redraws; }
    void ShowSelectedCount(int Count) override { SelectedCount = Count; }
    void ShowObjAdr(const TObjHeader* Adr) override { Adrs.push_back(Adr); }
    void ListSelectedAdr(const TObjHeader* Adr) override { SelectedAdrs.push_back(Adr); }
    void ListPickedAdr(const TObjHeader* Adr) override { PickedAdrs.push_back(Adr); }
    bool InDebugMode() override { return Debug; }
    void RunKeyword(const std::string& Keyword) override { Keywords.push_back(Keyword); }
    void ShowPanelLayer(const std::string& Name, uint32_t Color) override {
        PanelLayer = Name;
        PanelColor = Color;
    }
    void Corner(int32_t& L, int32_t& T) override {
        L = Left;
        T = Top;
    }
    void Size(int32_t& W, int32_t& H) override {
        W = Width;
        H = Height;
    }
    bool GridShown() override { return Grid; }
    void SetGridShown(bool On) override { Grid = On; }
    void TakeFocus() override { ++Focused; }
    bool SaveJob(const std::string& File, bool AllObjects, bool Pack) override {
        SavedJobs.push_back(File + (AllObjects ? " all" : " selection") + (Pack ? " packed" : " plain"));
        return SaveWorks;
    }

    // Long work: each showing as "Text Percent" (the end as " -1"), and Escape pressed at
    // the showing numbered EscapeAt (counted from 1 in WorkShown; 0: never).
    std::vector<std::string> WorkShown;
    int EscapeAt = 0;
    bool ShowWork(int Percent, const std::string& Text) override {
        WorkShown.push_back(Text + " " + std::to_string(Percent));
        return EscapeAt > 0 && int(WorkShown.size()) == EscapeAt;
    }
    // The bar's going is a showing too: Escape may come with it.
    bool EndWork() override { return ShowWork(-1, ""); }
    // Moments waited: counted, none of the clock's.
    int Moments = 0;
    void WaitAMoment() override { ++Moments; }
    // A folder looked at: read through, as by the program.
    std::function<void(const std::string&)> FolderLook() override { return ReadFolderThrough; }

private:
    TMainWindow* Previous;
};
