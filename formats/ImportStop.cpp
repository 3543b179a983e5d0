#include "formats/ImportStop.h"

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "formats/ReadResult.h"

void ImportStopped(const std::string& Format, TObjHeader* Before, TReadResult& R) {
    TMainVars& V = MainVars;
    while (V.DataEnd && V.DataEnd != Before) DeleteObj(V.DataEnd, V.DataStart, V.DataEnd);
    WriteLog("Usr:Load " + Format + " stopped, nothing imported");
    R.First = nullptr;
    R.Stopped = true;
    R.Problem("Import souboru " + Format + " byl přerušen klávesou Esc, nic nebylo načteno.");
}
