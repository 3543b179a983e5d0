// Byte comparisons of the G-code export between two builds: with
// KESTRILON_BENCH_NC_CFG naming a "Gcode.cfg", the export runs under it; with
// KESTRILON_BENCH_NC_KEEP naming a folder, the last program written and the log as
// the program would save it are copied there (Name.nc, Name.log).
#pragma once
#include <cstdlib>
#include <string>

#include "core/TextFile.h"
#include "core/UniLog.h"

inline void NcBenchConfig(const std::string& ProgramDir) {
    std::string Bytes;
    if (const char* Cfg = std::getenv("KESTRILON_BENCH_NC_CFG"); Cfg && ReadFileBytes(Cfg, Bytes))
        WriteFileSafe(ProgramDir + "/Gcode.cfg", Bytes);
}

inline void NcBenchKeep(const std::string& Program, const std::string& Name) {
    const char* Keep = std::getenv("KESTRILON_BENCH_NC_KEEP");
    std::string Bytes;
    if (!Keep) return;
    if (ReadFileBytes(Program, Bytes)) WriteFileSafe(std::string(Keep) + "/" + Name + ".nc", Bytes);
    if (SaveLogFile() && ReadFileBytes(LogFilePath(), Bytes)) WriteFileSafe(std::string(Keep) + "/" + Name + ".log", Bytes);
}
