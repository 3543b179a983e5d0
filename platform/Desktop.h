// What the desktop around the program provides: the clipboard's text, starting another
// program (the user's G-code editor), opening a document with its handler (the manual,
// a downloaded installer) and an HTTP client (the update check). One implementation is
// installed: the toolkit's in the program (app/program/QtProgram.cpp), the headless one
// otherwise (tests, command-line runs).
#pragma once
#include <memory>
#include <string>

class THttpClient;

class TDesktop {
public:
    virtual ~TDesktop() = default;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& Text) = 0;
    // Starts Program with the one argument Param, detached; false when it could not be
    // started.
    virtual bool StartProgram(const std::string& Program, const std::string& Param) = 0;
    // Hands the file at Path to the desktop's handler for its type, as opening it from
    // the file manager would (no shell, no command line). False when nothing took it.
    virtual bool OpenDocument(const std::string& Path) = 0;
    // A client for one check; nullptr when there is none.
    virtual std::unique_ptr<THttpClient> MakeHttpClient() = 0;
};

// Without a desktop: the clipboard's text kept inside the process, programs really
// started, no document handler and no HTTP client. Tests derive their stand-ins from it.
class THeadlessDesktop : public TDesktop {
public:
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& Text) override;
    bool StartProgram(const std::string& Program, const std::string& Param) override;
    bool OpenDocument(const std::string& Path) override;
    std::unique_ptr<THttpClient> MakeHttpClient() override;

private:
    std::string Clip;
};

// The desktop in use.
TDesktop& Desktop();
// Installs D (nullptr: back to the headless one); returns the previous one.
TDesktop* SetDesktop(TDesktop* D);
// The headless desktop installed, its clipboard emptied (state between tests).
void ResetDesktop();
