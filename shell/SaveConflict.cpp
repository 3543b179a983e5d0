#include "shell/SaveConflict.h"

#include <sys/stat.h>

#include "commands/TellFile.h"
#include "core/FileStamp.h"
#include "core/MainVars.h"
#include "core/SafeWrite.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "formats/UniYDF.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "shell/FileNames.h"
#include "shell/JobLock.h"

int AskAboutSave(const std::string& Question, const TSaveAnswers& A) {
    const int answer = MessageDlg(Question + "\r\n\r\nAno: " + A.Yes + "\r\nNe: " + A.No + "\r\nZrušit: " + A.Cancel,
                                  TMsgDlgType::mtWarning, mbYesNoCancel);
    if (answer == mrYes || answer == mrNo) {
        WriteLog("Usr:" + (answer == mrYes ? A.YesLog : A.NoLog));
        return answer;
    }
    WriteLog("Usr:Cancel");
    return mrCancel;
}

namespace {
// The choice an answer about a save under another name makes.
TReplaceChoice ChoiceOf(int Answer) {
    return Answer == mrYes  ? TReplaceChoice::OtherName
           : Answer == mrNo ? TReplaceChoice::Overwrite
                            : TReplaceChoice::Cancel;
}
}  // namespace

TReplaceChoice AskBeforeReplacing(const std::string& File, TFileLock* Lock) {
    static bool asking = false;
    std::string when;
    if (!ChangedSinceNoted(File, &when)) return TReplaceChoice::Overwrite;
    // The other program is not kept waiting while the user reads the question.
    if (Lock) Lock->Release();
    // A link put in the file's place sends the write to the file it names.
    const std::string target = WriteTargetOf(File);
    const std::string where =
        target == File ? std::string() : "\r\nUložení by zapsalo do souboru " + target + ", na který jméno nyní odkazuje.";
    WriteLog("Err:File changed by another program (" + File + ", " + when +
             (target == File ? "" : ", writes to " + target) + ")");
    if (asking) {
        WriteLog("Sys:Not saved, a question about a changed file is open");
        return TReplaceChoice::Cancel;
    }
    asking = true;
    const int answer = AskAboutSave("Soubor " + File + " změnil jiný program (" + when +
                                        ") od chvíle, kdy ho tento program otevřel nebo naposledy uložil." + where,
                                    {"uložit pod jiným jménem", "Save under another name",
                                     "přepsat (změny druhého programu se ztratí)", "Overwrite"});
    asking = false;
    return ChoiceOf(answer);
}

TReplaceChoice AskBeforeWritingThroughLinks(const std::vector<std::string>& Files) {
    std::string list;
    int links = 0;
    for (const std::string& f : Files) {
        if (!LinkNotNoted(f)) continue;
        const std::string target = WriteTargetOf(f);
        const bool exists = FileExists(target);
        WriteLog("Err:Link in the file's place (" + f + ", writes to " + target + (exists ? "" : ", not there yet") +
                 ")");
        list += "\r\n" + f + "  ->  " + target + (exists ? "" : " (zatím neexistuje)");
        ++links;
    }
    if (links == 0) return TReplaceChoice::Overwrite;
    const std::string head = links == 1 ? "Jméno souboru je odkazem na jiný soubor, uložení by zapsalo do souboru, "
                                          "na který jméno nyní odkazuje:"
                                        : "Jména souborů jsou odkazy na jiné soubory, uložení by zapsalo do souborů, "
                                          "na které jména nyní odkazují:";
    return ChoiceOf(AskAboutSave(head + list, {"uložit pod jiným jménem", "Save under another name",
                                              "zapsat tam, kam odkaz vede", "Write through the link"}));
}

std::string OtherFileName(const std::string& Filter, const char* Ext) {
    using namespace FileCmd;
    // The name chosen is checked as the first one was: a link there is named.
    for (;;) {
        TSaveDialog d;
        d.Title = Msg[3];
        d.Filter = Filter;
        if (!d.Execute()) return std::string();
        const std::string file = WithExt(d.FileName, Ext);
        if (LowerExt(file) != Ext) {
            WrongExtension(LowerExt(file));
            ShowMessage(Msg[4]);
            return std::string();
        }
        const bool link = LinkNotNoted(file);
        const TReplaceChoice c = AskBeforeWritingThroughLinks({file});
        if (c == TReplaceChoice::Cancel) return std::string();
        if (c == TReplaceChoice::OtherName) continue;
        if (!link && FileExists(file) && !Confirm(5)) return std::string();
        return file;
    }
}

namespace {

// A file as the system tells it, without reading it.
struct TSeen {
    int64_t Size = -1, MTimeNs = 0;
    uint64_t Ino = 0;
    bool operator==(const TSeen&) const = default;
};

TSeen SeenNow(const std::string& File) {
    struct stat st;
    if (::lstat(File.c_str(), &st) != 0) return {};
    return {int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, uint64_t(st.st_ino)};
}

// The last answer about a copy's file and the file as it was then: the steps of one
// command each write the copy, and the same change is not asked about again at the
// command's later steps.
struct TAnswered {
    std::string File;
    TSeen Seen;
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
        const TSeen seen = SeenNow(File);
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
