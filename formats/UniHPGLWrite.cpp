// The HPGL writer: one plot file per column of the pen table, each through the
// temporary file; arcs as HPGL arcs (degrees written as DXF numbers are) where the arc
// rule takes them, else as short moves along them; as chords within half a step when
// the user asks for chords or the plot is skewed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniSpace.h"
#include "core/UniText.h"
#include "core/UniWalk.h"
#include "core/TextFile.h"
#include "formats/HpglArcs.h"
#include "formats/FileSet.h"
#include "formats/UniDXF.h"
#include "formats/UniHPGL.h"
#include "formats/UnderClamps.h"
#include "platform/Files.h"

namespace {

// The layer a pen table cell names: "T" and the number 1..64, nothing else; 0 when none.
int CellLayer(const std::string& Cell) {
    if (Cell.size() < 2 || Cell.size() > 3 || Cell[0] != 'T') return 0;
    int n = 0;
    for (size_t i = 1; i < Cell.size(); ++i) {
        if (Cell[i] < '0' || Cell[i] > '9') return 0;
        n = n * 10 + (Cell[i] - '0');
    }
    return Cell[1] != '0' && n >= 1 && n <= 64 ? n : 0;
}

class THpWriter {
public:
    THpWriter(bool All, Extended Sx, Extended Sy, Extended Skew, bool Chords)
        : All(All), Sx(Sx), Sy(Sy), TanSkew(std::tan(Skew)), Skewed(std::fabs(Skew) > 1e-15L), Chords(Chords),
          Half(1 / (2 * std::sqrt(Sx * Sy))), Arcs(*this) {}
    void Column(const THpglWriteOptions& O, int Col);
    std::vector<std::string> Out;
    // The 3D polylines written whose sloped segments the plot leaves out.
    std::set<const TObjHeader*> Sloped;
    // What the plot draws under a clamp (null: not judged).
    TUnderClamps* Clamps = nullptr;

private:
    // Step positions, halves to the even neighbour.
    long long StepX(const Osy& P) const { return std::llrint(P.x * Sx); }
    long long StepY(const Osy& P) const { return std::llrint(P.y * Sy); }
    long long WrittenX(const Osy& P) const { return std::llrint((P.x + P.y * TanSkew) * Sx); }
    std::string Pa(const Osy& P) const {
        return "PA" + std::to_string(WrittenX(P)) + "," + std::to_string(StepY(P)) + ";";
    }
    void Object(TObjHeader* P);
    void StartAt(const Osy& P);
    void Pline(TObjHeader* P);
    void Segment(const Osy& S, const TPlineSeg& G);
    void LineTo(const Osy& P);

    bool All;
    Extended Sx, Sy, TanSkew;
    bool Skewed, Chords;
    Extended Half;
    uint8_t Layer = 0;
    long long LastX = 0, LastY = 0;
    bool Force = true;
    // The plotter's arcs go through the arc stage; the writer puts their words and
    // follows the pen, which an arc takes round the written centre by the written sweep
    // from where it stands.
    struct TArcs : THpglArcs {
        THpWriter& W;
        explicit TArcs(THpWriter& W) : THpglArcs(W.Sx, W.Sy, W.Chords || W.Skewed), W(W) {}
        void Follow(const Osy& P) { Pen = OnGrid(P); }
        void PutArc(const Osy&, const Osy& E) override {
            W.Out.push_back("AA" + std::to_string(W.StepX(Centre)) + "," + std::to_string(W.StepY(Centre)) + "," +
                            DxfExtToStr(Sweep * 180 / GeomPi) + ";");
            Pen = PenEnd;
            W.LastX = W.StepX(E);
            W.LastY = W.StepY(E);
            if (Then) {
                W.Out.push_back(W.Pa(E));
                Pen = OnGrid(E);
            }
        }
        void PutMove(const Osy& To, bool) override { W.LineTo(To); }
    } Arcs;
};

void THpWriter::StartAt(const Osy& P) {
    const long long x = StepX(P), y = StepY(P);
    if (Force || x != LastX || y != LastY) {
        Out.push_back("PU;");
        Out.push_back(Pa(P));
        Out.push_back("PD;");
        Arcs.Follow(P);
    }
    LastX = x;
    LastY = y;
}

void THpWriter::LineTo(const Osy& P) {
    if (StepX(P) == LastX && StepY(P) == LastY) return;
    Out.push_back(Pa(P));
    LastX = StepX(P);
    LastY = StepY(P);
    Arcs.Follow(P);
}

void THpWriter::Segment(const Osy& S, const TPlineSeg& G) {
    const Osy& E = G.E;
    if (std::fabs(G.Alfa) <= CoordTol) return LineTo(E);
    ArcStage<Osy>(Arcs, S, E, G.Alfa);
    // The last chord ends on the circle, where its end may round a step off the drawn
    // end: the next move is judged from the end's step.
    LastX = StepX(E);
    LastY = StepY(E);
}

void THpWriter::Pline(TObjHeader* P) {
    Osy s = AsPline(P)->S;
    StartAt(s);
    for (int32_t i = 0; i < PlineSegCount(P); ++i) {
        Segment(s, PlineSegs(P)[i]);
        s = PlineSegs(P)[i].E;
    }
    Force = false;
}

void THpWriter::Object(TObjHeader* P) {
    if (P->Type == ObjGroup) {
        for (TObjHeader* m = AsGroup(P)->First; m; m = m->Next) Object(m);
        return;
    }
    if (P->Layer != Layer) return;
    if (Clamps) Clamps->Under(P);
    switch (P->Type) {
        case ObjPoint:
            StartAt(AsPoint(P)->S);
            Force = false;
            break;
        case ObjPline: Pline(P); break;
        case ObjText: {
            TObjHeader *f = nullptr, *l = nullptr;
            EnText.Explode(P, false, f, l);
            for (TObjHeader* q = f; q; q = q->Next)
                if (q->Type == ObjPline) Pline(q);
            FreeObjList(f, l);
            break;
        }
        case ObjPline3D: {
            Extended z = AsPline3D(P)->S.z;
            for (int32_t i = 0; i < Pline3DSegCount(P); ++i) {
                const Extended e = Pline3DSegs(P)[i].E.z;
                if (std::fabs(e - z) > CoordTol) Sloped.insert(P);
                z = e;
            }
            if (TObjHeader* flat = EnSpace.Only2D(P)) {
                if (flat->Type == ObjPline) Pline(flat);
                FreeObjBlock(flat);
            }
            break;
        }
        default: break;
    }
}

void THpWriter::Column(const THpglWriteOptions& O, int Col) {
    Out.clear();
    if (O.Info) {
        Out.push_back("NX0;");
        Out.push_back("NY0;");
        Out.push_back("KX" + ExtToStr(Sx) + ";");
        Out.push_back("KY" + ExtToStr(Sy) + ";");
        Out.push_back("ES" + ExtToStr(Half) + ";");
    }
    Force = true;
    for (int pen = 1; pen <= 8; ++pen) {
        const int l = CellLayer(O.Pens[Col - 1][pen - 1]);
        if (l == 0 || !Glob.TabLayer[l].Show || LayerIsEmpty(MainVars.DataStart, uint8_t(l))) continue;
        Layer = uint8_t(l);
        Out.push_back("PU;");
        Force = true;
        Out.push_back("SP" + std::to_string(pen) + ";");
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (All || (p->Flags & FlagSelected)) Object(p);
    }
    Out.push_back("PU;");
}

bool ColumnLive(const THpglWriteOptions& O, int Col) {
    for (int pen = 1; pen <= 8; ++pen) {
        const int l = CellLayer(O.Pens[Col - 1][pen - 1]);
        if (l != 0 && Glob.TabLayer[l].Show && !LayerIsEmpty(MainVars.DataStart, uint8_t(l))) return true;
    }
    return false;
}

// Marks the layers of the objects exported (All, or the selected ones).
void LayersUsed(TObjHeader* First, bool All, bool Used[LayerCount + 1]) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (!All && !(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjGroup) LayersUsed(AsGroup(p)->First, true, Used);
        else if (p->Layer >= 1 && p->Layer <= LayerCount) Used[p->Layer] = true;
    }
}

// Tells which layers with objects to export no pen of the written files draws.
void TellLeftOut(const THpglWriteOptions& O, bool All, const std::vector<int>& Columns, TWriteResult& R) {
    bool used[LayerCount + 1] = {};
    LayersUsed(MainVars.DataStart, All, used);
    // A layer hidden in the layer panel is left out on purpose, which is said apart: its
    // objects are not written even where a pen names it.
    bool hidden[LayerCount + 1] = {};
    for (int l = 1; l <= 64; ++l)
        if (!Glob.TabLayer[l].Show) std::swap(hidden[l], used[l]);
    for (int col : Columns)
        for (int pen = 1; pen <= 8; ++pen) used[CellLayer(O.Pens[col - 1][pen - 1])] = false;
    auto names = [](const bool* Of, std::string& Log, int& Count) {
        std::string text;
        for (int l = 1; l <= LayerCount; ++l) {
            if (!Of[l]) continue;
            Log += " " + std::to_string(l);
            const std::string& n = Glob.TabLayer[l].Name;
            text += (text.empty() ? "" : ", ") + (n.empty() ? std::to_string(l) : n);
            ++Count;
        }
        return text;
    };
    std::string log;
    int count = 0;
    if (const std::string hid = names(hidden, log, count); count) {
        WriteLog("Err:HPGL export left out hidden layers" + log);
        R.Problem(count == 1 ? "Vrstva " + hid + " je skrytá v panelu vrstev: její objekty nebyly do HPGL zapsány"
                             : "Vrstvy " + hid + " jsou skryté v panelu vrstev: jejich objekty nebyly do HPGL zapsány");
    }
    log.clear();
    count = 0;
    const std::string penless = names(used, log, count);
    if (!count) return;
    WriteLog("Err:HPGL export left out layers" + log + ", no pen of the table draws them");
    R.Problem("Vrstvy " + penless + " nemají v tabulce per žádné pero, do HPGL nezapsány");
}

[[nodiscard]] bool Scale(const std::string& Text, const char* Axis, Extended& V, TWriteResult& R) {
    // An empty scale (a job saved so by an older build) is the default of 80 steps.
    if (Text.find_first_not_of(" \t") == std::string::npos) {
        V = 80;
        return true;
    }
    // A scale of zero or below has no steps to write in.
    if (StrToExtCalc(Text, V, false) && std::isfinite(V) && V > 0) return true;
    WriteLog(std::string("Err:Wrong scale ") + Axis + " (" + Text + ")");
    R.Problem(Msg[28]);
    return false;
}

}  // namespace

std::string HpglColumnFile(const std::string& FileName, int Col) {
    const size_t slash = FileName.find_last_of('/');
    const size_t dot = FileName.find_last_of('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string letter(1, char('A' + Col - 1));
    return hasExt ? FileName.substr(0, dot) + letter + FileName.substr(dot) : FileName + letter;
}

std::vector<std::string> HpglFileNames(const std::string& FileName, const THpglWriteOptions& O) {
    std::vector<std::string> names;
    for (int col = 1; col <= 8; ++col) {
        if (!ColumnLive(O, col)) continue;
        names.push_back(O.OnlyOne ? FileName : HpglColumnFile(FileName, col));
        if (O.OnlyOne) break;
    }
    return names;
}

TSetWriteResult SaveHPGL(const std::string& FileName, bool All, const THpglWriteOptions& O, const TFileSetAnswer& Set) {
    WriteLog("sys:Save HPGL Start (" + FileName + ")");
    TSetWriteResult R;
    Extended skew = 0;
    if (!StrToExtCalc(O.Skew, skew, false) || !std::isfinite(skew)) skew = 0;
    skew = skew * GeomPi / 180;
    Extended sx = 0, sy = 0;
    if (!Scale(O.StepsX, "X", sx, R) || !Scale(O.StepsY, "Y", sy, R)) {
        WriteLog("Sys:Save HPGL End");
        return R;
    }
    // The set's family: the files of the columns, or the one name with OnlyOne.
    const std::vector<std::string> family =
        O.OnlyOne ? std::vector{FileName} : SetFamily([&FileName](int Col) { return HpglColumnFile(FileName, Col); }, 1, 8);
    THpWriter w(All, sx, sy, skew, O.Chords);
    TUnderClamps clamps(MainVars.DataStart);
    w.Clamps = &clamps;
    std::vector<int> written;
    std::vector<TSetPart> parts;
    int64_t room = -1;
    // Every column's file is made before any goes in place.
    for (int col = 1; col <= 8; ++col) {
        if (!ColumnLive(O, col)) continue;
        written.push_back(col);
        w.Column(O, col);
        TSetPart part{O.OnlyOne ? FileName : HpglColumnFile(FileName, col), {}, true};
        // The room at the target, asked before the first temporary file takes some of it.
        if (parts.empty()) room = DiskFreeFor(WriteTargetOf(part.Target));
        if (!WriteTempFile(part.Target, part.Temp, JoinTextLines(w.Out))) {
            WriteLog("Err:FAILED Save HPGL, temporary file not written");
            R.Problem(FileNotWrittenText(part.Target));
            for (TSetPart& p : parts) DiscardTemp(p.Temp);
            TellSetNotWhole({}, family, R);
            WriteLog("Sys:Save HPGL End");
            return R;
        }
        parts.push_back(std::move(part));
        if (O.OnlyOne) break;
    }
    // No column has a live pen: nothing is written, nothing of an older plot touched.
    if (parts.empty()) {
        TellLeftOut(O, All, written, R);
        WriteLog("Sys:Save HPGL End");
        R.Written = true;
        return R;
    }
    std::vector<std::string> targets;
    for (const TSetPart& p : parts) targets.push_back(p.Target);
    if (TFileSetAsk q = SetQuestion(targets, family, Set); q.Any()) {
        for (TSetPart& p : parts) DiscardTemp(p.Temp);
        if (!Set.Ask) TellSetUnasked(q, R);
        R.Ask = std::move(q);
        WriteLog("Sys:Save HPGL End");
        return R;
    }
    const TSetCommitted c = CommitFileSet(parts, room, R);
    if (c.End == TTempEnd::NoRoom) {
        WriteLog("Err:FAILED Save HPGL, not enough free disk space");
        R.Problem(Msg[24]);
    }
    if (c.End != TTempEnd::Written) {
        TellSetNotWhole(c.Written, family, R);
        // A file that could not be put in place ends the save without its end line.
        if (c.End == TTempEnd::NoRoom) WriteLog("Sys:Save HPGL End");
        return R;
    }
    EndFileSet(c.Written, family, Set, R);
    TellLeftOut(O, All, written, R);
    clamps.Tell("do HPGL", "HPGL export", R);
    // The plot draws a 3D polyline's segments at one height: the sloped ones are missing
    // from it, and the user learns so.
    if (!w.Sloped.empty()) {
        WriteLog("Err:HPGL export left out sloped 3D segments (" + std::to_string(w.Sloped.size()) + " polylines)");
        R.Problem("3D polyline (" + std::to_string(w.Sloped.size()) +
                  "): do HPGL jsou zapsány jen jejich úseky ve stálé výšce, šikmé úseky ne");
    }
    WriteLog("Sys:Save HPGL End");
    R.Written = true;
    return R;
}
