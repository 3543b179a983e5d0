// The arcs of the NC controls without a post-processor file (Isel, Sinumerik, Datron,
// GravoGraph, Comagrav), each described once for the arc stage (formats/ArcRule.h): how
// the control rounds its words, how it makes an arc of them and what it takes. A writer
// derives from its control's description and says only how it writes the words made.
#pragma once
#include <string>

#include "core/Types.h"
#include "formats/ArcRule.h"

// Isel: micrometres, the centre absolute (the drawn one, rounded); an arc of any
// flatness is one. An arc that ends where it starts, to the written micrometre, is read
// by the control as a full circle: its tiny chord is no cut, and nothing is written.
class TIselArcs : public TArcDescription<Osy> {
public:
    TArcWay Way(const TDrawnArc& D, const Osy& S, const Osy& E) override;
    TArcSay Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) override;

protected:
    // The words made: the drawn centre (written rounded) and the sense.
    Osy Centre;
    bool Ccw = true;
};

// Sinumerik: three decimals, the centre from the start, one block of 39 characters at
// most (the writer says whether the words fit: Fits). An arc whose end is written where
// the control stands writes nothing.
class TSinumerikArcs : public TArcDescription<Osy> {
public:
    TArcWay Way(const TDrawnArc& D, const Osy& S, const Osy& E) override;
    TArcSay Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) override;

protected:
    // Whether the control stands on the point of the texts X, Y already.
    virtual bool Stands(const std::string& X, const std::string& Y) const = 0;
    // Whether the block of the words made fits.
    virtual bool Fits() = 0;
    // The words made: the end's texts, the centre from the start, the sense.
    std::string Xt, Yt;
    Osy Offset;
    bool Ccw = true;
};

// Datron: the diameter and the start and end angles, from which the control puts the
// centre where the tool stands (Pen, as the writer follows it). The centre is the drawn
// one moved onto the middle perpendicular of the pen and the written end, so that the
// circle through them ends on the written end and the rounding of one arc does not carry
// into the next along a chain; the angles get as many decimals as keep the arc within a
// quarter of the 0.001 mm step. An arc whose ends read as one point, or whose angles read
// the same, is left out unless Always; then, as the control would run it a whole turn,
// it goes another way.
class TDatronArcs : public TArcDescription<Osy> {
public:
    TArcWay Way(const TDrawnArc& D, const Osy& S, const Osy& E) override;
    TArcSay Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) override;

protected:
    Osy Pen{0, 0};
    bool Always = false;
    // The words made: the diameter, the angles in degrees with their decimals, the sense,
    // and where the control leaves the tool.
    Extended Diameter = 0, From = 0, To = 0;
    int Decimals = 3;
    bool Ccw = true;
    Osy End;
};

// GravoGraph: 1/40 mm; of the points of that grid near the drawn centre the one whose
// arc from the pen keeps nearest the drawn arc, and the sweep in degrees; a pen that
// ends more than half a step from the end on the grid is put there by a short move.
class TGravoGraphArcs : public TArcDescription<Osy> {
public:
    static constexpr Extended UnitsPerMm = 40;
    TArcWay Way(const TDrawnArc& D, const Osy& S, const Osy& E) override;
    TArcSay Words(const TDrawnArc& D, const Osy& S, const Osy& E, int K, TMadeArc& Made) override;
    // A point as the engraver takes it: on its grid.
    static Osy OnGrid(const Osy& P);

protected:
    Osy Pen;
    // The words made: the centre on the grid and the sweep in degrees; where the pen
    // ends, and whether a short move then puts it on End, the end on the grid.
    Osy Centre, PenEnd, End;
    Extended Degrees = 0;
    bool Then = false;
};

// Comagrav: no arc word; every arc goes as short moves, none where an arc of up to a
// half circle ends where the control stands.
class TComagravArcs : public TArcDescription<Osy> {
public:
    TArcWay Way(const TDrawnArc& D, const Osy& S, const Osy& E) override;
    TArcSay Words(const TDrawnArc&, const Osy&, const Osy&, int, TMadeArc&) override { return TArcSay::NoMore; }

protected:
    virtual bool Stands(const std::string& X, const std::string& Y) const = 0;
};
