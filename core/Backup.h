// The backup copy of a file before it is replaced or written over: the job's ".bak" at
// SAVE, and a damaged tool file kept as "<name>.bak". The copy goes through a temporary
// file of its own, so a full disk leaves the previous backup as it was, never a part of
// a copy; a link at the backup's name is asked about, never written through unasked.
#pragma once
#include <string>

// What Ne and Zrušit of the question about a link at the backup's name do, as the user
// reads them (the defaults are a save's).
struct TBackupAnswers {
    std::string Without = "uložit bez zálohy (odkaz i soubor, na který vede, zůstanou beze změny)";
    std::string WithoutLog = "Saved without backup";
    std::string Cancel = "neukládat";
};

// The backup's name holds a link to a file elsewhere that this program did not write
// through before (another user of the folder put it there): the backup is not written
// there unasked. True when the backup goes on, Skip set when the file is written without
// it; false: nothing is written.
bool BackupThroughLinkAnswered(const std::string& Bak, bool& Skip, const TBackupAnswers& A = {});

// From copied to Bak (replaced only by a whole copy). Empty when it was copied or From
// is not there; else what the user is told of the backup that could not be made (logged).
std::string CopyToBackup(const std::string& From, const std::string& Bak);
