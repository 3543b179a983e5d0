#include <filesystem>
#include <string>
#include <vector>

#include "cam/ErrorDg.h"
#include "core/Glob.h"
#include "core/UniLog.h"
#include "formats/SafeFile.h"
#include "output/NcOut.h"
#include "platform/Dialogs.h"
#include "shell/UniLang.h"

void ShowNcErrors(const std::vector<std::string>& Lines, const std::string& Caption) {
    if (!ErrorDialog) CreateErrorDialog();
    ErrorDialog->Caption = Caption;
    ShowErrorList(Lines);
}

std::string NcToolFault(int La) {
    const TTool& T = Glob.Tool[La >= 1 && La <= ToolLayerCount ? La : 1];
    const std::string what = NcPassCount(T) == 0 ? "nemá žádný průchod (první řádek průchodů je prázdný)"
                                                 : "nemá v hloubce svých průchodů použitelný řezný průměr";
    return Msg[39] + ": vrstva " + std::to_string(La) + ", nástroj \"" + T.JmNastroje + "\" " + what +
           ", program nebyl zapsán";
}

void NcDropStaleTarget(const std::string& FileName) {
    std::error_code ec;
    if (FileName.empty() || !std::filesystem::is_regular_file(FileName, ec)) return;
    if (!std::filesystem::remove(FileName, ec) || ec) {
        WriteLog("Err:Old NC file not removed (" + FileName + ")");
        ShowMessage("Starší soubor " + FileName + " se nepodařilo odstranit: není to program této úlohy");
        return;
    }
    WriteLog("Sys:Old NC file removed (" + FileName + ")");
    ShowMessage("Starší soubor " + FileName + " byl odstraněn, aby se nespustil místo nového programu");
}

void NcExportStopped(const std::vector<std::string>& FileNames) {
    DeleteTempFile();
    std::string kept, absent;
    for (const std::string& f : FileNames) {
        std::error_code ec;
        std::string& list = std::filesystem::exists(f, ec) ? kept : absent;
        list += (list.empty() ? "" : ", ") + f;
    }
    WriteLog("Usr:Export stopped" + (kept.empty() ? "" : ", kept (" + kept + ")") +
             (absent.empty() ? "" : ", not written (" + absent + ")"));
    std::string text = "Export byl přerušen klávesou Esc";
    if (!kept.empty()) text += ", soubor " + kept + " zůstal beze změny";
    if (!absent.empty()) text += ", soubor " + absent + " nebyl zapsán";
    ShowMessage(text + ".");
}
