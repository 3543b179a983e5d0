#include "formats/UniDRL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/ClampAreas.h"
#include "core/Entity.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/TextFile.h"
#include "formats/RefusedExport.h"
#include "formats/SafeFile.h"

namespace {

struct THole {
    uint16_t D, X, Y;  // hundredths of a millimetre
};

// Hundredths of V mm; false outside the 16 bits the format has.
bool ToHundredths(Extended V, uint16_t& Out) {
    const Extended h = std::round(V * 100);
    if (!(h >= 0 && h <= 65535)) return false;
    Out = uint16_t(h);
    return true;
}

// The points met (which are no holes): how many, and the first few to name.
struct TPointsMet {
    int64_t Count = 0;
    std::vector<TObjHeader*> First;
};

// Collects the holes; Bad receives the first circle that does not fit the format.
void CollectHoles(TObjHeader* First, bool All, std::vector<THole>& Holes, bool& Fits, Osy& Bad, TPointsMet& Points) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (!All && !(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjGroup) {
            CollectHoles(AsGroup(p)->First, All, Holes, Fits, Bad, Points);
            continue;
        }
        if (p->Type == ObjPoint && ++Points.Count <= 3) Points.First.push_back(p);
        Osy c;
        Extended r = 0;
        if (p->Type != ObjPline || !EnPline.IsCircle(p, c, r)) continue;
        THole h{};
        if (!ToHundredths(2 * r, h.D) || !ToHundredths(c.x, h.X) || !ToHundredths(c.y, h.Y)) {
            if (Fits) Bad = c;
            Fits = false;
            continue;
        }
        Holes.push_back(h);
    }
}

// Quicksort by diameter with the Hoare partition around the middle element: holes of
// equal diameter come out in the order files written before have them. The smaller
// part is sorted by recursion, the larger in the loop, so the depth stays logarithmic.
void SortHoles(std::vector<THole>& H, int Lo, int Hi) {
    while (Lo < Hi) {
        int i = Lo, j = Hi;
        const uint16_t pivot = H[size_t(Lo + (Hi - Lo) / 2)].D;
        do {
            while (H[size_t(i)].D < pivot) ++i;
            while (pivot < H[size_t(j)].D) --j;
            if (i <= j) {
                std::swap(H[size_t(i)], H[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - Lo < Hi - i) {
            if (Lo < j) SortHoles(H, Lo, j);
            Lo = i;
        } else {
            if (i < Hi) SortHoles(H, i, Hi);
            Hi = j;
        }
    }
}

std::string Padded(uint16_t V) {
    char b[16];
    std::snprintf(b, sizeof b, "%06u", unsigned(V));
    return b;
}

Osy HoleCentre(const THole& H) { return {Extended(H.X) / 100, Extended(H.Y) / 100}; }

std::string HoleText(const THole& H) {
    char at[96];
    std::snprintf(at, sizeof at, "(%.3Lf; %.3Lf) průměru %.2Lf mm", HoleCentre(H).x, HoleCentre(H).y,
                  Extended(H.D) / 100);
    return DecimalComma(at);
}

// The holes a drill would cut into a clamp (its disc reaching into a clamp's area) go
// out of Holes, as an NC program leaves such a point out; what went is told in R, and
// so are clamp lines that keep off themselves only. The number of holes left out.
size_t LeaveOutUnderClamps(std::vector<THole>& Holes, TWriteResult& R) {
    std::vector<THole> under;
    std::vector<TClampLine> open;
    std::vector<THole> kept;
    // One build per diameter: the drill's radius is its cutting distance.
    std::vector<uint16_t> diameters;
    for (const THole& h : Holes)
        if (std::find(diameters.begin(), diameters.end(), h.D) == diameters.end()) diameters.push_back(h.D);
    std::vector<bool> out(Holes.size(), false);
    for (uint16_t d : diameters) {
        TClampAreas clamps;
        clamps.Build(MainVars.DataStart, Extended(d) / 200);
        if (!clamps.Any()) return 0;
        if (open.empty()) open = clamps.OpenLines();
        for (size_t i = 0; i < Holes.size(); ++i)
            if (Holes[i].D == d && clamps.PointUnder(HoleCentre(Holes[i]))) out[i] = true;
    }
    for (size_t i = 0; i < Holes.size(); ++i) (out[i] ? under : kept).push_back(Holes[i]);
    if (!open.empty()) R.Problem(ClampOpenLinesText(open));
    if (under.empty()) return 0;
    std::string named;
    for (size_t i = 0; i < under.size() && i < 3; ++i) named += (i ? ", " : "") + HoleText(under[i]);
    if (under.size() > 3) named += " a další";
    WriteLog("Err:Save DRL, holes under a clamp left out (" + std::to_string(under.size()) + ")");
    R.Problem((under.size() == 1 ? std::string("Díra ") : "Díry (" + std::to_string(under.size()) + ") ") + named +
              (under.size() == 1 ? " leží pod upínkou, do vrtacích dat nebyla zapsána"
                                 : " leží pod upínkou, do vrtacích dat nebyly zapsány"));
    Holes = std::move(kept);
    return under.size();
}

// A refused export ends as every refused export does: Log and Text told, nothing
// written, the older file of the name removed (and said), the end logged.
TWriteResult Refused(const std::string& FileName, const std::string& Log, const std::string& Text) {
    TWriteResult R;
    WriteLog(Log);
    R.Problem(Text);
    DropStaleTarget(FileName, R);
    WriteLog("Sys:Save DRL End");
    return R;
}

}  // namespace

TWriteResult SaveDrl(const std::string& FileName, bool All) {
    WriteLog("Sys:Save DRL (" + FileName + ")");
    TWriteResult R;
    std::vector<THole> holes;
    bool fits = true;
    Osy bad;
    TPointsMet met;
    CollectHoles(MainVars.DataStart, All, holes, fits, bad, met);
    const int64_t points = met.Count;
    if (!fits) {
        char at[96];
        std::snprintf(at, sizeof at, "(%.3Lf, %.3Lf)", bad.x, bad.y);
        return Refused(FileName, std::string("Err:FAILED Save DRL, hole outside 0 to 655.35 mm at ") + at,
                       std::string("Díra ") + at + " leží mimo rozsah 0 až 655,35 mm, neuloženo");
    }
    // A file of no hole drills nothing: written, it would pass for the job's drill data.
    if (holes.empty()) {
        const std::string where = All ? "ve výkresu" : "mezi vybranými objekty";
        return Refused(FileName, "Err:FAILED Save DRL, no circle found (" + std::to_string(points) + " points)",
                       "Žádná kružnice " + where + ": vrtací data nemají co vrtat, soubor nebyl zapsán." +
                           (points ? " Body (" + std::to_string(points) +
                                         ") nejsou díry: díra se do vrtacích dat zapíše jen jako kružnice "
                                         "svého průměru."
                                   : std::string()));
    }
    // A point stands for a hole whose diameter nobody knows (drill data read back come as
    // points): the file has no tool to drill it with, and one without it would pass for
    // the job's drill data with holes missing.
    if (points) {
        std::string where;
        for (TObjHeader* p : met.First) {
            char at[96];
            std::snprintf(at, sizeof at, "(%.3Lf; %.3Lf)", FirstPt(p).x, FirstPt(p).y);
            where += (where.empty() ? "" : ", ") + DecimalComma(at) + " na vrstvě " + std::to_string(int(p->Layer));
        }
        if (points > int64_t(met.First.size())) where += " a další";
        const std::string what = All ? "Ve výkresu" : "Mezi vybranými objekty";
        return Refused(FileName,
                       "Err:FAILED Save DRL, " + std::to_string(points) + " points among " +
                           std::to_string(holes.size()) + " circles",
                       what + " jsou body (" + std::to_string(points) + "): " + where +
                           ". Bod není díra, nemá průměr: díra se do vrtacích dat zapíše jen jako kružnice svého "
                           "průměru. Vrtací data nebyla zapsána; nakreslete tyto díry jako kružnice, nebo je "
                           "vynechejte z výběru (EXPORTSEL).");
    }
    // Under a clamp the drill would cut into it: such holes are left out and named.
    if (LeaveOutUnderClamps(holes, R) && holes.empty()) {
        WriteLog("Err:FAILED Save DRL, every hole under a clamp");
        R.Problem("Vrtací data nemají co vrtat: všechny díry leží pod upínkou, soubor nebyl zapsán.");
        DropStaleTarget(FileName, R);
        WriteLog("Sys:Save DRL End");
        return R;
    }
    SortHoles(holes, 0, int(holes.size()) - 1);
    std::vector<uint16_t> tools;
    for (const THole& h : holes)
        if (tools.empty() || tools.back() != h.D) tools.push_back(h.D);
    if (tools.size() > size_t(DrlMaxTools))
        return Refused(FileName, "Err:FAILED Save DRL, " + std::to_string(tools.size()) + " drill diameters, at most 99",
                       "Více než 99 různých průměrů děr, neuloženo");
    std::vector<std::string> out;
    for (size_t t = 0; t < tools.size(); ++t) {
        char b[48];
        std::snprintf(b, sizeof b, "T%zu vrtak %3.1f", t + 1, double(tools[t]) / 100);
        out.push_back(b);
    }
    out.push_back("%");
    size_t tool = 0;
    uint16_t last = 0;
    for (const THole& h : holes) {
        if (h.D != last) {
            out.push_back("T" + std::to_string(++tool));
            last = h.D;
        }
        out.push_back("X" + Padded(h.X) + "Y" + Padded(h.Y));
    }
    out.push_back("M30");
    TTempFile temp;
    if (!WriteTempFile(FileName, temp, JoinTextLines(out), true)) {
        WriteLog("Err:FAILED Save DRL, temporary file not written");
        R.Problem(FileNotWrittenText(FileName));
        return R;
    }
    CommitTempFile(temp, FileName, "Err:FAILED Save DRL, not enough free disk space", "", "Sys:Save DRL End", R);
    return R;
}
