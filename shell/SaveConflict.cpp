#include "shell/SaveConflict.h"

#include "commands/TellFile.h"
#include "core/FileStamp.h"
#include "core/JobLock.h"
#include "core/MainVars.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "formats/UniYDF.h"
#include "platform/Dialogs.h"
#include "shell/FileNames.h"

std::string OtherFileName(const std::string& Filter, const char* Ext) {
    using namespace FileCmd;
    TSaveDialog d;
    d.Title = Msg[3];
    d.Filter = Filter;
    // The name chosen is checked as the first one was: a link there is named.
    std::string file;
    const auto named = [Ext](const std::string& Name) {
        const std::string f = WithExt(Name, Ext);
        if (LowerExt(f) == Ext) return f;
        WrongExtension(LowerExt(f));
        ShowMessage(Msg[4]);
        return std::string();
    };
    return ChooseFileToWrite(d, file, named) ? file : std::string();
}
namespace {

// The last answer about a copy's file and the file as it was then: the steps of one
// command each write the copy, and the same change is not asked about again at the
// command's later steps.
struct TAnswered {
    std::string File;
    TFileSeen Seen;
    TReplaceChoice Choice = TReplaceChoice::Overwrite;
    std::string Other;
} Answered;

}  // namespace

void ForgetSaveAnswers() { Answered = TAnswered{}; }

bool SaveJobCopyChecked(const std::string& File, bool AllObjects, bool Pack) {
    TFileLock lock;
    if (TakeCopyLock(lock, File) == TJobLock::Cancel) return false;
    TReplaceChoice choice;
    std::string other;
    const bool laterStep = MainVars.ComCnt > 0;
    if (laterStep && Answered.File == File && Answered.Seen == SeenNow(File) && ChangedSinceNoted(File)) {
        WriteLog("Sys:File changed by another program, answered before (" + File + ")");
        choice = Answered.Choice;
        other = Answered.Other;
    } else {
        const bool changed = ChangedSinceNoted(File);
        const TFileSeen seen = SeenNow(File);
        choice = AskBeforeReplacing(File, &lock);
        if (choice == TReplaceChoice::OtherName) {
            other = OtherFileName("Yorvan Data Format (*.ydf)|*.ydf", ".ydf");
            if (other.empty()) choice = TReplaceChoice::Cancel;
        }
        if (changed) Answered = TAnswered{File, seen, choice, other};
    }
    switch (choice) {
        case TReplaceChoice::Overwrite:
            if (!lock.Held() && TakeCopyLock(lock, File) == TJobLock::Cancel) return false;
            return TellWrite(SaveYdfFile(File, AllObjects, Pack));
        case TReplaceChoice::OtherName:
            lock.Release();
            return TellWrite(SaveYdfFile(other, AllObjects, Pack));
        case TReplaceChoice::Cancel:
            break;
    }
    return false;
}
