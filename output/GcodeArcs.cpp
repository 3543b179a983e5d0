#include "output/GcodeArcs.h"

namespace GcodeArc {

template <class P>
TArcWay TGcodeArcs<P>::Way(const TDrawnArc& D, const P& S, const P& E) {
    const TNcWords& w = R.Words;
    const Extended& Alfa = D.Alfa;
    const char style = w.ArcStyle;
    const std::string& word = Alfa >= 0 ? R.Config.ObloukCCW : R.Config.ObloukCW;
    RadiusWord = style == 'P';
    if (word.empty() || (style != 'A' && style != 'R' && style != 'P'))
        return {TArcGo::Moves, ArcChordCount(D.Rad, Alfa, R.Config.OdchylkaSecny), TArcSpacing::Turns};
    // The rule's flat and tiny arcs in this writer's arithmetic.
    Extended Rad = 0;
    bool flat, tiny = false;
    if (double shd, chd; QuickHalfAngle(w, S, E, Alfa, shd, chd, flat)) {
        Sh = shd;
        Ch = chd;
    } else {
        // The radius as ArcCenter gives it, from the same sine of the half angle. The
        // cosine of the half angle from SinCos is within an ulp or two of the
        // library's: the library decides only where that could tip the comparison.
        const Extended resolution = w.Resolution, half = w.FlatHalf;
        SinCos(std::fabs(Alfa) / 2, Sh, Ch);
        Rad = Dist(XYOf(S), XYOf(E)) / (2 * Sh);
        const Extended sagitta = Rad * (1 - Ch);
        flat = std::fabs(sagitta - half) > std::fabs(Rad) * 0x1p-56L + std::fabs(sagitta) * 0x1p-56L
                   ? sagitta < half
                   : ArcFlat(Rad, Alfa, resolution);
        flat = flat || !std::isfinite(Rad);
        tiny = ArcTiny(Rad, resolution);
    }
    if (flat) return {TArcGo::Line, 1};
    if (tiny) return {TArcGo::Moves, ArcTinyMoves(Rad, Alfa)};
    // Numbers the program's readers refuse (beyond the drawing's range) go as short moves
    // along the arc; so do those GRBL refuses or its arc routine takes off the arc by
    // more than 0.001 mm as they are written (told in Words): possible beyond the bound,
    // and anywhere in the radius form, whose centre floats lose on the chord's normal.
    const Extended reach = ArcReach(XYOf(S), XYOf(E), D.C, D.Rad);
    if (!(reach < MaxDrawCoord)) return {TArcGo::Moves, ArcChordCount(D.Rad, Alfa, ArcMovesSag), TArcSpacing::Turns};
    FloatsTell = RadiusWord || !FloatsSure(w, reach, D.Rad);
    // More than a half circle, and a radius word near a half circle, are two arcs: a
    // radius word names the shorter arc, and a full circle ends where it starts.
    const Extended pi = 3.14159265358979323846L;
    if (std::fabs(Alfa) > pi + CoordTol || (RadiusWord && std::fabs(Alfa) > pi - 0.01L)) return {TArcGo::Halves, 2};
    return {};
}

template <class P>
TArcSay TGcodeArcs<P>::Words(const TDrawnArc& D, const P& S, const P& E, int K, TMadeArc& Made) {
    if (K > 0) return TArcSay::NoMore;
    const TNcWords& w = R.Words;
    const Extended& Alfa = D.Alfa;
    const char style = w.ArcStyle;
    if (!ArcEndWords(R, w, E, Xn, Yn, Zn)) return TArcSay::Nothing;
    const TNcRun::TSteps es = StepsOf(Xn, Yn);
    Kept = R.LastWritten;
    TNcRun::TSteps ss;
    const int start = ArcStart(R, S, E, es, ss);
    // Where the control stands and where the arc ends, as written.
    Osy s, e;
    WrittenEnds(R, S, E, start, ss, es, Xn, Yn, s, e);
    bool centred = false;
    if (!RadiusWord && StepsDecide(w, ss, es)) {
        const int64_t sx = SignedSteps(ss.NegX, ss.X), sy = SignedSteps(ss.NegY, ss.Y);
        const int64_t ex = SignedSteps(es.NegX, es.X), ey = SignedSteps(es.NegY, es.Y);
        centred = (sx != ex || sy != ey) &&
                  CentreWordsAt(R, double(sx) / w.UpD, double(sy) / w.UpD, double(ex - sx) / w.UpD,
                                double(ey - sy) / w.UpD, Alfa, double(Sh), double(Ch), style == 'A', In, Jn);
    }
    if (!centred && RadiusWord)
        NcCoord(R, In, !SamePt(s, e) ? Dist(s, e) / (2 * Sh) : D.Rad);
    else if (!centred)
        CentreWordsOf(R, S, E, Alfa, s, e, double(Sh), double(Ch), In, Jn);
    Ccw = Alfa >= 0;
    // GRBL's test of the words and its arc routine, where the bound does not hold them:
    // words either refuses go as short moves.
    FloatsRefused = FloatsTell && !FloatsHold(R, XYOf(S), Ccw, Xn, Yn, In, RadiusWord ? nullptr : &Jn);
    if (FloatsRefused) return TArcSay::Refused;
    // The arc a control makes of these words, against the drawn one: where it strays (a
    // radius word near a half circle, whose centre moves far with the rounding of the
    // ends; a coarse last decimal) it goes in halves or as short moves.
    Made = RadiusWord ? ArcByRadius(s, e, WordValue(w, In, true), Ccw)
                      : ArcByCentre(s, e,
                                    style == 'A' ? Osy{WordValue(w, In), WordValue(w, Jn)}
                                                 : Osy{s.x + WordValue(w, In), s.y + WordValue(w, Jn)},
                                    Ccw);
    // Within the bound of GRBL's routine, its test of the words where they are coarser
    // than 0.001 mm: words it refuses go as the rule's refused ones do.
    if (!FloatsTell && !w.CentreSure && !FloatsHold(R, XYOf(S), Ccw, Xn, Yn, In, &Jn, GrblTakesArc)) {
        R.LastWritten = Kept;
        return TArcSay::Refused;
    }
    return TArcSay::Words;
}

template <class P>
TArcWay TGcodeArcs<P>::Instead(const TDrawnArc& D, const TMadeArc& Made) {
    if (FloatsRefused) return {TArcGo::Moves, ArcChordCount(D.Rad, D.Alfa, ArcMovesSag), TArcSpacing::Turns};
    TArcWay way = ArcInstead(D, Made);
    way.Spacing = TArcSpacing::Turns;
    return way;
}

template class TGcodeArcs<Osy>;
template class TGcodeArcs<Osy3D>;

}  // namespace GcodeArc
