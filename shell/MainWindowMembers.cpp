// The main form as the window the kernel, the commands and the machining side reach
// (core/MainWindow.h).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Glob.h"
#include "core/MainCursor.h"
#include "core/MainVars.h"
#include "formats/UniYDF.h"
#include "platform/Files.h"
#include "shell/Main.h"
#include "shell/SaveConflict.h"

void TMainForm::ShowPointer(TCursor C) { Cursor = C; }

void TMainForm::ShowPrompt(const std::string& Text) {
    if (ComLine2) ComLine2->Caption = Text;
}

std::string TMainForm::PromptShown() { return ComLine2 ? ComLine2->Caption : std::string(); }

void TMainForm::MarkInputInvalid() {
    if (ComLine2) ComLine2->Caption += " = INVALID";
}

bool TMainForm::HasSnapshot(const std::string& Keyword) { return HasUndoSnapshot(Keyword); }

bool TMainForm::BackToSnapshot(const std::string& Keyword, bool Drop) { return BackToUndoSnapshot(Keyword, Drop); }

void TMainForm::DropSnapshot(const std::string& Keyword) { DropUndoSnapshot(Keyword); }

void TMainForm::NewStep(const std::string& Keyword) { NewUndoStep(Keyword); }

void TMainForm::UndoSizeChanged() { FreeUndoSlots(); }

void TMainForm::SettingsApplied() {
    // The autosave runs at the interval the user chose from the moment it is read: a
    // restart must not fall back to the built-in five minutes. An unchanged interval
    // leaves the running timer as it is.
    Timer1.SetInterval(uint32_t(std::min<int64_t>(int64_t(Glob.AutoSave) * 60000, UINT32_MAX)));
    const uint8_t Panels[4] = {Glob.ViewPanelOps, Glob.ViewPanelLays, Glob.ViewPanelIcons, Glob.ViewPanelMenu};
    if (!std::equal(Panels, Panels + 4, PanelsLaidOut)) PanelsFromSettings();
    // The snap step and the drawing layer in the status panels.
    AktualizaceListy();
    // The pointer of the cursor type; a running command sets its own.
    if (MainVars.ComCnt < 0) ShowPointer(IdleCursor(Glob.CursorType));
}

void TMainForm::RefillOpsList() { CamOpsToPanel(); }

int TMainForm::OpsRowChosen() { return ListBoxOps ? ListBoxOps->ItemIndex : -1; }

void TMainForm::RefreshLayerPanel() { LayPanelUpdate(); }

void TMainForm::RedrawView() { RedrawIfChanged(); }

void TMainForm::ShowSelectedCount(int Count) {
    if (PanelSelect) PanelSelect->Caption = std::to_string(Count);
}

void TMainForm::ShowObjAdr(const TObjHeader* Adr) {
    if (TLabel* L = Find<TLabel>("labObjAdr")) L->Caption = std::to_string(uintptr_t(Adr));
}

void TMainForm::ListSelectedAdr(const TObjHeader* Adr) {
    if (TMemo* M = Find<TMemo>("MemoDebugOps"); M && M->Visible) M->Lines.push_back(std::to_string(uintptr_t(Adr)));
}

void TMainForm::ListPickedAdr(const TObjHeader* Adr) {
    if (DebugMode && MemoDebugOps) MemoDebugOps->Lines.push_back(std::to_string(uintptr_t(Adr)));
}

bool TMainForm::InDebugMode() { return DebugMode; }

void TMainForm::RunKeyword(const std::string& Keyword) { RunMenuKeyword(Keyword); }

void TMainForm::ShowPanelLayer(const std::string& Name, uint32_t Color) {
    if (!PanelDraw) return;
    PanelDraw->Caption = Name;
    PanelDraw->Color = Color;
}

void TMainForm::Corner(int32_t& L, int32_t& T) {
    L = Left;
    T = Top;
}

void TMainForm::Size(int32_t& W, int32_t& H) {
    W = Width;
    H = Height;
}

bool TMainForm::GridShown() {
    const TMenuItem* G = Find<TMenuItem>("GridOnMnu");
    return G && G->Checked;
}

void TMainForm::SetGridShown(bool On) {
    if (TMenuItem* G = Find<TMenuItem>("GridOnMnu")) G->Checked = On;
}

void TMainForm::TakeFocus() { SetFocus(); }

// The autosave's copies: another program's autosave in the same folder is not replaced
// without a word.
bool TMainForm::SaveJob(const std::string& File, bool AllObjects, bool Pack) {
    return SaveJobCopyChecked(File, AllObjects, Pack);
}

std::function<void(const std::string&)> TMainForm::FolderLook() { return ReadFolderThrough; }
