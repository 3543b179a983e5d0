// The values the generated tests write into every number field of every file the program
// writes and reads again, and what a person means by each: a file's keys show no unit,
// so "2.5mm" means no number there.
#pragma once
#include <cmath>
#include <string>

#include "core/NumberGrammar.h"
#include "core/Types.h"

struct TFieldValue {
    const char* Text;
    bool Meant;           // a number is meant
    long double Value;    // the number meant
};

inline constexpr TFieldValue FieldValues[] = {
    {"2.5mm", false, 0}, {"abc", false, 0}, {"", false, 0},     {"-1", true, -1},
    {"1e309", true, 1e309L}, {"1 000", true, 1000}, {"0 5", false, 0},
};

// Whether the text V, written by a file's writer, is the number meant.
inline bool WrittenAsMeant(const std::string& V, const TFieldValue& F) {
    if (!F.Meant) return false;
    const TNumberRead R = ReadNumberText(V);
    return R.Ok() && std::fabs(R.Value - Extended(F.Value)) <= 1e-9L * std::max<Extended>(1, std::fabs(Extended(F.Value)));
}

// The note of line Line (from 1) among the lines of a reading's message ("řádek 12: ..."),
// empty when none names it.
inline std::string NoteOfLine(const std::string& Told, size_t Line) {
    const std::string Head = "řádek " + std::to_string(Line) + ":";
    for (size_t At = Told.find(Head); At != std::string::npos; At = Told.find(Head, At + 1)) {
        if (At > 0 && Told[At - 1] != '\n' && Told[At - 1] != ' ') continue;
        const size_t End = Told.find('\n', At);
        return Told.substr(At, End == std::string::npos ? End : End - At);
    }
    return {};
}

// Whether a note says the value then used.
inline bool SaysValueUsed(const std::string& Note) {
    return Note.find("vzat") != std::string::npos || Note.find("přečteno") != std::string::npos ||
           Note.find(" má ") != std::string::npos;
}
