// What the kernel, the commands and the machining side ask of the main window: its
// pointer, command line, undo ring, operations list, layer panel, view and its grid,
// debug panel, drawing panel, place, size and focus, the job file, and the progress of
// long work. The main window implements every member (a window that leaves one out does
// not compile) and installs itself while it lives; until it does (a tool, a test without
// one) a window that does nothing stands in: nothing is shown, no row is chosen, there
// is no snapshot and no debug mode, a place or size asked for is left as it was, a
// moment waited is one of the clock, and a folder is looked at by reading it through.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Controls.h"

struct TObjHeader;

class TMainWindow {
public:
    virtual ~TMainWindow() = default;

    // The system pointer over the drawing area.
    virtual void ShowPointer(TCursor C) = 0;
    // The command line's text (prompt and typed text).
    virtual void ShowPrompt(const std::string& Text) = 0;
    virtual std::string PromptShown() = 0;
    // A typed entry that does not read: the command line marks it (" = INVALID").
    virtual void MarkInputInvalid() = 0;
    // The undo snapshot a command took when it started, named by the command's keyword.
    virtual bool HasSnapshot(const std::string& Keyword) = 0;
    virtual bool BackToSnapshot(const std::string& Keyword, bool Drop) = 0;
    virtual void DropSnapshot(const std::string& Keyword) = 0;
    // A command that makes one change after another, each its own undo step, asks for
    // its step before each change: the newest snapshot stays when it is this command's
    // and nothing changed since it was taken, else a new one is taken for Keyword.
    virtual void NewStep(const std::string& Keyword) = 0;
    // A settings block read gave the undo ring another size: the ring empties, as a
    // change in the settings dialog empties it.
    virtual void UndoSizeChanged() = 0;
    // The live settings changed as a whole (a settings block read, a job's settings put in
    // or taken back, the settings dialog's values taken): what runs by them follows at
    // once, whichever road brought them (the autosave timer, the panels, the status
    // panels, the pointer).
    virtual void SettingsApplied() = 0;
    // The operations list refilled from the operations; the row chosen in it, counted
    // from 0, -1 when none.
    virtual void RefillOpsList() = 0;
    virtual int OpsRowChosen() = 0;
    // The layer panel's object counts brought up to date.
    virtual void RefreshLayerPanel() = 0;
    // The drawing repainted where its picture changed.
    virtual void RedrawView() = 0;
    // The number of selected objects shown.
    virtual void ShowSelectedCount(int Count) = 0;
    // The debug panel: the address label of the last selected object, and a memo line
    // for a selected object (while the memo shows) and for a picked one (in debug mode).
    virtual void ShowObjAdr(const TObjHeader* Adr) = 0;
    virtual void ListSelectedAdr(const TObjHeader* Adr) = 0;
    virtual void ListPickedAdr(const TObjHeader* Adr) = 0;
    // The program runs in debug mode (its first argument contains "debug").
    virtual bool InDebugMode() = 0;
    // "?>" + Keyword typed on the command line and Enter pressed, as a menu item does.
    virtual void RunKeyword(const std::string& Keyword) = 0;
    // The drawing panel shows the layer a machining dialog works in: its name and colour.
    virtual void ShowPanelLayer(const std::string& Name, uint32_t Color) = 0;
    // The window's top left corner on the screen, and its size.
    virtual void Corner(int32_t& Left, int32_t& Top) = 0;
    virtual void Size(int32_t& Width, int32_t& Height) = 0;
    // The grid drawn over the drawing (the grid switch), and the switch set.
    virtual bool GridShown() = 0;
    virtual void SetGridShown(bool On) = 0;
    // Where the drawing shows between the panels, on the screen (wherever the desktop put
    // the window): a window that stands over the drawing takes its place from it.
    virtual void DrawingAreaOnScreen(int32_t& Left, int32_t& Top, int32_t& Width, int32_t& Height) = 0;
    // The keyboard goes back to the window.
    virtual void TakeFocus() = 0;
    // The whole job written to File (all objects or the selection, packed or not); true
    // when written.
    virtual bool SaveJob(const std::string& File, bool AllObjects, bool Pack) = 0;
    // Long work shown (core/WorkProgress.h): the bar at Percent with Text, the window kept
    // painted; true when the user asked to stop. Percent -1: the shown work ended.
    virtual bool ShowWork(int Percent, const std::string& Text) = 0;
    // The shown work is at its end and decides what becomes of what it made: the bar goes,
    // and the window's input that came since the bar last showed is looked at as it goes;
    // true when the user asked to stop meanwhile (the work is then taken back).
    virtual bool EndWork() = 0;
    // A moment passes while the program waits on something outside it (a lock another
    // program holds, a folder slow to answer): a few hundredths of a second, between two
    // looks at it. The caller counts the moments; a window under test may count them
    // without any time passing.
    virtual void WaitAMoment() = 0;
    // How the program looks at a folder that may not answer (a share whose server is
    // off): the look reads Folder through, as a listing would. The caller copies what it
    // gets into a thread of its own and may leave that thread held by such a share, so the
    // look keeps nothing of the window, which may be gone long before the look ends. A
    // window under test may hold a look or see it end.
    virtual std::function<void(const std::string& Folder)> FolderLook() = 0;
};

// The moment of TMainWindow::WaitAMoment as the clock gives it, the same for every window.
void SleepAMoment();

// The window installed now: the window that does nothing when there is none.
TMainWindow& MainWindow();
// Installs W (nullptr: the window that does nothing).
void SetMainWindow(TMainWindow* W);
// The window that does nothing.
TMainWindow& NoMainWindow();
