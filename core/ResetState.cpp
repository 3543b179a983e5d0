#include "core/ResetState.h"

#include <vector>

#include "core/AutoSaveFile.h"
#include "core/Builder.h"
#include "core/CommandMade.h"
#include "core/FileStamp.h"
#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjIndex.h"
#include "core/ParText.h"
#include "core/UniPlineDirMemo.h"
#include "core/UniDraw.h"
#include "core/UniLog.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/PrinterPort.h"

namespace {

std::vector<TStateReset>& Registered() {
    static std::vector<TStateReset> Resets;
    return Resets;
}

void ResetKernelState() {
    // The settings record: zero-filled as at process start, then the
    // built-in defaults of the main form's creation.
    ClearGlob();
    SetGlobDefaults();
    Glob.PxPerInch = 96;  // a plain screen: no extra scaling of the drawing area

    // Command line, pointer, lists and undo table; the lists' records are freed first.
    FreeMainVarsLists();
    ClearMainVars();
    MainVars.LastColor = Glob.BackColor;
    // The drawing's index follows the emptied drawing list.
    DrawingIndex().Follow(&MainVars.DataStart, &MainVars.DataEnd);
    // What the program read and wrote belongs to the run before.
    ForgetFileStamps();
    SetAutoSaveSlot(0);

    // No shortfall of a command waits to be told.
    ForgetMadeLess();
    // The object builder: idle, nothing under construction.
    ResetBuilder();
    // The direction search remembers nothing of earlier polylines.
    pline::ForgetDirs();

    // Stroke fonts: only the built-in font, in slot 0; empty text parameters.
    FontFreeMem();
    InstallIntFont();
    WorkText = ParText{};
    TextStyle = ParText{};
    DimTextStyle = ParText{};

    // No drawing canvas, the real clock.
    MainCanvas = nullptr;
    ReleaseClock();

    // The headless desktop: programs started for the user really started, the clipboard
    // the in-process stand-in, empty; files sent to the real port.
    ResetDesktop();
    ResetPrinterPort();
}

}  // namespace

bool RegisterStateResets(const TStateReset* First, const TStateReset* Last) {
    Registered().insert(Registered().end(), First, Last);
    return true;
}

void ResetAllState() {
    ResetKernelState();
    for (TStateReset Reset : Registered()) Reset();
    ResetLog();
}
