// The system clipboard on Qt.
#pragma once
#include <string>

std::string QtClipboardText();
void SetQtClipboardText(const std::string& Text);
