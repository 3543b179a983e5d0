#include "output/UniGravoGraph.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniSpace.h"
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

// The engraver's speed words take 1..35.
std::string Speed(Extended V) { return std::to_string(std::clamp<int64_t>(RoundHalfEven(V), 1, 35)); }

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
    bool LayerStart() override {
        Line("!LB T" + std::to_string(R.CurLayer) + "=" + ProgramText(R.Tool().JmNastroje, ";") + ";");
        return true;
    }
    void LayerEnd() override { Line("!MC 0;"); }

    void PassOpening(int P) override {
        const TPruchod& row = R.Tool().Pruchod[P];
        Line(row.Otacky > CoordTol ? "!MC 1;" : "!MC 0;");
        Line("VS " + Speed(row.Posuv) + "; !VZ " + Speed(PlungeFeed(P, poOpen)) + "; !PZ " +
             std::to_string(RoundHalfEven(row.Hloubka * 100)) + "," +
             std::to_string(RoundHalfEven(Glob.SpolParObr.PrejezdNadMat * 100)) + ";");
    }

    void PointPass(const Osy& P, int) override {
        Line("PA" + Pt(P) + ";");
        Line("PD;");
        Line("PU;");
    }

    // Where the engraver's pen stands: it runs each arc round the written centre by the
    // written sweep from wherever the last move left it, so the writer follows it.
    Osy Pen;

    // An arc from the pen round the centre on the grid to the end point on the grid: the
    // sweep is taken between those points, not the drawn arc's own, so that the grid's
    // rounding of one arc does not carry into the next along a chain. When the pen would
    // still land more than half a step off the end (its distance to the centre on the grid
    // differs from the end's), a short move puts it there, so the error stays within a
    // step however long the chain.
    void Arc(const Osy& From, const Osy& E, Extended Alfa) {
        Osy C;
        Extended Rad;
        ArcCenter(From, E, Alfa, C, Rad);
        const Osy Cg = OnGrid(C), Eg = OnGrid(E);
        // A short arc that ends where the pen stands has nothing to cut at the grid's step.
        if (Pen.x == Eg.x && Pen.y == Eg.y && std::fabs(Alfa) < GeomPi) return;
        const Extended Start = std::atan2(Pen.y - Cg.y, Pen.x - Cg.x);
        Extended Sweep = std::atan2(Eg.y - Cg.y, Eg.x - Cg.x) - Start;
        Sweep += 2 * GeomPi * std::nearbyint((Alfa - Sweep) / (2 * GeomPi));
        const Extended Deg = Degrees(Sweep);
        Line("AA" + Pt(Cg) + "," + ExtToStr(Deg));
        const Extended r = std::hypot(Pen.x - Cg.x, Pen.y - Cg.y), End = Start + Deg / RadToDeg;
        Pen = {Cg.x + r * std::cos(End), Cg.y + r * std::sin(End)};
        if (std::hypot(Pen.x - Eg.x, Pen.y - Eg.y) > 0.5L / UnitsPerMm) LineTo(Eg);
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

    void PlinePass(TObjHeader* A, int) override {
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

    // The flat image; a 3D polyline without a flat segment leaves nothing to engrave.
    void Pline3DPass(TObjHeader* A, int Pass) override {
        TObjHeader* flat = EnSpace.Only2D(A);
        if (!flat) return;
        if (flat->Type == ObjPline) PlinePass(flat, Pass);
        FreeObjBlock(flat);
    }
};

}  // namespace

bool SaveExp(const std::string& FileName, bool All) {
    TExpWriter W(All);
    return W.Save(FileName, {"Sys:Save EXP Start (" + FileName + ")",
                             "Err:FAILED save EXP, not enough free disk space (" + FileName + ")",
                             "Err:FAILED Save EXP", "Sys:Save Exp End"});
}
