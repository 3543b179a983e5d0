// The start-up state of the tool targets: the settings record as the program holds it
// once started, with the built-in materials, tool library and layer tools made (the
// library dialog makes them when the program starts). The zero-filled record that
// FuzzStart keeps has 255 used passes in every layer tool: a job written from it holds
// 16,000 pass lines, and each input would spend its time on them.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/FuzzReaders.h"
#include "tools/MillsetFile.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"

// Made once, from FuzzStart's record.
inline const TGlob& FuzzToolStart() {
    static const TGlob start = [] {
        const TGlob kept = Glob;
        Glob = FuzzStart().Glob;
        InitMaterial();
        InitToolLib();
        InitTool();
        const TGlob made = Glob;
        Glob = kept;
        return made;
    }();
    return start;
}

// The settings record back to that start, ProgramDir kept: at the start and the end of
// every input, in place of FuzzResetGlob.
inline void FuzzRestoreToolGlob() {
    const std::string dir = Glob.ProgramDir;
    Glob = FuzzToolStart();
    Glob.ProgramDir = dir;
}

// Every field of From copied into To but the pass rows after the first Rows, which the
// caller knows to be the same in both: a layer tool is 18 KB, nearly all of it the pass
// table, and a target whose readers set a few rows copies those. A target using it
// compares its tools with the start's whole now and then (a field added to the tool and
// not copied here is found so).
inline void FuzzCopyTool(TTool& To, const TTool& From, size_t Rows) {
    To.JmNastroje = From.JmNastroje;
    To.MatNastroje = From.MatNastroje;
    To.Tnum = From.Tnum;
    To.Dnum = From.Dnum;
    To.ToolType = From.ToolType;
    To.SpodniPrumer = From.SpodniPrumer;
    To.Radius = From.Radius;
    To.UhelSpicky = From.UhelSpicky;
    To.VyskaKuzele = From.VyskaKuzele;
    To.HorniPrumer = From.HorniPrumer;
    To.DelkaBritu = From.DelkaBritu;
    To.PocetBritu = From.PocetBritu;
    To.Poznamka = From.Poznamka;
    To.VretTime = From.VretTime;
    To.LaserTime = From.LaserTime;
    To.LaserTime2 = From.LaserTime2;
    To.ChlazTime = From.ChlazTime;
    To.OfukTime = From.OfukTime;
    To.OfukCount = From.OfukCount;
    To.Chlaz = From.Chlaz;
    To.ChlazPrejezd = From.ChlazPrejezd;
    To.UseLaser = From.UseLaser;
    To.UseOfuk = From.UseOfuk;
    To.VyjezdZapichem = From.VyjezdZapichem;
    To.BezVyjezdu = From.BezVyjezdu;
    To.Obrob = From.Obrob;
    To.HloubkaRychloposuvem = From.HloubkaRychloposuvem;
    Rows = std::min<size_t>(Rows, MaxPruchod);
    std::copy(From.Pruchod.begin(), From.Pruchod.begin() + ptrdiff_t(Rows) + 1, To.Pruchod.begin());
    To.AngleA = From.AngleA;
    To.TID = From.TID;
    To.Material = From.Material;
}

// The highest pass row that Bytes names ("Pruchod" and its number, 1 when none): the
// section readers set no other row.
inline size_t FuzzNamedPassRows(std::string_view Bytes) {
    constexpr std::string_view word = "Pruchod";
    size_t rows = 1;
    for (size_t at = 0; at < Bytes.size();) {
        const void* hit = memmem(Bytes.data() + at, Bytes.size() - at, word.data(), word.size());
        if (!hit) break;
        size_t i = size_t(static_cast<const char*>(hit) - Bytes.data()) + word.size(), n = 0;
        for (const size_t end = std::min(Bytes.size(), i + 4); i < end && Bytes[i] >= '0' && Bytes[i] <= '9'; ++i)
            n = n * 10 + size_t(Bytes[i] - '0');
        rows = std::max(rows, std::min<size_t>(n, MaxPruchod));
        at = i;
    }
    return rows;
}

// The layers that the lines of Bytes name by a key "T" + n (the key the sections' split,
// SectionKeyForm, gives: from the first non-space to "=" or the line's end): the tool section readers
// change the fields of no other layer tool (of every one they may empty the pass rows).
// First: the first FirstCount of them. Only the letters T are looked at, found by
// memchr, each told at once from one that is not a line's first non-blank (a job holds
// thousands of lines, nearly none of them such a key).
struct TFuzzNamedLayers {
    TToolLayers All, First;
};
inline TFuzzNamedLayers FuzzNamedLayers(std::string_view Bytes, size_t FirstCount) {
    TFuzzNamedLayers named;
    const char* const data = Bytes.data();
    const char* const end = data + Bytes.size();
    for (const char* p = data; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, 'T', size_t(end - p)));
        if (!p) break;
        const char* b = p;
        while (b > data && b[-1] == ' ') --b;
        // A line ends at LF or CR (CR LF, CR alone).
        if ((b > data && b[-1] != '\n' && b[-1] != '\r') || end - p < 2 || p[1] < '1' || p[1] > '9') continue;
        int n = 0;
        for (const char* k = p + 1; k < end && k < p + 4 && *k >= '0' && *k <= '9'; ++k) n = n * 10 + (*k - '0');
        if (n > ToolLayerCount) continue;
        named.All.set(size_t(n));
        if (named.First.count() < FirstCount) named.First.set(size_t(n));
    }
    return named;
}

// Tools[n] back to Start[n] for every layer, where the readers may have changed them:
// the pass rows up to Rows of every layer, every field of the layers in Named.
inline void FuzzRestoreTools(TToolArr& Tools, const TToolArr& Start, size_t Rows, const TToolLayers& Named) {
    for (size_t n = 1; n <= size_t(ToolLayerCount); ++n) {
        if (Named.test(n)) {
            FuzzCopyTool(Tools[n], Start[n], Rows);
            continue;
        }
        const auto& from = Start[n].Pruchod;
        std::copy(from.begin(), from.begin() + ptrdiff_t(std::min<size_t>(Rows, MaxPruchod)) + 1, Tools[n].Pruchod.begin());
    }
}

// The layer tools a tool target's input finds: the start-up tools as the program holds
// them once it read a job without passes (the reader empties every pass row the job
// does not name), so that the rows an input does not name are the same before and
// after it. Made once.
inline const TToolArr& FuzzEmptiedTools() {
    static const TToolArr start = [] {
        FuzzRestoreToolGlob();
        bool found = false;
        LinesToMillset(SplitTextLineViews("TOOLS\r\nENDTOOLS\r\n"), false, found);
        Glob.SpolParObr = FuzzToolStart().SpolParObr;
        return Glob.Tool;
    }();
    return start;
}
