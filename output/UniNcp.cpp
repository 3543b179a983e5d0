#include "output/UniNcp.h"

#include <charconv>
#include <cmath>

#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniLog.h"
#include "output/NcArcControls.h"
#include "output/NcDialect.h"
#include "output/NcOut.h"

namespace {

class TNcpWriter : public TNcDialect {
public:
    using TNcDialect::TNcDialect;

private:
    static std::string XY(const Osy& P) {
        std::string t = "X";
        t += NcpNumber(P.x);
        t += " Y";
        t += NcpNumber(P.y);
        return t;
    }

    // The lines of the segments are put together in one text kept for the run: a
    // program has a line per segment.
    std::string Text;
    static void AppendNumber(std::string& To, Extended V) {
        char digits[24];
        To.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, RoundHalfEven(V * 1000)).ptr - digits));
    }
    static void AppendXY(std::string& To, const Osy& P) {
        To += 'X';
        AppendNumber(To, P.x);
        To += " Y";
        AppendNumber(To, P.y);
    }

    void Header() override {
        Line("; Vytvoreno programem Kestrilon 2.5 beta 6");
        Line("; Datum " + ShortDateText());
        Line("; Cas " + LogTimeText().substr(0, 8));
        Line("; Zdrojovy soubor " + ProgramText(Glob.JmSouboru));
        Line(";Pouzite nastroje");
        Line("FASTVEL " + NcpNumber(Glob.SpolParObr.Rychloposuv));
        Line("PLANE XY");
    }
    void Footer() override { Line("PROGEND"); }

    TNcTable Table() const override { return IselTable(); }

    // Every layer gets its own tool block, calling the tool by its number (the tool
    // dialog's T, else the layer's).
    TLayer ToolChange() override {
        Line("GETTOOL " + std::to_string(NcNumberOrLayer(R.Tool(), R.CurLayer)) + " ;" +
             ProgramText(R.Tool().JmNastroje));
        // Wherever the tool stands (touched off at Z0, or where the tool change left
        // it), it rises before its first move across the stock.
        Line("FASTABS Z" + NcpNumber(R.Clear));
        return TLayer::Cut;
    }
    bool LayerEnd() override {
        if (!R.SpindleOn) return true;
        Line("COOLANT OFF");
        Line("SPINDLE OFF");
        R.SpindleOn = false;
        return true;
    }

    void PassOpening(int P) override {
        const TTool& T = R.Tool();
        if (T.Pruchod[P].Otacky > CoordTol) {
            Line("SPINDLE CW RPM" + std::to_string(RoundHalfEven(T.Pruchod[P].Otacky)));
            if (T.VretTime > CoordTol) Line("WAIT" + NcpNumber(T.VretTime));
            R.SpindleOn = true;
        } else {
            Line("SPINDLE OFF");
            R.SpindleOn = false;
        }
        if (T.Chlaz != Zadne) {
            Line("COOLANT ON");
            if (T.ChlazTime > CoordTol) Line("WAIT" + NcpNumber(T.ChlazTime));
        }
    }

    void RiseOverClamps(const Osy&, const Osy&, Extended Z) override { Line("FASTABS Z" + NcpNumber(Z)); }

    // A feed as the table writes it: one not positive as written is left out (the feed in
    // force stays; the walk tells).
    void Vel(Extended Feed, const char* Comment) {
        if (R.Table->Feed.Of(Feed) > 0) Line("VEL " + NcpNumber(Feed) + Comment);
    }

    // Rapid over the start, down to just above the previous level, plunge at feed.
    void Approach(const Osy& S, Extended PlungeFeed, const char* Comment) {
        NcAcross(R, S);
        Line("FASTABS " + XY(S));
        Line("FASTABS Z" + NcpNumber(R.Approach));
        Vel(PlungeFeed, Comment);
        Line("MOVEABS Z" + NcpNumber(R.CurDepth));
    }

    void PointPass(TObjHeader* A, const TNcPass& Pass) override {
        const Osy P = FirstPt(A);
        Approach(P, PlungeFeed(Pass.Row, poPoint), "");
        Retract(P, Pass.Row, poPoint, "");
    }

    // The control's arcs go through the arc stage; the writer puts their words.
    struct TArcs : TIselArcs {
        TNcpWriter& W;
        explicit TArcs(TNcpWriter& W) : W(W) {}
        void PutArc(const Osy&, const Osy& E) override {
            W.Text = Ccw ? "CCWABS I" : "CWABS I";
            AppendNumber(W.Text, Centre.x);
            W.Text += " J";
            AppendNumber(W.Text, Centre.y);
            W.Text += ' ';
            AppendXY(W.Text, E);
            W.Line(W.Text);
        }
        void PutMove(const Osy& To, bool) override { W.Segment(To, To, 0); }
    } Arcs{*this};

    void Segment(const Osy& From, const Osy& E, Extended Alfa) {
        if (std::fabs(Alfa) > CoordTol) return ArcStage<Osy>(Arcs, From, E, Alfa);
        Text = "MOVEABS ";
        AppendXY(Text, E);
        Line(Text);
    }

    void Cut(const Osy& S, int Pass, int Kind) {
        Approach(S, PlungeFeed(Pass, Kind), " ;zapich.rychl.");
        Vel(R.Tool().Pruchod[Pass].Posuv, " ;posuv.rychl");
    }

    // Up to the clearance height: at rapid, or at the plunge feed of pass Pass for
    // object Kind where the layer's tool leaves the cut so.
    void Retract(const Osy& E, int Pass, int Kind, const char* Comment = " ;na prejezd.hladinu") {
        const std::string z = "Z" + NcpNumber(R.Clear) + Comment;
        if (R.RetractAtFeed) {
            Vel(PlungeFeed(Pass, Kind), " ;zapich.rychl.");
            Line("MOVEABS " + z);
        } else {
            Line("FASTABS " + z);
        }
        R.LastPos = E;
    }

    void PlinePass(TObjHeader* A, const TNcPass& Pass) override {
        Cut(AsPline(A)->S, Pass.Row, PlungeKind(A));
        Retract(WalkPline(A, [&](const Osy& From, const Osy& E, Extended Alfa) { Segment(From, E, Alfa); }), Pass.Row,
                PlungeKind(A));
    }

    // A step in height is a straight move.
    void Pline3DPass(TObjHeader* A, const TNcPass& Pass) override {
        Cut(Osy{AsPline3D(A)->S.x, AsPline3D(A)->S.y}, Pass.Row, poOpen);
        Retract(Walk3D(A, [&](const Osy& From, const Osy& E, Extended Alfa, Extended Z, bool Step) {
            if (Step)
                Line("MOVEABS " + XY(E) + " Z" + NcpNumber(Z));
            else
                Segment(From, E, Alfa);
        }), Pass.Row, poOpen);
    }

};

}  // namespace

std::string NcpNumber(Extended V) { return std::to_string(RoundHalfEven(V * 1000)); }

TWriteResult SaveNcp(const std::string& FileName, bool All) {
    TNcpWriter W(All);
    TNcSaving S;
    S.Name = "NCP";
    S.End = "Sys:Save NCP End";
    return W.Save(FileName, S);
}
