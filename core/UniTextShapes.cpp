// The characters of texts that their stroke font cannot draw: such a character leaves
// no stroke and no gap, in the drawing and in the engraving, so the user is told which.
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/IntFont.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniText.h"

namespace {

// Characters (8-bit) for the user, one blank between them; a control character, or a
// byte the code page has no character for, by its code.
std::string Shown(const std::string& Chars) {
    std::string out;
    for (const char c : Chars) {
        if (!out.empty()) out += ' ';
        const std::string u = Cp1250ToUtf8(std::string(1, c));
        const bool control = uint8_t(c) < 0x20 || (u.size() == 2 && uint8_t(u[0]) == 0xC2 && uint8_t(u[1]) < 0xA0);
        out += control ? "(kód " + std::to_string(int(uint8_t(c))) + ")" : u;
    }
    return out;
}

// What one font lacks for the texts that use it.
struct TLack {
    std::string Font, Chars, First;  // 8-bit; First: the first text that holds one
    int Texts = 0;
};

void Note(std::vector<TLack>& Lacks, const std::string& Font, const std::string& Text) {
    const std::string missing = CharsWithoutShape(Font, Text);
    if (missing.empty()) return;
    const std::string key = FontNameKey(Font);
    TLack* lack = nullptr;
    for (TLack& l : Lacks)
        if (l.Font == key) lack = &l;
    if (!lack) {
        Lacks.push_back({key, {}, Text, 0});
        lack = &Lacks.back();
    }
    ++lack->Texts;
    for (const char c : missing)
        if (lack->Chars.find(c) == std::string::npos) lack->Chars += c;
}

std::string Told(const std::vector<TLack>& Lacks) {
    std::string out;
    for (const TLack& l : Lacks) {
        WriteLog("Err:Font " + Cp1250ToUtf8(l.Font) + " has no shape for " + std::to_string(l.Chars.size()) +
                 " characters of " + std::to_string(l.Texts) + " texts");
        std::string first = Cp1250ToUtf8(l.First.substr(0, 40)) + (l.First.size() > 40 ? "…" : "");
        out += (out.empty() ? "" : "\r\n") + std::string("Písmo ") + Cp1250ToUtf8(l.Font) + " nemá tvar pro znaky " +
               Shown(l.Chars) + " (text „" + first + "“" +
               (l.Texts > 1 ? " a další " + std::to_string(l.Texts - 1) : std::string()) + "): v text" +
               (l.Texts > 1 ? "ech" : "u") + " se nenakreslí ani nevygravírují.";
    }
    return out;
}

void NoteAll(std::vector<TLack>& Lacks, const TObjHeader* P) {
    for (; P; P = P->Next) {
        if (P->Type == ObjGroup) NoteAll(Lacks, static_cast<const TGroupRec*>(P)->First);
        if (P->Type != ObjText || IsTrueTypeText(P)) continue;
        const auto* t = static_cast<const TTextRec*>(P);
        Note(Lacks, t->JmFontu.Get(), t->Text.Get());
    }
}

}  // namespace

std::string TextsWithoutShapes(const std::vector<const TObjHeader*>& Texts) {
    std::vector<TLack> lacks;
    for (const TObjHeader* p : Texts)
        if (p && p->Type == ObjText && !IsTrueTypeText(p)) {
            const auto* t = static_cast<const TTextRec*>(p);
            Note(lacks, t->JmFontu.Get(), t->Text.Get());
        }
    return Told(lacks);
}

std::string TextsWithoutShapes(const TObjHeader* First) {
    std::vector<TLack> lacks;
    NoteAll(lacks, First);
    return Told(lacks);
}

std::string TypedTextWithoutShapes(const std::string& Font, const std::string& Utf8) {
    std::string out;
    const std::string missing = CharsWithoutShape(Font, Utf8ToCp1250(Utf8));
    if (!missing.empty()) {
        WriteLog("Err:Font " + Cp1250ToUtf8(Font) + " has no shape for " + std::to_string(missing.size()) +
                 " characters of the text");
        out = "Písmo " + Cp1250ToUtf8(Font) + " nemá tvar pro znaky " + Shown(missing) +
              ": v textu se nenakreslí ani nevygravírují.";
    }
    // A character the code page lacks is kept as "?".
    std::string lacked;
    for (size_t i = 0; i < Utf8.size();) {
        size_t n = 1;
        while (i + n < Utf8.size() && (uint8_t(Utf8[i + n]) & 0xC0) == 0x80) ++n;
        const std::string c = Utf8.substr(i, n);
        if (n > 1 && Utf8ToCp1250(c) == "?" && lacked.find(c) == std::string::npos)
            lacked += (lacked.empty() ? "" : " ") + c;
        i += n;
    }
    if (!lacked.empty()) {
        WriteLog("Err:Text holds characters the code page lacks, kept as ?");
        out += (out.empty() ? "" : "\r\n") + std::string("Znaky ") + lacked +
               " kódová stránka programu (Windows-1250) nemá: v textu je místo každého z nich „?“.";
    }
    return out;
}
