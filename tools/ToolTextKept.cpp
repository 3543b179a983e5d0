/*
 * Finds which texts typed into tools and materials will not read back as typed after a save.
 * TextAsKept converts a text to Windows-1250 and back, first turning commas into dots for layer
 * tools. TextNotKeptLine compares that result with the typed text and names the characters the
 * code page lacks and any commas. ToolTextsNotKept builds such lines for the layer tools, and
 * LibTextsNotKept for the library. TextsNotKeptMessage logs how many there are and joins the first
 * twelve into one message.
 */
#include "tools/ToolTextKept.h"

#include <set>

#include "core/Global.h"
#include "core/UniLog.h"
#include "tools/ToolSectionLines.h"

namespace {

// The characters of Utf8 the code page lacks, each once, separated by blanks.
std::string Lacked(const std::string& Utf8) {
    std::string lacked;
    for (size_t i = 0; i < Utf8.size();) {
        // Each step takes a lead byte plus its continuation bytes, so c is one whole character; a
        // single-byte character (n 1) is never listed as lacked.
        size_t n = 1;
        while (i + n < Utf8.size() && (uint8_t(Utf8[i + n]) & 0xC0) == 0x80) ++n;
        const std::string c = Utf8.substr(i, n);
        // A character is lacked when converting it alone gives "?". Padding with blanks makes find
        // match whole entries only, so each character is listed once.
        if (n > 1 && Utf8ToCp1250(c) == "?" && (" " + lacked + " ").find(" " + c + " ") == std::string::npos)
            lacked += (lacked.empty() ? "" : " ") + c;
        i += n;
    }
    return lacked;
}

}  // namespace

std::string TextAsKept(const std::string& Utf8, bool Compact) {
    return Cp1250ToUtf8(Utf8ToCp1250(Compact ? CommaToDot(Utf8) : Utf8));
}

std::string TextNotKeptLine(const std::string& What, const std::string& Utf8, bool Compact) {
    const std::string kept = TextAsKept(Utf8, Compact);
    // Empty when the round trip returns the typed text unchanged.
    if (kept == Utf8) return {};
    const std::string lacked = Lacked(Utf8);
    // Commas count only in the compact layer form, where they become full stops.
    const bool commas = Compact && Utf8.find(',') != std::string::npos;
    std::string why;
    if (!lacked.empty()) why = "znaky " + lacked + " kódová stránka programu (Windows-1250) nemá";
    if (commas)
        why += std::string(why.empty() ? "" : ", a ") +
               "čárky se v nástrojích hladin (zakázka, sada *.set) ukládají jako tečky";
    return What + " „" + Utf8 + "“: " + why + "; po uložení bude „" + kept + "“";
}

std::vector<std::string> ToolTextsNotKept(const TToolArr& Now, const TToolArr* Before, bool Compact) {
    std::vector<std::string> lines;
    for (int n = 1; n <= ToolLayerCount; ++n) {
        const TTool& T = Now[n];
        const TTool* B = Before ? &(*Before)[n] : nullptr;
        const std::string layer = "T" + std::to_string(n) + ", ";
        auto check = [&](const char* What, const std::string& Text, const std::string* Was) {
            // A text equal to the one in Before was already named when it was typed, so it is not
            // named again.
            if (Was && *Was == Text) return;
            if (std::string l = TextNotKeptLine(layer + What, Text, Compact); !l.empty()) lines.push_back(std::move(l));
        };
        check("název", T.JmNastroje, B ? &B->JmNastroje : nullptr);
        check("materiál", T.MatNastroje, B ? &B->MatNastroje : nullptr);
        check("poznámka", T.Poznamka, B ? &B->Poznamka : nullptr);
    }
    return lines;
}

std::vector<std::string> LibTextsNotKept(const std::vector<TToolLib>& Now, const std::vector<TMaterial>& Materials,
                                         const std::vector<TToolLib>& Before, const std::vector<TMaterial>& MaterialsBefore) {
    // The texts the library held: those already there were named when they were typed.
    std::set<std::string> had;
    for (const TToolLib& R : Before) {
        had.insert(R.Tool.JmNastroje);
        had.insert(R.Tool.MatNastroje);
        for (const TMaterial& M : R.Material) had.insert(M.Jmeno);
    }
    for (const TMaterial& M : MaterialsBefore) had.insert(M.Jmeno);
    std::vector<std::string> lines;
    std::set<std::string> told;
    auto check = [&](const std::string& What, const std::string& Text) {
        // Skips any text the library held before, and any text already named, so a new name used
        // by several records gives one line.
        if (had.count(Text) || !told.insert(Text).second) return;
        if (std::string l = TextNotKeptLine(What, Text, false); !l.empty()) lines.push_back(std::move(l));
    };
    for (const TToolLib& R : Now) {
        check("název nástroje", R.Tool.JmNastroje);
        // The tool's name goes into What, so the line says which tool's material it is.
        check("materiál nástroje " + R.Tool.JmNastroje, R.Tool.MatNastroje);
    }
    for (const TMaterial& M : Materials) check("název materiálu", M.Jmeno);
    return lines;
}

std::string TextsNotKeptMessage(const std::vector<std::string>& Lines) {
    if (Lines.empty()) return {};
    WriteLog("Err:Tool texts not kept as typed (" + std::to_string(Lines.size()) + ")");
    std::string text = "Tyto texty se neuloží tak, jak jsou napsány:";
    // Shows at most 12 lines: with 15 lines, 12 are shown and then "… a dalších 3".
    for (size_t i = 0; i < Lines.size() && i < 12; ++i) text += "\r\n" + Lines[i];
    if (Lines.size() > 12) text += "\r\n… a dalších " + std::to_string(Lines.size() - 12);
    return text;
}
