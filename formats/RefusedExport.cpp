#include "formats/RefusedExport.h"

#include <filesystem>

#include "core/UniLog.h"

void DropStaleTarget(const std::string& FileName, TWriteResult& R) {
    std::error_code ec;
    if (FileName.empty() || !std::filesystem::is_regular_file(FileName, ec)) return;
    if (!std::filesystem::remove(FileName, ec) || ec) {
        WriteLog("Err:Old NC file not removed (" + FileName + ")");
        R.Problem("Starší soubor " + FileName + " se nepodařilo odstranit: není to program této úlohy");
        return;
    }
    WriteLog("Sys:Old NC file removed (" + FileName + ")");
    R.Problem("Starší soubor " + FileName + " byl odstraněn, aby se nespustil místo nového programu");
}
