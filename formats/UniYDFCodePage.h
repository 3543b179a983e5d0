// How a job file's texts are encoded. The program writes its 8-bit code page
// (Windows-1250); a text editor may have saved the job in UTF-8 since, or pasted a line
// of another job into one. The decision is made here alone, for the whole file and its
// lines.
//
// Every byte from 0x80 up is a character of the program's texts, so the program may
// write any UTF-8 sequence made of the code page's characters ("Ĺ˝" is the bytes of
// UTF-8 "Ž"): no reading of the bytes alone tells such a job from an editor's. The
// job is therefore taken as UTF-8 only on a sign the program never writes: a byte
// order mark (its first line is "Ver="), or a UTF-8 sequence holding a byte that is no
// character of the code page (0x81, 0x83, 0x88, 0x90, 0x98: no one types them, while
// UTF-8 has them in "Á", "ň", "Ř" ...). A job read in the code page gives the program
// none of those sequences, and one read as UTF-8 none either (its control characters
// U+0080..U+009F become "?", the sequences of a line of stray bytes are read as UTF-8),
// so the program writes no such sign and a job it wrote reads back exactly.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/TextFile.h"

struct TYdfCodePage {
    bool Utf8 = false;  // the job's texts are UTF-8
    bool Bom = false;   // told by a byte order mark
    // Utf8: the lines that are not UTF-8: read in the code page (pasted from another
    // job), or, holding the sign of UTF-8, as UTF-8 with stray bytes (Mixed). Otherwise:
    // the lines that UTF-8 would read as other characters of the code page, which an
    // editor's UTF-8 without a mark would have made; they are read as the program wrote
    // them. Indexes into the lines, in order.
    std::vector<size_t> Others;
    std::vector<bool> Mixed;  // for each of Others
};

// Takes a UTF-8 byte order mark off the front of Bytes; true when there was one.
bool TakeUtf8Bom(std::string_view& Bytes);

// The encoding of the job's lines (Bom: the file began with a byte order mark).
TYdfCodePage YdfCodePage(const TBigLineViews& Lines, bool Bom);
