#include "core/MainCursor.h"

#include "core/Glob.h"

void (*SetMainCursorHook)(TCursor C) = nullptr;

TCursor IdleCursor(uint8_t CursorType) { return CursorType == 1 ? TCursor::crNone : TCursor::crDefault; }

TCursor BusyCursor(uint8_t CursorType) { return CursorType == 1 ? TCursor::crAppStart : TCursor::crDefault; }

void ResetMainCursor() {
    if (SetMainCursorHook) SetMainCursorHook(IdleCursor(Glob.CursorType));
}

void BusyMainCursor() {
    if (SetMainCursorHook) SetMainCursorHook(BusyCursor(Glob.CursorType));
}
