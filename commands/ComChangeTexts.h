// CHANGETEXTS: serial engraving. In the selected texts the first occurrence of a part
// is replaced by a constant text, the next number of a series or the next row of a
// table, and the texts are rebuilt in place; the user is told of texts that hold the
// part more than once and of results cut to the longest string a text keeps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void ComChangeTexts();

// The longest string a text keeps (its record's room); a longer result is cut and told.
inline constexpr size_t MaxTextChars = 255;

// The replacement of one string: the first occurrence of Part in S replaced by Value;
// blanks at both ends of the result removed (a text that begins or ends with blanks
// builds no outline there), inner blanks kept. False when S does not hold Part (an
// empty Part occurs nowhere); Out is then S.
bool ReplaceTextPart(const std::string& S, const std::string& Part, const std::string& Value, std::string& Out);

// Where the replacement values come from.
struct TTextSource {
    enum TKind { Const, Series, Table } Kind = Series;
    std::string Part;                // what is replaced (8-bit text)
    std::string ConstText;           // Const
    int64_t Next = 1, Increment = 1; // Series
    std::vector<std::string> Rows;   // Table (8-bit text), at least one
    size_t Row = 0;
};

// Number of selected texts, counted into selected groups.
int CountSelectedTexts();

// The replacement walk over the drawing: every selected record loses its bit, groups
// are walked at their place, every selected text holding Src.Part takes the next value
// and is rebuilt. A result that would be empty (or is refused by the text builder)
// leaves that text as it was and is counted in Refused. One message names the changed
// texts that still hold the part after its first occurrence, those cut to MaxTextChars
// and the characters their stroke font cannot draw.
void ReplaceSelectedTexts(TTextSource& Src, int& Refused);
