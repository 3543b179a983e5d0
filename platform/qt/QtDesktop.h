// The desktop on Qt: the system clipboard, the desktop's document handler and the Qt
// HTTP client; programs are started as without a desktop.
#pragma once
#include "platform/Desktop.h"

class TQtDesktop : public TDesktop {
public:
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& Text) override;
    bool StartProgram(const std::string& Program, const std::string& Param) override;
    bool OpenDocument(const std::string& Path) override;
    std::unique_ptr<THttpClient> MakeHttpClient() override;
};

// Installs one Qt desktop that lives to the end of the process.
void InstallQtDesktop();
