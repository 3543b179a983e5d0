#include "shell/Main.h"

#include <string>

#include "shell/AutoSaveSlots.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm() : TForm("MainForm") {
    MainForm = this;
    CreateCommandLineControls();
    CreateUndoControls();
    CreateMainWindowControls();
    OnKeyPress = [this](char32_t& Key) { FormKeyPress(Key); };
    // The one place the window is installed: the kernel, the commands and the
    // machining side reach it from here on (core/MainWindow.h).
    SetMainWindow(this);
}

TMainForm::~TMainForm() {
    if (MainForm == this) {
        // The window goes without its close (a test's harness): its program ends here.
        EndAutoSaveSlot();
        MainForm = nullptr;
    }
    if (&MainWindow() == this) SetMainWindow(nullptr);
}
