/*
 * Covers two steps before a file is written over: asking when the backup's name is a link, and
 * copying the file to the backup. The link question runs through AskAboutSave, with the caller's
 * answer texts, only when LinkNotNoted reports a link. No sets Skip and Cancel returns false. The
 * copy is left to CopyFileSafe, and its failure becomes a log line with the errno text plus the
 * message returned for the user.
 */
#include "core/Backup.h"

#include <cstring>

#include "core/FileStamp.h"
#include "core/SafeWrite.h"
#include "core/SaveQuestions.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

bool BackupThroughLinkAnswered(const std::string& Bak, bool& Skip, const TBackupAnswers& A) {
    Skip = false;
    if (!LinkNotNoted(Bak)) return true;
    const std::string target = WriteTargetOf(Bak);
    WriteLog("Err:Backup name is a link (" + Bak + ", writes to " + target + ")");
    TSaveAnswers answers{"zapsat zálohu do souboru " + target, "Backup written through the link", A.Without,
                         A.WithoutLog};
    answers.Cancel = A.Cancel;
    const int answer = AskAboutSave(
        "Záložní kopie " + Bak + " je odkaz na soubor " + target + WriteTargetState(target) +
            ": záloha by se zapsala tam.",
        answers);
    Skip = answer == mrNo;
    return answer != mrCancel;
}

std::string CopyToBackup(const std::string& From, const std::string& Bak) {
    // A missing From returns empty, since there is nothing to back up.
    if (!FileExists(From) || CopyFileSafe(From, Bak)) return {};
    const int Errno = TakeWriteErrno();
    const std::string why = WriteFailureReason(Errno);
    WriteLog("Err:FAILED backup (" + Bak + ")" + (Errno ? std::string(": ") + std::strerror(Errno) : ""));
    return "Záložní kopii " + Bak + " se nepodařilo vytvořit" + (why.empty() ? "" : " (" + why + ")") +
           ", předchozí záloha zůstala beze změny.";
}
