// The library and the tool types written back at the program's end: only what this
// program changed, and never over another writer's file without the user's word.
#include <cstdint>
#include <filesystem>

#include "core/Backup.h"
#include "core/FileStamp.h"
#include "core/Glob.h"
#include "core/JobLock.h"
#include "core/SaveQuestions.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

// A tool file of the program folder as this program read it: the checksum of the text
// its writer makes of what was read (the user changed the lists when the text now
// differs), and whether the file was damaged or refused, so that what little was read
// of it is not written over it unasked.
struct TToolFile {
    const char* Name;            // in the program folder
    const char* What;            // in the log: "tool library"
    const char* Said;            // to the user: "Knihovna nástrojů"
    const char* Filter;          // of the save dialog for another name
    const char* Ext;
    std::string (*Text)();
    uint64_t AsRead = 0;
    bool Damaged = false;
    // What the lists held when read (the library's tools and materials): a file of fewer
    // is not written over it unasked.
    bool Counted = false;
    size_t Tools = 0, Materials = 0;
};

TToolFile Lib{"ToolLib.ylf", "tool library", "Knihovna nástrojů", "Knihovna nástrojů (*.ylf)|*.ylf", ".ylf",
              ToolLibText};
TToolFile Types{"TTypeDef.ytf", "tool types", "Typy nástrojů", "Typy nástrojů (*.ytf)|*.ytf", ".ytf", ToolTypeText};

// Whether the lists now hold fewer tools or materials than were read: the question that
// asks before such a library replaces the file, empty when they do not.
std::string FewerThanRead(const TToolFile& F, const std::string& File) {
    if (!F.Counted) return {};
    const size_t tools = Glob.ToolLib.size(), materials = Glob.Material.size();
    if (tools >= F.Tools && materials >= F.Materials) return {};
    std::string less;
    if (tools < F.Tools) less = "nástrojů " + std::to_string(tools) + " místo " + std::to_string(F.Tools);
    if (materials < F.Materials)
        less += (less.empty() ? "" : ", ") + std::string("materiálů ") + std::to_string(materials) + " místo " +
                std::to_string(F.Materials);
    return std::string(F.Said) + " má nyní méně záznamů, než kolik jich program načetl ze souboru " + File + " (" +
           less + ").";
}

std::string Capital(const char* What) {
    std::string s = What;
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

// Text written to File; told when it fails.
bool Written(const TToolFile& F, const std::string& File, const std::string& Text) {
    if (WriteFileSafe(File, Text)) return true;
    WriteLog(std::string("Err:FAILED, save ") + F.What);
    ShowFileNotWritten(File);
    return false;
}

// The lists under another name the user chooses; false when none was chosen.
bool WrittenElsewhere(const TToolFile& F, const std::string& Text) {
    TSaveDialog d;
    d.Title = std::string(F.Said) + ": uložit pod jiným jménem";
    d.Filter = F.Filter;
    d.InitialDir = ProgramDir;
    std::string file;
    const auto named = [&F](const std::string& Name) {
        return std::filesystem::path(Name).has_extension() ? Name : Name + F.Ext;
    };
    if (!ChooseFileToWrite(d, file, named)) return false;
    return Written(F, file, Text);
}

void SaveAtEnd(TToolFile& F) {
    const std::string file = ProgramDir + "/" + F.Name;
    const std::string text = F.Text();
    const bool changed = BytesHash(text) != F.AsRead;
    std::error_code ec;
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    if (!changed && F.Damaged) {
        WriteLog("Err:" + Capital(F.What) + " not saved, the damaged file is kept (" + file + ")");
        return;
    }
    // Nothing of this program's to keep: the file stays as it is, whoever wrote it last
    // (a file missing is laid out).
    if (!changed && there) return;
    const std::string notSaved =
        "neukládat (změny v tomto programu se ztratí, soubor zůstane, jak ho zapsal druhý program)";
    // The look at the file and the write are one step for the programs on this folder.
    TFileLock lock;
    const auto choiceOf = [](TJobLock T) {
        return T == TJobLock::OtherName ? TReplaceChoice::OtherName
               : T == TJobLock::Cancel  ? TReplaceChoice::Cancel
                                        : TReplaceChoice::Overwrite;
    };
    const TJobLock taken = TakeJobLock(lock, file, notSaved);
    TReplaceChoice choice = choiceOf(taken);
    if (choice == TReplaceChoice::Overwrite) choice = AskBeforeReplacing(file, &lock, notSaved);
    if (choice == TReplaceChoice::Overwrite && taken == TJobLock::Held && !lock.Held())
        choice = choiceOf(TakeJobLock(lock, file, notSaved));
    if (choice == TReplaceChoice::OtherName) {
        lock.Release();
        if (!WrittenElsewhere(F, text)) choice = TReplaceChoice::Cancel;
    }
    if (choice == TReplaceChoice::Cancel) {
        WriteLog("Sys:" + Capital(F.What) + " not saved, the file is kept as it is (" + file + ")");
        return;
    }
    if (choice != TReplaceChoice::Overwrite) return;
    const std::string bak = file + ".bak";
    // A library of fewer tools than it held (emptied by a slip, or tools deleted) is
    // written over the file only on the user's word, and the file it replaces is kept.
    if (const std::string fewer = there ? FewerThanRead(F, file) : std::string(); !fewer.empty()) {
        lock.Release();
        const int answer =
            AskAboutSave(fewer, TSaveAnswers{"uložit pod jiným jménem", "Fewer records, saved under another name",
                                             "zapsat do " + file + " (dosavadní soubor zůstane jako " + bak + ")",
                                             "Fewer records, written over the file with a backup",
                                             "neukládat (soubor zůstane, jak je, změny v tomto programu se ztratí)"});
        if (answer == mrYes) {
            WrittenElsewhere(F, text);
            return;
        }
        if (answer != mrNo) {
            WriteLog("Sys:" + Capital(F.What) + " of fewer records not saved, the file is kept as it is (" + file + ")");
            return;
        }
        bool skip = false;
        if ((taken == TJobLock::Held && choiceOf(TakeJobLock(lock, file, notSaved)) != TReplaceChoice::Overwrite) ||
            !BackupThroughLinkAnswered(bak, skip)) {
            WriteLog("Sys:" + Capital(F.What) + " not saved, the file is kept as it is (" + file + ")");
            return;
        }
        if (!skip) {
            if (const std::string failed = CopyToBackup(file, bak); !failed.empty()) {
                WriteLog("Err:" + Capital(F.What) + " not saved, the file it replaces could not be kept as " + bak);
                MessageDlg(failed + "\r\n" + F.Said + " nebyla zapsána, soubor " + file + " zůstal, jak byl.",
                           TMsgDlgType::mtError, mbOK);
                return;
            }
            WriteLog("Sys:" + Capital(F.What) + " replaced by fewer records, the file kept as " + bak);
        }
        if (!Written(F, file, text)) return;
        F.AsRead = BytesHash(text);
        F.Damaged = false;
        return;
    }
    // A damaged file changed by the user is kept beside the new one, written over only
    // once that copy exists (or the user chose to save without it).
    if (F.Damaged && FileExists(file) && !FileExists(bak)) {
        bool skip = false;
        if (!BackupThroughLinkAnswered(bak, skip)) {
            WriteLog("Sys:" + Capital(F.What) + " not saved, the file is kept as it is (" + file + ")");
            return;
        }
        if (!skip && !CopyToBackup(file, bak).empty()) {
            WriteLog("Err:" + Capital(F.What) + " not saved, the damaged file could not be kept as " + bak);
            WriteLog(std::string("Err:FAILED, save ") + F.What);
            ShowFileNotWritten(file);
            return;
        }
    }
    if (!Written(F, file, text)) return;
    F.AsRead = BytesHash(text);
    F.Damaged = false;
}

}  // namespace

void NoteToolFileRead(const std::string& File, bool Read, std::string_view Bytes, bool Missing) {
    if (Read) NoteFileBytes(File, Bytes);
    else if (Missing) NoteFileAbsent(File);
}

void LibraryRead(bool Read) {
    Lib.AsRead = BytesHash(ToolLibText());
    Lib.Damaged = !Read;
    Lib.Counted = true;
    Lib.Tools = Glob.ToolLib.size();
    Lib.Materials = Glob.Material.size();
}

void ToolTypesRead(bool Read) {
    Types.AsRead = BytesHash(ToolTypeText());
    Types.Damaged = !Read;
}

void ForgetToolFilesRead() {
    Lib.AsRead = Types.AsRead = 0;
    Lib.Damaged = Types.Damaged = false;
    Lib.Counted = Types.Counted = false;
}

void SaveToolFiles() {
    SaveAtEnd(Lib);
    SaveAtEnd(Types);
}
