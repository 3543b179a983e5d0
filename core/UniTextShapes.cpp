// The gate from a text to strokes or outlines: the characters a text's font cannot
// draw are noted as the text is built, so that whichever road made the text tells the
// user which characters are missing from the drawing and the engraving.
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/IntFont.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "core/UniTrueType.h"

namespace {

// The innermost TTextLacks alive.
TTextLacks* Open = nullptr;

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

// The name a font is told by: a stroke font's as the font table keys it, a TrueType
// family's as chosen.
std::string FontShown(const ParText& T) {
    return (T.Justify & JustifyTrueType) ? T.JmFontu.substr(0, FontNameMax) : FontNameKey(T.JmFontu);
}

}  // namespace

std::string CharsFontLacks(const ParText& T) {
    if (!(T.Justify & JustifyTrueType)) return CharsWithoutShape(T.JmFontu, T.Text);
    const TTrueTypeFace* face =
        CachedFace(T.JmFontu, (T.Justify & JustifyBold) != 0, (T.Justify & JustifyItalic) != 0);
    return face ? CharsWithoutGlyph(*face, T.Text) : std::string();
}

TTextLacks::TTextLacks() : Outer(Open) { Open = this; }

TTextLacks::~TTextLacks() {
    // Kept alive in nested scopes only; a scope left out of order still unlinks itself.
    if (Open == this) Open = Outer;
}

void TTextLacks::Note(const ParText& T) {
    const std::string missing = CharsFontLacks(T);
    if (missing.empty()) return;
    const std::string font = FontShown(T);
    TLack* lack = nullptr;
    for (TLack& l : Lacks)
        if (l.Font == font) lack = &l;
    if (!lack) {
        Lacks.push_back({font, {}, T.Text, 0});
        lack = &Lacks.back();
    }
    ++lack->Texts;
    for (const char c : missing)
        if (lack->Chars.find(c) == std::string::npos) lack->Chars += c;
}

void TTextLacks::NoteCut(const ParText& T) {
    if (Cut++ == 0) {
        CutFirst = T.Text.substr(0, 40);
        CutLength = T.Text.size();
    }
}

void TTextLacks::NoteTexts(const TObjHeader* P) {
    for (; P; P = P->Next) {
        if (P->Type == ObjGroup) NoteTexts(static_cast<const TGroupRec*>(P)->First);
        if (P->Type != ObjText) continue;
        const auto* t = static_cast<const TTextRec*>(P);
        ParText T;
        T.JmFontu = t->JmFontu.Get();
        T.Text = t->Text.Get();
        if (IsTrueTypeText(P)) T.Justify = uint8_t(JustifyTrueType | (t->Justify & (JustifyBold | JustifyItalic)));
        Note(T);
    }
}

std::string TTextLacks::Told(bool Quoted) const {
    std::string out;
    for (const TLack& l : Lacks) {
        const std::string font = Cp1250ToUtf8(l.Font);
        WriteLog("Err:Font " + font + " has no shape for " + std::to_string(l.Chars.size()) + " characters of " +
                 (Quoted ? std::to_string(l.Texts) + " texts" : std::string("the text")));
        const bool many = Quoted && l.Texts > 1;
        std::string named;
        if (Quoted)
            named = " (text „" + Cp1250ToUtf8(l.First.substr(0, 40)) + (l.First.size() > 40 ? "…" : "") + "“" +
                    (many ? " a další " + std::to_string(l.Texts - 1) : std::string()) + ")";
        out += (out.empty() ? "" : "\r\n") + std::string("Písmo ") + font + " nemá tvar pro znaky " + Shown(l.Chars) +
               named + ": v text" + (many ? "ech" : "u") + " se nenakreslí ani nevygravírují.";
    }
    if (Cut > 0) {
        // A text holds no more: the rest is neither drawn nor engraved.
        WriteLog("Err:" + std::to_string(Cut) + " texts longer than 255 characters cut");
        out += (out.empty() ? "" : "\r\n") +
               (Quoted ? "Texty delší než 255 znaků byly zkráceny na prvních 255: " + std::to_string(Cut) + " (text „" +
                             Cp1250ToUtf8(CutFirst) + "…“ má " + std::to_string(CutLength) + " znaků)."
                       : "Text má " + std::to_string(CutLength) + " znaků, ponechalo se prvních 255.");
    }
    return out;
}

void NoteTextLacks(const ParText& T) {
    if (Open) Open->Note(T);
}

void NoteTextCut(const ParText& T) {
    if (Open) Open->NoteCut(T);
}

std::string CodePageLacks(const std::string& Utf8) {
    std::string lacked;
    for (size_t i = 0; i < Utf8.size();) {
        size_t n = 1;
        while (i + n < Utf8.size() && (uint8_t(Utf8[i + n]) & 0xC0) == 0x80) ++n;
        const std::string c = Utf8.substr(i, n);
        if (n > 1 && Utf8ToCp1250(c) == "?" && lacked.find(c) == std::string::npos)
            lacked += (lacked.empty() ? "" : " ") + c;
        i += n;
    }
    if (lacked.empty()) return {};
    WriteLog("Err:Text holds characters the code page lacks, kept as ?");
    return "Znaky " + lacked + " kódová stránka programu (Windows-1250) nemá: v textu je místo každého z nich „?“.";
}
