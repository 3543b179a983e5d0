/*
 * Writes the given UTF-8 lines, converted by Utf8ToCp1250, to Path only when no file exists there.
 */
#include "core/WriteIfMissing.h"

#include "core/Global.h"
#include "core/TextFile.h"
#include "platform/Files.h"

bool WriteIfMissing(const std::string& Path, const std::vector<std::string>& Utf8Lines) {
    // An existing file is left untouched and reported as success.
    if (FileExists(Path)) return true;
    std::vector<std::string> Lines;
    for (const std::string& L : Utf8Lines) Lines.push_back(Utf8ToCp1250(L));
    return WriteTextLinesSafe(Path, Lines);
}
