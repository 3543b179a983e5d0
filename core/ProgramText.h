// The one reader of the program's own text files: the settings ("Default.cfg"), the
// command table ("ComSet.cfg"), the tool library and tool types, the post-processor
// profile ("Gcode.cfg"), the language file and the file history, and the job's sections.
// A file's bytes are cut into lines by the one rule of core/TextFile.h, a byte order
// mark is taken off, its texts are read in the one code page it is in (core/TextCodePage.h),
// a line is split into key and value by the file's own form, and every value the
// reading could not take is named with its line, key and value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReadNotes.h"
#include "core/TextCodePage.h"
#include "core/TextFile.h"

// The first character of a line after its indent of spaces ('\0' for a line of nothing
// else): the searches of the program's files refuse nearly every line by it, unsplit.
inline char FirstAfterIndent(std::string_view L) {
    size_t b = 0;
    while (b < L.size() && L[b] == ' ') ++b;
    return b < L.size() ? L[b] : '\0';
}

// How the lines of a file split into key and value.
struct TKeyForm {
    enum TKeyTrim : uint8_t { KeyAsIs, KeyStart, KeyBoth };
    enum TValue : uint8_t { ValueAsIs, ValueTrimmed, ValueQuoted };
    char Comment = 0;       // the line ends before this character (0: none)
    bool TrimLine = false;  // blanks and control characters off the line's ends first
    TKeyTrim Key = KeyBoth; // blanks and control characters off the key's start, or both ends
    bool Upper = true;      // the key's ASCII letters upper-cased (TKeyLines)
    // The text after the first "=": as it stands, without blanks and control characters
    // at its ends, or (a quoted value) from the second character after "=" (the opening
    // quote, not looked at) to the next "'", empty without one.
    TValue Value = ValueTrimmed;
    // Only spaces are blanks to trim (the job's sections, where a tab or a control
    // character is part of the key), not control characters too.
    bool SpacesOnly = false;
};

// The forms of the program's files.
inline constexpr TKeyForm LibKeyForm{};  // tool library and tool types
inline constexpr TKeyForm LangKeyForm{';', true, TKeyForm::KeyBoth, true, TKeyForm::ValueAsIs};
inline constexpr TKeyForm CfgKeyForm{0, false, TKeyForm::KeyStart, false, TKeyForm::ValueAsIs};
inline constexpr TKeyForm GcodeKeyForm{0, false, TKeyForm::KeyAsIs, false, TKeyForm::ValueQuoted};
// The job's tool sections and the lines of its text records: the key without spaces before
// it (named as written), the value as written.
inline constexpr TKeyForm SectionKeyForm{0, false, TKeyForm::KeyStart, false, TKeyForm::ValueAsIs, true};
// The job's other sections: the key without spaces around it, the value as written.
inline constexpr TKeyForm JobKeyForm{0, false, TKeyForm::KeyBoth, false, TKeyForm::ValueAsIs, true};

// A line split: views into it. Without "=" the key is the whole line (trimmed as the form
// trims a line, and of blanks at both ends but for KeyAsIs) and there is no value.
struct TKeyValue {
    std::string_view Key, Value;
    bool HasValue = false;
};
namespace KeyValueDetail {
inline bool Blank(char C, bool SpacesOnly) { return SpacesOnly ? C == ' ' : uint8_t(C) <= ' ' || C == 0x7f; }
inline std::string_view TrimStart(std::string_view S, bool SpacesOnly) {
    while (!S.empty() && Blank(S.front(), SpacesOnly)) S.remove_prefix(1);
    return S;
}
inline std::string_view Trim(std::string_view S, bool SpacesOnly) {
    S = TrimStart(S, SpacesOnly);
    while (!S.empty() && Blank(S.back(), SpacesOnly)) S.remove_suffix(1);
    return S;
}
}  // namespace KeyValueDetail
// Inline: each reader passes its file's form as a constant, and its split is made for
// that form alone (a job's sections split tens of thousands of lines).
inline TKeyValue SplitKeyValue(std::string_view Line, const TKeyForm& Form) {
    using namespace KeyValueDetail;
    if (Form.Comment) Line = Line.substr(0, Line.find(Form.Comment));
    if (Form.TrimLine) Line = Trim(Line, Form.SpacesOnly);
    TKeyValue kv;
    const size_t eq = Line.find('=');
    if (eq == std::string_view::npos) {
        kv.Key = Form.Key == TKeyForm::KeyAsIs ? Line : Trim(Line, Form.SpacesOnly);
        return kv;
    }
    kv.HasValue = true;
    kv.Key = Line.substr(0, eq);
    if (Form.Key == TKeyForm::KeyStart) kv.Key = TrimStart(kv.Key, Form.SpacesOnly);
    else if (Form.Key == TKeyForm::KeyBoth) kv.Key = Trim(kv.Key, Form.SpacesOnly);
    std::string_view v = Line.substr(eq + 1);
    switch (Form.Value) {
        case TKeyForm::ValueAsIs: break;
        case TKeyForm::ValueTrimmed: v = Trim(v, Form.SpacesOnly); break;
        case TKeyForm::ValueQuoted: {
            // The character after "=" is the opening quote.
            const size_t close = v.size() < 1 ? std::string_view::npos : v.find('\'', 1);
            v = close == std::string_view::npos ? std::string_view() : v.substr(1, close - 1);
            break;
        }
    }
    kv.Value = v;
    return kv;
}

// A value the reading could not take, and where.
struct TRefusedValue {
    size_t Line = 0;    // from 1; 0 when it stands on no line of its own
    std::string Key;    // as written
    std::string Value;  // as the file holds it, in UTF-8
    std::string Why;    // why, in the user's words, a predicate of the value ("není číslo")
};

class TProgramText {
public:
    // File: the file read, and named in what is told of it.
    explicit TProgramText(std::string File, TWrittenIn Written = TWrittenIn::CodePage);
    TProgramText(const TProgramText&) = delete;
    TProgramText& operator=(const TProgramText&) = delete;

    // Reads the whole file (as ReadFileBytes reads it). False when it cannot be read:
    // Refusal then tells a missing file from one refused, and why.
    [[nodiscard]] bool Read(uint64_t MaxBytes = TextFileMaxBytes);
    TReadRefusal Refusal;
    // The file's text held already.
    void Take(std::string Bytes);
    // Lines already cut, views into a text that outlives this (a job's section); Bom:
    // the text began with a byte order mark.
    void Over(std::span<const std::string_view> Lines, bool Bom = false);

    const std::string& File() const { return Name; }
    // The file's bytes as read, a byte order mark included (empty over lines given).
    std::string_view Bytes() const { return Buf; }
    std::span<const std::string_view> Lines() const { return Views; }
    size_t Count() const { return Views.size(); }
    std::string_view operator[](size_t I) const { return Views[I]; }
    // The line (from 1) that holds Field, a view into the lines; 0 for none.
    size_t LineOf(std::string_view Field) const;

    const TTextCodePage& Code() const { return CodePage; }
    // A text of the file in UTF-8 / in the program's code page (a character the code page
    // lacks becomes "?"): Field is a view into the lines, read in the code page of its line.
    std::string Text(std::string_view Field) const { return Notes.Utf8Text(Field); }
    std::string CodePageText(std::string_view Field) const { return Notes.CodePageText(Field); }
    // How the file's texts are read, and the lines told for it (ReadInCodePage): filled
    // when the text is read. TellCodePage puts the same into notes of the caller's.
    TReadNotes Notes;
    void TellCodePage(TReadNotes& To, std::string_view Kept = "po uložení je z něj ?") const;

    // A value of Key (views into the lines, or texts of their own) that the reading did
    // not take, Why; Line from 1 (0: none).
    void Refuse(size_t Line, std::string_view Key, std::string_view Value, std::string Why);
    const std::vector<TRefusedValue>& Refused() const { return Refusals; }
    // "<File>, řádek 12: hodnota 'x' klíče K není číslo." (no line part for line 0); the
    // file named as Named says when it is given.
    std::string RefusalText(const TRefusedValue& R, const std::string& Named = {}) const;

private:
    void Split(bool Bom);
    std::string Name;
    TWrittenIn Written;
    std::string Buf;
    TLineViews Views;
    TTextCodePage CodePage;
    std::vector<TRefusedValue> Refusals;
};

// The lines of a text read one at a time, each split into key and value by Form. Key
// (upper-cased when the form says so) stays valid until the next line is read, Val as
// long as the text; a line without "=" keeps the value of the line before it.
class TKeyLines {
public:
    TKeyLines(TProgramText& Text, const TKeyForm& Form) : T(Text), Form(Form) {}
    bool Eof() const { return Pos >= T.Count(); }
    // The next line passed over unread (a header line).
    void Skip();
    void Next();
    // Goes on at line Next (counted from 0), the lines before it taken as read: Key and Val
    // stay as they are.
    void SkipTo(size_t Next) { Pos = Next < T.Count() ? Next : T.Count(); }
    std::string_view Key, Val;
    std::string_view WrittenKey;  // the key as the line holds it
    bool HasValue = false;        // the line read last has "="
    // The line read last, from 1 (0 before the first): the next line counted from 0.
    size_t Line() const { return Pos; }
    TProgramText& Text() const { return T; }
    // The value of the line read last refused (TProgramText::Refuse).
    void Refuse(std::string Why) { T.Refuse(Pos, WrittenKey, Val, std::move(Why)); }

private:
    TProgramText& T;
    TKeyForm Form;
    size_t Pos = 0;
    std::string Buf;
};
