// The arcs of a G-code program, described for the arc stage (formats/ArcRule.h): the
// end and the centre (I and J from the start, or absolute) or the radius word R, rounded
// to the profile's decimals and taken back through its multiplier; the control runs the
// arc round that centre (for R, the centre a control puts on the side of the shorter
// arc). A program for GRBL is written by this writer too, and GRBL computes in 32-bit
// floats (output/NcFloatArc.h): it takes an arc's words only when its test of them
// passes (an end off the start's circle round the centre words by more than 0.005 mm and
// 0.1 % of the radius is its error 33), and its arc routine must hold the arc to 0.001
// mm. The usual arc (centre words, a radius of 1 to 100 mm near the origin, written to
// 0.001 mm or finer) holds by bound and is worked out in double by the quick way below;
// every other goes through the stage with TGcodeArcs.
#pragma once
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/DrawRange.h"
#include "core/Global.h"
#include "core/UniGeom.h"
#include "formats/ArcRule.h"
#include "output/NcFloatArc.h"
#include "output/NcRun.h"

namespace GcodeArc {

// GRBL computes in 32-bit floats, and a program for it is written by this writer too:
// an arc GRBL's own arc routine would take off its arc by more than 0.001 mm goes as
// short moves along it. Within the reach where the bound holds (a radius of 1 to 100 mm
// besides, output/NcFloatArc.h) no arc needs the routine run; elsewhere it is run.
// Coordinates of more than four decimals are run at every reach: read as GRBL reads
// them they lose more, and beyond eight digits their last ones.
inline Extended FloatArcSure(int Decimals) { return Decimals <= GrblSureDecimals ? GrblSureReach : 0; }

// NcCoord in the run's words: V times 1 is V.
inline void Coord(const TNcWords& W, TNcNumber& Out, Extended V) {
    FormatNcNumber(Out, W.Decimals, W.UnitMult ? V : V * W.Mult);
}

// A coordinate as the control reads it: rounded to the written decimals.
inline Extended AsWritten(const TNcRun& R, Extended V) {
    const Extended m = R.Config.NasobitelSouradnic;
    const Extended q = NcWrittenValue(R.Config.DesetinnychMistSouradnic, V * m);
    return m == 1 ? q : q / m;
}

// The largest of the arc's numbers: its ends, centre and radius (not finite: infinite).
inline Extended ArcReach(const Osy& S, const Osy& E, const Osy& C, Extended Rad) {
    const Extended m = std::max({std::fabs(S.x), std::fabs(S.y), std::fabs(E.x), std::fabs(E.y), std::fabs(C.x),
                                 std::fabs(C.y), std::fabs(Rad)});
    return std::isfinite(m) ? m : INFINITY;
}

// Whether GRBL's arc routine holds the arc to 0.001 mm as written: from where the last
// move left it (the arc's written start S before any), to Xn Yn, with the centre words
// In Jn (Jn null: the radius word In).
inline bool FloatsHold(TNcRun& R, const Osy& S, bool Ccw, const TNcNumber& Xn, const TNcNumber& Yn, const TNcNumber& In,
                const TNcNumber* Jn, bool (*Test)(const TWrittenArc&, Extended) = FloatsHoldArc) {
    const TNcWords& w = R.Words;
    const bool at = !R.LastX.View().empty() && !R.LastY.View().empty();
    TNcNumber sx, sy;
    if (!at) {
        Coord(w, sx, S.x);
        Coord(w, sy, S.y);
    }
    TWrittenArc a;
    a.Px = at ? R.LastX.View() : sx.View();
    a.Py = at ? R.LastY.View() : sy.View();
    a.Ex = Xn.View();
    a.Ey = Yn.View();
    a.I = In.View();
    if (Jn) a.J = Jn->View();
    a.Absolute = w.ArcStyle == 'A';
    a.RadiusWord = !Jn;
    a.Ccw = Ccw;
    return Test(a, w.Mult);
}

// Whether an arc of radius Rad whose numbers (ends, centre, radius) reach Reach is one
// GRBL's routine holds by bound. Its test of the words (GrblTakesArc) passes by that bound
// only where they are written to 0.001 mm or finer (CentreSure): the centre from the
// written ends, rounded, puts the ends at most 0.0014 mm apart in radius, and the floats
// of numbers within the reach a few ten-thousandths more; a coarser step parts them
// further (0.0062 mm for an arc of R 3 at two decimals), and the test is run.
inline bool FloatsSure(const TNcWords& W, Extended Reach, Extended Rad) {
    return Reach < W.ArcSure && Rad >= GrblSureRadiusMin && Rad <= GrblSureRadiusMax;
}

// The text of coordinate V (computed in double) when every value within Err of it
// is written the same; false when V lies too near a rounding boundary to tell. The
// digits are those of the nearest integer to the scaled value, as the extended
// formatting would give them.
inline bool SureCoord(const TNcRun& R, double V, double Err, TNcNumber& Out) {
    const TNcWords& w = R.Words;
    const double m = double(w.Mult), p = w.UpD;
    const double v = V * m, x = std::fabs(v) * p;
    if (!(x < 0x1p52)) return false;
    // The distance from the nearest half, against the given error and the roundings
    // of the products. Below 2^52 adding it leaves whole units: the nearest integer.
    const double slack = Err * std::fabs(m) * p + x * 0x1p-49;
    const double n = (x + 0x1p52) - 0x1p52;
    if (!(0.5 - std::fabs(x - n) > slack)) return false;
    FormatNcScaled(Out, w.Decimals, v < 0, uint64_t(n));
    return true;
}

// The centre words of an arc from its written start (sx, sy) and chord (dx, dy) in
// double, as ArcCenter's centre would give them, without its angles: the centre is the
// chord's midpoint moved along the chord's normal by cot(Alfa/2) times half the chord,
// from the sine and cosine of the half angle. Its errors lie within a few units of the
// last place of the coordinates and the radius (the sine and cosine included); Err is
// far beyond that, and a word within Err of a rounding boundary gives false (ArcCenter
// decides).
inline bool CentreWordsAt(const TNcRun& R, double sx, double sy, double dx, double dy, const Extended& Alfa, double Sh, double Ch,
                   bool Absolute, TNcNumber& I, TNcNumber& J) {
    const double cot = Ch / (2 * Sh);
    const double nx = -dy * cot, ny = dx * cot;
    // The side of the chord by a sign's product (exact), not a branch: arcs of both
    // directions follow each other in any order.
    const double side = NcPositive(Alfa) ? 1.0 : -1.0;
    const double ox = dx / 2 + side * nx, oy = dy / 2 + side * ny;
    const double Err = (std::fabs(sx) + std::fabs(sy) + std::fabs(dx) + std::fabs(dy) + std::fabs(nx) + std::fabs(ny)) * 0x1p-42;
    if (!std::isfinite(Err)) return false;
    return SureCoord(R, Absolute ? sx + ox : ox, Err, I) && SureCoord(R, Absolute ? sy + oy : oy, Err, J);
}

// The same from the start and chord in whole steps of the last decimal without a
// multiplier (exact in double below 2^53): the centre in steps, each word its nearest
// whole step when every value within the error rounds there, the sign from Ccw.
inline bool CentreStepsAt(const TNcWords& W, double sx, double sy, double dx, double dy, bool Ccw,
                                                double Sh, double Ch, bool Absolute, TNcNumber& I, TNcNumber& J) {
    const double cot = Ch / (2 * Sh);
    const double nx = -dy * cot, ny = dx * cot;
    const double side = Ccw ? 1.0 : -1.0;
    const double ox = dx / 2 + side * nx, oy = dy / 2 + side * ny;
    const double Err = (std::fabs(sx) + std::fabs(sy) + std::fabs(dx) + std::fabs(dy) + std::fabs(nx) + std::fabs(ny)) * 0x1p-42;
    if (!std::isfinite(Err)) return false;
    const auto sure = [&W, Err](double V, TNcNumber& Out) {
        const double x = std::fabs(V);
        if (!(x < 0x1p52)) return false;
        const double n = (x + 0x1p52) - 0x1p52;
        if (!(0.5 - std::fabs(x - n) > Err + x * 0x1p-49)) return false;
        FormatNcScaled(Out, W.Decimals, V < 0, uint64_t(n));
        return true;
    };
    return sure(Absolute ? sx + ox : ox, I) && sure(Absolute ? sy + oy : oy, J);
}

// The same of the written points s, e (distinct).
inline bool CentreWords(const TNcRun& R, const Osy& s, const Osy& e, const Extended& Alfa, double Sh, double Ch, bool Absolute,
                 TNcNumber& I, TNcNumber& J) {
    const Extended ex = e.x - s.x, ey = e.y - s.y;
    // Angle() takes so short a chord, and one a hair below the direction 2 pi, as
    // direction 0.
    if ((std::fabs(ex) <= CoordTol && std::fabs(ey) <= CoordTol) || (ex > 0 && ey < 0 && -ey < ex * 1e-13L))
        return false;
    return CentreWordsAt(R, double(s.x), double(s.y), double(ex), double(ey), Alfa, Sh, Ch, Absolute, I, J);
}

// Whole steps of the last decimal stand for the written points s and e in every test
// of the arc when there is no multiplier, a step is at least 1e-5 (points apart differ
// by far more than the tolerance) and both lie below 2^40 steps (no chord is so long
// that the direction test near 2 pi could tip): the start and chord are then taken in
// double straight from the steps, without rounding them to extended values first.
inline bool StepsDecide(const TNcWords& W, const TNcRun::TSteps& S, const TNcRun::TSteps& E) {
    constexpr uint64_t Limit = uint64_t(1) << 40;
    return S.Quick && E.Quick && W.UnitMult && W.Decimals <= 5 && S.X < Limit && S.Y < Limit && E.X < Limit &&
           E.Y < Limit;
}
inline int64_t SignedSteps(bool Neg, uint64_t N) { return Neg ? -int64_t(N) : int64_t(N); }


// The sine and cosine of A (above 0) for the quick arc tests: up to 1.6 (every half
// angle of an arc up to a half circle) from their series, within three units of the
// last place of the sine and of 1 for the cosine, which the tests' margins (2^-42 of
// the lengths) leave far behind; the library's call saves and restores the rounding
// mode and costs more than the rest of the arc's numbers.
inline void HalfSinCos(double A, double& S, double& C) {
    if (!(A <= 1.6)) return ::sincos(A, &S, &C);
    // In pairs and powers of A^2 rather than one term after another: the products
    // do not wait for each other.
    const double x2 = A * A, x4 = x2 * x2, x8 = x4 * x4;
    const double s0 = -1.0 / 6.0 + x2 * (1.0 / 120.0), s1 = -1.0 / 5040.0 + x2 * (1.0 / 362880.0),
                 s2 = -1.0 / 39916800.0 + x2 * (1.0 / 6227020800.0),
                 s3 = -1.0 / 1307674368000.0 + x2 * (1.0 / 355687428096000.0),
                 s4 = -1.0 / 121645100408832000.0 + x2 * (1.0 / 51090942171709440000.0);
    S = A + A * x2 * ((s0 + x4 * s1) + x8 * ((s2 + x4 * s3) + x8 * s4));
    const double c0 = -0.5 + x2 * (1.0 / 24.0), c1 = -1.0 / 720.0 + x2 * (1.0 / 40320.0),
                 c2 = -1.0 / 3628800.0 + x2 * (1.0 / 479001600.0),
                 c3 = -1.0 / 87178291200.0 + x2 * (1.0 / 20922789888000.0),
                 c4 = -1.0 / 6402373705728000.0 + x2 * (1.0 / 2432902008176640000.0),
                 c5 = -1.0 / 1124000727777607680000.0;
    C = 1 + x2 * ((c0 + x4 * c1) + x8 * ((c2 + x4 * c3) + x8 * (c4 + x4 * c5)));
}

// The sine and cosine of half the arc's angle in double and whether the arc is
// flatter than half the resolution, all in double; false where the extended
// computation decides: the radius word is written from its sine, the angle is out of
// the usual range, or the sagitta lies too near half the resolution to tell (its
// errors, and those of the radius from the chord, are a few units of the last place
// of the larger of radius and sagitta, far within the margin).
template <class P>
inline bool QuickHalfAngle(const TNcWords& W, const P& S, const P& E, const Extended& Alfa, double& Sh, double& Ch,
                    bool& Flat) {
    if (W.ArcStyle == 'P') return false;
    // Halving and rounding to double in either order give the same for a normal
    // double; a smaller one goes no further than the test below.
    double a;
    if (bool neg; NcExtToDouble(Alfa, a, neg))
        a = std::fabs(a) / 2;
    else
        a = double(std::fabs(Alfa) / 2);
    if (!(a > 1e-150 && a < 4)) return false;
    HalfSinCos(a, Sh, Ch);
    const double dx = double(E.x - S.x), dy = double(E.y - S.y);
    // The usual arc: its sagitta (chord (1 - Ch) / (2 Sh)) over twice half the
    // resolution, by the squares, without the root and the division. Its distance from
    // half the resolution is then over half the sagitta, and with the half angle above
    // 1e-5 the radius is below 2e10 sagittas: the margin below holds by far. Up to a
    // half angle of 1.6 the sine is positive, and so the sagitta.
    // A radius of two steps and more (a chord of 4 Sh steps; here with a margin) is
    // taken by the control; a smaller one is decided below.
    const double chord2 = dx * dx + dy * dy, flat1 = 1 - Ch, half2 = W.FlatHalfD * W.FlatHalfD,
                 step2 = W.ResolutionD * W.ResolutionD;
    if (a > 1e-5 && a <= 1.6 && chord2 < 1e300 && chord2 * flat1 * flat1 > 16 * half2 * Sh * Sh &&
        chord2 > 20 * step2 * Sh * Sh) {
        Flat = false;
        return true;
    }
    const double rad = std::sqrt(chord2) / (2 * Sh);
    const double sagitta = rad * (1 - Ch), half = W.FlatHalfD;
    // Not finite: the comparison is false.
    if (!(std::fabs(sagitta - half) > (std::fabs(rad) + std::fabs(sagitta)) * 0x1p-42)) return false;
    Flat = sagitta < half;
    return Flat || !(rad < 2 * W.ResolutionD);
}

// The x and y of a point as bytes: a copy through the FPU's 80-bit loads and stores
// costs more than the line it serves.
template <class P>
void CopyXY(Osy& To, const P& From) {
    static_assert(offsetof(P, x) == offsetof(Osy, x) && offsetof(P, y) == offsetof(Osy, y));
    std::memcpy(static_cast<void*>(&To), static_cast<const void*>(&From), sizeof(Osy));
}

// The same value, zeros of either sign told apart.
inline bool SameValue(const Extended& A, const Extended& B) { return A == B && std::signbit(A) == std::signbit(B); }

// The written value of Steps whole steps of the last decimal (below 2^52), negative
// when Neg (a zero too).
inline Extended StepValue(const TNcWords& W, bool Neg, uint64_t Steps) {
    const Extended t = Extended(int64_t(Steps));
    const Extended q = (Neg ? -t : t) / W.Up;
    return W.UnitMult ? q : q / W.Mult;
}
inline Osy StepPoint(const TNcWords& W, const TNcRun::TSteps& S) {
    return Osy{StepValue(W, S.NegX, S.X), StepValue(W, S.NegY, S.Y)};
}

// The written value of the coordinate V whose text N is: from its scaled digits when
// the quick rounding made them (the same integer the rounding of V would give).
inline Extended WrittenOf(const TNcRun& R, const TNcNumber& N, Extended V) {
    return N.Quick ? StepValue(R.Words, N.Negative, N.Scaled) : AsWritten(R, V);
}
inline TNcRun::TSteps StepsOf(const TNcNumber& X, const TNcNumber& Y) {
    return TNcRun::TSteps{X.Quick && Y.Quick, X.Negative, Y.Negative, X.Scaled, Y.Scaled};
}

// The points of an arc's ends are the caller's own (a segment's end in its record):
// copies of 80-bit values read back at once stall the loads that follow.
inline Osy3D As3D(const Osy& P) { return Osy3D{P.x, P.y, 0}; }
inline const Osy3D& As3D(const Osy3D& P) { return P; }
inline const Osy& XYOf(const Osy& P) { return P; }
inline Osy XYOf(const Osy3D& P) { return Osy{P.x, P.y}; }

// The words of an arc's end; false when the control stands there already (a change of
// Z alone is then moved).
template <class P>
bool ArcEndWords(TNcRun& R, const TNcWords& W, const P& E, TNcNumber& Xn, TNcNumber& Yn, TNcNumber& Zn) {
    Coord(W, Xn, E.x);
    Coord(W, Yn, E.y);
    if constexpr (std::is_same_v<P, Osy3D>) Coord(W, Zn, E.z);
    if (Xn.Same(R.LastX) && Yn.Same(R.LastY) && !R.ForceMove) {
        if constexpr (std::is_same_v<P, Osy3D>)
            if (!Zn.Same(R.LastZ)) NcMoveZ(R, false, E.z);
        return false;
    }
    return true;
}

inline bool SameCoord(const Extended& A, const Extended& B) { return A == B; }

// Where the written start of an arc comes from: 1 the last arc's end, 2 the last move's
// texts (Ss their steps), 3 the point itself. The centre comes from the points as
// written, so both radii agree to the last decimal; consecutive arcs share a point,
// which is rounded once: this arc's end (steps Es) becomes the last arc's.
template <class P>
inline int ArcStart(TNcRun& R, const P& S, const P& E, const TNcRun::TSteps& Es,
                                           TNcRun::TSteps& Ss) {
    TNcRun::TWrittenPt& last = R.LastWritten;
    const TNcRun::TMoveFrom& from = R.MoveFrom;
    int start = 3;
    if (last.Set && SameCoord(last.From.x, S.x) && SameCoord(last.From.y, S.y)) {
        Ss = last.Steps;
        start = 1;
    } else if (from.Set && SameValue(from.Pt.x, S.x) && SameValue(from.Pt.y, S.y)) {
        Ss = StepsOf(R.LastX, R.LastY);
        start = 2;
    }
    last.Set = true;
    CopyXY(last.From, E);
    // Field by field: Es was just put together a field at a time, and a copy of the whole
    // would read it back in one piece and wait for those stores.
    last.Steps.Quick = Es.Quick;
    last.Steps.NegX = Es.NegX;
    last.Steps.NegY = Es.NegY;
    last.Steps.X = Es.X;
    last.Steps.Y = Es.Y;
    return start;
}

// The written start and end of an arc as extended values (Start as ArcStart gave it);
// the end is kept as the last arc's where its steps do not give it.
template <class P>
void WrittenEnds(TNcRun& R, const P& S, const P& E, int Start, const TNcRun::TSteps& Ss, const TNcRun::TSteps& Es,
                 const TNcNumber& Xn, const TNcNumber& Yn, Osy& Sw, Osy& Ew) {
    const TNcWords& w = R.Words;
    TNcRun::TWrittenPt& last = R.LastWritten;
    if (Ss.Quick)
        Sw = StepPoint(w, Ss);
    else if (Start == 1)
        Sw = last.To;
    else if (Start == 2)
        Sw = Osy{WrittenOf(R, R.LastX, S.x), WrittenOf(R, R.LastY, S.y)};
    else
        Sw = Osy{AsWritten(R, S.x), AsWritten(R, S.y)};
    Ew = Es.Quick ? StepPoint(w, Es) : Osy{WrittenOf(R, Xn, E.x), WrittenOf(R, Yn, E.y)};
    if (!Es.Quick) CopyXY(last.To, Ew);
}

// The centre words of an arc whose written points do not decide them in double:
// from the written start and end s, e as extended values, else through ArcCenter.
template <class P>
void CentreWordsOf(TNcRun& R, const P& S, const P& E, const Extended& Alfa, const Osy& s, const Osy& e, double sh,
                   double ch, TNcNumber& in, TNcNumber& jn) {
    const bool apart = !SamePt(s, e);
    const bool absolute = R.Words.ArcStyle == 'A';
    if (apart && CentreWords(R, s, e, Alfa, sh, ch, absolute, in, jn)) return;
    Osy C;
    Extended Rad;
    WrittenArcCenter(XYOf(S), XYOf(E), s, e, Alfa, C, Rad);
    NcCoord(R, in, absolute ? C.x : C.x - s.x);
    NcCoord(R, jn, absolute ? C.y : C.y - s.y);
}
template <class P>
void CentreWordsSlow(TNcRun& R, const P& S, const P& E, const Extended& Alfa, int Start,
                                       const TNcRun::TSteps& ss, const TNcRun::TSteps& es, const TNcNumber& xn,
                                       const TNcNumber& yn, double sh, double ch, TNcNumber& in, TNcNumber& jn) {
    Osy s, e;
    WrittenEnds(R, S, E, Start, ss, es, xn, yn, s, e);
    CentreWordsOf(R, S, E, Alfa, s, e, sh, ch, in, jn);
}

// The value a word of the program stands for, in drawing units: its text read back and
// taken out of the multiplier (a radius keeps its sign: a negative one names the longer
// arc).
inline Extended WordValue(const TNcWords& W, const TNcNumber& N, bool Radius = false) {
    const std::string_view t = N.View();
    Extended v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return W.UnitMult ? v : v / (Radius ? std::fabs(W.Mult) : W.Mult);
}

// The start and twice the radius (chord / 2 Sh each) together stay below the reach GRBL
// holds by bound, with a margin, in double, and the radius within the bound's: the
// arc's numbers are then held. The rest goes through the stage, which runs GRBL's routine.
template <class P>
inline bool SurelyHeld(const TNcWords& W, const P& S, const P& E, double Sh) {
    const double room = W.ArcSureD * 0.999 - std::max(std::fabs(double(S.x)), std::fabs(double(S.y)));
    const double dx = double(E.x - S.x), dy = double(E.y - S.y), chord2 = dx * dx + dy * dy;
    // The centre and the end lie within the radius and its double from the start: twice
    // the radius (chord / Sh) within the room.
    const double lo = 2 * double(GrblSureRadiusMin) * 1.001 * Sh, hi = 2 * double(GrblSureRadiusMax) * 0.999 * Sh;
    return room > 0 && chord2 < Sh * Sh * room * room && chord2 > lo * lo && chord2 < hi * hi;
}

// How an arc is written: through the stage (General), as a straight move (flatter than the arc rule's
// limit), or the quick way, from its half angle's sine Sh and cosine Ch.
enum class TArcPath { General, Flat, Quick };
template <class P>
inline TArcPath ArcPath(const TNcWords& W, const P& S, const P& E, const Extended& Alfa, bool Ccw,
                                             double& Sh, double& Ch) {
    bool flat;
    if (!W.ArcCentre[Ccw] || !QuickHalfAngle(W, S, E, Alfa, Sh, Ch, flat)) return TArcPath::General;
    if (flat) return TArcPath::Flat;
    // The arc rule holds such an arc by bound (ArcSureStep), as GRBL's routine does.
    if (!W.CentreSure || !SurelyHeld(W, S, E, Sh)) return TArcPath::General;
    if (!NcBelowTwo(Alfa) && std::fabs(Alfa) > 3.14159265358979323846L + CoordTol) return TArcPath::General;
    return TArcPath::Quick;
}

// The whole steps the quick rounding writes a point as (Quick: it decides both).
inline bool PointSteps(const TNcWords& W, const Osy& P, TNcRun::TSteps& Out) {
    double x, y;
    Out.Quick = NcExtToDouble(P.x, x, Out.NegX) && NcExtToDouble(P.y, y, Out.NegY) &&
                QuickNcScaled(W.Decimals, x, Out.X) && QuickNcScaled(W.Decimals, y, Out.Y);
    return Out.Quick;
}

// The centre words In, Jn of a quick arc ending on the texts Xn, Yn (their steps Es):
// its written start (ArcStart), then the centre in whole steps where they decide it,
// else from the written points.
template <class P>
inline void QuickCentreWords(TNcRun& R, const TNcWords& w, const P& S, const P& E, bool Ccw, const Extended& Alfa,
                             double sh, double ch, const TNcRun::TSteps& es, const TNcNumber& Xn, const TNcNumber& Yn,
                             TNcNumber& In, TNcNumber& Jn) {
    TNcRun::TSteps ss;
    const int start = ArcStart(R, S, E, es, ss);
    bool centred = false;
    if (StepsDecide(w, ss, es)) {
        const int64_t sx = SignedSteps(ss.NegX, ss.X), sy = SignedSteps(ss.NegY, ss.Y);
        const int64_t ex = SignedSteps(es.NegX, es.X), ey = SignedSteps(es.NegY, es.Y);
        centred = (sx != ex || sy != ey) && CentreStepsAt(w, double(sx), double(sy), double(ex - sx), double(ey - sy),
                                                          Ccw, sh, ch, w.ArcStyle == 'A', In, Jn);
    }
    if (!centred) CentreWordsSlow(R, S, E, Alfa, start, ss, es, Xn, Yn, sh, ch, In, Jn);
}

// The G-code control's description for the stage, of every arc the quick way leaves:
// no arc word (chords within the profile's OdchylkaSecny), radius words, arcs beyond a
// half circle, numbers beyond the bound of GRBL's floats, and angles or sagittas that
// double cannot decide. An arc flatter than the rule's limit is a straight move, a tiny
// one short moves along it; a radius word near a half circle goes in halves; words GRBL
// refuses or its routine does not hold go as short moves. The words made are kept for
// the writer: the end's texts, the centre words (In alone: the radius word).
template <class P>
class TGcodeArcs : public TArcDescription<P> {
public:
    explicit TGcodeArcs(TNcRun& R) : R(R) {}
    TArcWay Way(const TDrawnArc& D, const P& S, const P& E) override;
    TArcSay Words(const TDrawnArc& D, const P& S, const P& E, int K, TMadeArc& Made) override;
    TArcWay Instead(const TDrawnArc& D, const TMadeArc& Made) override;
    void Dropped() override { R.LastWritten = Kept; }

protected:
    TNcRun& R;
    bool Ccw = true, RadiusWord = false;
    TNcNumber Xn, Yn, Zn, In, Jn;

private:
    Extended Sh = 0, Ch = 0;
    bool FloatsTell = false, FloatsRefused = false;
    TNcRun::TWrittenPt Kept;
};

}  // namespace GcodeArc
