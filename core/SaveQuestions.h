// Before a save replaces a file: when another program (a second window on the same job,
// a colleague on a shared folder) changed it since this program read or wrote it, when
// its name is a link to a file elsewhere, or when the user named an existing file, the
// user is told and chooses between saving under another name, writing and cancelling.
// Every save the user starts asks through these, whichever part of the program writes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/FileLock.h"

struct TSaveDialog;

enum class TReplaceChoice { Overwrite, OtherName, Cancel };

// A question before a save: what Ano, Ne and Zrušit do, as the user reads them, and the
// log line each answer writes ("Usr:" + it; Zrušit or a closed box "Usr:Cancel").
struct TSaveAnswers {
    std::string Yes, YesLog, No, NoLog, Cancel = "neukládat";
};
// Asks Question with the answers listed below it; mrYes, mrNo or mrCancel.
int AskAboutSave(const std::string& Question, const TSaveAnswers& A);

// What a write to File would find there, for a question that names it: "" for a file,
// " (je to složka)" for a folder, " (zatím neexistuje)" when nothing is there.
std::string WriteTargetState(const std::string& File);

// Overwrite when the file is as this program knows it (or unknown to it, or gone); else
// the user's answer, logged; a name that became a link, or whose folder now leads
// elsewhere, is named with the file the write would go to. While one such question is
// open, another (the autosave's timer) gets Cancel without a question. Lock (the file's
// lock held while checking) is given back before the question is shown: take it again
// before writing. NotSaved: what Zrušit does, as the user reads it (empty: "neukládat").
TReplaceChoice AskBeforeReplacing(const std::string& File, TFileLock* Lock = nullptr,
                                  const std::string& NotSaved = {});

// Before a write to files through names that are symbolic links this program did not
// note as leading where they lead now (LinkNotNoted): one question names each with the
// file the write would reach (existing or not), logged. Overwrite (write through them)
// when there is none, else the user's answer: OtherName, Overwrite or Cancel.
TReplaceChoice AskBeforeWritingThroughLinks(const std::vector<std::string>& Files);

// Names for a message, each on a line of its own after a line break; more than ten in
// one folder as the folder followed by the names in it, so that a long set of files
// still fits the box and every one is named.
std::string FileListText(const std::vector<std::string>& Files);

// Before an export writes a set of files (a program per layer, a plot per pen column):
// one question names every existing file the set would replace ("Přepsat soubor ?") and
// every older file of the set's names that this export does not write, which would stay
// beside the new files looking like a part of them. Without older files: Ano writes,
// Ne writes nothing. With them: Ano writes and removes them, Ne writes and keeps them,
// Zrušit writes nothing. Logged.
enum class TSetChoice { Cancel, Write, WriteRemoveOlder };
TSetChoice AskBeforeWritingSet(const std::vector<std::string>& Replaced, const std::vector<std::string>& Older);

// Before a write to File that the user named in a save dialog: a link there is asked
// about naming where it leads (AskBeforeWritingThroughLinks; written through on the
// user's word without a second question), an existing file with "Přepsat soubor ?"
// (ConfirmOverwrite when given: true to write). Overwrite: write; OtherName: the user
// names another file; Cancel: nothing is written.
TReplaceChoice AskBeforeWritingChosen(const std::string& File, const std::function<bool()>& ConfirmOverwrite = {});

// Shows D until the user names a file to write, asked about as AskBeforeWritingChosen
// asks (another name shows D again). File is what Named makes of the dialog's name (the
// name itself without Named; an empty result refuses it, the user told why by Named).
// False when the user cancelled the dialog or a question, or Named refused the name.
bool ChooseFileToWrite(TSaveDialog& D, std::string& File,
                       const std::function<std::string(const std::string&)>& Named = {},
                       const std::function<bool()>& ConfirmOverwrite = {});
