// The one rule by which every writer of arc words (the NC programs and the plots)
// decides how an arc goes to its control: as its arc words, as two halves, as one
// straight move, or as short straight moves along it. Arc words go only when the arc
// the control makes of them, from where it stands and with the centre, radius or angles
// as written, keeps within ArcSlack of the drawn arc beyond the rounding of its own
// ends. One stage (ArcStage, at the end) applies the rule to every arc of every output:
// a control's description (TArcDescription) says how it rounds its words, how it makes
// an arc of them (ArcByCentre, ArcByRadius, ArcBySweep, ArcByAngles) and what it refuses
// (a block too long, a number it cannot hold, words GRBL does not take); the stage
// decides, and the control writes the words it is given.
#pragma once
#include <algorithm>
#include <cmath>

#include "core/DrawRange.h"
#include "core/Types.h"
#include "core/UniGeom.h"

// How far an arc as a control makes it may stray from the drawn arc beyond the rounding
// of its ends (the farther of where it starts and where it ends from the drawn ones).
inline constexpr Extended ArcSlack = 0.001L;

// The short moves that replace an arc have their ends on it and lie within this of it
// between them, so that with the rounding of their ends they keep within ArcSlack.
inline constexpr Extended ArcMovesSag = 0.00025L;

// Centre words (the centre itself, or its offset from the start) rounded to this step or
// finer keep every arc of up to a half circle and a radius of 1 mm or more within
// ArcSlack beyond its ends' rounding, the centre being that of the circle through the
// written ends with the drawn angle: that circle strays from the drawn arc no further
// than the ends' rounding, and the centre's own rounding (0.0007 mm at most) moves the
// arc between its fixed ends by no more than itself. A writer may leave the test out
// there.
inline constexpr Extended ArcSureStep = 0.001L;

// The drawn arc: from S to E by the signed angle Alfa (anticlockwise above 0), its
// centre and radius as ArcCenter gives them.
struct TDrawnArc {
    Osy S, E, C;
    Extended Rad = 0, Alfa = 0;
};
inline TDrawnArc DrawnArc(const Osy& S, const Osy& E, Extended Alfa) {
    TDrawnArc d;
    d.S = S;
    d.E = E;
    d.Alfa = Alfa;
    ArcCenter(S, E, Alfa, d.C, d.Rad);
    return d;
}

// An arc as a control makes it of its words: from where it stands (At) round Centre by
// Sweep (signed, anticlockwise above 0) to End, the radius going over evenly from the
// start's to the end's, as 64-bit controls run an arc whose ends lie a rounding apart
// from one circle; then, with Then, a straight move to ThenTo. Not Made: the control
// refuses the words (no centre fits the radius, a zero radius).
struct TMadeArc {
    bool Made = false;
    Osy At, Centre, End;
    Extended Sweep = 0;
    bool Then = false;
    Osy ThenTo;
};

// Centre words: the centre as the control reads it, the sense from the arc word. Ends
// in one direction from the centre are a whole turn, as G-code controls run them.
TMadeArc ArcByCentre(const Osy& At, const Osy& End, const Osy& Centre, bool Ccw);
// A radius word: the centre as G-code controls put it, on the side of the shorter arc.
TMadeArc ArcByRadius(const Osy& At, const Osy& End, Extended Radius, bool Ccw);
// A centre and a sweep (HPGL's AA): the end where the sweep takes the start.
TMadeArc ArcBySweep(const Osy& At, const Osy& Centre, Extended Sweep);
// A radius and the start and end angles (radians) seen from the centre, which the
// control puts from where it stands (Datron's Circle).
TMadeArc ArcByAngles(const Osy& At, Extended Radius, Extended From, Extended To, bool Ccw);

// How far the made arc strays from the drawn one beyond the rounding of its ends
// (infinite when the control refuses it).
Extended ArcStray(const TDrawnArc& D, const TMadeArc& M);
inline bool ArcHolds(const TDrawnArc& D, const TMadeArc& M) { return M.Made && ArcStray(D, M) <= ArcSlack; }

// An arc of a control that takes a centre and a sweep on its grid of 1/Units mm
// (GravoGraph's engraver, an HPGL plotter): from the pen round a grid point near the drawn
// centre by the sweep to Eg, the end on the grid. The sweep is taken between those
// points, not the drawn arc's own, so that the grid's rounding of one arc does not carry
// into the next along a chain; of the grid points round the drawn centre the one is
// taken whose arc keeps nearest the drawn circle (Most: how far it strays from it at
// most, also where the pen ends, a short move from Eg).
struct TGridArc {
    Osy Centre;
    Extended Radius = 0, Sweep = 0, Most = 0;
};
TGridArc ArcOnGrid(const TDrawnArc& D, const Osy& Pen, const Osy& Eg, Extended Units);

// What a control's arcs are written in: the step of its coordinates (mm), whether an
// arc flatter than half a step goes as a straight move, and the sweep beyond which an
// arc goes as two halves (a radius word names the shorter arc, and a nearly full circle
// ends a step from its start).
struct TArcControl {
    Extended Step = 0.001L;
    bool FlatLine = true;
    Extended HalvesAbove = GeomPi + CoordTol;
};

// Nothing: the control stands on the arc's end already (an arc of up to a half circle
// whose end is written where it starts), and there is nothing to write.
enum class TArcGo { Words, Line, Moves, Halves, Nothing };
// Where the short moves' ends lie along the arc: at Alfa / Count times K from the start
// (Pieces, as ArcPieces), at Alfa times K / Count (Turns), or Alfa / Count on from the
// last (Steps, and Chords, whose last end too lies on the circle rather than at the drawn
// end). The same points but for the last bits of their angles: each control keeps the
// spacing it has written its programs with, so that they stay as they were.
enum class TArcSpacing { Pieces, Turns, Steps, Chords };
struct TArcWay {
    TArcGo Go = TArcGo::Words;
    int Count = 0;  // Moves: how many
    TArcSpacing Spacing = TArcSpacing::Pieces;
    // Turns, Steps and Chords: the start's angle the ends are counted from, where the
    // control has it otherwise than the drawn centre gives it (NaN: as that gives it).
    Extended From = NAN;
};

// The straight move that replaces an arc may stray from it by its sagitta: half a step,
// and within the slack however coarse the step.
inline Extended ArcFlatLimit(Extended Step) { return std::min(Step, 2 * ArcSlack) / 2; }
// An arc flatter than the limit of Step, or without a finite radius.
inline bool ArcFlat(Extended Rad, Extended Alfa, Extended Step) {
    return !std::isfinite(Rad) || Rad * (1 - std::cos(Alfa / 2)) < ArcFlatLimit(Step);
}
// A control takes no arc whose radius its own tolerance calls zero (LinuxCNC refuses one
// of a step): an arc of a radius below two steps.
inline bool ArcTiny(Extended Rad, Extended Step) { return Rad < 2 * Step; }
// A centre or radius beyond the drawing's range (an almost straight arc of kilometres,
// as CAD programs write one from rounding) is no number the program's readers take
// back, nor one a control computes well.
inline bool ArcBeyondRange(const Osy& C, Extended Rad) { return !InDrawRange(C) || !InDrawRange(Rad); }

// How many equal chords of an arc of radius Rad and angle Alfa keep within Sag of it
// (at most a million).
inline int ArcChordCount(Extended Rad, Extended Alfa, Extended Sag) {
    if (!(Rad > Sag) || !std::isfinite(Rad)) return 1;
    const Extended q = (Rad - Sag) / Rad;
    const Extended k = std::fabs(Alfa) / (2 * std::atan(std::sqrt(1 - q * q) / q));
    return k < 1e6L ? int(k) + 1 : 1000000;
}
// The short moves of a tiny arc: pieces of an eighth of a turn at most, and as many more
// as keep within ArcMovesSag of it.
inline int ArcTinyMoves(Extended Rad, Extended Alfa) {
    const int eighths = std::max(1, int(std::ceil(std::fabs(Alfa) / (GeomPi / 4) - 1e-9L)));
    return std::max(eighths, ArcChordCount(Rad, Alfa, ArcMovesSag));
}

// The way of an arc decided from the drawing alone: halves beyond the control's sweep,
// a straight move when flat, short moves beyond the range or tiny, else its words.
TArcWay ArcWay(const TArcControl& Ctl, const TDrawnArc& D);
// The way of an arc whose words the rule refuses: one of 22.5 degrees and more as two
// halves, which each stray less (each judged again, so that a few arc words stand for
// it rather than many short moves); a smaller one, or one the control refuses, as
// short moves.
TArcWay ArcInstead(const TDrawnArc& D, const TMadeArc& M);

// The centre from the start and end as written (s, e), so that both radii the control
// measures agree to the last decimal; from the drawn points S, E when the written ones
// fall together.
inline void WrittenArcCenter(const Osy& S, const Osy& E, const Osy& s, const Osy& e, Extended Alfa, Osy& C,
                             Extended& Rad) {
    if (SamePt(s, e)) ArcCenter(S, E, Alfa, C, Rad);
    else ArcCenter(s, e, Alfa, C, Rad);
}

// The arc from S to E split into Count equal arcs on its drawn circle: Piece(From, To,
// Angle) for each, the last one ending exactly at E.
template <class F>
inline void ArcPieces(const Osy& S, const Osy& E, Extended Alfa, int Count, F&& Piece) {
    Osy C;
    Extended Rad;
    ArcCenter(S, E, Alfa, C, Rad);
    const Extended a0 = Angle(C, S), part = Alfa / Count;
    Osy from = S;
    for (int k = 1; k <= Count; ++k) {
        const Extended a = a0 + part * k;
        const Osy to = k == Count ? E : Osy{C.x + Rad * std::cos(a), C.y + Rad * std::sin(a)};
        Piece(from, to, part);
        from = to;
    }
}

// What a control's description says of the words it was asked to make for an arc.
enum class TArcSay {
    Words,    // made: the arc the control makes of them is given, for the rule to judge
    Refused,  // the control takes no such words (the arc it would make given, where made)
    Nothing,  // the control stands on the arc's end already: nothing to write
    Line,     // one straight move to the end stands for the arc
    NoMore,   // no other words to try
};

// A control's description of its arcs and how it writes them: the stage (ArcStage) asks
// it how an arc goes before any words (Way), for the words as the control would read
// them from where it stands and the arc it makes of them (Words, try by try: a control
// may have more than one way of writing one arc), and what goes instead of words the
// rule refuses (Instead); the stage decides and has the control write. P: the arc's
// ends as the writer has them (Osy, or Osy3D for a control that carries a height along
// the arc, which goes over evenly).
template <class P>
class TArcDescription {
public:
    virtual ~TArcDescription() = default;
    // The way of the arc before its words (ArcWay, or the control's own order of it).
    virtual TArcWay Way(const TDrawnArc& D, const P& S, const P& E) = 0;
    // Try K (from 0) of the arc's words; Made: the arc the control makes of them.
    virtual TArcSay Words(const TDrawnArc& D, const P& S, const P& E, int K, TMadeArc& Made) = 0;
    // The way of an arc none of whose words the rule takes.
    virtual TArcWay Instead(const TDrawnArc& D, const TMadeArc& Made) { return ArcInstead(D, Made); }
    // The words last made are not written (the rule refused them).
    virtual void Dropped() {}
    // Writes the words last made, of the arc from S to E.
    virtual void PutArc(const P& S, const P& E) = 0;
    // Writes a straight move to To: one of the short moves along the arc (Along), or the
    // one move that stands for it.
    virtual void PutMove(const P& To, bool Along) = 0;
};

inline Osy ArcXY(const Osy& P) { return P; }
inline Osy ArcXY(const Osy3D& P) { return Osy{P.x, P.y}; }
// The point Q of the arc from S to E, K of N pieces along it: its height goes over evenly.
inline Osy ArcAlong(const Osy& Q, const Osy&, const Osy&, int, int) { return Q; }
inline Osy3D ArcAlong(const Osy& Q, const Osy3D& S, const Osy3D& E, int K, int N) {
    return Osy3D{Q.x, Q.y, S.z + (E.z - S.z) * K / N};
}
inline Osy ArcHalfWay(const Osy& Q, const Osy&, const Osy&) { return Q; }
inline Osy3D ArcHalfWay(const Osy& Q, const Osy3D& S, const Osy3D& E) { return Osy3D{Q.x, Q.y, (S.z + E.z) / 2}; }

// The one stage every control's arcs go through: from the drawn arc and the control's
// description, the control's words for it when the rule takes them; else two halves
// (each through the stage again), short moves along it, or one straight move. An arc
// over a half circle is never nothing: its end written where it starts still has a whole
// circle to cut, and where the control would write nothing it goes as short moves.
template <class P>
void ArcStage(TArcDescription<P>& C, const P& S, const P& E, Extended Alfa) {
    const TDrawnArc d = DrawnArc(ArcXY(S), ArcXY(E), Alfa);
    TArcWay way = C.Way(d, S, E);
    TMadeArc made;
    for (int k = 0; way.Go == TArcGo::Words; ++k) {
        const TArcSay say = C.Words(d, S, E, k, made);
        if (say == TArcSay::Words && ArcHolds(d, made)) return C.PutArc(S, E);
        if (say == TArcSay::Words) C.Dropped();
        if (say == TArcSay::Nothing) way = {TArcGo::Nothing, 0};
        if (say == TArcSay::Line) way = {TArcGo::Line, 1};
        if (say == TArcSay::NoMore) way = C.Instead(d, made);
    }
    if (way.Go == TArcGo::Nothing && std::fabs(Alfa) > GeomPi + CoordTol)
        way = {TArcGo::Moves, ArcChordCount(d.Rad, Alfa, ArcMovesSag)};
    switch (way.Go) {
        case TArcGo::Halves:
        {
            bool first = true;
            ArcPieces(ArcXY(S), ArcXY(E), Alfa, 2, [&](const Osy& A, const Osy& B, Extended Part) {
                if (first) ArcStage(C, S, ArcHalfWay(B, S, E), Part);
                else ArcStage(C, ArcHalfWay(A, S, E), E, Part);
                first = false;
            });
            return;
        }
        case TArcGo::Moves: {
            int k = 0;
            const int n = way.Count;
            if (way.Spacing == TArcSpacing::Pieces)
                return ArcPieces(ArcXY(S), ArcXY(E), Alfa, n, [&](const Osy&, const Osy& B, Extended) {
                    ++k;
                    C.PutMove(k == n ? E : ArcAlong(B, S, E, k, n), true);
                });
            const bool chords = way.Spacing == TArcSpacing::Chords;
            const Extended a0 = std::isnan(way.From) ? Angle(d.C, ArcXY(S)) : way.From;
            Extended t = a0;
            for (k = 1; k <= n; ++k) {
                t += Alfa / n;
                if (k == n && !chords) return C.PutMove(E, true);
                const Extended a = way.Spacing == TArcSpacing::Turns ? a0 + Alfa * k / n : t;
                // One call for the sine and cosine: the same values as the two calls give.
                Extended sn, cs;
                ::sincosl(a, &sn, &cs);
                C.PutMove(ArcAlong(Osy{d.C.x + d.Rad * cs, d.C.y + d.Rad * sn}, S, E, k, n), true);
            }
            return;
        }
        case TArcGo::Line: return C.PutMove(E, false);
        default: return;
    }
}
