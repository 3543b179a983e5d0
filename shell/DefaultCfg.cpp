#include "shell/DefaultCfg.h"

#include "core/Glob.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"

std::string DefaultCfgPath() { return ProgramDir + "/Default.cfg"; }

bool WriteDefaultCfg() { return WriteDefaultCfgTo(DefaultCfgPath()); }

bool WriteDefaultCfgTo(const std::string& path) {
    if (!WriteFileSafe(path, std::string(DefaultCfgVersionLine) + "\r\n" + GlobalCfgText(true))) {
        WriteLog("Err:FAILED Save CFG (" + path + ")");
        ShowFileNotWritten(path);
        return false;
    }
    return true;
}
