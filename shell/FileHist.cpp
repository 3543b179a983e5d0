#include "shell/FileHist.h"

#include <set>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

std::vector<std::string> FileHist;

namespace {
std::set<std::string> PassedOver;
}  // namespace

std::string FileHistFolder(const std::string& Entry) {
    const size_t slash = Entry.find_last_of('/');
    return slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : Entry.substr(0, slash);
}

void PassOverFolder(const std::string& Folder) { PassedOver.insert(Folder); }

void AddToFileHist(const std::string& JmFile) {
    if (int(FileHist.size()) >= Glob.MaxFileHist && !FileHist.empty())
        FileHist.erase(FileHist.begin());
    FileHist.push_back(JmFile);
}

bool FileToFileHist(const std::string& JmFile) {
    WriteLog("Sys:Load file history Start");
    // Written in UTF-8, so that a path of any characters is kept; a list of older
    // versions is in the code page.
    TProgramText text(JmFile, TWrittenIn::Utf8);
    if (!text.Read()) {
        if (text.Refusal.FoundNothing()) {
            WriteLog("Err:Load file history FAILED, file not found");
        } else {
            // There, but refused (too large, a folder or a FIFO in its place): said why.
            WriteLog("Err:Load file history FAILED, " + text.Refusal.Log().substr(4));
            ShowMessage(text.Refusal.Text() + "\r\nSeznam naposledy otevřených souborů nebyl načten.");
        }
        return false;
    }
    for (const std::string_view l : text.Lines()) {
        // A path never starts with a byte order mark; an entry that did would lose it when
        // written first and read again, so none is kept.
        std::string entry = text.Text(l);
        while (entry.starts_with("\xEF\xBB\xBF")) entry.erase(0, 3);
        AddToFileHist(entry);
    }
    return true;
}

bool FileHistToFile(const std::string& JmFile) {
    WriteLog("Sys:Save file history Start");
    if (!WriteTextLinesSafe(JmFile, FileHist)) {
        WriteLog("Err:Save file history FAILED");
        // Only after a save: the job itself is written, which the user must not doubt.
        const std::string Why = WriteFailureReason(TakeWriteErrno());
        ShowMessage("Úloha byla uložena. Nepodařilo se zapsat jen seznam naposledy uložených souborů:\r\n" + JmFile +
                    (Why.empty() ? std::string() : "\r\n(" + Why + ")"));
        return false;
    }
    WriteLog("Sys:Save file history End");
    return true;
}

std::string FileHistPath() { return ProgramDir + "/FileHist"; }

std::vector<std::string> FileHistLines(bool FullPath, const std::string& MissingMark) {
    std::vector<std::string> out;
    for (auto it = FileHist.rbegin(); it != FileHist.rend(); ++it) {
        const std::string& path = *it;
        std::string shown = path;
        if (!FullPath) {
            size_t slash = path.find_last_of("/\\");
            if (slash != std::string::npos) shown = path.substr(slash + 1);
        }
        const std::string mark = PassedOver.count(FileHistFolder(path)) ? "( NEOVĚŘENO ) "
                                 : TextFileExists(path)                  ? std::string()
                                                                         : MissingMark;
        out.push_back(mark + shown);
    }
    return out;
}

void FileHistToEdit(TListBox& Box, bool FullPath, const std::string& MissingMark) {
    Box.Items = FileHistLines(FullPath, MissingMark);
}

void ResetFileHist() {
    FileHist.clear();
    PassedOver.clear();
}
