#include "core/TextCodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/ByteWords.h"
#include "core/Global.h"
#include "core/ReadNotes.h"

bool TakeUtf8Bom(std::string_view& Bytes) {
    static constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (!Bytes.starts_with(Bom)) return false;
    Bytes.remove_prefix(Bom.size());
    return true;
}

namespace {

// What the bytes of a line beyond ASCII make of it.
enum class TLineKind {
    Ascii,    // none: both readings are one
    NotUtf8,  // not UTF-8 as a whole
    Either,   // UTF-8 of characters the code page has: read either way
    Outside,  // UTF-8 of characters the code page lacks ("RŮŽE" is R, U+064E, E)
};

// What a character of a line is to the words around it: no letter (blanks, digits,
// signs), a letter of one of the scripts an editor's user here types beyond the code
// page, or anything else (combining marks, letters of scripts no one here types).
enum class TScript { None, Latin, Greek, Cyrillic, Other };

TScript ScriptOf(uint32_t C) {
    if (C < 0x80) return (C | 0x20) >= 'a' && (C | 0x20) <= 'z' ? TScript::Latin : TScript::None;
    if (C < 0xC0 || C == 0xD7 || C == 0xF7) return TScript::None;
    if (C < 0x250 || (C >= 0x1E00 && C < 0x1F00)) return TScript::Latin;
    if (C >= 0x2B0 && C < 0x300) return TScript::None;  // spacing accents ("ˇ", "˝")
    if ((C >= 0x370 && C < 0x400) || (C >= 0x1F00 && C < 0x2000)) return TScript::Greek;
    if (C >= 0x400 && C < 0x530) return TScript::Cyrillic;
    // Punctuation, currency, letterlike signs, arrows, mathematical and technical signs
    // ("⌀"), shapes, symbols; pictographs.
    if ((C >= 0x2000 && C < 0x2C00) || (C >= 0x2E00 && C < 0x2E80) || (C >= 0x1F000 && C < 0x1FB00))
        return TScript::None;
    return TScript::Other;
}

bool InCodePage(std::string_view Utf8Char) { return Utf8ToCp1250(std::string(Utf8Char)) != "?"; }

// A character of a line: its code, its bytes' length and its script.
struct TChar {
    uint32_t Code;
    size_t At, Len;
    TScript Script;
};

std::vector<TChar> CharsOf(std::string_view L) {
    std::vector<TChar> chars;
    for (size_t i = 0; i < L.size();) {
        const uint8_t c = uint8_t(L[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t code = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < n && i + k < L.size(); ++k) code = code << 6 | (uint8_t(L[i + k]) & 0x3F);
        chars.push_back({code, i, n, ScriptOf(code)});
        i += n;
    }
    return chars;
}

// How a byte of the code page reads: a capital or small letter, or no letter (a sign,
// a blank, a byte of no character).
enum class TCase { None, Upper, Lower };
TCase CaseInCodePage(uint8_t B) {
    if (B < 0x80) return B >= 'A' && B <= 'Z' ? TCase::Upper : B >= 'a' && B <= 'z' ? TCase::Lower : TCase::None;
    switch (B) {
        case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F: case 0xA3: case 0xA5: case 0xAA: case 0xAF: case 0xBC:
            return TCase::Upper;
        case 0x9A: case 0x9C: case 0x9D: case 0x9E: case 0x9F: case 0xB3: case 0xB9: case 0xBA: case 0xBE: case 0xBF:
        case 0xDF:
            return TCase::Lower;
        default: break;
    }
    if (B >= 0xC0 && B <= 0xDE && B != 0xD7) return TCase::Upper;
    if (B >= 0xE0 && B <= 0xFE && B != 0xF7) return TCase::Lower;
    return TCase::None;
}

// Whether the code page's reading of a line of UTF-8 breaks the words UTF-8 reads in it:
// a letter of two or more bytes inside a word ("Fréza") reads in the code page as a
// capital and a sign ("FrĂ©za"), a capital after a small letter ("pĹ™") or two capitals
// before a small one ("ÄŤep" for "čep"). No one types such words; an editor that saved
// the program's file in UTF-8 makes them of every accented letter. A letter standing
// alone ("é" as a whole name) gives no such sign: both readings are words.
bool GarbledInCodePage(std::string_view L) {
    const std::vector<TChar> chars = CharsOf(L);
    const auto letter = [&](size_t k) { return k < chars.size() && chars[k].Script == TScript::Latin; };
    const auto caseAt = [&](size_t k) {
        if (k >= chars.size() || chars[k].Len != 1) return TCase::None;
        return CaseInCodePage(uint8_t(L[chars[k].At]));
    };
    for (size_t k = 0; k < chars.size(); ++k) {
        const TChar& c = chars[k];
        if (c.Len < 2 || c.Script != TScript::Latin || !(letter(k - 1) || letter(k + 1))) continue;
        const std::string_view bytes = L.substr(c.At, c.Len);
        const TCase lead = CaseInCodePage(uint8_t(bytes[0]));
        for (size_t b = 1; b < bytes.size(); ++b)
            if (CaseInCodePage(uint8_t(bytes[b])) == TCase::None) return true;
        if (lead == TCase::Upper && caseAt(k - 1) == TCase::Lower) return true;
        if (lead == TCase::Upper && CaseInCodePage(uint8_t(bytes.back())) == TCase::Upper && caseAt(k + 1) == TCase::Lower)
            return true;
    }
    return false;
}

// Whether a line of UTF-8 holding characters the code page lacks reads as text someone
// typed: each such character a sign, or a letter in a word of its own script (Greek,
// Cyrillic, Latin beyond the code page, but for the rare forms of Latin Extended-B).
// Words written in the code page form such UTF-8 only by chance, and then give a letter
// of another script inside a Latin word ("VÝŠKA" is V, U+074A, KA; "PLZEŇ“" ends in
// Cyrillic "ғ") or a character of a script no one here types (Arabic in "RŮŽE", CJK in
// "déšť", Hangul in "píšťala", combining marks).
bool ReadsAsTyped(std::string_view L) {
    std::vector<TChar> chars = CharsOf(L);
    const auto letter = [](TScript S) { return S != TScript::None; };
    bool outside = false;
    for (size_t k = 0; k < chars.size(); ++k) {
        const TChar& ch = chars[k];
        if (ch.Len == 1 || InCodePage(L.substr(ch.At, ch.Len))) continue;
        outside = true;
        if (ch.Script == TScript::Other || (ch.Script == TScript::Latin && ch.Code >= 0x180 && ch.Code < 0x250))
            return false;
        if (ch.Script == TScript::None) continue;
        for (const size_t n : {k - 1, k + 1})
            if (n < chars.size() && letter(chars[n].Script) && chars[n].Script != ch.Script) return false;
    }
    return outside;
}

TLineKind KindOf(std::string_view L) {
    // Most lines are ASCII: looked at eight bytes at a time.
    size_t i = 0;
    for (; i + 8 <= L.size(); i += 8)
        if (AnyHighByte(Word8(L.data() + i))) break;
    while (i < L.size() && uint8_t(L[i]) < 0x80) ++i;
    if (i == L.size()) return TLineKind::Ascii;
    if (!IsUtf8(L.substr(i))) return TLineKind::NotUtf8;
    return OutsideCodePage(L) ? TLineKind::Outside : TLineKind::Either;
}

// A line as a note quotes it: without its indent, at most its first 60 bytes, cut
// between characters of UTF-8.
std::string_view Utf8Head(std::string_view L) {
    const size_t b = L.find_first_not_of(' ');
    L = b == std::string_view::npos ? std::string_view() : L.substr(b);
    size_t n = std::min<size_t>(L.size(), 60);
    while (n > 0 && n < L.size() && (uint8_t(L[n]) & 0xC0) == 0x80) --n;
    return L.substr(0, n);
}

}  // namespace

TTextCodePage TextCodePage(std::span<const std::string_view> Lines, bool Bom, TWrittenIn Written) {
    TTextCodePage cp;
    cp.Bom = Bom;
    cp.Written = Written;
    std::vector<size_t> notUtf8, either;
    std::vector<bool> signed_;
    bool sign = Bom, chance = false, garbled = false;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const TLineKind k = KindOf(Lines[i]);
        if (k == TLineKind::Ascii) continue;
        const bool s = HoldsUtf8Sign(Lines[i]);
        sign = sign || s;
        if (k == TLineKind::NotUtf8) {
            notUtf8.push_back(i);
            signed_.push_back(s);
        } else if (k == TLineKind::Either || (k == TLineKind::Outside && ReadsAsTyped(Lines[i]))) {
            either.push_back(i);
            garbled = garbled || (k == TLineKind::Either && !sign && GarbledInCodePage(Lines[i]));
        } else {
            chance = true;  // the code page's words forming UTF-8 by chance
        }
    }
    // An editor's UTF-8 without a mark is told by what it holds: every line of it reads
    // as UTF-8 someone typed, and the code page would break words of it apart.
    cp.Utf8 = sign || (notUtf8.empty() && (Written == TWrittenIn::Utf8 || (garbled && !chance)));
    if (cp.Utf8) {
        cp.Others = std::move(notUtf8);
        cp.Mixed = std::move(signed_);
    } else {
        cp.Doubt = notUtf8.empty() && !chance && !either.empty();
        cp.Others = std::move(either);
        cp.Mixed.assign(cp.Others.size(), false);
    }
    return cp;
}

void ReadInCodePage(TReadNotes& Notes, const TTextCodePage& Code, std::span<const std::string_view> Lines,
                    std::string_view Kept, TOthersTold Others) {
    Notes.Utf8 = Code.Utf8;
    if (!Code.Utf8) {
        // Read as the program wrote them; UTF-8 would read them otherwise.
        std::vector<std::string_view> alternatives;
        alternatives.reserve(Code.Others.size());
        for (const size_t i : Code.Others) alternatives.push_back(Lines[i]);
        Notes.Utf8Alternatives(std::move(alternatives));
        if (Others == TOthersTold::InNotes && Code.Doubt)
            for (const size_t i : Code.Others)
                Notes.AddAt(Lines[i], Notes.Quoted(Lines[i]) + " by v kódování UTF-8 zněl „" +
                                          TextAsUtf8(Utf8Head(Lines[i]), TLineCode::Utf8) +
                                          "“: přečten v kódování programu (Windows-1250), jak ho program ukládá");
        return;
    }
    Notes.Utf8Alternatives({});
    // The lines of an editor's UTF-8 that are not UTF-8: pasted from a file of the code
    // page, or UTF-8 with stray bytes.
    std::vector<std::pair<std::string_view, TLineCode>> others;
    for (size_t k = 0; k < Code.Others.size(); ++k)
        others.emplace_back(Lines[Code.Others[k]], Code.Mixed[k] ? TLineCode::Mixed : TLineCode::CodePage);
    Notes.OtherLines(std::move(others));
    for (size_t k = 0; k < Code.Others.size(); ++k) {
        const std::string_view l = Lines[Code.Others[k]];
        Notes.AddAt(l, Notes.Quoted(l) + (Code.Mixed[k] ? ": bajty, které nejsou v kódování UTF-8 jako ostatní "
                                                          "text souboru, přečteny v kódování Windows-1250"
                                                        : ": není v kódování UTF-8 jako ostatní řádky souboru, "
                                                          "přečten v kódování Windows-1250"));
    }
    // A character of an editor's UTF-8 that the file's code page lacks cannot be kept.
    if (Code.Written != TWrittenIn::CodePage) return;
    for (const std::string_view l : Lines)
        if (Notes.Utf8At(l) && OutsideCodePage(l))
            Notes.AddAt(l, "znak, který kódová stránka programu (Windows-1250) nemá: " + std::string(Kept));
}
