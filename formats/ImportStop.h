// An import the user stopped with Escape while its progress was shown: what it had
// read goes again, and the log and a message say so.
#pragma once
#include <string>

struct TObjHeader;

// Deletes the drawing's records after Before (the last record before the import;
// nullptr: all of them), logs "Usr:Load <Format> stopped, nothing imported" and tells
// the user.
void ImportStopped(const std::string& Format, TObjHeader* Before);
