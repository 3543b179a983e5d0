#include "formats/UniYDFCodePage.h"

#include <cstdint>
#include <cstring>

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
    NotUtf8,  // the code page's alone
    Either,   // UTF-8 of characters the code page has: read either way
    Outside,  // UTF-8 of characters the code page lacks ("RŮŽE" is R, U+064E, E)
    Utf8,     // UTF-8 holding a byte that is no character of the code page
};

// A byte Windows-1250 has no character for.
constexpr bool NoCharacter(uint8_t C) { return C == 0x81 || C == 0x83 || C == 0x88 || C == 0x90 || C == 0x98; }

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
    for (; i < L.size(); ++i)
        if (NoCharacter(uint8_t(L[i]))) return TLineKind::Utf8;
    return OutsideCodePage(L) ? TLineKind::Outside : TLineKind::Either;
}

}  // namespace

TYdfCodePage YdfCodePage(const TBigLineViews& Lines, bool Bom) {
    TYdfCodePage cp;
    cp.Bom = Bom;
    std::vector<size_t> notUtf8, either;
    bool sign = Bom;
    for (size_t i = 0; i < Lines.size(); ++i) {
        switch (KindOf(Lines[i])) {
            case TLineKind::NotUtf8: notUtf8.push_back(i); break;
            case TLineKind::Either: either.push_back(i); break;
            case TLineKind::Utf8: sign = true; break;
            default: break;
        }
    }
    cp.Utf8 = sign;
    cp.Others = sign ? std::move(notUtf8) : std::move(either);
    return cp;
}
