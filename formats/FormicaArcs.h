// The arcs of a Formica PCB file, described for the arc stage (formats/ArcRule.h): its
// track arcs are quarter circles that turn anticlockwise from an axis, each written with
// its centre and radius; every other arc goes as chords within ChordTol of it.
#pragma once
#include "core/Types.h"
#include "formats/ArcRule.h"

class TFormicaArcs : public TArcDescription<Osy> {
public:
    // The largest gap between an arc and its chords, mm.
    static constexpr Extended ChordTol = 0.0127L;
    // An arc of the file turns anticlockwise (Alfa above 0).
    TArcWay Way(const TDrawnArc& D, const Osy& S, const Osy& E) override;
    TArcSay Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) override;

protected:
    // The words made: the quadrant the quarter starts in (0: from the positive x axis),
    // its centre and radius.
    int Quadrant = 0;
    Osy Centre;
    Extended Radius = 0;
};
