// An import the user stopped with Escape while its progress was shown: what it had
// read goes again, and the log and the reader's result say so.
#pragma once
#include <string>

struct TObjHeader;
struct TReadResult;

// Deletes the drawing's records after Before (the last record before the import;
// nullptr: all of them), logs "Usr:Load <Format> stopped, nothing imported", marks R
// stopped with nothing read and gives it the text that tells the user.
void ImportStopped(const std::string& Format, TObjHeader* Before, TReadResult& R);
