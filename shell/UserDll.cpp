/*
 * Loads the user plug-in: at most one shared library from the program folder is opened, handed the
 * host routine tables and the program's values through its optional entry points, run by the user
 * command through its UserCmd routine, and released by FreeUserDll. Every call into the library
 * goes through UserGuarded, so a routine that throws ends in a log line instead of reaching the
 * program.
 */
#include "shell/UserDll.h"
#include "shell/UserGuard.h"

#include <exception>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniDraw.h"
#include "core/UniLog.h"
#include "platform/Files.h"
#include "shell/Main.h"
#include "shell/StartupState.h"

TLibHandle UserDllHandle = nullptr;

// The log write has its own catch because an exception leaving a noexcept function would terminate
// the program.
void UserHostFault(const char* Routine, const char* What) noexcept {
    try {
        WriteLog(std::string("Err:Plug-in call of ") + Routine + " failed: " + What);
    } catch (...) {
    }
}

std::string FindUserDll(const std::string& Dir) {
    for (const std::string& Name : FindFiles(Dir, "*.so")) {
        std::string Up = Name;
        for (char& c : Up) c = char(toupper(static_cast<unsigned char>(c)));
        // The match ignores case, so "libuser2.so" and "MyUSER.so" both qualify; the first such
        // name that FindFiles returns wins.
        if (Up.find("USER") != std::string::npos) return Name;
    }
    return {};
}


void LoadUserDll() {
    // A held library makes a second call do nothing; after a failed load the handle stays nullptr,
    // so a later call tries again.
    if (UserDllHandle) return;
    const std::string Name = FindUserDll(Glob.ProgramDir);
    if (Name.empty()) return;
    std::string Error;
    UserDllHandle = LoadLib(Glob.ProgramDir + "/" + Name, &Error);
    if (!UserDllHandle) {
        // The program runs on without it; the log says why for whoever built the library.
        WriteLog("Err:Plug-in library " + Name + " not loaded: " + Error);
        return;
    }
    WriteLog("Sys:Plug-in library " + Name + " loaded");
    // Each entry point is optional: a library without it simply gets no tables or values.
    if (auto* Load = reinterpret_cast<TLoadFunctionAdr>(LibSymbol(UserDllHandle, "LoadFunctionAdr"))) {
        TUserTables T;
        FillUserTables(T);
        UserGuarded("LoadFunctionAdr", [&] {
            Load(T.General.data(), T.Point.data(), T.Pline.data(), T.Group.data(), T.Text.data(),
                 T.Space.data(), T.Redraw.data());
        });
    }
    if (auto* Vars = reinterpret_cast<TLoadVarAdr>(LibSymbol(UserDllHandle, "LoadVarAdr"))) {
        // Without a main form the library receives nullptr in place of the command line label.
        void* Line = MainForm ? static_cast<void*>(MainForm->ComLine2) : nullptr;
        UserGuarded("LoadVarAdr", [&] { Vars(&MainVars, &Glob, MainCanvas, Line); });
    }
}

void FreeUserDll() {
    FreeLib(UserDllHandle);
    // Reset so that a later LoadUserDll can load afresh.
    UserDllHandle = nullptr;
}

void TMainForm::ComUser() {
    TMainVars& V = MainVars;
    auto* Cmd = reinterpret_cast<TUserCmd>(LibSymbol(UserDllHandle, "UserCmd"));
    if (!Cmd) {
        // Without a routine the command could only wait for Escape: end it and say why.
        const std::string Why = UserDllHandle ? "knihovna nemá příkaz UserCmd" : "uživatelská knihovna není načtena";
        WriteLog("Err:Command " + V.Command[0] + ": " +
                 (UserDllHandle ? "plug-in library has no UserCmd" : "no plug-in library loaded"));
        V.ComCnt = -1;
        ComLine2->Caption = V.Command[0] + ": " + Why;
        return;
    }
    // The lambda returns true, so a false result can only come from the guard reporting a failure
    // inside the routine.
    if (!UserGuarded("UserCmd", [&] {
            Cmd();
            return true;
        })) {
        V.ComCnt = -1;
        ComLine2->Caption = V.Command[0] + ": chyba v uživatelské knihovně";
    }
    // Runs on success and on a failed routine alike, since the routine may have changed the
    // drawing's layers.
    LayPanelUpdate();
}
