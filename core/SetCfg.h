// The settings block: the text form of the user's settings, "SETUP" .. "ENDSETUP",
// one "key=value" line per setting. It stands in "Default.cfg" in the program folder
// and in every job file. Lines are 8-bit text (Windows-1250).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Glob.h"
#include "core/NumText.h"
#include "core/ParText.h"
#include "core/TextFile.h"

struct TCfgTarget;

// First line of "Default.cfg" and of a job file.
inline constexpr const char* DefaultCfgVersionLine = "Ver=2.5 beta 6";

// The block of the current settings: "SETUP", ("  PACKED"), the key lines indented by
// two blanks, "ENDSETUP". Packed writes each layer as one line.
std::vector<std::string> GlobalCfgLines(bool Pack);

// The same block as file text: each line ended by CR LF (JoinTextLines of the lines).
std::string GlobalCfgText(bool Pack);

// The block a job file carries: the same without the keys only the machine's own file
// holds (the update server).
std::string JobCfgText(bool Pack);

class TReadNotes;

// Applies the first settings block of JmFile, then CheckGlobalCfg. A missing file
// changes nothing but the contours' climb milling, which is off (logged).
// False when the file is missing or cannot be read (then Why, when given, tells a
// missing file from one refused, and why). Notes: told, with the file's
// lines, what the block holds otherwise than its writer writes it (a value that does not
// read, a line that is not there, no block at all).
[[nodiscard]] bool FileToGlobalCfg(const std::string& JmFile, TReadNotes* Notes = nullptr, TReadRefusal* Why = nullptr);
// Settings as a value: the settings record with the two text styles, as they stood when
// it was made. A job's block is read into one before the job goes in, where it changes
// places with the live settings.
struct TCfgRecord {
    TGlob G;
    ParText Text, Dim;
    TCfgRecord();  // a copy of the live settings
    ~TCfgRecord();
    TCfgRecord(const TCfgRecord&) = delete;
    TCfgRecord& operator=(const TCfgRecord&) = delete;
    TCfgTarget Target();
};
// The block of a job file, over its lines read already (the same log line), into Into:
// the machine's settings (program, folders, update server and check, backup, autosave,
// undo depth, reading of job settings) are not taken from it. Notes as above.
void JobLinesToCfg(const std::string& JmFile, const TLineViews& Lines, TCfgRecord& Into, TReadNotes* Notes = nullptr);
// The settings a block holds (every keyed one, the layers' switches and colours and the
// text styles) change places between R and the live settings. Twice: as before.
void SwapCfg(TCfgRecord& R);

// A job's own block as JobCfgText wrote it, put back as a job file's block is read (the
// machine's settings are not taken from it, silently): UNDO of OPEN.
void JobTextToGlobalCfg(const std::string& Text);

// The same on lines already read (8-bit text, without line ends).
void LinesToGlobalCfg(const std::vector<std::string>& Lines);
// The same on a file's text, split into lines as SplitTextLines splits it.
void TextToGlobalCfg(std::string_view Text);

// Largest distance from the origin (mm) of the drawing limits, grid and snap origins and
// grid steps the settings accept.
inline constexpr long double CfgMaxCoord = 1e6L;
// Brings the ranged settings of G back into their ranges.
void CheckGlobalCfg(TGlob& G = Glob);


// The number forms of the block (CfgRegionalReal and its separator) are in core/NumText.h.

// The integer reading of a value: a whole number of the one grammar (core/NumberGrammar.h:
// a sign, decimal digits, blanks only between groups of three) within 32 bits.
[[nodiscard]] bool CfgIntReading(std::string_view S, int32_t& Value);

// Start state: hooks kept, separator from the locale.
void ResetSetCfg();
