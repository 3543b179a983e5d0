// The two log lines of a dialog's life: "Sys:<Name> Open" when it shows and
// "Sys:<Name> Close" when it closes.
#pragma once
#include <string>

class TForm;

void LogOpenAndClose(TForm& F, const std::string& Name);
