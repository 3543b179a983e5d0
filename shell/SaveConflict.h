// The job's own save questions on top of core/SaveQuestions.h: the other name a save
// goes to, and the copies of the job the program writes on its own.
#pragma once
#include <string>

#include "core/SaveQuestions.h"

// The file name the user chooses for the other name (Filter as the save dialog takes it,
// Ext appended to a name without one); empty when the dialog was cancelled, the
// extension is not Ext, or the user would not overwrite an existing file or write
// through a link there (asked as AskBeforeWritingChosen asks).
std::string OtherFileName(const std::string& Filter, const char* Ext);

// Writes a copy of the job to File (the autosave's file, a copy before a build), asking
// first when another program changed File: under another name the copy goes there; the
// job's title and saved state never change. True when a copy was written.
// An answer about a change of File holds for the copies the same command's later steps
// write (each step of MEANDR writes one): the question comes once per change.
bool SaveJobCopyChecked(const std::string& File, bool AllObjects, bool Pack);
void ForgetSaveAnswers();
