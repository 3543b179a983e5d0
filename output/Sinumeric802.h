// The part program of a Sinumerik 802 control (".mpf"): numbered blocks of at most 39
// characters, fixed words, tool changes through the fixed point, path-control words
// chosen at every joint of a path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/WriteResult.h"

struct TTool;

// What the Sinumerik export dialog sets for the program.
struct TMpfOptions {
    std::string ZeroPoint = "G54";
    // Step of the block numbers; 0: the blocks are not numbered.
    int64_t BlockIncrement = 0;
    // The stop between two layers of one tool call ("M0", "M1"); empty: none.
    std::string LayerStop;
};

// Writes the program of the drawing (All) or of its selected objects with Options.
// Written when the file was written, and what the user is to be told.
TWriteResult SaveMpf(const std::string& FileName, bool All, const TMpfOptions& Options);

// Writes the setup sheet of Layers (in the order listed) to FileName; false when it
// cannot be written.
bool WriteSetupSheet(const std::vector<int>& Layers, const std::string& FileName);

// "T1D1 fréza 3mm" gives Call "T1D1" and Rest " fréza 3mm " (a blank appended, at
// most 24 characters);
// false (Call empty, Rest = Name) unless the name starts with "T", digits, "D", digits.
bool SinumericToolName(const std::string& Name, std::string& Call, std::string& Rest);
// The tool call of a layer's tool and its descriptive text: from Tnum and Dnum when
// both are set (the whole name as the text), else from the start of the name.
bool MpfToolCall(const TTool& T, std::string& Call, std::string& Rest);

// A number as the blocks write it: three decimals at most, no trailing zeros.
std::string MpfNumber(long double Value);
