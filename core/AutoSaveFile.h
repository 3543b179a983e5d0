// The recovery copy of the job: every running program writes its own into the program
// folder, the first "AutoSave.ydf", the next ones "AutoSave2.ydf", "AutoSave3.ydf" ...,
// so that a second window never replaces the copy of the first (shell/AutoSaveSlots.h
// gives each program its number at the start).
#pragma once
#include <string>

// Slots 0 .. AutoSaveSlots - 1.
inline constexpr int AutoSaveSlots = 32;

// This program's copy in the program folder.
std::string AutoSavePath();
// The copy of slot Slot.
std::string AutoSaveSlotPath(int Slot);
void SetAutoSaveSlot(int Slot);
