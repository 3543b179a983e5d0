// The G-code reader: ".nc" and ".gnc" programs come back as the XY projection of
// their feed moves, polylines of lines and arcs (arcs in the ZX and YZ planes, G18 and
// G19, as chords of their projection); rapids separate the paths. Programs
// of other makers read as written: comments hold no words, G90.1 / G91.1 set only how
// arc centres are given (else the reading that fits the arc is taken), drilling
// cycles (G81..G89) give a point per hole, polar words (@, ^) are followed, and a line
// with an unsupported G code keeps its moves while the code goes to the error list.
// Reading ends at the program end (M2, M30); the lines after it are counted in the list.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

struct TObjHeader;
struct TReadResult;

// At most this many lines go to the error list (and the log); a last line counts the rest.
inline constexpr size_t MaxNcErrorLines = 500;

// Next word value of Letter in Line: the letter, following blanks and the number
// run (digits, "-", ".") are removed. True when the letter was found and the run is
// a number.
bool NcWordValue(char Letter, std::string& Line, Extended& Value);

// Reads a program text into StartAdr..EndAdr (appended); unsupported codes and arcs
// whose centre fits no reading are added to Errors (capped), and so is every line left
// out whole: flow control (o-words: subroutines, loops, conditions, which are not run),
// a parameter or expression in a word that places the move in XY (X, Y, polar words; I,
// J, R of an arc), and a coordinate beyond the drawing's range. NotRead receives the
// number of lines left out whole, those after the program end included. Returns the
// number of objects made.
int ReadNcText(const std::string& Bytes, TObjHeader*& StartAdr, TObjHeader*& EndAdr, std::vector<std::string>& Errors,
               size_t* NotRead = nullptr);

// Reads the file and appends its paths to the drawing, showing nothing: R.First is the
// first path added (nullptr: none was made) and R.Min..R.Max their extent; the lines
// refused (the list ReadNcText makes) go to R's error list, and why a file was not
// read to R's problems, for the command to tell. False when the file does not exist
// or cannot be read (or is refused before it is read).
bool LoadNc(const std::string& FileName, TReadResult& R, size_t* NotRead = nullptr);
