// What the readers of one file could not take as the file holds it: each place named
// by its line with what was assumed or left out, for the one message the command shows.
// The readers of a file's sections share one of these: it also tells them how the
// file's texts are encoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/TextFile.h"

// How the text of a line of a file is encoded: the program's code page, UTF-8, or UTF-8
// with stray bytes of the code page among its characters.
enum class TLineCode : uint8_t { CodePage, Utf8, Mixed };

// A text of a file as UTF-8, read as Code says. A character the code page lacks is
// kept (a name holds any); a control character U+0080..U+009F, which no one types and
// which the code page holds only as bytes it has no character for, becomes "?".
std::string TextAsUtf8(std::string_view Bytes, TLineCode Code);

struct TReadNote {
    size_t Line = 0;             // the file's line, from 1; 0 for the file as a whole
    const char* At = nullptr;    // the line's text, when its number is found later (Locate)
    std::string Text;            // what the line holds and what was taken for it (Czech)
    size_t More = 0;             // the same was said of this many later lines
};

class TReadNotes {
public:
    // The file's texts and names are UTF-8 (a text editor saved it), not the program's
    // 8-bit code page; but for the lines given to OtherLines.
    bool Utf8 = false;
    // The lines of a UTF-8 file that are not UTF-8 (views of the file's lines, in their
    // order) and how each is read.
    void OtherLines(std::vector<std::pair<std::string_view, TLineCode>> Lines) { Others = std::move(Lines); }
    // How the line holding Field (a view of one of the file's lines) is read.
    TLineCode CodeAt(std::string_view Field) const;
    bool Utf8At(std::string_view Field) const { return CodeAt(Field) != TLineCode::CodePage; }
    // The lines of a file read in the code page that UTF-8 would read as other characters
    // of it (views of the file's lines, in their order): an older writer wrote some names
    // so.
    void Utf8Alternatives(std::vector<std::string_view> Lines) { Alternatives = std::move(Lines); }
    // Whether the line holding Field (a view of one of the file's lines) is one of them: only
    // such a line's text may be tried as UTF-8 where its reading names nothing.
    bool Utf8Alternative(std::string_view Field) const;
    // Whether the places missing from a file are told: a file that the program's own
    // writer made always holds them (one without the writer's header holds what its
    // maker gave it, and is read by the reading rules alone).
    bool Whole = true;

    // A text of the file as UTF-8 (the program's texts and names); Field views the
    // file's lines (InLine: Field is a copy of a part of Line).
    std::string Utf8Text(std::string_view Field) const { return TextAsUtf8(Field, CodeAt(Field)); }
    std::string Utf8Text(std::string_view Line, std::string_view Field) const { return TextAsUtf8(Field, CodeAt(Line)); }
    // The line as the user is shown it in a note: quoted, without its indent, its first
    // 60 characters.
    std::string Quoted(std::string_view Line) const;
    // A text of the file in the program's 8-bit code page (the drawing's texts); a
    // character the code page lacks becomes "?".
    std::string CodePageText(std::string_view Field) const;

    // Line: from 1 (0: the file as a whole). A text said again adds to the first note.
    void Add(size_t Line, std::string Text);
    // The line is the one whose text starts at At (a view of the lines Locate is given).
    void AddAt(std::string_view Line, std::string Text);
    // The line of every note added by AddAt, found among Lines (views of one text, in
    // its order); a note whose text lies outside them names no line.
    template <class TLines>
    void Locate(const TLines& Lines) {
        for (TReadNote& n : Notes)
            if (n.At) n.Line = LineOf(Lines.data(), Lines.size(), n.At), n.At = nullptr;
    }

    bool Empty() const { return Notes.empty(); }
    // In the order of their lines.
    std::vector<TReadNote> Sorted() const;
    // The notes as lines of a message, at most Max of them ("řádek 12: ...").
    std::string Text(size_t Max = 25) const;

    // The message of a program file read with notes: the file named, then the notes.
    std::string Message(const std::string& File) const;
    // The log line of the notes of a file ("Err:Load <What>, 3 places not read as
    // written, the first at line 12").
    std::string LogLine(const std::string& What) const;

private:
    std::vector<std::pair<std::string_view, TLineCode>> Others;
    std::vector<std::string_view> Alternatives;
    std::vector<TReadNote> Notes;
    std::unordered_map<std::string, size_t> ByText;
    static size_t LineOf(const std::string_view* Lines, size_t Count, const char* At);
};

// Whether a line of UTF-8 holds a character the program's code page (Windows-1250)
// lacks: written in the code page, it would become "?".
bool OutsideCodePage(std::string_view Utf8Line);
// Whether Line holds a well-formed UTF-8 sequence of which a byte is one the code page has
// no character for (0x81, 0x83, 0x88, 0x90, 0x98): no text of the code page holds one,
// while UTF-8 has them in "Á", "ň", "Ř".
bool HoldsUtf8Sign(std::string_view Line);
