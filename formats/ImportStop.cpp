/*
 * Ends an import the user stopped: frees what was read, logs it and marks the result stopped.
 */
#include "formats/ImportStop.h"

#include "core/UniLog.h"
#include "formats/ReadResult.h"

void ImportStopped(const std::string& Format, TReadResult& R) {
    // Drop leaves First and Last null, so the stopped result carries no objects.
    R.Drop();
    WriteLog("Usr:Load " + Format + " stopped, nothing imported");
    R.Stopped = true;
    R.Problem("Import souboru " + Format + " byl přerušen klávesou Esc, nic nebylo načteno.");
}
