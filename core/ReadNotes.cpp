#include "core/ReadNotes.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "core/Global.h"

bool TReadNotes::Utf8At(std::string_view Field) const {
    if (!Utf8) return false;
    if (Others.empty()) return true;
    // The last line starting at or before the field holds it when the field lies in it.
    const std::less<const char*> before;
    const auto l = std::upper_bound(Others.begin(), Others.end(), Field.data(),
                                    [&](const char* F, std::string_view L) { return before(F, L.data()); });
    if (l == Others.begin()) return true;
    const std::string_view line = *(l - 1);
    return before(line.data() + line.size(), Field.data());
}

std::string TReadNotes::Utf8Text(std::string_view Field) const {
    return Utf8At(Field) ? std::string(Field) : Cp1250ToUtf8(std::string(Field));
}

std::string TReadNotes::CodePageText(std::string_view Field) const {
    return Utf8At(Field) ? Utf8ToCp1250(std::string(Field)) : std::string(Field);
}

bool OutsideCodePage(std::string_view Utf8Line) {
    if (std::none_of(Utf8Line.begin(), Utf8Line.end(), [](char c) { return uint8_t(c) >= 0x80; })) return false;
    // Each character the code page holds is one byte, each other one "?".
    const std::string s = Utf8ToCp1250(std::string(Utf8Line));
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
