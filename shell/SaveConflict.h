// Before a save replaces a file: when another program (a second window on the same job,
// a colleague on a shared folder) changed it since this program read or wrote it, the
// user is told and chooses between saving under another name, overwriting and cancelling.
#pragma once
#include <string>
#include <vector>

#include "core/FileLock.h"

enum class TReplaceChoice { Overwrite, OtherName, Cancel };

// A question before a save: what Ano, Ne and Zrušit do, as the user reads them, and the
// log line each answer writes ("Usr:" + it; Zrušit or a closed box "Usr:Cancel").
struct TSaveAnswers {
    std::string Yes, YesLog, No, NoLog, Cancel = "neukládat";
};
// Asks Question with the answers listed below it; mrYes, mrNo or mrCancel.
int AskAboutSave(const std::string& Question, const TSaveAnswers& A);

// Overwrite when the file is as this program knows it (or unknown to it, or gone); else
// the user's answer, logged; a name that became a link is named with the file the write
// would go to. While one such question is open, another (the autosave's timer) gets
// Cancel without a question. Lock (the file's lock held while checking) is given back
// before the question is shown: take it again before writing.
TReplaceChoice AskBeforeReplacing(const std::string& File, TFileLock* Lock = nullptr);

// Before a write to files through names that are symbolic links this program did not
// note as leading where they lead now (LinkNotNoted): one question names each with the
// file the write would reach (existing or not), logged. Overwrite (write through them)
// when there is none, else the user's answer: OtherName, Overwrite or Cancel.
TReplaceChoice AskBeforeWritingThroughLinks(const std::vector<std::string>& Files);

// The file name the user chooses for the other name (Filter as the save dialog takes it,
// Ext appended to a name without one); empty when the dialog was cancelled, the
// extension is not Ext, or the user would not overwrite an existing file or write
// through a link there (asked as AskBeforeWritingThroughLinks asks).
std::string OtherFileName(const std::string& Filter, const char* Ext);

// Writes a copy of the job to File (the autosave's file, a copy before a build), asking
// first when another program changed File: under another name the copy goes there; the
// job's title and saved state never change. True when a copy was written.
// An answer about a change of File holds for the copies the same command's later steps
// write (each step of MEANDR writes one): the question comes once per change.
bool SaveJobCopyChecked(const std::string& File, bool AllObjects, bool Pack);
void ForgetSaveAnswers();
