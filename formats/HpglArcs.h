// The arcs of an HPGL plotter, described for the arc stage (formats/ArcRule.h): its
// steps of 1/Sx and 1/Sy mm, the drawn centre on its grid and the drawn sweep from the
// pen; where that arc strays, the grid centre whose arc from the pen to the end on the
// grid keeps nearest the drawn one; a pen that ends more than half a step from the end
// on the grid is put there by a short move. A plotter of unequal steps draws its circles
// in steps, not millimetres: its arcs go as short moves, as do those whose centre lies
// beyond its number range. A plot that takes no arcs (chords asked for, or a skewed plot,
// whose arcs are no circles) has chords within half a step, an arc flatter than that one
// straight move.
#pragma once
#include "core/Types.h"
#include "formats/ArcRule.h"

class THpglArcs : public TArcDescription<Osy> {
public:
    THpglArcs(Extended Sx, Extended Sy, bool Chords = false);
    TArcWay Way(const TDrawnArc& D, const Osy& S, const Osy& E) override;
    TArcSay Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) override;
    // A point as the plotter takes it, in millimetres.
    Osy OnGrid(const Osy& P) const;

protected:
    Extended Sx, Sy, Half;
    bool Chords;
    TArcControl Limits;
    // Where the pen stands.
    Osy Pen{0, 0};
    // The words made: the centre and the sweep (radians); where the pen ends, and whether
    // a short move then puts it on the end on the grid.
    Osy Centre, PenEnd;
    Extended Sweep = 0;
    bool Then = false;

private:
    TArcSay Try(const TDrawnArc& D, const Osy& Eg, const Osy& C, Extended Sweep, TMadeArc& Made);
};
