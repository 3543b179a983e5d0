// A configuration file the program writes from its built-in defaults only when the
// user has none, so that the user's own file survives every start and rebuild.
#pragma once
#include <string>
#include <vector>

// Writes the lines (UTF-8, stored in the system code page) unless the file exists.
bool WriteIfMissing(const std::string& Path, const std::vector<std::string>& Utf8Lines);
