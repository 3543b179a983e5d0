// The start-up state of every part above the kernel, restored by ResetAllState
// after the kernel's own records, in this order.
#include "cam/CamOpList.h"
#include "cam/CamOpRegen.h"
#include "commands/ChangeTextDg.h"
#include "commands/ComRegen.h"
#include "commands/FiltrDg.h"
#include "commands/Help.h"
#include "commands/InfoDg.h"
#include "commands/PrintDg.h"
#include "commands/TextDg.h"
#include "core/ResetState.h"
#include "formats/DrillLayers.h"
#include "formats/SafeFile.h"
#include "commands/SinumericDg.h"
#include "shell/AutoSaveSlots.h"
#include "shell/MainFiles.h"
#include "shell/MainView.h"
#include "shell/SaveConflict.h"
#include "shell/ResetShellTexts.h"
#include "shell/StartupState.h"
#include "tools/ToolDg.h"

namespace {

// The operation list, without the picker's hint window. The link arrays are made
// anew: emptying clears only the used entries, and a reset owes nothing to what was
// stored before it.
void ResetCamOps() {
    OpList.HintWin = nullptr;
    for (TCamOp& Op : OpList.Cam) {
        Op.Parents.clear();
        Op.Childs.clear();
    }
    InitCamOps();
    // No note of a regeneration waits to be told: a test that regenerates by number
    // takes none, and the next would hear them.
    TakeRegenNotes();
}

const TStateReset Resets[] = {
    ResetCamOps,
    // Texts, command table, settings-block state, recent files, settings-bound dialogs.
    ResetShellTexts,
    // The drawing view: start-up flags, highlight polygons.
    ResetViewState,
    // The plug-in freed, the layer and view dialog, the end dialog.
    ResetMainWindowState,
    // The text, info, print and help dialogs: made again by the start-up or on first use.
    FreeTextDialog,
    FreeInfoDialog,
    FreeTiskDialog,
    FreeHelpDialog,
    FreeSinumericDialog,
    FreeFiltrDialog,
    FreeChangeTextDialog,
    // COPY's regeneration queue; the machining code's regeneration installed.
    ResetComRegen,
    InstallCamRegen,
    // The free-space query of the safe file writing: the file system's.
    ResetSafeFile,
    // The diameters of the drill holes read before.
    ResetDrillMemory,
    // The tool code: working copies, type counts, the cutting-radius services.
    ResetToolState,
    // The recovery copy's slot given back, no answer about a changed file remembered.
    EndAutoSaveSlot,
    ForgetSaveAnswers,
    // EXPORT's type list: the job file first.
    ResetExportType,
    // Further resets of the parts above the kernel are added here.
};

}  // namespace

// Every program names this on its link line (CMakeLists.txt): nothing else refers to
// this file, and without it the resets above would not be registered.
extern "C" const bool KestrilonStateResets;
const bool KestrilonStateResets = RegisterStateResets(std::begin(Resets), std::end(Resets));
