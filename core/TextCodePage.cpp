#include "core/TextCodePage.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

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

TLineKind KindOf(std::string_view L) {
    // Most lines are ASCII: looked at eight bytes at a time.
    size_t i = 0;
    for (; i + 8 <= L.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, L.data() + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < L.size() && uint8_t(L[i]) < 0x80) ++i;
    if (i == L.size()) return TLineKind::Ascii;
    if (!IsUtf8(L.substr(i))) return TLineKind::NotUtf8;
    return OutsideCodePage(L) ? TLineKind::Outside : TLineKind::Either;
}

}  // namespace

TTextCodePage TextCodePage(std::span<const std::string_view> Lines, bool Bom, TWrittenIn Written) {
    TTextCodePage cp;
    cp.Bom = Bom;
    cp.Written = Written;
    std::vector<size_t> notUtf8, either;
    std::vector<bool> signed_;
    bool sign = Bom;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const TLineKind k = KindOf(Lines[i]);
        if (k == TLineKind::Ascii) continue;
        const bool s = HoldsUtf8Sign(Lines[i]);
        sign = sign || s;
        if (k == TLineKind::NotUtf8) {
            notUtf8.push_back(i);
            signed_.push_back(s);
        } else if (k == TLineKind::Either) {
            either.push_back(i);
        }
    }
    cp.Utf8 = sign || (Written == TWrittenIn::Utf8 && notUtf8.empty());
    if (cp.Utf8) {
        cp.Others = std::move(notUtf8);
        cp.Mixed = std::move(signed_);
    } else {
        cp.Others = std::move(either);
        cp.Mixed.assign(cp.Others.size(), false);
    }
    return cp;
}

void ReadInCodePage(TReadNotes& Notes, const TTextCodePage& Code, std::span<const std::string_view> Lines,
                    std::string_view Kept) {
    Notes.Utf8 = Code.Utf8;
    if (!Code.Utf8) {
        // Read as the program wrote them; UTF-8 would read them otherwise.
        std::vector<std::string_view> alternatives;
        alternatives.reserve(Code.Others.size());
        for (const size_t i : Code.Others) alternatives.push_back(Lines[i]);
        Notes.Utf8Alternatives(std::move(alternatives));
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
