// What the program's files keep of the texts typed into a tool (its name, material and
// note) and into a material's name: the files hold them in the program's code page, so
// a character it lacks comes back as "?", and a layer tool's line (the job, a set file)
// separates its fields by commas, so a comma there comes back as a full stop. The
// dialogs name such texts when they take them, as the text commands name the characters
// of a text.
#pragma once
#include <string>
#include <vector>

#include "core/ToolRecords.h"

// The text as it reads back from the files: Compact for a layer tool (comma-separated
// fields), else as the library and the geometry files keep it.
std::string TextAsKept(const std::string& Utf8, bool Compact);

// A line naming what becomes of Utf8 (the field named What, "T1, název") at the save,
// empty when it reads back as it is.
std::string TextNotKeptLine(const std::string& What, const std::string& Utf8, bool Compact);

// The lines for the texts of layer tools Now that differ from Before (every layer when
// Before is null) and do not read back as they are.
std::vector<std::string> ToolTextsNotKept(const TToolArr& Now, const TToolArr* Before, bool Compact);

// The same for the library's working copies against the library as it was: the names
// and materials of its tools and the names of its materials that are new and do not read
// back as they are.
std::vector<std::string> LibTextsNotKept(const std::vector<TToolLib>& Now, const std::vector<TMaterial>& Materials,
                                         const std::vector<TToolLib>& Before, const std::vector<TMaterial>& MaterialsBefore);

// The message that names them; empty when there are none.
std::string TextsNotKeptMessage(const std::vector<std::string>& Lines);
