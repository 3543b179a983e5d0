// Texts for controls that read 7-bit bytes only: letters with diacritics become their
// base letters, a degree sign " deg", other characters beyond ASCII a "?".
#include <cstdint>
#include <string>

#include "output/NcOut.h"

namespace {

// Base letters of U+00C0..U+017F (Latin-1 letters and Latin Extended-A).
constexpr char Base[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

}  // namespace

std::string NcAsciiText(const std::string& Utf8) {
    std::string out;
    out.reserve(Utf8.size());
    for (size_t i = 0; i < Utf8.size();) {
        const uint8_t b = uint8_t(Utf8[i]);
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        // The length of the sequence from its first byte; a stray byte stands alone.
        const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        uint32_t cp = n == 2 ? b & 0x1Fu : n == 3 ? b & 0x0Fu : b & 0x07u;
        bool ok = n > 1 && i + n <= Utf8.size();
        for (size_t k = 1; ok && k < n; ++k) {
            const uint8_t c = uint8_t(Utf8[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // A degree sign (a V tool's angle) reads as a word.
        if (ok && cp == 0xB0)
            out += " deg";
        else
            out += ok && cp >= 0xC0 && cp <= 0x17F ? Base[cp - 0xC0] : '?';
        i += ok ? n : 1;
    }
    return out;
}
