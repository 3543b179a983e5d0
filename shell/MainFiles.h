// The file commands of the command line: NEW, OPEN, IMPORT, SAVE, SAVEAS, EXPORT and
// EXPORTSEL. IMPORT and the exports choose the format by the file's extension
// (shell/MainExchange.cpp); a format this build lacks is refused with a log line and a
// message.
#pragma once
#include <string>

class TMainForm;

void ComNew(TMainForm& F);
void ComOpen(TMainForm& F);
// True when objects were imported.
bool ComImport(TMainForm& F);
// True when the job was written (FileSaved is then set).
bool ComSave(TMainForm& F);
bool ComSaveAs(TMainForm& F);
void ComExport(TMainForm& F);
// Two steps: the selection, then the export of the selected objects.
void ComExportSel(TMainForm& F);
// EXPORT's and EXPORTSEL's type list offers the job file first again, as at the start.
void ResetExportType();
// Before a write to File that reaches the file the job was read from with a message: the
// user is asked as SAVE asks and, on Ano, that file is kept in the job's backup (what
// could not be backed up is told). False when nothing may be written. Asked: set when File
// reached that file (the user was asked); once it is written over, the job no longer
// stands for a file read with a message.
bool DamagedJobKeptBeforeWriting(const std::string& File, bool* Asked = nullptr);
