#include "formats/TextBytes.h"

#include <algorithm>
#include <cstring>

#include "core/ByteWords.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "formats/ImportKind.h"
#include "formats/ReadResult.h"

namespace {

// What a file shows of its kind lies in its first part.
constexpr size_t HeadBytes = 64 * 1024;

bool IsBlank(unsigned char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\v'; }

// Control bytes no text file holds: NUL, and the others below the blank but the blanks,
// ESC (printer commands) and SUB (the end of file of old DOS editors).
bool IsStray(unsigned char C) { return C < ' ' && !IsBlank(C) && C != 27 && C != 26; }

}  // namespace

TTextKind TextKindOf(std::string_view Bytes) {
    const std::string_view h = Bytes.substr(0, HeadBytes);
    if (std::all_of(Bytes.begin(), Bytes.end(), [](char C) { return IsBlank(static_cast<unsigned char>(C)); }))
        return TTextKind::Empty;
    if (h.starts_with("\xFF\xFE") || h.starts_with("\xFE\xFF")) return TTextKind::Utf16;
    // UTF-16 of Latin letters without a byte order mark: NUL in every other byte.
    size_t nul[2] = {0, 0}, stray = 0;
    const auto look = [&](size_t I) {
        const unsigned char c = static_cast<unsigned char>(h[I]);
        if (c == 0) ++nul[I & 1];
        if (IsStray(c)) ++stray;
    };
    // Eight bytes at a time: a piece without a control byte (most of a text) holds
    // neither a NUL nor a stray byte.
    size_t i = 0;
    for (; i + 8 <= h.size(); i += 8) {
        if (!AnyByteBelow(Word8(h.data() + i), ' ')) continue;
        for (size_t k = i; k < i + 8; ++k) look(k);
    }
    for (; i < h.size(); ++i) look(i);
    const size_t half = h.size() / 2;
    if (half >= 2 && ((nul[0] * 3 >= half && nul[1] * 50 <= half) || (nul[1] * 3 >= half && nul[0] * 50 <= half)))
        return TTextKind::Utf16;
    // A stray NUL or two (a damaged byte) leave a text a text. Compressed data (a picture,
    // an archive) hold such bytes as one in ten or eleven, so a sixteenth is no text.
    return stray * 16 > h.size() ? TTextKind::Binary : TTextKind::Text;
}

bool TextToRead(const std::string& FileName, std::string_view Bytes, const char* Format, TReadResult& R,
                bool BinaryToo) {
    const TTextKind k = TextKindOf(Bytes);
    if (k == TTextKind::Text || (BinaryToo && k == TTextKind::Binary)) return true;
    const std::string log = std::string("Err:FAILED Load ") + Format + ", ";
    if (k == TTextKind::Empty) {
        WriteLog(log + "file is empty (" + FileName + ")");
        R.Problem("Soubor " + FileName + " je prázdný, nic nebylo načteno.");
    } else if (k == TTextKind::Utf16) {
        WriteLog(log + "UTF-16 text is not read (" + FileName + ")");
        R.Problem("Soubor " + FileName +
                  " je text v kódování UTF-16, které program nečte; uložte jej v kódování ANSI nebo UTF-8. Nic "
                  "nebylo načteno.");
    } else {
        WriteLog(log + "no text file, binary data (" + FileName + ")");
        R.Problem("Soubor " + FileName + " není textový soubor (obsahuje binární data), nic nebylo načteno.");
    }
    return false;
}

bool NotGerber(const std::string& FileName, const std::string& Bytes, const char* Format, const char* What,
               TReadResult& R) {
    if (!IsGerber(Bytes)) return true;
    WriteLog(std::string("Err:FAILED Load ") + Format + ", Gerber data (" + FileName + ")");
    R.Problem("Soubor " + FileName +
              " obsahuje data Gerber (vrstvu desky plošných spojů pro fotoplotr), ne " + What +
              "; program Gerber nečte, nic nebylo načteno.");
    return false;
}

bool LineEndsToLf(std::string& Bytes) {
    if (Bytes.find('\r') == std::string::npos) return false;
    // Lines as every text file of the program is cut into them, each moved down to where
    // the text written so far ends: the text only shrinks, so nothing not yet read is
    // written over.
    TTextLineWalk walk(Bytes);
    std::string_view line;
    size_t w = 0;
    while (walk.Next(line)) {
        if (!line.empty() && line.data() != Bytes.data() + w) std::memmove(Bytes.data() + w, line.data(), line.size());
        w += line.size();
        if (walk.Ended()) Bytes[w++] = '\n';
    }
    Bytes.resize(w);
    return walk.LoneCr();
}

bool DropUtf8Mark(std::string& Bytes) {
    if (!Bytes.starts_with("\xEF\xBB\xBF")) return false;
    Bytes.erase(0, 3);
    return true;
}

bool DropDosEnd(std::string& Bytes) {
    size_t from = Bytes.size(), mark = std::string::npos;
    for (; from > 0; --from) {
        const unsigned char c = static_cast<unsigned char>(Bytes[from - 1]);
        if (c == 26) mark = from - 1;
        else if (!IsBlank(c)) break;
    }
    if (mark == std::string::npos) return false;
    Bytes.resize(mark);
    return true;
}
