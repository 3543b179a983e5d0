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
#include "formats/ReadResult.h"

struct TObjHeader;

// At most this many lines go to the error list (and the log); a last line counts the rest.
inline constexpr size_t MaxNcErrorLines = 500;

// Next word value of Letter in Line: the letter, following blanks and the number
// run (digits, "-", ".") are removed. True when the letter was found and the run is
// a number.
[[nodiscard]] bool NcWordValue(char Letter, std::string& Line, Extended& Value);

// Reads a program text into StartAdr..EndAdr (appended); unsupported codes and arcs
// whose centre fits no reading are added to Errors (capped), and so is every line left
// out whole: flow control (o-words: subroutines, loops, conditions, which are not run),
// a parameter or expression in a word that places the move in XY (X, Y, polar words; I,
// J, R of an arc), an arc without centre or radius, an arc in radius form ending where it
// starts or whose radius is short of half its chord, a coordinate beyond the drawing's
// range, a move from a point a line left out made unknown, and axis words on a line of
// an M code the reader does not know without a motion code (the M code's data, as a 3D
// printer's "M205 X10 Y10"). NotRead receives the
// number of lines left out whole, those after the program end included; Ended whether
// the program ends (M2, M30 or a closing "%"; a subroutine's file with its ENDSUB).
// A word of X, Y, Z, I, J, K, R or the polar words without its number leaves its line
// out, named. With CutLine (the text is a file's, which a copy may have cut), the last
// line of a program that has not ended, without a line end, may be cut: what it would
// draw is left out, named, and CutLine receives its number (0: none).
// Returns the number of objects made.
int ReadNcText(std::string Bytes, TObjHeader*& StartAdr, TObjHeader*& EndAdr, std::vector<std::string>& Errors,
               size_t* NotRead = nullptr, bool* Ended = nullptr, size_t* CutLine = nullptr);

// What a read of a program gave: Read is false when the file was not read (why is among
// the problems); NotRead counts the lines left out whole (the reading is partial).
struct TNcRead : TReadResult {
    bool Read = false;
    size_t NotRead = 0;
};

// Reads the file into paths of the result's own, showing nothing: R.Min..R.Max their
// extent; the lines refused (the list ReadNcText makes) go to the error list, and why a
// file was not read, or that it ends without its program end (it may be cut short), to
// the problems, for the command to tell.
TNcRead LoadNc(const std::string& FileName);
