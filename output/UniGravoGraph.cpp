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
    TNcTable Table() const override { return GravoGraphTable(); }

    TLayer ToolChange() override {
        Line("!LB T" + std::to_string(R.CurLayer) + "=" + ProgramText(R.Tool().JmNastroje, ";") + ";");
        return TLayer::Cut;
    }
    bool LayerEnd() override {
        Line("!MC 0;");
        return true;
    }

    // The speed word of Feed: a whole number 1..35, the nearest (the walk tells a feed
    // written otherwise).
    static std::string SpeedWord(Extended Feed) { return std::to_string(Speed(Feed)); }

    // The depth word of the pass: the pen goes down to Depth and up to Clearance (mm).
    Extended Depth = 0;
    std::string PzWord(Extended Clearance) const {
        return "!PZ " + std::to_string(RoundHalfEven(Depth * 100)) + "," + std::to_string(RoundHalfEven(Clearance * 100)) +
               ";";
    }

    void PassOpening(int P) override {
        const TPruchod& row = R.Tool().Pruchod[P];
        Line(row.Otacky > CoordTol ? "!MC 1;" : "!MC 0;");
        Depth = -R.CurDepth;
        Line("VS " + SpeedWord(row.Posuv) + "; !VZ " + SpeedWord(PlungeFeed(P, poOpen)) + "; " + PzWord(R.Clear));
    }

    // The pen is up at the pass's clearance; over a clamp it goes up to the clamp
    // clearance for the move across, and down to the pass's clearance again at the start.
    bool Raised = false;
    void RiseOverClamps(const Osy&, const Osy&, Extended Z) override {
        Line(PzWord(Z));
        Raised = true;
    }
    // The pen up over Start.
    void MoveTo(const Osy& Start) {
        NcAcross(R, Start);
        Line("PA" + Pt(Start) + ";");
        if (Raised) Line(PzWord(R.Clear));
        Raised = false;
    }

    void PointPass(TObjHeader* A, const TNcPass&) override {
        MoveTo(FirstPt(A));
        Line("PD;");
        Line("PU;");
        R.LastPos = FirstPt(A);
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
        MoveTo(AsPline(A)->S);
        Line("PD;");
        R.LastPos = WalkPline(A, [&](const Osy& From, const Osy& E, Extended Alfa) {
            if (std::fabs(Alfa) <= CoordTol)
                LineTo(E);
            else
                ArcStage<Osy>(Arcs, From, E, Alfa);
        });
        Line("PU;");
    }

    // The flat image: the engraver cuts at one depth per pass, so its sloped segments are
    // left out (the walk names the path; one without a flat segment is not handed on).
    void Pline3DPass(TObjHeader* A, const TNcPass& Pass) override {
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
