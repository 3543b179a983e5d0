// Line composition, number formats and the motion words of the G-code program.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/DecimalText.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "formats/ArcRule.h"
#include "output/NcSave.h"
#include "output/NcFloatArc.h"
#include "output/NcRun.h"
#include "output/NcOut.h"

namespace {

constexpr size_t FlushSize = 1 << 20;
// The buffer's first room: it grows with the program towards a flush block, so that a
// program of a few lines does not take a megabyte.
constexpr size_t FirstRoom = 1 << 16;

// Room for one line of the usual words; a longer one asks for more as it grows.
constexpr size_t LineRoom = 256;

// One composed line, put together straight in the program's buffer: the writers make
// millions of lines of a few short words each.
class TLine {
public:
    // Opens the line, numbered when the configuration numbers lines.
    explicit TLine(TNcRun& R) : R(R), P(R.Out.Room(LineRoom)), Lim(P + LineRoom) {
        const TGcodeConfig& c = R.Config;
        R.LineCounter += c.InkrementRadku;
        if (!c.CislovaniRadku.empty()) Number();
    }
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    void Put(std::string_view T) {
        if (T.size() > size_t(Lim - P)) More(T.size());
        NcCopy(P, T.data(), T.size());
        P += T.size();
    }
    void Put(char C) { Put(std::string_view(&C, 1)); }
    // A word of the run: a short one as its sixteen bytes at once, the line going on
    // after its last character.
    void Put(const TNcWord& W) {
        if (!W.Short() || size_t(Lim - P) < sizeof W.Head) return Put(std::string_view(W.Text));
        std::memcpy(P, W.Head, sizeof W.Head);
        P += W.Text.size();
    }
    // A number's text: a short one (the usual) as sixteen bytes at once, whatever its
    // length, the line going on after its last character; the bytes after a text are
    // its own zeros and are overwritten by what follows.
    void Put(const TNcNumber& N) {
        static_assert(sizeof N.Text >= 16);
        if (N.Len == 0 || N.Len > 16 || size_t(Lim - P) < 16) return Put(N.View());
        std::memcpy(P, N.Text, 16);
        P += N.Len;
    }
    // An axis word after its separator.
    void Word(const std::string& Sep, const std::string& Axis, std::string_view Value) {
        Put(Sep);
        Put(Axis);
        Put(Value);
    }
    // Ends the line with Tail (the line end word and CR LF, after the feed word of a
    // feed move when every move carries it) and leaves it in the program.
    // Room for N more bytes without asking for more.
    bool Roomy(size_t N) const { return size_t(Lim - P) >= N; }
    // A short word or a number's short text (1 to 16 characters), where the room is
    // known: sixteen bytes at once without a test.
    void PutShort(const TNcWord& W) {
        std::memcpy(P, W.Head, sizeof W.Head);
        P += W.Text.size();
    }
    void PutShort(const TNcNumber& N) {
        std::memcpy(P, N.Text, 16);
        P += N.Len;
    }
    template <class T>
    void End(const T& Tail) {
        Put(Tail);
        R.Out.EndAt(P);
        if (R.Out.Size() >= FlushSize) R.HandOn();
    }

private:
    // The line's number with its word and separator: the whole of the last one kept
    // and its digits counted on in place (a carry rarely goes past a digit or two),
    // the kept text copied at once; else made afresh.
    void Number() {
        const TGcodeConfig& c = R.Config;
        const int step = c.InkrementRadku;
        char* t = R.NumberText;
        static_assert(sizeof R.NumberText <= LineRoom, "the room of a line just opened");
        if (R.NumberOf >= 0 && step > 0 && step < 1000000 && R.NumberOf + step == R.LineCounter) {
            int carry = step;
            for (int i = R.DigitsAt + R.NumberLen - 1; carry > 0 && i >= R.DigitsAt; --i) {
                int d = t[i] - '0' + carry % 10;
                carry /= 10;
                if (d >= 10) {
                    d -= 10;
                    ++carry;
                }
                t[i] = char('0' + d);
            }
            if (carry == 0) {
                R.NumberOf = R.LineCounter;
                std::memcpy(P, t, sizeof R.NumberText);
                P += R.PrefixLen;
                return;
            }
        }
        // The first number, one digit more, or a word and separator too long to keep.
        char digits[24];
        const size_t len = size_t(std::to_chars(digits, digits + sizeof digits, R.LineCounter).ptr - digits);
        const std::string &word = c.CislovaniRadku, &sep = c.OddelovacCislovani;
        if (word.size() + sizeof digits + sep.size() > sizeof R.NumberText) {
            R.NumberOf = -1;
            Put(word);
            Put(std::string_view(digits, len));
            Put(sep);
            return;
        }
        std::memcpy(t, word.data(), word.size());
        std::memcpy(t + word.size(), digits, len);
        std::memcpy(t + word.size() + len, sep.data(), sep.size());
        R.DigitsAt = uint8_t(word.size());
        R.NumberLen = uint8_t(len);
        R.PrefixLen = uint8_t(word.size() + len + sep.size());
        R.NumberOf = R.LineCounter;
        std::memcpy(P, t, sizeof R.NumberText);
        P += R.PrefixLen;
    }
    void More(size_t N) {
        R.Out.EndAt(P);
        P = R.Out.Room(N + LineRoom);
        Lim = P + N + LineRoom;
    }
    TNcRun& R;
    char *P, *Lim;
};

// 10^K and 10^-K exactly as the library's pow gives them (its negative powers are not
// always the nearest value, and the written points must not move by an ulp).
struct TPowers {
    Extended Up[MaxNcDecimals + 1], Down[MaxNcDecimals + 1];
};
const TPowers& Powers() {
    static const TPowers P = [] {
        TPowers p{};
        for (int k = 0; k <= MaxNcDecimals; ++k) {
            p.Up[k] = std::pow(10.0L, k);
            p.Down[k] = std::pow(10.0L, -k);
        }
        return p;
    }();
    return P;
}
Extended Pow10(int K) {
    if (K >= 0 && K <= MaxNcDecimals) return Powers().Up[K];
    return K < 0 && -K <= MaxNcDecimals ? Powers().Down[-K] : std::pow(10.0L, K);
}

// GRBL computes in 32-bit floats, and a program for it is written by this writer too:
// an arc GRBL's own arc routine would take off its arc by more than 0.001 mm goes as
// short moves along it. Within the reach where the bound holds (a radius of 1 to 100 mm
// besides, output/NcFloatArc.h) no arc needs the routine run; elsewhere it is run.
// Coordinates of more than four decimals are run at every reach: read as GRBL reads
// them they lose more, and beyond eight digits their last ones.
Extended FloatArcSure(int Decimals) { return Decimals <= GrblSureDecimals ? GrblSureReach : 0; }

// The words of the run, joined on first use: the configuration does not change while
// a program is written.
// Every path sets its plunge feed and its cutting feed: with the feed word in every line
// the end is put together in the run's room and taken only when it changed; without it
// the end is the same for every feed and is made once, with the words.
void JoinFeedEnd(TNcRun& R) {
    const TGcodeConfig& c = R.Config;
    if (R.Words.Built && c.StylPosuvu != 1) return;
    std::string& t = R.Words.Scratch;
    t.clear();
    if (c.StylPosuvu == 1) {
        t += c.OddelovacPrikazu;
        t += R.LastFeed;
    }
    t += c.NaKonciRadku;
    t += "\r\n";
    TNcWords& w = R.Words;
    if (t != w.EndFeed.Text) w.EndFeed = t;
    w.ArcLineShort = w.ArcX[0].Short() && w.ArcX[1].Short() && w.SepY.Short() && w.SepI.Short() && w.SepJ.Short() &&
                     w.EndFeed.Short();
    w.MoveLineShort = w.MoveX[0].Short() && w.MoveX[1].Short() && w.SepY.Short() && w.EndRapid.Short() &&
                      w.EndFeed.Short();
}
void JoinWords(TNcRun& R) {
    const TGcodeConfig& c = R.Config;
    TNcWords& w = R.Words;
    for (int rapid = 0; rapid < 2; ++rapid) {
        const std::string& move = rapid ? c.Rychloposuv : c.Posuv;
        w.MoveX[rapid] = move + c.OddelovacPrikazu + c.SouradniceX;
        w.MoveZ[rapid] = move + c.OddelovacPrikazu + c.SouradniceZ;
    }
    w.ArcX[0] = c.ObloukCW + c.OddelovacPrikazu + c.SouradniceX;
    w.ArcX[1] = c.ObloukCCW + c.OddelovacPrikazu + c.SouradniceX;
    w.SepY = c.OddelovacSouradnic + c.SouradniceY;
    w.SepZ = c.OddelovacSouradnic + c.SouradniceZ;
    w.SepA = c.OddelovacSouradnic + c.SouradniceA;
    w.SepI = c.OddelovacSouradnic + c.AltSouradniceX;
    w.SepJ = c.OddelovacSouradnic + c.AltSouradniceY;
    w.SepR = c.OddelovacSouradnic + "R";
    w.EndRapid = c.NaKonciRadku + "\r\n";
    w.ArcStyle = c.StylOblouku.empty() ? ' ' : c.StylOblouku[0];
    w.ArcCentre[0] = !c.ObloukCW.empty() && (w.ArcStyle == 'A' || w.ArcStyle == 'R');
    w.ArcCentre[1] = !c.ObloukCCW.empty() && (w.ArcStyle == 'A' || w.ArcStyle == 'R');
    w.Decimals = std::clamp(c.DesetinnychMistSouradnic, 0, MaxNcDecimals);
    w.Mult = c.NasobitelSouradnic;
    w.UnitMult = w.Mult == 1;
    w.Up = Pow10(c.DesetinnychMistSouradnic);
    w.UpD = double(Powers().Up[w.Decimals]);
    w.Resolution = Pow10(-c.DesetinnychMistSouradnic) / c.NasobitelSouradnic;
    w.ResolutionD = double(w.Resolution);
    w.FlatHalf = ArcFlatLimit(w.Resolution);
    w.FlatHalfD = double(w.FlatHalf);
    w.CentreSure = std::fabs(w.Resolution) <= ArcSureStep * (1 + 1e-9L);
    w.ArcSure = FloatArcSure(c.DesetinnychMistSouradnic);
    w.ArcSureD = double(w.ArcSure);
    JoinFeedEnd(R);
    w.Built = true;
}
const TNcWords& Words(TNcRun& R) {
    if (!R.Words.Built) JoinWords(R);
    return R.Words;
}

// NcCoord in the run's words: V times 1 is V.
inline void Coord(const TNcWords& W, TNcNumber& Out, Extended V) {
    FormatNcNumber(Out, W.Decimals, W.UnitMult ? V : V * W.Mult);
}

// A coordinate as the control reads it: rounded to the written decimals.
Extended AsWritten(const TNcRun& R, Extended V) {
    const Extended m = R.Config.NasobitelSouradnic;
    const Extended q = NcWrittenValue(R.Config.DesetinnychMistSouradnic, V * m);
    return m == 1 ? q : q / m;
}

// The largest of the arc's numbers: its ends, centre and radius (not finite: infinite).
Extended ArcReach(const Osy& S, const Osy& E, const Osy& C, Extended Rad) {
    const Extended m = std::max({std::fabs(S.x), std::fabs(S.y), std::fabs(E.x), std::fabs(E.y), std::fabs(C.x),
                                 std::fabs(C.y), std::fabs(Rad)});
    return std::isfinite(m) ? m : INFINITY;
}

// Whether GRBL's arc routine holds the arc to 0.001 mm as written: from where the last
// move left it (the arc's written start S before any), to Xn Yn, with the centre words
// In Jn (Jn null: the radius word In).
bool FloatsHold(TNcRun& R, const Osy& S, bool Ccw, const TNcNumber& Xn, const TNcNumber& Yn, const TNcNumber& In,
                const TNcNumber* Jn) {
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
    return FloatsHoldArc(a, w.Mult);
}

// Whether an arc of radius Rad whose numbers (ends, centre, radius) reach Reach is one
// GRBL holds by bound.
bool FloatsSure(const TNcWords& W, Extended Reach, Extended Rad) {
    return Reach < W.ArcSure && Rad >= GrblSureRadiusMin && Rad <= GrblSureRadiusMax;
}

// Splits an arc into n equal chords no farther than D from it.
void Chords(TNcRun& R, const Osy3D& S, const Osy3D& E, Extended Alfa, const Osy& C, Extended Rad, bool With3D,
            Extended D) {
    long n = 1;
    if (D < Rad) {
        const Extended q = (Rad - D) / Rad;
        const Extended step = 2 * std::atan(std::sqrt(1 - q * q) / q);
        const Extended k = std::fabs(Alfa) / step;
        n = k < 1e6L ? long(k) + 1 : 1000000;
    }
    const Extended a0 = Angle(C, Osy{S.x, S.y});
    for (long i = 1; i <= n; ++i) {
        const Extended a = a0 + Alfa * i / n;
        // One call for the sine and cosine: the same values as the two calls give.
        Extended sn, cs;
        ::sincosl(a, &sn, &cs);
        Osy3D P{C.x + Rad * cs, C.y + Rad * sn, S.z + (E.z - S.z) * i / n};
        if (i == n) P = E;
        if (With3D)
            NcMoveXYZ(R, false, P);
        else
            NcMoveXY(R, false, Osy{P.x, P.y});
    }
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
bool CentreWordsAt(const TNcRun& R, double sx, double sy, double dx, double dy, const Extended& Alfa, double Sh, double Ch,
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
bool CentreWords(const TNcRun& R, const Osy& s, const Osy& e, const Extended& Alfa, double Sh, double Ch, bool Absolute,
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
bool StepsDecide(const TNcWords& W, const TNcRun::TSteps& S, const TNcRun::TSteps& E) {
    constexpr uint64_t Limit = uint64_t(1) << 40;
    return S.Quick && E.Quick && W.UnitMult && W.Decimals <= 5 && S.X < Limit && S.Y < Limit && E.X < Limit &&
           E.Y < Limit;
}
int64_t SignedSteps(bool Neg, uint64_t N) { return Neg ? -int64_t(N) : int64_t(N); }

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
bool SameValue(const Extended& A, const Extended& B) { return A == B && std::signbit(A) == std::signbit(B); }

// The written value of Steps whole steps of the last decimal (below 2^52), negative
// when Neg (a zero too).
Extended StepValue(const TNcWords& W, bool Neg, uint64_t Steps) {
    const Extended t = Extended(int64_t(Steps));
    const Extended q = (Neg ? -t : t) / W.Up;
    return W.UnitMult ? q : q / W.Mult;
}
Osy StepPoint(const TNcWords& W, const TNcRun::TSteps& S) {
    return Osy{StepValue(W, S.NegX, S.X), StepValue(W, S.NegY, S.Y)};
}

// The written value of the coordinate V whose text N is: from its scaled digits when
// the quick rounding made them (the same integer the rounding of V would give).
Extended WrittenOf(const TNcRun& R, const TNcNumber& N, Extended V) {
    return N.Quick ? StepValue(R.Words, N.Negative, N.Scaled) : AsWritten(R, V);
}
TNcRun::TSteps StepsOf(const TNcNumber& X, const TNcNumber& Y) {
    return TNcRun::TSteps{X.Quick && Y.Quick, X.Negative, Y.Negative, X.Scaled, Y.Scaled};
}

// The points of an arc's ends are the caller's own (a segment's end in its record):
// copies of 80-bit values read back at once stall the loads that follow.
Osy3D As3D(const Osy& P) { return Osy3D{P.x, P.y, 0}; }
const Osy3D& As3D(const Osy3D& P) { return P; }
const Osy& XYOf(const Osy& P) { return P; }
Osy XYOf(const Osy3D& P) { return Osy{P.x, P.y}; }

template <class P>
void Arc(TNcRun& R, const P& S, const P& E, const Extended& Alfa);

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

// The arc's line (Jn null: a radius word In) and what it leaves as the last move.
template <class P>
void PutArcLine(TNcRun& R, const TNcWords& W, bool Ccw, const P& E, const TNcNumber& Xn, const TNcNumber& Yn,
                const TNcNumber& Zn, const TNcNumber& In, const TNcNumber* Jn) {
    constexpr bool With3D = std::is_same_v<P, Osy3D>;
    TLine line(R);
    line.Put(W.ArcX[Ccw]);
    line.Put(Xn);
    line.Put(W.SepY);
    line.Put(Yn);
    if (With3D) {
        line.Put(W.SepZ);
        line.Put(Zn);
    }
    if (!Jn) {
        line.Put(W.SepR);
        line.Put(In);
    } else {
        line.Put(W.SepI);
        line.Put(In);
        line.Put(W.SepJ);
        line.Put(*Jn);
    }
    line.End(W.EndFeed);
    R.ForceMove = false;
    R.LastX.Set(Xn);
    R.LastY.Set(Yn);
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, E);
    if (With3D) R.LastZ.Set(Zn);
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
Extended WordValue(const TNcWords& W, const TNcNumber& N, bool Radius = false) {
    const std::string_view t = N.View();
    Extended v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return W.UnitMult ? v : v / (Radius ? std::fabs(W.Mult) : W.Mult);
}

// Every arc the quick path below leaves: chords, radius words, arcs beyond a half
// circle, and angles or sagittas that double cannot decide.
template <class P>
void ArcGeneral(TNcRun& R, const P& S, const P& E, const Extended& Alfa) {
    constexpr bool With3D = std::is_same_v<P, Osy3D>;
    const TNcWords& w = Words(R);
    Osy C;
    Extended Rad = 0;
    const char style = w.ArcStyle;
    const std::string& word = Alfa >= 0 ? R.Config.ObloukCCW : R.Config.ObloukCW;
    if (word.empty() || (style != 'A' && style != 'R' && style != 'P')) {
        ArcCenter(XYOf(S), XYOf(E), Alfa, C, Rad);
        return Chords(R, As3D(S), As3D(E), Alfa, C, Rad, With3D, R.Config.OdchylkaSecny);
    }
    // The arc rule (formats/ArcRule.h), in this writer's arithmetic: an arc flatter than
    // its limit is a straight move to the control, a tiny one short moves along it.
    Extended sh, ch;
    bool flat, tiny = false;
    if (double shd, chd; QuickHalfAngle(w, S, E, Alfa, shd, chd, flat)) {
        sh = shd;
        ch = chd;
    } else {
        // The radius as ArcCenter gives it, from the same sine of the half angle. The
        // cosine of the half angle from SinCos is within an ulp or two of the
        // library's: the library decides only where that could tip the comparison.
        const Extended resolution = w.Resolution, half = w.FlatHalf;
        SinCos(std::fabs(Alfa) / 2, sh, ch);
        Rad = Dist(XYOf(S), XYOf(E)) / (2 * sh);
        const Extended sagitta = Rad * (1 - ch);
        flat = std::fabs(sagitta - half) > std::fabs(Rad) * 0x1p-56L + std::fabs(sagitta) * 0x1p-56L
                   ? sagitta < half
                   : ArcFlat(Rad, Alfa, resolution);
        flat = flat || !std::isfinite(Rad);
        tiny = ArcTiny(Rad, resolution);
    }
    if (flat) {
        if constexpr (With3D)
            return NcMoveXYZ(R, false, E);
        else
            return NcMoveXY(R, false, E);
    }
    if (tiny) {
        const int n = ArcTinyMoves(Rad, Alfa);
        int k = 0;
        return ArcPieces(XYOf(S), XYOf(E), Alfa, n, [&](const Osy&, const Osy& B, Extended) {
            ++k;
            if constexpr (With3D)
                NcMoveXYZ(R, false, k == n ? E : Osy3D{B.x, B.y, S.z + (E.z - S.z) * k / n});
            else
                NcMoveXY(R, false, B);
        });
    }
    // Numbers the program's readers refuse (beyond the drawing's range) go as short moves
    // along the arc; so do those GRBL's arc routine takes off the arc by more than 0.001 mm
    // as they are written (told below): possible beyond the bound, and anywhere in the
    // radius form, whose centre floats lose on the chord's normal.
    Osy Cf;
    Extended Rf;
    ArcCenter(XYOf(S), XYOf(E), Alfa, Cf, Rf);
    const Extended reach = ArcReach(XYOf(S), XYOf(E), Cf, Rf);
    if (!(reach < MaxDrawCoord)) return Chords(R, As3D(S), As3D(E), Alfa, Cf, Rf, With3D, ArcMovesSag);
    const bool floatsTell = style == 'P' || !FloatsSure(w, reach, Rf);
    // The arc as two arcs on its circle, meeting half way.
    const auto halves = [&] {
        const Extended a = Angle(Cf, XYOf(S)) + Alfa / 2;
        P M;
        M.x = Cf.x + Rf * std::cos(a);
        M.y = Cf.y + Rf * std::sin(a);
        if constexpr (With3D) M.z = (S.z + E.z) / 2;
        const Extended half = Alfa / 2;
        Arc(R, S, M, half);
        Arc(R, M, E, half);
    };
    // More than a half circle, and a radius word near a half circle, are two arcs:
    // a radius word names the shorter arc, and a full circle ends where it starts.
    const Extended pi = 3.14159265358979323846L;
    if (std::fabs(Alfa) > pi + CoordTol || (style == 'P' && std::fabs(Alfa) > pi - 0.01L)) return halves();
    TNcNumber xn, yn, zn;
    if (!ArcEndWords(R, w, E, xn, yn, zn)) return;
    const TNcRun::TSteps es = StepsOf(xn, yn);
    const TNcRun::TWrittenPt kept = R.LastWritten;
    TNcRun::TSteps ss;
    const int start = ArcStart(R, S, E, es, ss);
    // Where the control stands and where the arc ends, as written.
    Osy s, e;
    WrittenEnds(R, S, E, start, ss, es, xn, yn, s, e);
    TNcNumber in, jn;
    bool centred = false;
    if (style != 'P' && StepsDecide(w, ss, es)) {
        const int64_t sx = SignedSteps(ss.NegX, ss.X), sy = SignedSteps(ss.NegY, ss.Y);
        const int64_t ex = SignedSteps(es.NegX, es.X), ey = SignedSteps(es.NegY, es.Y);
        centred = (sx != ex || sy != ey) &&
                  CentreWordsAt(R, double(sx) / w.UpD, double(sy) / w.UpD, double(ex - sx) / w.UpD,
                                double(ey - sy) / w.UpD, Alfa, double(sh), double(ch), style == 'A', in, jn);
    }
    if (!centred && style == 'P')
        NcCoord(R, in, !SamePt(s, e) ? Dist(s, e) / (2 * sh) : Rad);
    else if (!centred)
        CentreWordsOf(R, S, E, Alfa, s, e, double(sh), double(ch), in, jn);
    const bool ccw = Alfa >= 0;
    if (floatsTell && !FloatsHold(R, XYOf(S), ccw, xn, yn, in, style == 'P' ? nullptr : &jn))
        return Chords(R, As3D(S), As3D(E), Alfa, Cf, Rf, With3D, ArcMovesSag);
    // The arc a control makes of these words, against the drawn one: where it strays
    // (a radius word near a half circle, whose centre moves far with the rounding of
    // the ends; a coarse last decimal) it goes in halves or as short moves.
    const TDrawnArc drawn{XYOf(S), XYOf(E), Cf, Rf, Alfa};
    const TMadeArc made =
        style == 'P' ? ArcByRadius(s, e, WordValue(w, in, true), ccw)
                     : ArcByCentre(s, e,
                                   style == 'A' ? Osy{WordValue(w, in), WordValue(w, jn)}
                                                : Osy{s.x + WordValue(w, in), s.y + WordValue(w, jn)},
                                   ccw);
    if (!ArcHolds(drawn, made)) {
        R.LastWritten = kept;
        if (ArcInstead(drawn, made).Go == TArcGo::Halves) return halves();
        return Chords(R, As3D(S), As3D(E), Alfa, Cf, Rf, With3D, ArcMovesSag);
    }
    PutArcLine(R, w, ccw, E, xn, yn, zn, in, style == 'P' ? nullptr : &jn);
}



// The start and twice the radius (chord / 2 Sh each) together stay below the reach GRBL
// holds by bound, with a margin, in double, and the radius within the bound's: the
// arc's numbers are then held. The rest goes to ArcGeneral, which runs GRBL's routine.
template <class P>
inline bool SurelyHeld(const TNcWords& W, const P& S, const P& E, double Sh) {
    const double room = W.ArcSureD * 0.999 - std::max(std::fabs(double(S.x)), std::fabs(double(S.y)));
    const double dx = double(E.x - S.x), dy = double(E.y - S.y), chord2 = dx * dx + dy * dy;
    // The centre and the end lie within the radius and its double from the start: twice
    // the radius (chord / Sh) within the room.
    const double lo = 2 * double(GrblSureRadiusMin) * 1.001 * Sh, hi = 2 * double(GrblSureRadiusMax) * 0.999 * Sh;
    return room > 0 && chord2 < Sh * Sh * room * room && chord2 > lo * lo && chord2 < hi * hi;
}

// How an arc is written: by ArcGeneral, as a straight move (flatter than the arc rule's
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

// The rest of a quick plane arc that moves to the end of steps Es: its written start,
// centre words, the end's texts (SetEnd) and the line.
template <class F>
inline void QuickArcLine(TNcRun& R, const TNcWords& w, const Osy& S, const Osy& E, bool Ccw,
                                                const Extended& Alfa, double sh, double ch, const TNcRun::TSteps& es,
                                                F&& SetEnd) {
    TNcRun::TSteps ss;
    const int start = ArcStart(R, S, E, es, ss);
    // The run's own centre texts: an arc's pair made afresh costs more than its words.
    TNcNumber &in = R.ArcI, &jn = R.ArcJ;
    bool centred = false;
    if (StepsDecide(w, ss, es)) {
        const int64_t sx = SignedSteps(ss.NegX, ss.X), sy = SignedSteps(ss.NegY, ss.Y);
        const int64_t ex = SignedSteps(es.NegX, es.X), ey = SignedSteps(es.NegY, es.Y);
        centred = (sx != ex || sy != ey) && CentreStepsAt(w, double(sx), double(sy), double(ex - sx), double(ey - sy),
                                                          Ccw, sh, ch, w.ArcStyle == 'A', in, jn);
    }
    // The end's texts are not read there: its steps are quick.
    if (!centred) CentreWordsSlow(R, S, E, Alfa, start, ss, es, R.LastX, R.LastY, sh, ch, in, jn);
    SetEnd();
    TLine line(R);
    // The usual line: its nine pieces sixteen bytes each at most, tested once.
    const auto short16 = [](const TNcNumber& N) { return N.Len - 1 < 16; };
    // The same eight pieces either way; the quick way copies each in one piece.
    const auto pieces = [&](auto&& Put) {
        Put(w.ArcX[Ccw]);
        Put(R.LastX);
        Put(w.SepY);
        Put(R.LastY);
        Put(w.SepI);
        Put(in);
        Put(w.SepJ);
        Put(jn);
    };
    if (w.ArcLineShort && line.Roomy(9 * 16) && short16(R.LastX) && short16(R.LastY) && short16(in) &&
        short16(jn)) {
        pieces([&](const auto& X) { line.PutShort(X); });
        line.PutShort(w.EndFeed);
        line.End(std::string_view());
    } else {
        pieces([&](const auto& X) { line.Put(X); });
        line.End(w.EndFeed);
    }
    R.ForceMove = false;
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, E);
}

// A plane arc without a multiplier whose end the quick rounding writes, after the
// last move's quick texts: its end told from the last move by steps, its texts made
// where they are kept. False (nothing written, nothing changed) for any other.
inline bool QuickArcXY(TNcRun& R, const TNcWords& w, const Osy& S, const Osy& E, bool Ccw,
                                              const Extended& Alfa, double sh, double ch) {
    TNcRun::TSteps es;
    if (!w.UnitMult || !R.LastX.Quick || !R.LastY.Quick || !PointSteps(w, E, es)) return false;
    if (R.LastX.SameScaled(es.NegX, es.X) && R.LastY.SameScaled(es.NegY, es.Y) && !R.ForceMove) return true;
    QuickArcLine(R, w, S, E, Ccw, Alfa, sh, ch, es, [&] {
        SetNcScaled(R.LastX, w.Decimals, es.NegX, es.X);
        SetNcScaled(R.LastY, w.Decimals, es.NegY, es.Y);
    });
    return true;
}

// An arc in the usual case, in double: centre words A or R, an angle up to a half
// circle whose half-angle sine and cosine double decides. The rest goes to
// ArcGeneral, which writes the same words.
// This second way, and the quick rounding of MoveXY, are kept for what bench_nc's
// BM_ExportNc/1000000 shows (every fourth segment an arc): the export took 77-89 ms
// this way against 88-114 ms with every arc and plane move through the general code
// (84-95 ms with only the arcs through ArcGeneral), the same bytes written.
template <class P>
void Arc(TNcRun& R, const P& S, const P& E, const Extended& Alfa) {
    constexpr bool With3D = std::is_same_v<P, Osy3D>;
    const TNcWords& w = Words(R);
    // The sign from its bit: wherever the arc goes on from here its angle is neither
    // zero nor a NaN (ArcGeneral takes those, whatever this says).
    const bool ccw = !NcSignBit(Alfa);
    double sh, ch;
    const TArcPath way = ArcPath(w, S, E, Alfa, ccw, sh, ch);
    if (way == TArcPath::General) return ArcGeneral(R, S, E, Alfa);
    if (way == TArcPath::Flat) {
        if constexpr (With3D)
            return NcMoveXYZ(R, false, E);
        else
            return NcMoveXY(R, false, E);
    }
    if constexpr (!With3D)
        if (QuickArcXY(R, w, S, E, ccw, Alfa, sh, ch)) return;
    TNcNumber xn, yn, zn;
    if (!ArcEndWords(R, w, E, xn, yn, zn)) return;
    const TNcRun::TSteps es = StepsOf(xn, yn);
    TNcRun::TSteps ss;
    const int start = ArcStart(R, S, E, es, ss);
    TNcNumber in, jn;
    bool centred = false;
    if (StepsDecide(w, ss, es)) {
        const int64_t sx = SignedSteps(ss.NegX, ss.X), sy = SignedSteps(ss.NegY, ss.Y);
        const int64_t ex = SignedSteps(es.NegX, es.X), ey = SignedSteps(es.NegY, es.Y);
        centred = (sx != ex || sy != ey) && CentreStepsAt(w, double(sx), double(sy), double(ex - sx), double(ey - sy),
                                                          ccw, sh, ch, w.ArcStyle == 'A', in, jn);
    }
    if (!centred) CentreWordsSlow(R, S, E, Alfa, start, ss, es, xn, yn, sh, ch, in, jn);
    PutArcLine(R, w, ccw, E, xn, yn, zn, in, &jn);
}

}  // namespace

void TNcText::Grow(size_t N) {
    // The first room is small, so a program of a few lines does not take a megabyte;
    // a program that outgrows it is long, and gets a whole flush block at once rather
    // than copying itself on every doubling.
    const size_t cap = std::max({Cap == 0 ? FirstRoom : FlushSize + LineRoom, Len + N});
    std::unique_ptr<char[]> data(new char[cap]);
    if (Len) std::memcpy(data.get(), Data.get(), Len);
    Data = std::move(data);
    Cap = cap;
}

void TNcRun::Flush() {
    if (Out.Size() > 0) {
        if (!WriteFailed && (!Files || !Files->Append(Out.View()))) WriteFailed = true;
        Out.Clear();
    }
}

void TNcRun::HandOn() {
    Flush();
    // The program is long: the next block gets its whole room at once rather than by
    // doubling from the first room.
    Out.Room(FlushSize + LineRoom);
}

void WriteNcLine(TNcRun& R, const std::string& Text) {
    if (Text.empty()) return;
    TLine line(R);
    line.Put(Text);
    line.End(Words(R).EndRapid);
}

void WriteNcRawLine(TNcRun& R, const std::string& Text) {
    R.Out.Append(Text);
    R.Out.Append("\r\n");
    if (R.Out.Size() >= FlushSize) R.HandOn();
}

std::string NcComment(const TNcRun& R, const std::string& Text) {
    if (R.Config.OddelovacKomentare.empty()) return "";
    // A comment that closes: a text holding its delimiters (a tool or file name with
    // brackets) would end it early and leave the rest to the control as words. That
    // bracket form is what the controls of small machines read, and GRBL takes every
    // byte above 127 as a real-time command (coolant, overrides), inside a comment too:
    // there the text is kept to ASCII.
    std::string t = R.Config.UkonceniKomentare.empty() ? Text : NcAsciiText(Text);
    for (char& ch : t)
        if (ch == '\r' || ch == '\n' ||
            (!R.Config.UkonceniKomentare.empty() && (R.Config.UkonceniKomentare.find(ch) != std::string::npos ||
                                                     R.Config.OddelovacKomentare.find(ch) != std::string::npos)))
            ch = ' ';
    return R.Config.OddelovacKomentare + t + R.Config.UkonceniKomentare;
}

std::string_view NcCoord(const TNcRun& R, TNcNumber& Out, Extended V) {
    FormatNcNumber(Out, R.Config.DesetinnychMistSouradnic, V * R.Config.NasobitelSouradnic);
    return Out.View();
}


std::string NcCoord(const TNcRun& R, Extended V) {
    TNcNumber n;
    return std::string(NcCoord(R, n, V));
}

namespace {
void Dwell(TNcRun& R, Extended Time) {
    const TGcodeConfig& c = R.Config;
    if (Time > CoordTol && !c.UrceniProdlev.empty())
        WriteNcLine(R, c.UrceniProdlev + c.OddelovacSouradnic +
                           FormatNcNumber(c.DesetinnychMistProdlev, Time * c.NasobitelProdlev) + c.OddelovacPrikazu);
}
}  // namespace

void NcSpindle(TNcRun& R, Extended Speed, Extended Dwell_) {
    const TGcodeConfig& c = R.Config;
    if (std::fabs(Speed) <= CoordTol) {
        if (!c.VypnoutVreteno.empty() && R.SpindleOn) WriteNcLine(R, c.VypnoutVreteno + c.OddelovacPrikazu);
        R.SpindleOn = false;
    } else if (Speed != R.LastSpeed) {
        if (!c.UrceniOtacek.empty())
            WriteNcLine(R, c.UrceniOtacek + FormatNcNumber(c.DesetinnychMistOtacek, Speed * c.NasobitelOtacek) +
                               c.OddelovacPrikazu);
        if (!c.ZapnoutVretenoDoprava.empty()) WriteNcLine(R, c.ZapnoutVretenoDoprava + c.OddelovacPrikazu);
        Dwell(R, Dwell_);
        R.SpindleOn = true;
    }
    R.LastSpeed = Speed;
}

void NcCoolant(TNcRun& R, int Kind, Extended Dwell_) {
    const TGcodeConfig& c = R.Config;
    if (Kind == Zadne) {
        if (!c.VypnoutVsechnoChlazeni.empty() && R.CoolantState != 0) {
            WriteNcLine(R, c.VypnoutVsechnoChlazeni + c.OddelovacPrikazu);
            R.CoolantState = 0;
        }
        return;
    }
    const std::string& word = Kind == Vzduch ? c.ZapnoutVzduchoveChlazeni
                              : Kind == Mlha ? c.ZapnoutMlhoveChlazeni
                                             : c.ZapnoutKapalinoveChlazeni;
    if (!word.empty() && R.CoolantState != Kind) {
        WriteNcLine(R, word + c.OddelovacPrikazu);
        R.CoolantState = Kind;
    }
    Dwell(R, Dwell_);
}

void NcFeed(TNcRun& R, bool Plunge, Extended Feed) {
    const TGcodeConfig& c = R.Config;
    const std::string& word = Plunge ? c.RychlostZapichu : c.RychlostPosuvu;
    if (word.empty()) {
        R.LastFeed.clear();
        JoinFeedEnd(R);
        return;
    }
    // Every pass of every path sets its feeds: the words of the last feed of each
    // kind are kept for the next one of the same value.
    TNcRun::TFeedWords& made = R.FeedWords[Plunge];
    if (!made.Set || !SameValue(made.Feed, Feed)) {
        // A pocket's every path asks again for the feed its tool lacks: the line said
        // for this layer is in the list already.
        if (made.Refused && made.RefusedLayer == R.CurLayer && SameValue(made.RefusedFeed, Feed)) return;
        const std::string value = FormatNcNumber(c.DesetinnychMistRychlosti, Feed * c.NasobitelRychlosti);
        // A feed of zero stops the control and a negative one is no feed at all: the
        // feed in force stays and the user learns which layer lacks one.
        if (!(Feed > 0) || value.find_first_not_of("0.") == std::string::npos) {
            R.Error("Vrstva " + std::to_string(R.CurLayer) + ": posuv " + value + " není kladný, nezapsán");
            made.Refused = true;
            made.RefusedLayer = R.CurLayer;
            made.RefusedFeed = Feed;
            return;
        }
        made.Text = word + value + NcComment(R, Plunge ? "zapich" : "posuv");
        made.Feed = Feed;
        made.Set = true;
    }
    if (R.LastFeed != made.Text) {
        R.LastFeed = made.Text;
        JoinFeedEnd(R);
    }
    if (c.StylPosuvu == 0) WriteNcLine(R, R.LastFeed);
}

void NcMoveZ(TNcRun& R, bool Rapid, Extended Z) {
    const TNcWords& w = Words(R);
    TNcRun::TZText* z = R.ZTexts;
    if (!(z[0].Set && SameValue(z[0].Z, Z))) {
        if (z[1].Set && SameValue(z[1].Z, Z)) {
            z = &R.ZTexts[1];
        } else {
            z = &R.ZTexts[R.ZTextNext];
            R.ZTextNext ^= 1;
            z->Set = true;
            z->Z = Z;
            Coord(w, z->Text, Z);
        }
    }
    const TNcNumber& zn = z->Text;
    if (zn.Same(R.LastZ) && !R.ForceMove) return;
    TLine line(R);
    line.Put(w.MoveZ[Rapid]);
    line.Put(zn);
    line.End(Rapid ? w.EndRapid : w.EndFeed);
    R.ForceMove = false;
    R.LastZ.Set(zn);
}

namespace {
// The plane move of NcMoveXY, and of the cut along a polyline's segments within its
// loop.
inline void MoveXY(TNcRun& R, bool Rapid, const Osy& P) {
    const TNcWords& w = Words(R);
    // The usual: no multiplier, both texts and those of the last move from the quick
    // rounding, told apart by their steps, each made once where it is kept (the
    // benchmark that pays for this copy: see Arc).
    double xd, yd;
    bool negx, negy;
    if (uint64_t nx, ny; w.UnitMult && R.LastX.Quick && R.LastY.Quick && NcExtToDouble(P.x, xd, negx) &&
                         NcExtToDouble(P.y, yd, negy) && QuickNcScaled(w.Decimals, xd, nx) &&
                         QuickNcScaled(w.Decimals, yd, ny)) {
        if (R.LastX.SameScaled(negx, nx) && R.LastY.SameScaled(negy, ny) && !R.ForceMove) return;
        SetNcScaled(R.LastX, w.Decimals, negx, nx);
        SetNcScaled(R.LastY, w.Decimals, negy, ny);
    } else {
        TNcNumber xn, yn;
        FormatNcNumber(xn, w.Decimals, w.UnitMult ? P.x : P.x * w.Mult);
        FormatNcNumber(yn, w.Decimals, w.UnitMult ? P.y : P.y * w.Mult);
        if (xn.Same(R.LastX) && yn.Same(R.LastY) && !R.ForceMove) return;
        R.LastX.Set(xn);
        R.LastY.Set(yn);
    }
    TLine line(R);
    // The usual line: five pieces of sixteen bytes at most, tested once.
    if (w.MoveLineShort && !(Rapid && R.APending) && line.Roomy(5 * 16) && R.LastX.Len - 1 < 16 &&
        R.LastY.Len - 1 < 16) {
        line.PutShort(w.MoveX[Rapid]);
        line.PutShort(R.LastX);
        line.PutShort(w.SepY);
        line.PutShort(R.LastY);
        line.PutShort(Rapid ? w.EndRapid : w.EndFeed);
        line.End(std::string_view());
        R.ForceMove = false;
        R.MoveFrom.Set = true;
        CopyXY(R.MoveFrom.Pt, P);
        return;
    }
    line.Put(w.MoveX[Rapid]);
    line.Put(R.LastX);
    line.Put(w.SepY);
    line.Put(R.LastY);
    if (Rapid && R.APending && !R.Config.SouradniceA.empty()) {
        TNcNumber an;
        FormatNcNumber(an, R.Config.DesetinnychMistSouradnic, R.Tool().AngleA);
        line.Put(w.SepA);
        line.Put(an);
        R.APending = false;
    }
    line.End(Rapid ? w.EndRapid : w.EndFeed);
    R.ForceMove = false;
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, P);
}
}  // namespace

void NcMoveXY(TNcRun& R, bool Rapid, const Osy& P) { MoveXY(R, Rapid, P); }

void NcCutXY(TNcRun& R, const Osy& Start, const TPlineSeg* Seg, int32_t N) {
    // The points are passed where they lie: a copy of 80-bit values read back at once
    // stalls the loads that follow.
    const Osy* prev = &Start;
    for (int32_t i = 0; i < N; ++i) {
        if (NcStraight(Seg[i].Alfa))
            MoveXY(R, false, Seg[i].E);
        else
            Arc(R, *prev, Seg[i].E, Seg[i].Alfa);
        prev = &Seg[i].E;
    }
}

void NcMoveXYZ(TNcRun& R, bool Rapid, const Osy3D& P) {
    const TNcWords& w = Words(R);
    TNcNumber xn, yn, zn;
    Coord(w, xn, P.x);
    Coord(w, yn, P.y);
    Coord(w, zn, P.z);
    if (xn.Same(R.LastX) && yn.Same(R.LastY) && zn.Same(R.LastZ) && !R.ForceMove) return;
    TLine line(R);
    line.Put(w.MoveX[Rapid]);
    line.Put(xn);
    line.Put(w.SepY);
    line.Put(yn);
    line.Put(w.SepZ);
    line.Put(zn);
    line.End(Rapid ? w.EndRapid : w.EndFeed);
    R.ForceMove = false;
    R.LastX.Set(xn);
    R.LastY.Set(yn);
    R.LastZ.Set(zn);
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, P);
}

void NcArcXY(TNcRun& R, const Osy& Start, const Osy& End, const Extended& Alfa) { Arc(R, Start, End, Alfa); }

void NcArcXYZ(TNcRun& R, const Osy3D& Start, const Osy3D& End, const Extended& Alfa) { Arc(R, Start, End, Alfa); }
