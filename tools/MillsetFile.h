// The machining set: the section "TOOLS" .. "ENDTOOLS" with the 64 layer tools and the
// common machining parameters, in the job file and alone in a ".set" file.
#pragma once
#include <string>
#include <vector>

#include "core/ToolRecords.h"
#include "tools/ToolSectionLines.h"

class TReadNotes;

// The section's lines: Pack the compact form (one line per tool), else the keyed
// form; TmpCopy the tool dialog's working copy, else the live tools. The common
// parameters always come from Glob.SpolParObr. Only: the layers written (all when null).
std::vector<std::string> MillsetLines(bool Pack, bool TmpCopy, const TToolLayers* Only = nullptr);
// The same appended to W, each line ended by CR LF.
void AppendMillset(std::string& W, bool Pack, bool TmpCopy, const TToolLayers* Only = nullptr);
// Appends the section to Out with the log lines of a save to JmFile.
void AppendMillsetSection(const std::string& JmFile, bool Pack, bool TmpCopy, std::string& Out);

// Reads the first TOOLS section of JmFile into the chosen tool table and
// Glob.SpolParObr. Nothing changes unless the section is there: false, with an "Err:"
// line, for a missing or unreadable file (Why, when given, says why) or one without the
// section. Notes: what was read otherwise than written, with the file's lines.
[[nodiscard]] bool LoadMillset(const std::string& JmFile, bool TmpCopy, TReadNotes* Notes = nullptr, TReadRefusal* Why = nullptr);
// The same over the lines of JmFile, read already (the same log lines).
[[nodiscard]] bool LoadMillsetLines(const std::string& JmFile, const TLineViews& Lines, bool TmpCopy, TReadNotes* Notes = nullptr);
// The same into Tools and Common (a job read as a value, not yet in place).
[[nodiscard]] bool LoadMillsetLines(const std::string& JmFile, const TLineViews& Lines, TToolArr& Tools, TSpolParObr& Common,
                      TReadNotes* Notes = nullptr);
// The same over lines already read (Found: the section was there).
// File names the lines' file in the messages of refused values. Notes: told what the
// section holds otherwise than its writer writes it (a line cut short, a value that
// does not read, a line that is not there), and how its texts are encoded.
void LinesToMillset(const TLineViews& Lines, bool TmpCopy, bool& Found, const std::string& File = "",
                    TReadNotes* Notes = nullptr);
void LinesToMillset(const TLineViews& Lines, TToolArr& Tools, TSpolParObr& Common, bool& Found,
                    const std::string& File = "", TReadNotes* Notes = nullptr);
