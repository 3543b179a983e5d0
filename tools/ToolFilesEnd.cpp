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
};

TToolFile Lib{"ToolLib.ylf", "tool library", "Knihovna nástrojů", "Knihovna nástrojů (*.ylf)|*.ylf", ".ylf",
              ToolLibText};
TToolFile Types{"TTypeDef.ytf", "tool types", "Typy nástrojů", "Typy nástrojů (*.ytf)|*.ytf", ".ytf", ToolTypeText};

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
    // A damaged file changed by the user is kept beside the new one, written over only
    // once that copy exists (or the user chose to save without it).
    const std::string bak = file + ".bak";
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
}

void ToolTypesRead(bool Read) {
    Types.AsRead = BytesHash(ToolTypeText());
    Types.Damaged = !Read;
}

void ForgetToolFilesRead() {
    Lib.AsRead = Types.AsRead = 0;
    Lib.Damaged = Types.Damaged = false;
}

void SaveToolFiles() {
    SaveAtEnd(Lib);
    SaveAtEnd(Types);
}
