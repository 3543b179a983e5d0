/*
 * Keeps this program's slot. Slot 0 is AutoSave.ydf and slot S > 0 is AutoSave{S+1}.ydf, so slot 2
 * gives AutoSave3.ydf.
 */
#include "core/AutoSaveFile.h"

#include "core/Glob.h"

namespace {
int Slot = 0;
}

std::string AutoSaveSlotPath(int S) {
    return Glob.ProgramDir + "/AutoSave" + (S > 0 ? std::to_string(S + 1) : std::string()) + ".ydf";
}

std::string AutoSavePath() { return AutoSaveSlotPath(Slot); }

// An out-of-range slot falls back to 0.
void SetAutoSaveSlot(int S) { Slot = S >= 0 && S < AutoSaveSlots ? S : 0; }
