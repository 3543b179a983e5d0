#include "core/JobLock.h"

#include <algorithm>

#include "core/MainWindow.h"
#include "core/SafeWrite.h"
#include "core/SaveQuestions.h"
#include "core/UniLog.h"
#include "core/WorkProgress.h"
#include "platform/Dialogs.h"

namespace {

void Pause() { MainWindow().WaitAMoment(); }

// Looks at the lock up to Looks times, a pause between two looks; false while another
// program still holds it.
bool TakeWithin(TFileLock& Lock, const std::string& File, int Looks) {
    for (int look = 0;; ++look) {
        if (Lock.TryTake(File) || Lock.Fault() != TLockFault::Busy) return true;
        if (look + 1 >= Looks) return false;
        Pause();
    }
}

// Waits for the other program with the bar shown; false when the user pressed Escape.
bool WaitShown(TFileLock& Lock, const std::string& File) {
    TWork work("Čekání, až jiný program dokončí uložení");
    work.ShowNow();
    for (int64_t look = 0;; ++look) {
        if (Lock.TryTake(File) || Lock.Fault() != TLockFault::Busy) return true;
        // The bar creeps on as the wait goes (a percent in some five seconds) and stops
        // short of its end; between its showings the window is painted at every look.
        if (!work.Step(std::min<int64_t>(look, 9900), 10000)) return false;
        Pause();
        if (ProcessWorkEvents()) return false;
    }
}

// A lock file's name that holds a link or no file: the lock is not used and the user
// hears why, for the save goes on without it.
TJobLock Unlocked(const TFileLock& Lock, const std::string& File, bool Tell) {
    const std::string lock = LockFileOf(WriteTargetOf(File));
    if (Lock.Fault() == TLockFault::Other) return TJobLock::Unlocked;
    const bool link = Lock.Fault() == TLockFault::Link;
    WriteLog(std::string("Err:Lock file refused, ") + (link ? "a link" : "not a file") + ", saved without the lock (" +
             lock + ")");
    if (Tell)
        ShowMessage("Zámek " + lock +
                    (link ? " je odkaz na jiný soubor" : " není soubor (je to složka nebo zařízení)") +
                    ", program ho nepoužije. Soubor " + File +
                    " se uloží bez zámku: jiný program, který by tuto práci ukládal ve stejné chvíli, by ji mohl "
                    "přepsat. Zámek smažte, až práci žádný program neukládá.");
    return TJobLock::Unlocked;
}

}  // namespace

TJobLock TakeJobLock(TFileLock& Lock, const std::string& Job, const std::string& NotSaved) {
    // The lock of the file the save writes: one job reached by two names (a link and the
    // file it names) has one lock.
    const std::string written = WriteTargetOf(Job);
    if (TakeWithin(Lock, written, JobLockLooks)) return Lock.Held() ? TJobLock::Held : Unlocked(Lock, Job, true);
    WriteLog("Err:Job locked by another program (" + Job + ")");
    for (;;) {
        const int answer = AskAboutSave(
            "Soubor " + Job + " právě ukládá jiný program (drží jeho zámek " + LockFileOf(written) + ").",
            {"počkat, až uložení dokončí (Esc čekání přeruší)", "Wait for the other program",
             "uložit pod jiným jménem", "Save under another name",
             NotSaved.empty() ? "neukládat, práce zůstane v programu neuložená" : NotSaved});
        if (answer == mrNo) return TJobLock::OtherName;
        if (answer != mrYes) return TJobLock::Cancel;
        if (WaitShown(Lock, written)) {
            WriteLog("Sys:Waited for another program's save (" + Job + ")");
            return Lock.Held() ? TJobLock::Held : Unlocked(Lock, Job, true);
        }
        WriteLog("Usr:Waiting stopped");
    }
}

TJobLock TakeCopyLock(TFileLock& Lock, const std::string& File) {
    if (TakeWithin(Lock, WriteTargetOf(File), JobLockLooks)) return Lock.Held() ? TJobLock::Held : Unlocked(Lock, File, false);
    WriteLog("Err:Copy not written, another program holds its lock (" + File + ")");
    return TJobLock::Cancel;
}
