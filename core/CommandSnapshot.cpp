/*
 * Each function passes its keyword straight to the object MainWindow() returns, which holds the
 * snapshots, and adds no check of its own.
 */
#include "core/CommandSnapshot.h"

#include "core/MainWindow.h"

bool HasCommandSnapshot(const std::string& Keyword) {
    return MainWindow().HasSnapshot(Keyword);
}

bool BackToCommandSnapshot(const std::string& Keyword, bool Drop) {
    return MainWindow().BackToSnapshot(Keyword, Drop);
}

void DropCommandSnapshot(const std::string& Keyword) {
    MainWindow().DropSnapshot(Keyword);
}

void NewCommandStep(const std::string& Keyword) {
    MainWindow().NewStep(Keyword);
}
