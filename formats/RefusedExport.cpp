#include "formats/RefusedExport.h"

#include <filesystem>

#include "core/SafeWrite.h"
#include "core/UniLog.h"

void DropStaleTarget(const std::string& FileName, TWriteResult& R) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(FileName, ec);
    // A file, or a link as the link it is; never a folder or a device.
    if (FileName.empty() || ec || !(std::filesystem::is_regular_file(st) || std::filesystem::is_symlink(st))) return;
    if (!RemoveFileSafe(FileName)) {
        TakeWriteErrno();
        WriteLog("Err:Old NC file not removed (" + FileName + ")");
        R.Problem("Starší soubor " + FileName + " se nepodařilo odstranit: není to program této úlohy");
        return;
    }
    WriteLog("Sys:Old NC file removed (" + FileName + ")");
    R.Problem("Starší soubor " + FileName + " byl odstraněn, aby se nespustil místo nového programu");
}
