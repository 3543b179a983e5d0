// An import the user stopped with Escape while its progress was shown: what it had
// read goes again, and the log and the reader's result say so.
#pragma once
#include <string>

struct TReadResult;

// Frees the objects R read, logs "Usr:Load <Format> stopped, nothing imported", marks R
// stopped with nothing read and gives it the text that tells the user.
void ImportStopped(const std::string& Format, TReadResult& R);
