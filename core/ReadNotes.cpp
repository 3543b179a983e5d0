#include "core/ReadNotes.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "core/Global.h"

namespace {

// The line of Lines (views of one text, in its order; View gives an entry's line) that
// holds Field; null when none does.
template <class T, class TView>
const T* Holding(const std::vector<T>& Lines, std::string_view Field, TView View) {
    // The last line starting at or before the field holds it when the field lies in it.
    const std::less<const char*> before;
    const auto l = std::upper_bound(Lines.begin(), Lines.end(), Field.data(),
                                    [&](const char* F, const T& L) { return before(F, View(L).data()); });
    if (l == Lines.begin()) return nullptr;
    const std::string_view line = View(*(l - 1));
    return before(line.data() + line.size(), Field.data()) ? nullptr : &*(l - 1);
}

}  // namespace

TLineCode TReadNotes::CodeAt(std::string_view Field) const {
    if (!Utf8) return TLineCode::CodePage;
    if (Others.empty()) return TLineCode::Utf8;
    const auto* other = Holding(Others, Field, [](const auto& L) { return L.first; });
    return other ? other->second : TLineCode::Utf8;
}

bool TReadNotes::Utf8Alternative(std::string_view Field) const {
    return !Utf8 && !Alternatives.empty() &&
           Holding(Alternatives, Field, [](std::string_view L) { return L; }) != nullptr;
}

namespace {

// The length of the well-formed UTF-8 sequence at I of S (shortest forms, no
// surrogates, at most U+10FFFF); 0 when none starts there.
size_t Utf8SequenceAt(std::string_view S, size_t I) {
    const uint8_t c = uint8_t(S[I]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
    else return 0;
    if (S.size() - I <= n) return 0;
    for (size_t k = 1; k <= n; ++k) {
        const uint8_t d = uint8_t(S[I + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n + 1;
}

// The bytes the code page has no character for: read as "?", as the control characters
// of UTF-8 are, so that a text read either way writes back in either and reads the same.
bool NoCharacter(uint8_t C) { return C == 0x81 || C == 0x83 || C == 0x88 || C == 0x90 || C == 0x98; }

std::string CodePageAsUtf8(std::string_view Bytes) {
    std::string s(Bytes);
    for (char& c : s)
        if (NoCharacter(uint8_t(c))) c = '?';
    return Cp1250ToUtf8(s);
}

}  // namespace

std::string TextAsUtf8(std::string_view Bytes, TLineCode Code) {
    if (Code == TLineCode::CodePage) return CodePageAsUtf8(Bytes);
    std::string out;
    out.reserve(Bytes.size());
    for (size_t i = 0; i < Bytes.size();) {
        const uint8_t c = uint8_t(Bytes[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        const size_t n = Utf8SequenceAt(Bytes, i);
        if (n == 0) {
            // Only a line read with stray bytes holds one: the code page's character.
            out += CodePageAsUtf8(std::string_view(&Bytes[i], 1));
            ++i;
        } else if (n == 2 && c == 0xC2 && uint8_t(Bytes[i + 1]) < 0xA0) {
            out += '?';
            i += n;
        } else {
            out.append(Bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool HoldsUtf8Sign(std::string_view Line) {
    for (size_t i = 0; i < Line.size(); ++i) {
        if (uint8_t(Line[i]) < 0xC2) continue;
        const size_t n = Utf8SequenceAt(Line, i);
        for (size_t k = 1; k < n; ++k) {
            const uint8_t d = uint8_t(Line[i + k]);
            if (NoCharacter(d)) return true;
        }
        if (n) i += n - 1;
    }
    return false;
}

std::string TReadNotes::CodePageText(std::string_view Field) const {
    const TLineCode code = CodeAt(Field);
    return code == TLineCode::CodePage ? std::string(Field) : Utf8ToCp1250(TextAsUtf8(Field, code));
}

bool OutsideCodePage(std::string_view Utf8Line) {
    if (std::none_of(Utf8Line.begin(), Utf8Line.end(), [](char c) { return uint8_t(c) >= 0x80; })) return false;
    // Each character the code page holds is one byte, each other one "?" (a control
    // character of U+0080..U+009F too).
    const std::string s = Utf8ToCp1250(TextAsUtf8(Utf8Line, TLineCode::Utf8));
    return std::count(s.begin(), s.end(), '?') != std::count(Utf8Line.begin(), Utf8Line.end(), '?');
}

std::string TReadNotes::Quoted(std::string_view Line) const {
    const size_t b = Line.find_first_not_of(' ');
    Line = b == std::string_view::npos ? std::string_view() : Line.substr(b);
    return "„" + Utf8Text(Line.substr(0, 60)) + (Line.size() > 60 ? "…“" : "“");
}

void TReadNotes::Add(size_t Line, std::string Text) {
    const auto it = ByText.find(Text);
    if (it != ByText.end()) {
        ++Notes[it->second].More;
        return;
    }
    ByText.emplace(Text, Notes.size());
    Notes.push_back(TReadNote{Line, nullptr, std::move(Text), 0});
}

void TReadNotes::AddAt(std::string_view Line, std::string Text) {
    const size_t before = Notes.size();
    Add(0, std::move(Text));
    if (Notes.size() > before) Notes.back().At = Line.data();
}

size_t TReadNotes::LineOf(const std::string_view* Lines, size_t Count, const char* At) {
    const std::less<const char*> before;
    if (Count == 0 || before(At, Lines[0].data()) || before(Lines[Count - 1].data() + Lines[Count - 1].size(), At))
        return 0;
    // The lines lie in the text's order: the last whose start is not after At holds it.
    const std::string_view* l =
        std::upper_bound(Lines, Lines + Count, At, [&](const char* A, std::string_view L) { return before(A, L.data()); });
    return size_t(l - Lines);
}

std::string TReadNotes::Message(const std::string& File) const {
    return "Soubor " + File +
           " nebyl přečten celý tak, jak byl zapsán. Ostatní je načteno; místo toho, co nešlo přečíst:\r\n" + Text();
}

std::string TReadNotes::LogLine(const std::string& What) const {
    const std::vector<TReadNote> s = Sorted();
    return "Err:Load " + What + ", " + std::to_string(s.size()) + " places not read as written, the first at line " +
           std::to_string(s.empty() ? 0 : s.front().Line);
}

std::vector<TReadNote> TReadNotes::Sorted() const {
    std::vector<TReadNote> s = Notes;
    std::stable_sort(s.begin(), s.end(), [](const TReadNote& A, const TReadNote& B) { return A.Line < B.Line; });
    return s;
}

std::string TReadNotes::Text(size_t Max) const {
    const std::vector<TReadNote> s = Sorted();
    std::string out;
    for (size_t i = 0; i < s.size() && i < Max; ++i) {
        const TReadNote& n = s[i];
        if (!out.empty()) out += "\r\n";
        if (n.Line) out += "řádek " + std::to_string(n.Line) + ": ";
        out += n.Text;
        if (n.More == 1) out += " (totéž ještě na 1 dalším místě)";
        else if (n.More) out += " (totéž ještě na " + std::to_string(n.More) + " dalších místech)";
    }
    if (s.size() > Max) out += "\r\n… a dalších " + std::to_string(s.size() - Max) + " míst";
    return out;
}
