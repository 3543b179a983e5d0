/*
 * Sets the main window's pointer from Glob.CursorType: type 1 hides it when idle and shows
 * crAppStart when busy, while other types keep crDefault.
 */
#include "core/MainCursor.h"

#include "core/Glob.h"
#include "core/MainWindow.h"

TCursor IdleCursor(uint8_t CursorType) { return CursorType == 1 ? TCursor::crNone : TCursor::crDefault; }
TCursor BusyCursor(uint8_t CursorType) { return CursorType == 1 ? TCursor::crAppStart : TCursor::crDefault; }

void ResetMainCursor() {
    MainWindow().ShowPointer(IdleCursor(Glob.CursorType));
}

void BusyMainCursor() {
    MainWindow().ShowPointer(BusyCursor(Glob.CursorType));
}
