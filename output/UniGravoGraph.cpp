#include "output/UniGravoGraph.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumText.h"
#include "core/UniLog.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniSpace.h"
#include "output/NcArcControls.h"
#include "output/NcDialect.h"

namespace {

constexpr Extended UnitsPerMm = TGravoGraphArcs::UnitsPerMm;

std::string Units(Extended Mm) { return std::to_string(RoundHalfEven(Mm * UnitsPerMm)); }
std::string Pt(const Osy& P) { return Units(P.x) + "," + Units(P.y); }
Osy OnGrid(const Osy& P) { return TGravoGraphArcs::OnGrid(P); }

// The engraver's speed words take whole numbers 1..35.
int64_t Speed(Extended V) { return std::clamp<int64_t>(RoundHalfEven(V), 1, 35); }

class TExpWriter : public TNcDialect {
public:
    using TNcDialect::TNcDialect;

private:
    std::string Text;
    static void AppendUnits(std::string& To, Extended Mm) {
        char digits[24];
        To.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, RoundHalfEven(Mm * UnitsPerMm)).ptr - digits));
    }

    void Header() override {
        Line("IN; PA; PU;");
        Line("!MC 0;");
        Line("DR 0;");
    }
    void Footer() override {
        Line("!OP;");
        Line("!JF;");
    }
    // A ";" in the tool name would end the label and start commands.
    TLayer ToolChange() override {
        Line("!LB T" + std::to_string(R.CurLayer) + "=" + ProgramText(R.Tool().JmNastroje, ";") + ";");
        return TLayer::Cut;
    }
    bool LayerEnd() override {
        Line("!MC 0;");
        return true;
    }

    // The speed word of Feed; a feed the word cannot hold as asked (a fraction, outside
    // 1..35) is written as near as it can, and the user learns which layer and what went
    // out: 0.5 mm/s written as 1 is a plunge twice as fast.
    std::string SpeedWord(Extended Feed, const char* What) {
        const int64_t v = Speed(Feed);
        if (!(std::fabs(Extended(v) - Feed) <= CoordTol)) {
            const std::string La = std::to_string(int(R.CurLayer));
            char asked[64];
            std::snprintf(asked, sizeof asked, "%.3Lf", Feed);
            std::string a = asked;
            while (a.size() > 1 && a.back() == '0') a.pop_back();
            if (a.back() == '.') a.pop_back();
            if (R.Error("Vrstva " + La + ": " + What + " " + DecimalComma(a) + " mm/s zapsán jako " + std::to_string(v) +
                        " (GravoGraph bere jen celá čísla 1 až 35)"))
                WriteLog("Err:EXP feed written as " + std::to_string(v) + " (La:" + La + ", " + a + " mm/s)");
        }
        return std::to_string(v);
    }

    void PassOpening(int P) override {
        const TPruchod& row = R.Tool().Pruchod[P];
        Line(row.Otacky > CoordTol ? "!MC 1;" : "!MC 0;");
        Line("VS " + SpeedWord(row.Posuv, "posuv") + "; !VZ " + SpeedWord(PlungeFeed(P, poOpen), "posuv zápichu") +
             "; !PZ " + std::to_string(RoundHalfEven(row.Hloubka * 100)) + "," +
             std::to_string(RoundHalfEven(Glob.SpolParObr.PrejezdNadMat * 100)) + ";");
    }

    void PointPass(TObjHeader* A, const TNcPass&) override {
        Line("PA" + Pt(FirstPt(A)) + ";");
        Line("PD;");
        Line("PU;");
    }

    void TellSloped(TObjHeader* A) {
        const TPline3DRec* pl = AsPline3D(A);
        const int32_t n = Pline3DSegCount(A);
        int32_t sloped = 0;
        Extended z = pl->S.z;
        for (int32_t i = 0; i < n; ++i) {
            const Extended e = Pline3DSegs(A)[i].E.z;
            if (std::fabs(e - z) > CoordTol) ++sloped;
            z = e;
        }
        if (sloped == 0) return;
        const std::string La = std::to_string(int(A->Layer));
        const std::string line = "Vrstva " + La + ": 3D polyline z bodu " + PatternNumText(pl->S.x, "0.000") + "; " +
                                 PatternNumText(pl->S.y, "0.000") +
                                 (sloped == n ? " vynechána celá" : ": vynechány šikmé úseky (" + std::to_string(sloped) +
                                                                        " z " + std::to_string(n) + ")") +
                                 ", GravoGraph ryje jen úseky ve stálé výšce";
        if (R.Error(line))
            WriteLog("Err:Sloped 3D segments not engraved (La:" + La + ", " + std::to_string(sloped) + " of " +
                     std::to_string(n) + ")");
    }

    // The engraver's arcs go through the arc stage; the writer puts their words and
    // follows the pen, which runs each arc round the written centre by the written sweep
    // from wherever the last move left it.
    struct TArcs : TGravoGraphArcs {
        TExpWriter& W;
        explicit TArcs(TExpWriter& W) : W(W) {}
        void Follow(const Osy& P) { Pen = P; }
        bool At(const Osy& P) const { return P.x == Pen.x && P.y == Pen.y; }
        void PutArc(const Osy&, const Osy&) override {
            W.Line("AA" + Pt(Centre) + "," + ExtToStr(Degrees));
            Pen = PenEnd;
            if (Then) W.LineTo(End);
        }
        // A point of the grid is written once: the moves of a small arc are shorter than a step.
        void PutMove(const Osy& To, bool Along) override {
            if (!Along || !At(OnGrid(To))) W.LineTo(To);
        }
    } Arcs{*this};

    void LineTo(const Osy& E) {
        // A line per segment: put together in one text kept for the run.
        Text = "PA";
        AppendUnits(Text, E.x);
        Text += ',';
        AppendUnits(Text, E.y);
        Text += ';';
        Line(Text);
        Arcs.Follow(OnGrid(E));
    }

    void PlinePass(TObjHeader* A, const TNcPass&) override {
        Arcs.Follow(OnGrid(AsPline(A)->S));
        Line("PA" + Pt(AsPline(A)->S) + ";");
        Line("PD;");
        WalkPline(A, [&](const Osy& From, const Osy& E, Extended Alfa) {
            if (std::fabs(Alfa) <= CoordTol)
                LineTo(E);
            else
                ArcStage<Osy>(Arcs, From, E, Alfa);
        });
        Line("PU;");
    }

    // A 3D polyline without a flat segment leaves nothing to engrave: it is left out (the
    // user learns why), so that a program of only such paths machines nothing.
    bool ObjectStart(TObjHeader* A) override {
        if (!TNcDialect::ObjectStart(A)) return false;
        if (A->Type != ObjPline3D) return true;
        TObjHeader* flat = EnSpace.Only2D(A);
        const bool any = flat && flat->Type == ObjPline;
        if (flat) FreeObjBlock(flat);
        if (!any) TellSloped(A);
        return any;
    }

    // The flat image; a 3D polyline without a flat segment leaves nothing to engrave.
    // The engraver cuts at one depth per pass: its sloped segments are left out, and
    // the user learns which path lost them.
    void Pline3DPass(TObjHeader* A, const TNcPass& Pass) override {
        TellSloped(A);
        TObjHeader* flat = EnSpace.Only2D(A);
        if (!flat) return;
        if (flat->Type == ObjPline) PlinePass(flat, Pass);
        FreeObjBlock(flat);
    }
};

}  // namespace

TWriteResult SaveExp(const std::string& FileName, bool All) {
    TExpWriter W(All);
    TNcSaving S;
    S.Name = "EXP";
    S.Start = "Sys:Save EXP Start (" + FileName + ")";
    S.End = "Sys:Save Exp End";
    return W.Save(FileName, S);
}
