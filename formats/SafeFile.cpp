/*
 * Turns the outcome of replacing a target by its temporary file into log lines, a problem in the
 * write result and the Written flag.
 */
#include "formats/SafeFile.h"

#include "core/UniLang.h"
#include "core/UniLog.h"

bool CommitTempFile(TTempFile& T, const std::string& Target, const std::string& DiskFullLog,
                    const std::string& CopyFailLog, const std::string& EndLog, TWriteResult& R) {
    switch (CommitTempInRoom(T, Target)) {
        case TTempEnd::NoRoom:
            // Only on NoRoom is EndLog also logged on failure. NotWritten ends without it.
            if (!DiskFullLog.empty()) WriteLog(DiskFullLog);
            R.Problem(Msg[24]);
            if (!EndLog.empty()) WriteLog(EndLog);
            return false;
        case TTempEnd::NotWritten:
            if (!CopyFailLog.empty()) WriteLog(CopyFailLog);
            R.Problem(FileNotWrittenText(Target));
            return false;
        case TTempEnd::Written:
            break;
    }
    if (!EndLog.empty()) WriteLog(EndLog);
    // Written is set only here, after the target was replaced.
    R.Written = true;
    return true;
}
