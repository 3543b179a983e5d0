#include "formats/ImportStop.h"

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"

void ImportStopped(const std::string& Format, TObjHeader* Before) {
    TMainVars& V = MainVars;
    while (V.DataEnd && V.DataEnd != Before) DeleteObj(V.DataEnd, V.DataStart, V.DataEnd);
    WriteLog("Usr:Load " + Format + " stopped, nothing imported");
    ShowMessage("Import souboru " + Format + " byl přerušen klávesou Esc, nic nebylo načteno.");
}
