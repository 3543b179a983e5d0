#include "output/NcArcControls.h"

#include <cmath>

#include "core/UniGeom.h"
#include "output/NcDialect.h"
#include "output/NcRun.h"
#include "output/Sinumeric802.h"

namespace {

constexpr Extended RadToDeg = 57.295779513082320876798L;

// A number as the controls of three decimals read it.
Extended Thousandths(Extended V) { return NcWrittenValue(3, V); }

}  // namespace

// Isel

namespace {
// The control's arcs: micrometres; an arc of any flatness is one.
constexpr TArcControl IselLimits{0.001L, false, GeomPi + CoordTol};
Osy Micrometres(const Osy& P) {
    return Osy{Extended(RoundHalfEven(P.x * 1000)) / 1000, Extended(RoundHalfEven(P.y * 1000)) / 1000};
}
}  // namespace

TArcWay TIselArcs::Way(const TDrawnArc& D, const Osy& S, const Osy& E) {
    const TArcWay way = ArcWay(IselLimits, D);
    if (way.Go == TArcGo::Halves) return way;
    if (RoundHalfEven(S.x * 1000) == RoundHalfEven(E.x * 1000) && RoundHalfEven(S.y * 1000) == RoundHalfEven(E.y * 1000))
        return {TArcGo::Nothing, 0};
    return way;
}

TArcSay TIselArcs::Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) {
    if (K > 0) return TArcSay::NoMore;
    Centre = D.C;
    Ccw = D.Alfa > 0;
    // The arc the control makes round the written centre, from where it stands.
    Made = ArcByCentre(Micrometres(S), Micrometres(E), Micrometres(D.C), Ccw);
    return TArcSay::Words;
}

// Sinumerik

namespace {
constexpr TArcControl SinumerikLimits{0.001L, true, GeomPi + CoordTol};
}  // namespace

TArcWay TSinumerikArcs::Way(const TDrawnArc& D, const Osy&, const Osy& E) {
    const TArcWay way = ArcWay(SinumerikLimits, D);
    if (way.Go == TArcGo::Halves) return way;
    Xt = MpfNumber(E.x);
    Yt = MpfNumber(E.y);
    if (Stands(Xt, Yt)) return {TArcGo::Nothing, 0};
    return way;
}

TArcSay TSinumerikArcs::Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) {
    if (K > 0) return TArcSay::NoMore;
    const Osy s{Thousandths(S.x), Thousandths(S.y)}, e{Thousandths(E.x), Thousandths(E.y)};
    Osy Cw;
    Extended Rw;
    WrittenArcCenter(S, E, s, e, D.Alfa, Cw, Rw);
    Offset = Osy{Cw.x - s.x, Cw.y - s.y};
    Ccw = D.Alfa >= 0;
    // The control reads no longer block: an arc whose words do not fit in one is one it
    // cannot take.
    Made = Fits() ? ArcByCentre(s, e, Osy{s.x + Thousandths(Offset.x), s.y + Thousandths(Offset.y)}, Ccw) : TMadeArc{};
    return TArcSay::Words;
}

// Datron

namespace {
constexpr TArcControl DatronLimits{0.001L, false, GeomPi + CoordTol};
// The direction from C to P in degrees as written with Decimals, 0 up to below 360.
Extended DegreesOf(const Osy& P, const Osy& C, int Decimals) {
    const Extended a = NcWrittenValue(Decimals, NormAngleOf(std::atan2(P.y - C.y, P.x - C.x)) * RadToDeg);
    return a >= 360 ? a - 360 : a;
}
// A rounded start angle moves the whole arc sideways by the radius times the rounding.
// Three decimals hold that within a quarter of the 0.001 mm step up to a radius of some
// 28 mm; a larger arc takes as many more as it needs.
int AngleDecimals(Extended Rad) {
    int d = 3;
    Extended half = 0.0005L;
    while (d < 9 && Rad * half / RadToDeg > 0.00025L) {
        ++d;
        half /= 10;
    }
    return d;
}
}  // namespace

TArcWay TDatronArcs::Way(const TDrawnArc& D, const Osy&, const Osy&) { return ArcWay(DatronLimits, D); }

TArcSay TDatronArcs::Words(const TDrawnArc& D, const Osy&, const Osy& E, int K, TMadeArc& Made) {
    if (K > 0) return TArcSay::NoMore;
    const Osy& C = D.C;
    const Osy Eg{Thousandths(E.x), Thousandths(E.y)};
    if (Eg.x == Pen.x && Eg.y == Pen.y) return TArcSay::Nothing;
    const Osy M{(Pen.x + Eg.x) / 2, (Pen.y + Eg.y) / 2};
    const Extended dx = Eg.x - Pen.x, dy = Eg.y - Pen.y, L = std::hypot(dx, dy);
    const Osy N{-dy / L, dx / L};
    const Extended h = (C.x - M.x) * N.x + (C.y - M.y) * N.y;
    const Osy Cm{M.x + h * N.x, M.y + h * N.y};
    Diameter = Thousandths(2 * std::hypot(Pen.x - Cm.x, Pen.y - Cm.y));
    Decimals = AngleDecimals(Diameter / 2);
    From = DegreesOf(Pen, Cm, Decimals);
    To = DegreesOf(Eg, Cm, Decimals);
    if (From == To && !Always) return TArcSay::Nothing;
    const Extended r = Diameter / 2, s = From / RadToDeg, e = To / RadToDeg;
    Ccw = D.Alfa > 0;
    // The arc the control makes of the diameter and angles, from where the tool stands.
    Made = ArcByAngles(Pen, r, s, e, Ccw);
    End = Osy{Pen.x - r * std::cos(s) + r * std::cos(e), Pen.y - r * std::sin(s) + r * std::sin(e)};
    return TArcSay::Words;
}

// GravoGraph

namespace {
constexpr Extended GravoStep = 1 / TGravoGraphArcs::UnitsPerMm;
constexpr TArcControl GravoLimits{GravoStep, true, GeomPi + CoordTol};
// An arc's included angle in degrees; a whole number of degrees (a quarter circle) is
// written as exactly that, without the noise of the conversion from radians.
Extended WholeDegrees(Extended Alfa) {
    const Extended d = Alfa * RadToDeg, whole = std::nearbyint(d);
    return std::fabs(d - whole) < 1e-9L ? whole : d;
}
}  // namespace

Osy TGravoGraphArcs::OnGrid(const Osy& P) {
    return {Extended(RoundHalfEven(P.x * UnitsPerMm)) / UnitsPerMm, Extended(RoundHalfEven(P.y * UnitsPerMm)) / UnitsPerMm};
}

TArcWay TGravoGraphArcs::Way(const TDrawnArc& D, const Osy&, const Osy&) { return ArcWay(GravoLimits, D); }

TArcSay TGravoGraphArcs::Words(const TDrawnArc& D, const Osy&, const Osy& E, int K, TMadeArc& Made) {
    if (K > 0) return TArcSay::NoMore;
    End = OnGrid(E);
    // An arc that ends where the pen stands is too short to bend away from it by a step:
    // nothing to cut at the grid's step.
    if (Pen.x == End.x && Pen.y == End.y) return TArcSay::Nothing;
    const TGridArc grid = ArcOnGrid(D, Pen, End, UnitsPerMm);
    Centre = grid.Centre;
    Degrees = WholeDegrees(grid.Sweep);
    // An arc whose ends lie in one direction from the grid centre has no sweep to write:
    // the short move alone joins them.
    if (grid.Most <= 0.6L * GravoStep && Degrees == 0) return TArcSay::Line;
    // The arc the engraver makes of the centre and sweep from the pen, and the short move
    // onto the end.
    Made = ArcBySweep(Pen, Centre, Degrees / RadToDeg);
    const Extended a = std::atan2(Pen.y - Centre.y, Pen.x - Centre.x) + Degrees / RadToDeg;
    PenEnd = Made.End = Osy{Centre.x + grid.Radius * std::cos(a), Centre.y + grid.Radius * std::sin(a)};
    Then = Made.Then = std::hypot(PenEnd.x - End.x, PenEnd.y - End.y) > 0.5L * GravoStep;
    Made.ThenTo = End;
    // No grid centre within a few tenths of a step of the drawn circle (the pen and the
    // end lie on no circle round one near the drawn centre): another way.
    return grid.Most > 0.6L * GravoStep ? TArcSay::Refused : TArcSay::Words;
}

// Comagrav

TArcWay TComagravArcs::Way(const TDrawnArc& D, const Osy&, const Osy& E) {
    if (Stands(FormatNcNumber(3, E.x), FormatNcNumber(3, E.y))) return {TArcGo::Nothing, 0};
    // A chord with its ends on the arc lies inside the arc by its sagitta: on a convex arc
    // toward the part. The sagitta and the rounding of the ends to 0.001 mm (at most
    // 0.0007 mm off) keep the tool less than 0.001 mm in the part.
    return {TArcGo::Moves, ArcChordCount(D.Rad, D.Alfa, ArcMovesSag), TArcSpacing::Steps};
}
