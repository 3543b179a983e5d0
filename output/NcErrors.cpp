/*
 * Builds the messages and log lines an NC export reports. NcErrorList adds a non-empty error list
 * to the result. NcToolFault and NcNoPassText describe a layer's faulty tool. NcRangeProblem
 * reports the first object beyond the drawing range and returns an empty text when there is none.
 * NcExportStopped tells, after Esc, which named files still exist and which were not written.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "core/DrawRange.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "output/NcOut.h"

void NcErrorList(const std::vector<std::string>& Errors, TWriteResult& R) {
    if (!Errors.empty()) R.List(Errors, "Seznam chyb");
}

std::string NcToolFault(int La) {
    // A layer outside 1..ToolLayerCount reads tool 1's record, while the message still shows the
    // layer number it was given.
    const TTool& T = Glob.Tool[La >= 1 && La <= ToolLayerCount ? La : 1];
    // No pass at all is told apart from passes whose depth leaves no usable cutting diameter.
    const std::string what = NcPassCount(T) == 0 ? "nemá žádný průchod (první řádek průchodů je prázdný)"
                                                 : "nemá v hloubce svých průchodů použitelný řezný průměr";
    return Msg[39] + ": vrstva " + std::to_string(La) + ", nástroj \"" + T.JmNastroje + "\" " + what +
           ", program nebyl zapsán";
}

std::string NcRangeProblem(const TObjHeader* First, bool All) {
    const TObjHeader* Far = FirstBeyondDrawRange(First, !All);
    if (!Far) return {};
    const std::string La = std::to_string(int(Far->Layer));
    WriteLog("Err:Export refused, object beyond the drawing range (La:" + La + ")");
    return "Vrstva " + La + ": objekt leží dál než 1000000 mm od počátku (nebo má takovou velikost), program "
                            "nebyl zapsán. Posuňte nebo zmenšete ho a exportujte znovu.";
}

std::string NcNoPassText(int La) {
    const TTool& T = Glob.Tool[La >= 1 && La <= ToolLayerCount ? La : 1];
    return "Vrstva " + std::to_string(La) + ": nástroj \"" + T.JmNastroje + "\" nemá žádný průchod";
}

void NcExportStopped(const std::vector<std::string>& FileNames, TWriteResult& R) {
    std::vector<std::string> kept, absent;
    for (const std::string& f : FileNames) {
        std::error_code ec;
        (std::filesystem::exists(f, ec) ? kept : absent).push_back(f);
    }
    const auto list = [](const std::vector<std::string>& Files) {
        std::string l;
        // Names are joined with ", ", none before the first.
        for (const std::string& f : Files) l += (l.empty() ? "" : ", ") + f;
        return l;
    };
    const auto say = [&list](const std::vector<std::string>& Files, const char* One, const char* Many) {
        if (Files.empty()) return std::string();
        // One kept file a.nc gives ", soubor a.nc zůstal beze změny"; a.nc and b.nc give ",
        // soubory a.nc, b.nc zůstaly beze změny".
        return (Files.size() == 1 ? ", soubor " : ", soubory ") + list(Files) + (Files.size() == 1 ? One : Many);
    };
    WriteLog("Usr:Export stopped" + (kept.empty() ? "" : ", kept (" + list(kept) + ")") +
             (absent.empty() ? "" : ", not written (" + list(absent) + ")"));
    R.Problem("Export byl přerušen klávesou Esc" + say(kept, " zůstal beze změny", " zůstaly beze změny") +
              say(absent, " nebyl zapsán", " nebyly zapsány") + ".");
}
