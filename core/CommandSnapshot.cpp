#include "core/CommandSnapshot.h"

#include "core/MainWindow.h"

bool HasCommandSnapshot(const std::string& Keyword) {
    TMainWindow* W = MainWindow();
    return W && W->HasSnapshot(Keyword);
}

bool BackToCommandSnapshot(const std::string& Keyword, bool Drop) {
    TMainWindow* W = MainWindow();
    return W && W->BackToSnapshot(Keyword, Drop);
}

void DropCommandSnapshot(const std::string& Keyword) {
    if (TMainWindow* W = MainWindow()) W->DropSnapshot(Keyword);
}

void NewCommandStep(const std::string& Keyword) {
    if (TMainWindow* W = MainWindow()) W->NewStep(Keyword);
}
