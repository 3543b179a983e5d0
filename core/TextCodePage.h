// How the texts of a file the program reads are encoded: its 8-bit code page
// (Windows-1250) or UTF-8. The decision is made here alone, for every file and its lines:
// the job, the settings, the tool files, the command table, the post-processor profile,
// the language file and the file history.
//
// Every byte from 0x80 up is a character of the program's texts, so the program may
// write any UTF-8 sequence made of the code page's characters ("Ĺ˝" is the bytes of
// UTF-8 "Ž"). A file the program writes in its code page is taken as UTF-8 on a sign the
// program never writes: a byte order mark, or a UTF-8 sequence holding a byte that is
// no character of the code page (0x81, 0x83, 0x88, 0x90, 0x98: no one types them, while
// UTF-8 has them in "Á", "ň", "Ř" ...). It is taken as UTF-8 too when every line of it
// beyond ASCII reads as UTF-8 someone typed and the code page would break words of it
// apart: a letter inside a word reads as a capital and a sign ("FrĂ©za" for "Fréza"), a
// capital after a small letter ("pĹ™"). Czech written in the code page is no UTF-8 (its
// small accented letters start sequences the next letters do not continue), and a word
// of it that is UTF-8 by chance reads as a letter of another script inside a word, so a
// file the program wrote of the words people type reads back as written. A line that
// reads as UTF-8 of other words without that sign (a name of one accented letter, "ČEP"
// in capitals) keeps the program's reading and is named.
//
// A file the program writes in UTF-8 (the file history) or never writes (the language
// file, made by the user's editor) cannot hold the program's own code page text: it is
// UTF-8 also when all of it reads as UTF-8.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

class TReadNotes;

// How the program itself writes the file.
enum class TWrittenIn : unsigned char {
    CodePage,  // in its code page: only a sign tells UTF-8
    Utf8,      // in UTF-8, or never: UTF-8 also where every line reads as UTF-8
};

struct TTextCodePage {
    bool Utf8 = false;  // the file's texts are UTF-8
    bool Bom = false;   // told by a byte order mark
    TWrittenIn Written = TWrittenIn::CodePage;
    // Utf8: the lines that are not UTF-8: read in the code page (pasted from another
    // file), or, holding the sign of UTF-8, as UTF-8 with stray bytes (Mixed). Otherwise:
    // the lines that UTF-8 would read as other characters of the code page, or as text
    // someone typed in characters the code page lacks ("⌀ 6 mm", Cyrillic, arrows), which
    // an editor's UTF-8 without a mark would have made; they are read as the program
    // wrote them, so a job saved again holds its bytes as they were. Indexes into the
    // lines, in order.
    std::vector<size_t> Others;
    std::vector<bool> Mixed;  // for each of Others
    // Read in the code page though nothing in the file proves it (every line beyond ASCII
    // reads as UTF-8 someone could have typed): Others are in doubt, and named.
    bool Doubt = false;
};

// Takes a UTF-8 byte order mark off the front of Bytes; true when there was one.
bool TakeUtf8Bom(std::string_view& Bytes);

// The encoding of a file's lines (Bom: the file began with a byte order mark).
TTextCodePage TextCodePage(std::span<const std::string_view> Lines, bool Bom,
                           TWrittenIn Written = TWrittenIn::CodePage);

// Notes reads the file's texts as Code says (Lines: the views Code was decided over):
// in a UTF-8 file, each line that is not UTF-8 is told with how it is read, and, of a
// file the program writes in its code page, each line holding a character the code page
// lacks, saying what becomes of it (Kept). In a file read in the code page that nothing
// proves to be in it (Doubt), each line UTF-8 would read otherwise is named with both
// readings, unless its reader tells them in a message of its own.
enum class TOthersTold : unsigned char { InNotes, ByReader };
void ReadInCodePage(TReadNotes& Notes, const TTextCodePage& Code, std::span<const std::string_view> Lines,
                    std::string_view Kept = "po uložení je z něj ?", TOthersTold Others = TOthersTold::InNotes);
