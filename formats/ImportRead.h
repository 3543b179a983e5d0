// The bytes of a file to import, read by its reader only when it is a regular file within
// the reader's size limit; otherwise the log and the user are told why, and nothing is read.
#pragma once
#include <cstdint>
#include <string>

// False (Bytes empty) when File is missing, no regular file, larger than MaxBytes or
// unreadable. NotReadLog is the reader's own log line for a file missing or unreadable;
// Format names the reader in the log line of a refusal ("Err:FAILED Load <Format>, ...").
bool ReadImportFile(const std::string& File, uint64_t MaxBytes, const char* Format, const std::string& NotReadLog,
                    std::string& Bytes);
