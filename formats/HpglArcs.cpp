/*
 * Turns each arc into plotter words. Way picks the approach: arcs within Limits, or, when chords
 * are asked for, chords that stay within Half of the arc. Words tries at most two arcs, the grid
 * centre with the drawn sweep first and then a grid arc from the pen. Try records the centre,
 * sweep and pen end that the chosen words leave.
 */
#include "formats/HpglArcs.h"

#include <algorithm>
#include <cmath>

namespace {

// The plotter's integer range, as the reader takes it.
constexpr Extended HpMaxSteps = 1073741824.0L;

}  // namespace

// Half is half the geometric mean of the two steps: with Sx = Sy = 40 per mm it is 1/80 mm.
THpglArcs::THpglArcs(Extended Sx, Extended Sy, bool Chords)
    : Sx(Sx), Sy(Sy), Half(1 / (2 * std::sqrt(Sx * Sy))), Chords(Chords),
      Limits{1 / std::min(Sx, Sy), true, 2 * GeomPi} {}

Osy THpglArcs::OnGrid(const Osy& P) const {
    return Osy{Extended(std::llrint(P.x * Sx)) / Sx, Extended(std::llrint(P.y * Sy)) / Sy};
}

TArcWay THpglArcs::Way(const TDrawnArc& D, const Osy&, const Osy&) {
    if (!Chords) return ArcWay(Limits, D);
    // The arc's sagitta, R(1 − cos(α/2)), is below Half, so a single straight move stays within
    // half a step of it.
    if (!std::isfinite(D.Rad) || D.Rad * (1 - std::cos(D.Alfa / 2)) < Half) return {TArcGo::Line, 1};
    return {TArcGo::Moves, ArcChordCount(D.Rad, D.Alfa, Half), TArcSpacing::Chords, ArcStartAngle(D.S, D.E, D.Alfa)};
}

TArcSay THpglArcs::Try(const TDrawnArc&, const Osy& Eg, const Osy& C, Extended Sw, TMadeArc& Made) {
    Centre = C;
    Sweep = Sw;
    Made = ArcBySweep(Pen, C, Sw);
    Then = Made.Then = std::hypot(Made.End.x - Eg.x, Made.End.y - Eg.y) > Half;
    Made.ThenTo = Eg;
    PenEnd = Made.End;
    return TArcSay::Words;
}

TArcSay THpglArcs::Words(const TDrawnArc& D, const Osy&, const Osy& E, int K, TMadeArc& Made) {
    const Osy& c = D.C;
    const bool arcs =
        std::fabs(c.x * Sx) <= HpMaxSteps && std::fabs(c.y * Sy) <= HpMaxSteps && std::fabs(Sx - Sy) <= CoordTol;
    const Osy Eg = OnGrid(E);
    // K counts the tries. Try 0 is the grid centre and try 1 is the grid arc from the pen, and any
    // later try or a plot unable to draw arcs gives up.
    if (!arcs || K > 1) return TArcSay::NoMore;
    if (K == 0) return Try(D, Eg, OnGrid(c), D.Alfa, Made);
    // A pen already on the end's grid point leaves no arc to draw from it.
    if (Pen.x == Eg.x && Pen.y == Eg.y) return TArcSay::NoMore;
    const TGridArc grid = ArcOnGrid(D, Pen, Eg, Sx);
    // The grid arc is accepted only if it strays at most 0.6 step and has a sweep.
    if (!(grid.Most <= 0.6L / Sx && grid.Sweep != 0)) return TArcSay::NoMore;
    return Try(D, Eg, grid.Centre, grid.Sweep, Made);
}
