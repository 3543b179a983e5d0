#include "shell/Main.h"

#include <string>

#include "core/CommandLine.h"
#include "core/Global.h"
#include "core/PanelHooks.h"
#include "core/SetCfg.h"
#include "core/ViewHooks.h"
#include "core/WorkProgress.h"
#include "shell/MainWindowHooks.h"
#include "shell/WorkShow.h"

TMainForm* MainForm = nullptr;

namespace {
// A typed number that did not parse marks the command line.
void MarkInvalidInput() {
    if (MainForm && MainForm->ComLine2) MainForm->ComLine2->Caption += " = INVALID";
}

// The debug panel's address label and memo, when the main form has them.
void ShowObjAdr(const TObjHeader* p) {
    if (!MainForm) return;
    if (TLabel* l = MainForm->Find<TLabel>("labObjAdr")) l->Caption = std::to_string(uintptr_t(p));
}
void ListSelectedAdr(const TObjHeader* p) {
    if (!MainForm) return;
    if (TMemo* m = MainForm->Find<TMemo>("MemoDebugOps"); m && m->Visible) m->Lines.push_back(std::to_string(uintptr_t(p)));
}
void ListPickedAdr(const TObjHeader* p) {
    if (MainForm && MainForm->DebugMode && MainForm->MemoDebugOps)
        MainForm->MemoDebugOps->Lines.push_back(std::to_string(uintptr_t(p)));
}

// The command line, the view and the panels as the commands and the machining code
// reach them; each does nothing once the form is gone.
void SetCommandPrompt(const std::string& Text) {
    if (MainForm && MainForm->ComLine2) MainForm->ComLine2->Caption = Text;
}
std::string CommandPrompt() {
    return MainForm && MainForm->ComLine2 ? MainForm->ComLine2->Caption : std::string();
}
void RedrawChangedView() {
    if (MainForm) MainForm->RedrawIfChanged();
}
void ShowSelectedCount(int Count) {
    if (MainForm && MainForm->PanelSelect) MainForm->PanelSelect->Caption = std::to_string(Count);
}
void UpdateLayerPanel() {
    if (MainForm) MainForm->LayPanelUpdate();
}
}  // namespace

TMainForm::TMainForm() : TForm("MainForm") {
    MainForm = this;
    CreateCommandLineControls();
    CreateUndoControls();
    CreateMainWindowControls();
    OnKeyPress = [this](char32_t& Key) { FormKeyPress(Key); };
    OnMarkInvalidInput = &MarkInvalidInput;
    // The drawing walks show what they did on this window.
    RedrawViewHook = &RedrawChangedView;
    ShowSelectionCountHook = &ShowSelectedCount;
    ShowObjAdrHook = &ShowObjAdr;
    ListSelectedAdrHook = &ListSelectedAdr;
    ListPickedAdrHook = &ListPickedAdr;
    WorkShow = &ShowWorkOnMainForm;
    // The machining side reaches this window through the kernel's hooks.
    InstallMainWindowHooks();
    SetPromptHook = &SetCommandPrompt;
    GetPromptHook = &CommandPrompt;
    LayerPanelHook = &UpdateLayerPanel;
    // Reading a settings block with another ring size empties the ring, as the
    // settings dialog does.
    OnCfgMaxUndoChanged = [this] { FreeUndoSlots(); };
}

TMainForm::~TMainForm() {
    if (OnMarkInvalidInput == &MarkInvalidInput) OnMarkInvalidInput = nullptr;
    OnCfgMaxUndoChanged = nullptr;
    if (MainForm == this) {
        MainForm = nullptr;
        WorkShow = nullptr;
        RemoveMainWindowHooks();
    }
}
