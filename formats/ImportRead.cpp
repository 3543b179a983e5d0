/*
 * Reads a file to import whole, within its reader's size limit, or logs why it was refused and
 * puts the message for the user in the reader's result.
 */
#include "formats/ImportRead.h"

#include "core/InputFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "formats/ReadResult.h"

bool ReadImportFile(const std::string& File, uint64_t MaxBytes, const char* Format, const std::string& NotReadLog,
                    std::string& Bytes, TReadResult& R) {
    const TInputFile f = ReadInputFile(File, MaxBytes, Bytes);
    if (f.State == TInputState::Ok) return true;
    // A missing or unreadable file gets the reader's own log line and message 29. Every other
    // refusal (for example a file that is no regular file, or one too large) gets the general
    // refusal log and text.
    const bool absent = f.State == TInputState::Missing || f.State == TInputState::Unreadable;
    // substr(4) drops the first four characters of the refusal log line, so that it follows this
    // reader's own "Err:FAILED Load <Format>, " prefix.
    WriteLog(absent ? NotReadLog
                    : std::string("Err:FAILED Load ") + Format + ", " + InputRefusalLog(File, f, MaxBytes).substr(4));
    R.Problem(absent ? Msg[29] : InputRefusalText(File, f, MaxBytes));
    return false;
}
