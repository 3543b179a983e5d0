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
#include "formats/ArcRule.h"
#include "output/NcDialect.h"

namespace {

constexpr Extended UnitsPerMm = 40;
constexpr Extended RadToDeg = 57.295779513082320876798L;

std::string Units(Extended Mm) { return std::to_string(RoundHalfEven(Mm * UnitsPerMm)); }
std::string Pt(const Osy& P) { return Units(P.x) + "," + Units(P.y); }
// A point as the engraver takes it: on its grid of 1/40 mm.
Osy OnGrid(const Osy& P) {
    return {Extended(RoundHalfEven(P.x * UnitsPerMm)) / UnitsPerMm, Extended(RoundHalfEven(P.y * UnitsPerMm)) / UnitsPerMm};
}
// An arc's included angle in degrees; a whole number of degrees (a quarter circle) is
// written as exactly that, without the noise of the conversion from radians.
Extended Degrees(Extended Alfa) {
    const Extended d = Alfa * RadToDeg, whole = std::nearbyint(d);
    return std::fabs(d - whole) < 1e-9L ? whole : d;
}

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

    // Where the engraver's pen stands: it runs each arc round the written centre by the
    // written sweep from wherever the last move left it, so the writer follows it.
    Osy Pen;

    // The engraver's arcs: points and centres on its grid of 1/40 mm.
    static constexpr Extended Step = 1 / UnitsPerMm;
    static constexpr TArcControl Arcs{Step, true, GeomPi + CoordTol};

    // An arc from the pen round a centre on the grid to the end point on the grid, the
    // centre the one whose arc keeps nearest the drawn one (ArcOnGrid); a short move then
    // puts the pen on the end. The arc goes so when the arc rule takes it; else in halves,
    // or as short moves on the grid along it.
    void Arc(const Osy& From, const Osy& E, Extended Alfa) {
        const TDrawnArc drawn = DrawnArc(From, E, Alfa);
        const auto pieces = [&](int Count) {
            ArcPieces(From, E, Alfa, Count, [&](const Osy& A, const Osy& B, Extended Part) { Arc(A, B, Part); });
        };
        // A point of the grid is written once: the moves of a small arc are shorter than a step.
        const auto moves = [&](int Count) {
            ArcPieces(From, E, Alfa, Count, [&](const Osy&, const Osy& B, Extended) {
                if (const Osy g = OnGrid(B); g.x != Pen.x || g.y != Pen.y) LineTo(B);
            });
        };
        const TArcWay way = ArcWay(Arcs, drawn);
        if (way.Go == TArcGo::Halves) return pieces(way.Count);
        if (way.Go == TArcGo::Line) return LineTo(E);
        if (way.Go == TArcGo::Moves) return moves(way.Count);
        const Osy Eg = OnGrid(E);
        // An arc that ends where the pen stands is too short to bend away from it by a
        // step: nothing to cut at the grid's step.
        if (Pen.x == Eg.x && Pen.y == Eg.y) return;
        const TGridArc grid = ArcOnGrid(drawn, Pen, Eg, UnitsPerMm);
        const Osy& Best = grid.Centre;
        const Extended BestR = grid.Radius, BestSweep = grid.Sweep, Most = grid.Most;
        const Extended Deg = Degrees(BestSweep);
        // An arc whose ends lie in one direction from the grid centre has no sweep
        // to write: the short move alone joins them.
        if (Most <= 0.6L * Step && Deg == 0) return LineTo(Eg);
        // The arc the engraver makes of the centre and sweep from the pen, and the short
        // move onto the end.
        TMadeArc made = ArcBySweep(Pen, Best, Deg / RadToDeg);
        const Extended a = std::atan2(Pen.y - Best.y, Pen.x - Best.x) + Deg / RadToDeg;
        const Osy end = made.End = Osy{Best.x + BestR * std::cos(a), Best.y + BestR * std::sin(a)};
        made.Then = std::hypot(end.x - Eg.x, end.y - Eg.y) > 0.5L * Step;
        made.ThenTo = Eg;
        // No grid centre within a few tenths of a step of the drawn circle (the pen and
        // the end lie on no circle round one near the drawn centre): another way.
        if (Most > 0.6L * Step || !ArcHolds(drawn, made)) {
            const TArcWay instead = ArcInstead(drawn, made);
            return instead.Go == TArcGo::Halves ? pieces(instead.Count) : moves(instead.Count);
        }
        Line("AA" + Pt(Best) + "," + ExtToStr(Deg));
        Pen = end;
        if (made.Then) LineTo(Eg);
    }

    void LineTo(const Osy& E) {
        // A line per segment: put together in one text kept for the run.
        Text = "PA";
        AppendUnits(Text, E.x);
        Text += ',';
        AppendUnits(Text, E.y);
        Text += ';';
        Line(Text);
        Pen = OnGrid(E);
    }

    void PlinePass(TObjHeader* A, const TNcPass&) override {
        Pen = OnGrid(AsPline(A)->S);
        Line("PA" + Pt(AsPline(A)->S) + ";");
        Line("PD;");
        WalkPline(A, [&](const Osy& From, const Osy& E, Extended Alfa) {
            if (std::fabs(Alfa) <= CoordTol)
                LineTo(E);
            else
                Arc(From, E, Alfa);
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
