/*
 * Puts questions to the user before saves that could lose data: a file another program changed, a
 * name that is now a link, existing files an export would overwrite, and older files of an export
 * set. Each question goes through AskAboutSave, a Yes/No/Cancel box whose three lines name what
 * each button does. The answer is turned into a TReplaceChoice or TSetChoice and logged.
 * ChooseFileToWrite runs the save dialog again until a name is accepted or the user gives up.
 */
#include "core/SaveQuestions.h"

#include <sys/stat.h>

#include "core/FileStamp.h"
#include "core/SafeWrite.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

// Yes and No are returned as given and logged with their log texts; any other result, closing the
// box included, logs Cancel and returns mrCancel.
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
    // Yes picks another name and No overwrites; mrCancel, or anything else, cancels.
    return Answer == mrYes  ? TReplaceChoice::OtherName
           : Answer == mrNo ? TReplaceChoice::Overwrite
                            : TReplaceChoice::Cancel;
}
}  // namespace

// Empty when a file stands at File; otherwise a note that a folder is there or nothing yet, shown
// after a path in the questions.
std::string WriteTargetState(const std::string& File) {
    if (FileExists(File)) return {};
    return DirectoryExists(File) ? " (je to složka)" : " (zatím neexistuje)";
}

TReplaceChoice AskBeforeReplacing(const std::string& File, TFileLock* Lock, const std::string& NotSaved) {
    // Set while the question is open: a second call in that time logs the change and returns
    // Cancel instead of opening another question.
    static bool asking = false;
    std::string when;
    // A file unchanged since it was noted is overwritten without a question; otherwise when
    // receives the text naming the change, used in the log and the question.
    if (!ChangedSinceNoted(File, &when)) return TReplaceChoice::Overwrite;
    // The other program is not kept waiting while the user reads the question.
    if (Lock) Lock->Release();
    // A link put in the file's place, or in the place of its folder, sends the write to
    // another file.
    const std::string target = WriteTargetOf(File), moved = FolderLeadsElsewhere(File);
    // A folder that now leads elsewhere is reported in place of a link at the file itself; when
    // the name resolves to itself, nothing is added.
    const std::string where =
        !moved.empty() ? "\r\nUložení by zapsalo do souboru " + WriteTargetOf(moved) + WriteTargetState(moved) +
                             ": složka, ve které soubor byl, nyní vede jinam."
        : target == File ? std::string()
                         : "\r\nUložení by zapsalo do souboru " + target + ", na který jméno nyní odkazuje.";
    const std::string writesTo = !moved.empty() ? WriteTargetOf(moved) : target;
    WriteLog("Err:File changed by another program (" + File + ", " + when +
             (writesTo == File ? "" : ", writes to " + writesTo) + ")");
    if (asking) {
        WriteLog("Sys:Not saved, a question about a changed file is open");
        return TReplaceChoice::Cancel;
    }
    asking = true;
    TSaveAnswers answers{"uložit pod jiným jménem", "Save under another name",
                         "přepsat (změny druhého programu se ztratí)", "Overwrite"};
    // A caller's NotSaved text replaces the default Cancel label.
    if (!NotSaved.empty()) answers.Cancel = NotSaved;
    const int answer = AskAboutSave("Soubor " + File + " změnil jiný program (" + when +
                                        ") od chvíle, kdy ho tento program otevřel nebo naposledy uložil." + where,
                                    answers);
    asking = false;
    return ChoiceOf(answer);
}

// Only names for which LinkNotNoted holds are listed, one "name -> target" line each. With none,
// Overwrite is returned and no question is shown. With two or more, the heading is the plural one.
TReplaceChoice AskBeforeWritingThroughLinks(const std::vector<std::string>& Files) {
    std::string list;
    int links = 0;
    for (const std::string& f : Files) {
        if (!LinkNotNoted(f)) continue;
        const std::string target = WriteTargetOf(f);
        const std::string state = WriteTargetState(target);
        WriteLog("Err:Link in the file's place (" + f + ", writes to " + target +
                 (FileExists(target) ? "" : DirectoryExists(target) ? ", a folder" : ", not there yet") + ")");
        list += "\r\n" + f + "  ->  " + target + state;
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

// With 10 names or fewer, or names in more than one folder (or any name without a folder), each
// path gets its own line. For example, 12 files in "/out/" give a line "/out:" and then their bare
// names joined by ", ".
std::string FileListText(const std::vector<std::string>& Files) {
    constexpr size_t Lines = 10;
    std::string folder;
    bool oneFolder = true;
    for (const std::string& f : Files) {
        const size_t slash = f.find_last_of('/');
        const std::string in = slash == std::string::npos ? std::string() : f.substr(0, slash + 1);
        if (&f == &Files.front()) folder = in;
        oneFolder = oneFolder && in == folder && !in.empty();
    }
    std::string text;
    if (Files.size() <= Lines || !oneFolder) {
        for (const std::string& f : Files) text += "\r\n" + f;
        return text;
    }
    // The folder is shown without its final "/", except the root "/", which stays as it is.
    text = "\r\n" + (folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder) + ":";
    std::string line;
    for (const std::string& f : Files) {
        const std::string name = f.substr(folder.size());
        // Lines of about eighty characters: the box stays narrow.
        if (!line.empty() && line.size() + name.size() > 78) {
            text += "\r\n" + line + ",";
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + name;
    }
    return text + "\r\n" + line;
}

TSetChoice AskBeforeWritingSet(const std::vector<std::string>& Replaced, const std::vector<std::string>& Older) {
    // With nothing replaced and no older files, nothing is asked.
    if (Replaced.empty() && Older.empty()) return TSetChoice::Write;
    WriteLog("Sys:Export set, " + std::to_string(Replaced.size()) + " files exist, " + std::to_string(Older.size()) +
             " older files not written (" + (Replaced.empty() ? Older : Replaced).front() + " ...)");
    if (Older.empty()) {
        // Only replacements: a Yes/No question, where mrOk counts as Yes.
        const int r = MessageDlg(Msg[5] + FileListText(Replaced), TMsgDlgType::mtConfirmation, mbYesNo);
        if (r == mrYes || r == mrOk) return TSetChoice::Write;
        WriteLog("Usr:Not overwritten (" + Replaced.front() + (Replaced.size() > 1 ? " ...)" : ")"));
        return TSetChoice::Cancel;
    }
    // With older files, the replaced files (if any) come first, then the older ones. Yes writes
    // and removes the older files, No writes and keeps them, and anything else cancels.
    std::string q = Replaced.empty() ? std::string() : Msg[5] + FileListText(Replaced) + "\r\n\r\n";
    q += (Older.size() == 1 ? "Starší soubor téhož exportu, který tento export nezapíše a který není programem této "
                              "úlohy:"
                            : "Starší soubory téhož exportu, které tento export nezapíše a které nejsou programem této "
                              "úlohy:") +
         FileListText(Older);
    const int answer = AskAboutSave(q, {Older.size() == 1 ? "zapsat a starší soubor odstranit"
                                                          : "zapsat a starší soubory odstranit",
                                        "Write, remove older files",
                                        Older.size() == 1 ? "zapsat a starší soubor ponechat"
                                                          : "zapsat a starší soubory ponechat",
                                        "Write, keep older files", "nezapisovat"});
    return answer == mrYes ? TSetChoice::WriteRemoveOlder : answer == mrNo ? TSetChoice::Write : TSetChoice::Cancel;
}

TReplaceChoice AskBeforeWritingChosen(const std::string& File, const std::function<bool()>& ConfirmOverwrite) {
    // Taken before the link question: when the user was asked about a link, that answer stands and
    // overwriting is not asked again.
    const bool link = LinkNotNoted(File);
    const TReplaceChoice c = AskBeforeWritingThroughLinks({File});
    // Through a link on the user's word: asked once.
    if (link || !FileExists(File)) return c;
    const auto asked = [] {
        const int r = MessageDlg(Msg[5], TMsgDlgType::mtConfirmation, mbYesNo);
        return r == mrYes || r == mrOk;
    };
    // A caller's ConfirmOverwrite replaces the default Yes/No question.
    if (ConfirmOverwrite ? ConfirmOverwrite() : asked()) return TReplaceChoice::Overwrite;
    WriteLog("Usr:Not overwritten (" + File + ")");
    return TReplaceChoice::Cancel;
}

bool ChooseFileToWrite(TSaveDialog& D, std::string& File, const std::function<std::string(const std::string&)>& Named,
                       const std::function<bool()>& ConfirmOverwrite) {
    // Choosing another name opens the dialog again. File is cleared on each pass, so every false
    // return leaves it empty.
    for (;;) {
        File.clear();
        if (!D.Execute()) return false;
        // Named may map the chosen name; an empty result ends the choice as cancelled.
        const std::string file = Named ? Named(D.FileName) : D.FileName;
        if (file.empty()) return false;
        switch (AskBeforeWritingChosen(file, ConfirmOverwrite)) {
            case TReplaceChoice::Overwrite: File = file; return true;
            case TReplaceChoice::Cancel: return false;
            case TReplaceChoice::OtherName: break;
        }
    }
}
