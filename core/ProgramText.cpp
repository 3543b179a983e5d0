/*
 * Holds a program text file as line views, either into its own read buffer or into lines cut
 * elsewhere. Take and Over both end in Split, which picks the code page from the views and the
 * byte order mark and rebuilds Notes. The views must therefore be set before Split runs. TKeyLines
 * walks these views, splitting each line by its form.
 */
#include "core/ProgramText.h"

#include <algorithm>
#include <functional>
#include <utility>

TProgramText::TProgramText(std::string File, TWrittenIn Written) : Name(std::move(File)), Written(Written) {}

bool TProgramText::Read(uint64_t MaxBytes) {
    std::string bytes;
    // On failure the text held before stays as it was.
    if (!ReadFileBytes(Name, bytes, MaxBytes, &Refusal)) return false;
    Take(std::move(bytes));
    return true;
}

void TProgramText::Take(std::string Bytes) {
    Buf = std::move(Bytes);
    // The views point into Buf, so Buf is moved in first; the mark comes off the view only, so
    // Bytes() still holds it.
    std::string_view text = Buf;
    const bool bom = TakeUtf8Bom(text);
    Views = SplitTextLineViews(text);
    Split(bom);
}

void TProgramText::Over(std::span<const std::string_view> Lines, bool Bom) {
    // The views now point into the caller's text, which must outlive this.
    Buf.clear();
    Views.assign(Lines.begin(), Lines.end());
    Split(Bom);
}

void TProgramText::Split(bool Bom) {
    CodePage = TextCodePage(Views, Bom, Written);
    // Notes of any text held before are dropped before the new reading is told.
    Notes = TReadNotes();
    TellCodePage(Notes);
}

void TProgramText::TellCodePage(TReadNotes& To, std::string_view Kept) const {
    ReadInCodePage(To, CodePage, Views, Kept);
}

size_t TProgramText::LineOf(std::string_view Field) const {
    const std::less<const char*> before;
    // A field starting before the first line or after the last line's end lies in no line.
    if (Views.empty() || before(Field.data(), Views.front().data()) ||
        before(Views.back().data() + Views.back().size(), Field.data()))
        return 0;
    // The lines lie in the text's order: the last whose start is not after the field holds it.
    const auto l = std::upper_bound(Views.begin(), Views.end(), Field.data(),
                                    [&](const char* F, std::string_view L) { return before(F, L.data()); });
    // The count of lines starting at or before the field is its line from 1: a field in the third
    // line gives 3.
    return size_t(l - Views.begin());
}

void TProgramText::Refuse(size_t Line, std::string_view Key, std::string_view Value, std::string Why) {
    Refusals.push_back(TRefusedValue{Line, std::string(Key), Text(Value), std::move(Why)});
}

std::string TProgramText::RefusalText(const TRefusedValue& R, const std::string& Named) const {
    return (Named.empty() ? Name : Named) + (R.Line ? ", řádek " + std::to_string(R.Line) : std::string()) + ": hodnota '" + R.Value +
           "' klíče " + R.Key + " " + R.Why + ".";
}

void TKeyLines::Skip() {
    if (!Eof()) ++Pos;
}

void TKeyLines::Next() {
    if (Eof()) return;
    const TKeyValue kv = SplitKeyValue(T[Pos++], Form);
    HasValue = kv.HasValue;
    if (HasValue) Val = kv.Value;
    WrittenKey = kv.Key;
    if (!Form.Upper) {
        Key = kv.Key;
        return;
    }
    // Only a-z change case; the code page's or UTF-8's letters stay as written.
    Buf.assign(kv.Key);
    for (char& c : Buf)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    Key = Buf;
}
