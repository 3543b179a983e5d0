// The PCB writer: straight segments become track lines, arcs track arcs or chords as
// their description says (formats/FormicaArcs.h), and circles on the pad-search layers
// pads of the type their milled size falls into.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ToolRadii.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "core/TextFile.h"
#include "formats/FormicaArcs.h"
#include "formats/SafeFile.h"
#include "formats/UniFormica.h"
#include "formats/UnderClamps.h"
#include "core/UniLog.h"

namespace {

struct TLine {
    Osy S, E;
    uint8_t Layer;
};
struct TArc {
    int Quadrant;
    Osy C;
    Extended R;
    uint8_t Layer;
};
struct TPad {
    Osy C;
    Extended R;
    uint8_t Layer;
};

// A type's range, mm; false for a value that is no number.
[[nodiscard]] bool Range(const std::string& MinText, const std::string& MaxText, Extended& Min, Extended& Max) {
    return StrToExtCalc(MinText, Min, false) && StrToExtCalc(MaxText, Max, false);
}

// The layers whose names occur in Text (ASCII case ignored), from 68 down so that "T12"
// is taken before "T1" is looked for; each occurrence is used once. Layers that already
// have a row keep it.
template <typename F>
void LayersNamed(std::string Text, F Found) {
    Text = UpCaseStr(Text);
    for (int l = LayerCount; l >= 1; --l) {
        const std::string name = UpCaseStr(Glob.TabLayer[size_t(l)].Name);
        if (name.empty()) continue;  // an empty name occurs everywhere
        const size_t at = Text.find(name);
        if (at == std::string::npos) continue;
        if (Found(uint8_t(l))) Text.erase(at, name.size());
    }
}

class TFormicaWriter {
public:
    explicit TFormicaWriter(const TFormicaOutOptions& O) : Opt(O), Clamps(MainVars.DataStart) {}
    void Prepare();
    void Walk(TObjHeader* First);
    std::vector<std::string> Lines();
    // Tells what of the drawing the file does not hold, or holds otherwise than drawn
    // (after Lines).
    void TellLeftOut(TWriteResult& R) const;

private:
    void Segment(const Osy& S, const TPlineSeg& G, uint8_t Layer);
    long Steps(Extended Mm) const { return std::lround(double(Mm / Step)); }
    // A point in steps, moved by the shift that keeps every number at or above zero.
    std::string Pt(const Osy& P) const {
        return std::to_string(Steps(P.x) + ShiftX) + " " + std::to_string(Steps(P.y) + ShiftY);
    }
    void FindShift();

public:
    long ShiftX = 0, ShiftY = 0;  // whole steps added to every coordinate written
    Extended StepMm() const { return Step; }

private:
    const TFormicaOutOptions& Opt;
    Extended Step = FormicaStep;
    std::array<int, LayerCount + 1> LineType{}, PcbLayer{};
    std::array<bool, LayerCount + 1> PadSearch{};
    // A tool whose cutting width falls into no line type's range: its tracks go as type 0.
    std::array<bool, LayerCount + 1> WidthUntyped{};
    // Per layer: objects of a layer without a Formica layer; points, texts and 3D
    // polylines of a Formica layer (the format has tracks and pads only); circles of a
    // pad-search layer without a tool, and circles whose milled size is of no pad type.
    std::array<int, LayerCount + 1> Unmapped{}, Others{}, PadNoTool{}, PadUntyped{};
    std::array<Extended, LayerCount + 1> UntypedSize{};
    std::vector<TLine> LinesOut;
    std::vector<TArc> Arcs;
    std::vector<TPad> Pads;
    // Arcs go through the arc stage: a quarter as a track arc, any other as tracks along
    // it, the first from ArcFrom, on ArcLayer.
    struct TArcs : TFormicaArcs {
        TFormicaWriter& W;
        explicit TArcs(TFormicaWriter& W) : W(W) {}
        void PutArc(const Osy&, const Osy&) override { W.Arcs.push_back({Quadrant, Centre, Radius, W.ArcLayer}); }
        void PutMove(const Osy& To, bool) override {
            W.LinesOut.push_back({W.ArcFrom, To, W.ArcLayer});
            W.ArcFrom = To;
        }
    } ArcWords{*this};
    Osy ArcFrom;
    uint8_t ArcLayer = 0;

public:
    // What the design holds under a clamp.
    TUnderClamps Clamps;
};

void TFormicaWriter::Prepare() {
    Step = Opt.Step;
    for (int l = 1; l <= 64; ++l) {
        Extended dist = 0;
        if (!ToolRadiusOfLayer(l, dist, -1.0L, false)) continue;
        WidthUntyped[size_t(l)] = true;
        for (int r = 1; r <= FormicaLineTypes; ++r) {
            Extended mn = 0, mx = 0;
            if (Range(Opt.LineMin[size_t(r - 1)], Opt.LineMax[size_t(r - 1)], mn, mx) && mn <= 2 * dist && 2 * dist < mx) {
                LineType[size_t(l)] = r - 1;
                WidthUntyped[size_t(l)] = false;
                break;
            }
        }
    }
    PcbLayer.fill(-1);
    for (int r = 1; r <= 16; ++r)
        LayersNamed(Opt.Layers[size_t(r - 1)], [&](uint8_t l) {
            if (PcbLayer[l] >= 0) return false;
            PcbLayer[l] = r - 1;
            return true;
        });
    LayersNamed(Opt.PadLayers, [&](uint8_t l) {
        if (PadSearch[l]) return false;
        PadSearch[l] = true;
        return true;
    });
}

void TFormicaWriter::Segment(const Osy& S, const TPlineSeg& G, uint8_t Layer) {
    if (std::fabs(G.Alfa) <= CoordTol) {
        LinesOut.push_back({S, G.E, Layer});
        return;
    }
    // The file's arcs turn anticlockwise: a clockwise one goes from its end.
    const bool cw = G.Alfa < 0;
    ArcLayer = Layer;
    ArcFrom = cw ? G.E : S;
    ArcStage<Osy>(ArcWords, ArcFrom, cw ? S : G.E, std::fabs(G.Alfa));
}

void TFormicaWriter::Walk(TObjHeader* First) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (p->Type == ObjGroup) {
            Walk(AsGroup(p)->First);
            continue;
        }
        if (p->Layer < 1 || p->Layer > LayerCount) continue;
        if (p->Type != ObjPline) {
            ++(PcbLayer[p->Layer] < 0 ? Unmapped : Others)[p->Layer];
            continue;
        }
        Osy c;
        Extended r = 0;
        if (PadSearch[p->Layer] && EnPline.IsCircle(p, c, r)) {
            Clamps.Under(p);
            Pads.push_back({c, r, p->Layer});
            continue;
        }
        if (PcbLayer[p->Layer] < 0) {
            ++Unmapped[p->Layer];
            continue;
        }
        Clamps.Under(p);
        const int32_t n = PlineSegCount(p);
        for (int32_t i = 0; i < n; ++i) Segment(PlineSegStart(p, i), PlineSegs(p)[i], p->Layer);
    }
}

// The format holds unsigned numbers only: a drawing reaching below zero is moved up
// and right by whole steps, so that its shape stays exact.
void TFormicaWriter::FindShift() {
    long lx = 0, ly = 0;
    auto See = [&](const Osy& P) {
        lx = std::min(lx, Steps(P.x));
        ly = std::min(ly, Steps(P.y));
    };
    for (const TLine& l : LinesOut) See(l.S), See(l.E);
    for (const TPad& p : Pads) See(p.C);
    for (const TArc& a : Arcs) See(a.C);
    ShiftX = -lx;
    ShiftY = -ly;
}

std::vector<std::string> TFormicaWriter::Lines() {
    FindShift();
    std::vector<std::string> out{"Layout ("};
    auto Types = [&](uint8_t L) { return std::to_string(LineType[L]) + " " + std::to_string(PcbLayer[L]); };
    if (!LinesOut.empty()) {
        out.push_back("  Lines (");
        for (const TLine& l : LinesOut) out.push_back("    (" + Pt(l.S) + " " + Pt(l.E) + " " + Types(l.Layer) + ")");
        out.push_back("  )");
    }
    std::vector<std::string> pads;
    for (const TPad& p : Pads) {
        Extended dist = 0;
        if (p.Layer > 64 || !ToolRadiusOfLayer(p.Layer, dist, -1.0L, false)) {
            ++PadNoTool[p.Layer];
            continue;
        }
        const Extended d = 2 * (p.R + dist);
        // Every range the size falls into writes a pad: the ranges may overlap.
        const size_t before = pads.size();
        for (int r = 1; r <= FormicaPadTypes; ++r) {
            Extended mn = 0, mx = 0;
            if (Range(Opt.PadMin[size_t(r - 1)], Opt.PadMax[size_t(r - 1)], mn, mx) && mn <= d && d < mx)
                pads.push_back("    (" + Pt(p.C) + " " + std::to_string(r - 1) + ")");
        }
        if (pads.size() == before && !PadUntyped[p.Layer]++) UntypedSize[p.Layer] = d;
    }
    if (!pads.empty()) {
        out.push_back("  Pads (");
        out.insert(out.end(), pads.begin(), pads.end());
        out.push_back("  )");
    }
    if (!Arcs.empty()) {
        out.push_back("  Arcs (");
        for (const TArc& a : Arcs)
            out.push_back("    (" + std::to_string(a.Quadrant) + " " + Pt(a.C) + " " + std::to_string(Steps(a.R)) + " " +
                          Types(a.Layer) + ")");
        out.push_back("  )");
    }
    out.push_back(")");
    return out;
}

std::string LayerName(int L) {
    const std::string& n = Glob.TabLayer[size_t(L)].Name;
    return n.empty() ? std::to_string(L) : n;
}

// The names of the layers whose count is above 0, and the sum of the counts.
std::string Named(const std::array<int, LayerCount + 1>& Count, int& Sum) {
    std::string names;
    Sum = 0;
    for (int l = 1; l <= LayerCount; ++l)
        if (Count[size_t(l)] > 0) {
            names += (names.empty() ? "" : ", ") + LayerName(l);
            Sum += Count[size_t(l)];
        }
    return names;
}

void TFormicaWriter::TellLeftOut(TWriteResult& R) const {
    auto tell = [&R](const std::string& Log, std::string Text) {
        WriteLog("Err:Formica export, " + Log);
        R.Problem(std::move(Text));
    };
    int n = 0;
    if (const std::string names = Named(Unmapped, n); n)
        tell("objects of layers without a Formica layer left out: " + std::to_string(n),
             "Vrstvy " + names + " nemají v tabulce hladinu Formicy: jejich objekty (" + std::to_string(n) +
                 ") nebyly do PCB zapsány");
    if (const std::string names = Named(Others, n); n)
        tell("points, texts and 3D polylines left out: " + std::to_string(n),
             "Formát PCB má jen spoje a pady: body, texty a 3D křivky (" + std::to_string(n) + ") ve vrstvách " +
                 names + " nebyly zapsány");
    if (const std::string names = Named(PadNoTool, n); n)
        tell("circles of pad layers without a milled size left out: " + std::to_string(n),
             "Kružnice (" + std::to_string(n) + ") ve vrstvách pro hledání Padů " + names +
                 " nebyly zapsány: nástroj vrstvy nemá průchod nebo známý typ, velikost Padu nelze určit");
    std::string sizes;
    int untyped = 0;
    for (int l = 1; l <= LayerCount; ++l)
        if (PadUntyped[size_t(l)] > 0) {
            char d[32];
            std::snprintf(d, sizeof d, "%.3Lf", UntypedSize[size_t(l)]);
            sizes += (sizes.empty() ? "" : ", ") + LayerName(l) + " (např. " + DecimalComma(d) + " mm)";
            untyped += PadUntyped[size_t(l)];
        }
    if (untyped)
        tell("circles of no pad type left out: " + std::to_string(untyped),
             "Kružnice (" + std::to_string(untyped) + ") ve vrstvách pro hledání Padů " + sizes +
                 " nebyly zapsány: obrobený průměr nespadá do žádného typu Padu");
    // Only layers whose tracks the file holds.
    std::array<int, LayerCount + 1> untypedTracks{};
    for (const TLine& l : LinesOut) untypedTracks[l.Layer] += WidthUntyped[l.Layer];
    for (const TArc& a : Arcs) untypedTracks[a.Layer] += WidthUntyped[a.Layer];
    if (const std::string names = Named(untypedTracks, n); n)
        tell("tool widths of no line type, written as type 0: " + names,
             "Šířka nástroje vrstev " + names + " nespadá do žádného typu čáry: jejich spoje jsou zapsány jako typ 0");
}

}  // namespace

TWriteResult SaveFormica(const std::string& JmPCB, const TFormicaOutOptions& Options) {
    TWriteResult R;
    TFormicaWriter w(Options);
    w.Prepare();
    w.Walk(MainVars.DataStart);
    const std::vector<std::string> lines = w.Lines();
    TTempFile temp;
    if (!WriteTempFile(JmPCB, temp, JoinTextLines(lines), true)) {
        WriteLog("Err:FAILED Save Formica, temporary file not written");
        R.Problem(FileNotWrittenText(JmPCB));
        return R;
    }
    if (!CommitTempFile(temp, JmPCB, "Err:FAILED Save Formica, not enough free disk space", "", "Sys:Save Formica End", R))
        return R;
    if (w.ShiftX || w.ShiftY) {
        char by[96];
        std::snprintf(by, sizeof by, "%.4Lf mm, %.4Lf mm", w.ShiftX * w.StepMm(), w.ShiftY * w.StepMm());
        WriteLog("Sys:Save Formica shifted by " + std::to_string(w.ShiftX) + ", " + std::to_string(w.ShiftY) +
                 " steps (" + by + "): the format holds no negative numbers");
        R.Problem("Formát PCB nezná záporná čísla: výkres je v souboru posunut o " + DecimalComma(by) + " (x, y)");
    }
    w.TellLeftOut(R);
    w.Clamps.Tell("do PCB", "Formica export", R);
    return R;
}
