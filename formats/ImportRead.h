// The bytes of a file to import, read by its reader only when it is a regular file within
// the reader's size limit; otherwise the log says why and the reader's result carries
// what the user is to be told, and nothing is read.
#pragma once
#include <cstdint>
#include <string>

struct TReadResult;

// False (Bytes empty) when File is missing, no regular file, larger than MaxBytes or
// unreadable; the reason for the user goes to R's problems. NotReadLog is the reader's
// own log line for a file missing or unreadable; Format names the reader in the log
// line of a refusal ("Err:FAILED Load <Format>, ...").
bool ReadImportFile(const std::string& File, uint64_t MaxBytes, const char* Format, const std::string& NotReadLog,
                    std::string& Bytes, TReadResult& R);
