// A problem a reader or writer met, handed back for the command to tell the user.
#pragma once
#include <string>

struct TFileProblem {
    std::string Text;       // in the user's language, as it is shown
    int Line = 0;           // the file's line it concerns; 0: the file as a whole
    bool ErrorBox = false;  // shown as an error box; otherwise a plain message
};
