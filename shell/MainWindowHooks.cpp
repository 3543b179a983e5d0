/*
 * Fits the main form to the kernel's plain function hooks: each hook forwards to the global
 * MainForm, and when there is no form (or no operations list or drawing panel) it does nothing or
 * returns false or -1. InstallMainWindowHooks points every hook variable at these forwarders.
 * RemoveMainWindowHooks sets them back to null or empty.
 */
#include "shell/MainWindowHooks.h"

#include <string>

#include "core/CommandSnapshot.h"
#include "core/MainCursor.h"
#include "core/MainWindowHooks.h"
#include "core/OpsPanelHooks.h"
#include "shell/Main.h"

namespace {

void SetCursor(TCursor C) {
    if (MainForm) MainForm->Cursor = C;
}

bool HasSnapshot(const std::string& Keyword) { return MainForm && MainForm->HasUndoSnapshot(Keyword); }
bool BackToSnapshot(const std::string& Keyword, bool Drop) {
    return MainForm && MainForm->BackToUndoSnapshot(Keyword, Drop);
}
void DropSnapshot(const std::string& Keyword) {
    if (MainForm) MainForm->DropUndoSnapshot(Keyword);
}

void RefreshOps() {
    if (MainForm) MainForm->CamOpsToPanel();
}
// Gives -1, the same value as no chosen row, when the form or its operations list is missing.
int ChosenRow() { return MainForm && MainForm->ListBoxOps ? MainForm->ListBoxOps->ItemIndex : -1; }

bool DebugMode() { return MainForm && MainForm->DebugMode; }
void RunKeyword(const std::string& Keyword) {
    if (MainForm) MainForm->RunMenuKeyword(Keyword);
}
void ShowPanelLayer(const std::string& Name, uint32_t Color) {
    if (!MainForm || !MainForm->PanelDraw) return;
    MainForm->PanelDraw->Caption = Name;
    MainForm->PanelDraw->Color = Color;
}
// Without a form it returns false and leaves Left and Top as the caller passed them.
bool Corner(int32_t& Left, int32_t& Top) {
    if (!MainForm) return false;
    Left = MainForm->Left;
    Top = MainForm->Top;
    return true;
}
void Focus() {
    if (MainForm) MainForm->SetFocus();
}

}  // namespace

void InstallMainWindowHooks() {
    SetMainCursorHook = &SetCursor;
    CommandSnapshotHooks = {&HasSnapshot, &BackToSnapshot, &DropSnapshot};
    RefreshOpsPanelHook = &RefreshOps;
    ChosenOpsRowHook = &ChosenRow;
    DebugModeHook = &DebugMode;
    RunKeywordHook = &RunKeyword;
    ShowPanelLayerHook = &ShowPanelLayer;
    MainWindowCornerHook = &Corner;
    FocusMainWindowHook = &Focus;
}

void RemoveMainWindowHooks() {
    SetMainCursorHook = nullptr;
    // The empty braces clear all three snapshot hooks in one step.
    CommandSnapshotHooks = {};
    RefreshOpsPanelHook = nullptr;
    ChosenOpsRowHook = nullptr;
    DebugModeHook = nullptr;
    RunKeywordHook = nullptr;
    ShowPanelLayerHook = nullptr;
    MainWindowCornerHook = nullptr;
    FocusMainWindowHook = nullptr;
}
