// The tool and material library: built-in material list and library, the file
// "ToolLib.ylf" that keeps them between runs, and the line reader that it shares with
// the tool-type file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/ToolRecords.h"
#include "tools/ToolSpans.h"

// Working copies edited by the library dialog (filled from Glob when it is shown).
extern std::vector<TToolLib> ToolLibTmp;
extern std::vector<TMaterial> MaterialTmp;

// Lines of a library or tool-type file read one at a time by the program's text reader
// in the library's form (core/ProgramText.h): a line with "=" splits at its first "="
// into a key and a value, both trimmed of blanks and control characters; a line without
// "=" is all key and keeps the previous value. Key holds the key with the ASCII letters
// upper-cased.
class TLibLines : public TKeyLines {
public:
    explicit TLibLines(TProgramText& Text) : TKeyLines(Text, LibKeyForm) {}
    // How many lines the file holds.
    size_t LineCount() const { return Text().Count(); }
    // Value as a finite real / a 32-bit integer (fraction dropped toward zero); false,
    // V untouched and the value refused by the reader, when it does not read: the
    // program writes only values that read, so such a value is a sign of damage.
    [[nodiscard]] bool Real(Extended& V);
    [[nodiscard]] bool Int(int32_t& V);
    // Value into a tool's field V of the values S (a real, a whole number, a choice or a
    // flag): a value that does not read is refused as Real refuses it (a whole number
    // beyond 32 bits as Int does), a number outside S is not taken; either is told in
    // Notes with the value V keeps.
    template <class T>
    void Take(T& V, const TToolSpan& S) {
        Extended x = 0;
        const TToolFit fit = FitToolValue(Val, S, x);
        if (fit == TToolFit::In) {
            if constexpr (std::is_same_v<T, bool>) V = x > 0;
            else V = static_cast<T>(x);
            return;
        }
        if constexpr (std::is_floating_point_v<T>) NotTaken(fit, S, KeptText(Extended(V)));
        else NotTaken(fit, S, KeptText(int64_t(V)));
    }
    bool BadValue() const { return !Text().Refused().empty(); }
    // True exactly when the upper-cased value is "TRUE".
    bool Bool() const;
    // What the reading passes over, each told with its line when Notes is given: a key
    // the reading does not know (the line is left out), a flag neither TRUE nor FALSE
    // (taken as FALSE, as Bool takes it), a number outside its field's values (the field
    // stays as it was).
    TReadNotes* Notes = nullptr;
    size_t Told = 0;  // how many times a line was told
    void Unknown();
    bool Flag();
    // The value as a name (UTF-8), read in the file's code page.
    std::string Name() const { return Text().Text(Val); }
    // The line (from 1) of the first value that did not read, else of the line read last:
    // where a damaged file is told to be damaged.
    size_t DamageLine() const;

private:
    // Take's value not taken: refused as damage when it is no number (or no whole number
    // of 32 bits where S is whole), and told with Kept.
    void NotTaken(TToolFit Fit, const TToolSpan& S, const std::string& Kept);
};

// A library or tool-type file as it is written: lines appended to one text, each ended
// with CR LF; numbers are formatted in place, with no text made for each line. Reserve
// the room the lines will take first (a library runs to thousands of lines).
class TLibText {
public:
    explicit TLibText(size_t Reserve);
    void Line(std::string_view S);
    // Key followed by the value.
    void Int(std::string_view Key, int64_t V);
    void Real(std::string_view Key, Extended V);                    // as ExtToStr
    void Regional(std::string_view Key, Extended V);                // as CfgRegionalReal
    void Bool(std::string_view Key, bool B);                        // LibBool
    void Name(std::string_view Key, const std::string& Utf8);       // in Windows-1250
    // Count bytes of the text from From on, appended again (a block of lines repeated).
    void Repeat(size_t From, size_t Count);
    // How long the text is.
    size_t Length() const { return Size; }
    // The text written.
    std::string Text() const { return std::string(Buf.get(), Size); }

private:
    // Room for N more bytes at the end of the text; where they start.
    char* Room(size_t N);
    void Put(std::string_view Key, std::string_view Value);
    template <class F>
    void PutFormatted(std::string_view Key, size_t MaxValue, F&& Format);
    std::unique_ptr<char[]> Buf;
    size_t Size = 0, Cap = 0;
};

// "TRUE" / "FALSE".
const char* LibBool(bool B);

// Built-in material list (one entry "Výchozí materiál"); sets the stock material of the
// common machining parameters. Logs "Sys:Init Materials".
void InitMaterial();
// Built-in library: five cylindrical mills of 2 to 6 mm with the first list material.
// Logs "Sys:Init ToolLib".
void InitToolLib();
// Appends the engraving tools a new program folder's library holds (V-bits of 30, 60 and
// 90 degrees, an engraving cutter and a ball nose), each with its tool type and cutting
// data in every material of Glob.Material, numbered after the library's tools.
void AddEngravingTools();

// What a reading of a tool file (the library, the tool types) could not take, handed to
// its caller to tell: the file refused as it is (Refusal says why; a missing file is
// Refusal.FoundNothing(), nothing to tell), or damaged from DamageLine on (what was read
// before the fault is kept).
struct TToolFileRead {
    TReadRefusal Refusal;
    bool Damaged = false;
    size_t DamageLine = 0;
    // The lines the reading passed over or took otherwise than they are written.
    TReadNotes Notes;
};

// Reads the library file into Glob.Material and Glob.ToolLib and shows nothing: R says
// what could not be read, and in its notes what was passed over. A missing file leaves both. A damaged one (an index or count
// out of place, a value that does not read, fewer materials or records than it
// declares, no end line) keeps what was read before the fault. False for a refused or
// damaged file.
[[nodiscard]] bool ReadToolLibFile(const std::string& JmLib, TToolFileRead& R);

// The tool files at the program's start (ToolFilesStart.cpp): read, and what could not
// be read told to the user.
//
// ReadToolLibFile; a refused file is told why, a damaged one is kept as JmLib + ".bak"
// first and told with message 88 and its line; the lines passed over are told with the
// file's name. False for a refused or damaged file, or one read with such lines (what
// the program writes at its end would lose them: the file is kept as a backup first).
bool FileToToolLib(const std::string& JmLib);
// A damaged tool file copied to File + ".bak" before anything can write over it: the
// text to add to the message that tells of the damage (empty when the copy failed).
std::string KeepDamagedFile(const std::string& File);

// Writes both lists (through a temporary file). False when it could not be written.
bool ToolLibToFile(const std::string& JmLib);
// The text ToolLibToFile writes (lines ended with CR LF).
std::string ToolLibText();

// Selection text of the library dialog's log lines, e.g. "Tool-Mat Par:Tech TID:2 MID:0 PID:-1".
std::string LibSelectionText(bool ByTool, int SelPar, int32_t SelTID, int32_t SelMID, int32_t SelPID);

// Start-up of the library: built-in lists, ProgramDir + "/ToolLib.ylf", then the layer
// tools.
void CreateToolMatLibDialog();
// Built-in tool types and ProgramDir + "/TTypeDef.ytf", at the window's first showing.
void LoadToolTypes();

// The tool files at the program's end (ToolFilesEnd.cpp). Several programs may run on
// one program folder, and a library may be copied in while they run: a program writes
// "ToolLib.ylf" and "TTypeDef.ytf" only when it changed what it read from them (or
// there is none), and when another writer changed the file since, the user is asked,
// naming the file, as SAVE asks for the job. A damaged file nobody changed is kept.
//
// A tool file read (Read: whole) or refused: its stamp is noted for the end (a file
// found missing, Missing, is noted as missing).
void NoteToolFileRead(const std::string& File, bool Read, std::string_view Bytes, bool Missing);
// The lists as they stand now are the library or the tool types as read; Read false:
// the file was damaged (or refused).
void LibraryRead(bool Read);
void ToolTypesRead(bool Read);
// Writes what this program changed, asking where another writer changed the file.
void SaveToolFiles();
// Nothing read yet: the end writes both files.
void ForgetToolFilesRead();
