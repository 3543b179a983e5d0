#include "formats/ArcRule.h"

namespace {

constexpr Extended TwoPi = 2 * GeomPi;

// How far P lies from the drawn arc: from its circle where P lies within the arc's span
// seen from its centre, else from the nearer end. Sides by cross products, in the arc's
// sense.
Extended OffDrawn(const TDrawnArc& D, const Osy& P) {
    const Extended px = P.x - D.C.x, py = P.y - D.C.y;
    const Extended sx = D.S.x - D.C.x, sy = D.S.y - D.C.y, ex = D.E.x - D.C.x, ey = D.E.y - D.C.y;
    const Extended sense = D.Alfa >= 0 ? 1 : -1;
    const Extended afterStart = sense * (sx * py - sy * px), beforeEnd = sense * (px * ey - py * ex);
    const Extended span = std::fabs(D.Alfa);
    const bool within = span >= TwoPi - CoordTol ? true
                        : span <= GeomPi     ? afterStart >= 0 && beforeEnd >= 0
                                             : !(afterStart < 0 && beforeEnd < 0);
    if (within) return std::fabs(std::hypot(px, py) - D.Rad);
    return std::min(Dist(P, D.S), Dist(P, D.E));
}

// The point of the made arc a fraction F along it.
Osy Along(const TMadeArc& M, Extended A0, Extended R0, Extended R1, Extended F) {
    const Extended a = A0 + M.Sweep * F, r = R0 + (R1 - R0) * F;
    return Osy{M.Centre.x + r * std::cos(a), M.Centre.y + r * std::sin(a)};
}

// How far the arc from Pen round Cg by the sweep to Eg strays from the drawn circle at
// most; its radius and sweep in R and Sweep.
Extended GridStray(const TDrawnArc& D, const Osy& Pen, const Osy& Cg, const Osy& Eg, Extended& R, Extended& Sweep) {
    const Extended Start = std::atan2(Pen.y - Cg.y, Pen.x - Cg.x);
    Sweep = std::atan2(Eg.y - Cg.y, Eg.x - Cg.x) - Start;
    Sweep += 2 * GeomPi * std::nearbyint((D.Alfa - Sweep) / (2 * GeomPi));
    R = std::hypot(Pen.x - Cg.x, Pen.y - Cg.y);
    // The move that then puts the pen on the end strays as far as the arc's end lies
    // from it. The stray is a sine of the angle round the circle: a sample every 1/16 of
    // the sweep finds its top within a hundredth of it.
    Extended Most = std::fabs(R - std::hypot(Eg.x - Cg.x, Eg.y - Cg.y));
    for (int k = 0; k <= 16; ++k) {
        const Extended a = Start + Sweep * k / 16;
        Most = std::max(Most, std::fabs(std::hypot(Cg.x + R * std::cos(a) - D.C.x, Cg.y + R * std::sin(a) - D.C.y) -
                                        D.Rad));
    }
    return Most;
}

}  // namespace

TGridArc ArcOnGrid(const TDrawnArc& D, const Osy& Pen, const Osy& Eg, Extended Units) {
    const Extended Step = 1 / Units;
    TGridArc g;
    const Osy Near{std::nearbyint(D.C.x * Units) / Units, std::nearbyint(D.C.y * Units) / Units};
    g.Centre = Near;
    g.Most = GridStray(D, Pen, Near, Eg, g.Radius, g.Sweep);
    // The nearest grid point is taken when its arc keeps within a fifth of a step.
    for (int i = -2; i <= 2 && g.Most > 0.2L * Step; ++i)
        for (int j = -2; j <= 2; ++j) {
            const Osy Cg{Near.x + i * Step, Near.y + j * Step};
            Extended r, sweep;
            const Extended m = GridStray(D, Pen, Cg, Eg, r, sweep);
            if (m < g.Most) g = TGridArc{Cg, r, sweep, m};
        }
    return g;
}

TMadeArc ArcByCentre(const Osy& At, const Osy& End, const Osy& Centre, bool Ccw) {
    TMadeArc m;
    m.At = At;
    m.End = End;
    m.Centre = Centre;
    const Extended ax = At.x - Centre.x, ay = At.y - Centre.y, ex = End.x - Centre.x, ey = End.y - Centre.y;
    if ((ax == 0 && ay == 0) || (ex == 0 && ey == 0)) return m;
    Extended t = std::atan2(ax * ey - ay * ex, ax * ex + ay * ey);
    // A turn so small that a control's test of it (GRBL's 5e-7) takes it for none is a
    // whole turn there.
    if (Ccw && t <= 5e-7L) t += TwoPi;
    if (!Ccw && t >= -5e-7L) t -= TwoPi;
    m.Sweep = t;
    m.Made = std::isfinite(t);
    return m;
}

TMadeArc ArcByRadius(const Osy& At, const Osy& End, Extended Radius, bool Ccw) {
    const Extended dx = End.x - At.x, dy = End.y - At.y, d2 = dx * dx + dy * dy;
    Extended h = 4 * Radius * Radius - d2;
    if (!(d2 > 0) || !(h >= 0)) {
        TMadeArc m;
        m.At = At;
        m.End = End;
        return m;
    }
    h = -std::sqrt(h) / std::sqrt(d2);
    if (Ccw) h = -h;
    if (Radius < 0) h = -h;
    return ArcByCentre(At, End, Osy{At.x + (dx - dy * h) / 2, At.y + (dy + dx * h) / 2}, Ccw);
}

TMadeArc ArcBySweep(const Osy& At, const Osy& Centre, Extended Sweep) {
    TMadeArc m;
    m.At = At;
    m.Centre = Centre;
    m.Sweep = Sweep;
    const Extended ax = At.x - Centre.x, ay = At.y - Centre.y, c = std::cos(Sweep), s = std::sin(Sweep);
    m.End = Osy{Centre.x + ax * c - ay * s, Centre.y + ax * s + ay * c};
    m.Made = (ax != 0 || ay != 0) && std::isfinite(Sweep) && Sweep != 0;
    return m;
}

TMadeArc ArcByAngles(const Osy& At, Extended Radius, Extended From, Extended To, bool Ccw) {
    const Osy C{At.x - Radius * std::cos(From), At.y - Radius * std::sin(From)};
    return ArcByCentre(At, Osy{C.x + Radius * std::cos(To), C.y + Radius * std::sin(To)}, C, Ccw);
}

Extended ArcStray(const TDrawnArc& D, const TMadeArc& M) {
    if (!M.Made) return INFINITY;
    const Osy end = M.Then ? M.ThenTo : M.End;
    const Extended rounding = std::max(Dist(M.At, D.S), Dist(end, D.E));
    const Extended r0 = Dist(M.At, M.Centre), r1 = Dist(M.End, M.Centre);
    const Extended a0 = std::atan2(M.At.y - M.Centre.y, M.At.x - M.Centre.x);
    Extended most = std::max(OffDrawn(D, M.At), OffDrawn(D, M.End));
    // Where the stray turns: to first order the radius going over plus the centre's
    // offset from the drawn one seen along the radius, |d| cos(a - phi) + k a, whose
    // slope is 0 where sin(a - phi) = k / |d|. Samples a quarter radian apart find a
    // stray the first order misses (an arc far off).
    const Extended dx = M.Centre.x - D.C.x, dy = M.Centre.y - D.C.y, d = std::hypot(dx, dy);
    const Extended span = std::fabs(M.Sweep), k = (r1 - r0) / M.Sweep;
    if (d > 0 && std::fabs(k) <= d) {
        const Extended phi = std::atan2(dy, dx), b = std::asin(k / d);
        for (const Extended a : {phi + b, phi + GeomPi - b}) {
            Extended t = std::fmod((a - a0) * (M.Sweep > 0 ? 1 : -1), TwoPi);
            if (t < 0) t += TwoPi;
            if (t <= span) most = std::max(most, OffDrawn(D, Along(M, a0, r0, r1, t / span)));
        }
    }
    const int n = std::max(4, int(std::ceil(span / 0.25L)));
    for (int i = 1; i < n; ++i) most = std::max(most, OffDrawn(D, Along(M, a0, r0, r1, Extended(i) / n)));
    if (M.Then)
        for (int i = 1; i <= 4; ++i) {
            const Extended f = Extended(i) / 4;
            most = std::max(most, OffDrawn(D, Osy{M.End.x + (M.ThenTo.x - M.End.x) * f,
                                                  M.End.y + (M.ThenTo.y - M.End.y) * f}));
        }
    return most - rounding;
}

TArcWay ArcWay(const TArcControl& Ctl, const TDrawnArc& D) {
    if (std::fabs(D.Alfa) > Ctl.HalvesAbove) return {TArcGo::Halves, 2};
    if (Ctl.FlatLine && ArcFlat(D.Rad, D.Alfa, Ctl.Step)) return {TArcGo::Line, 1};
    if (ArcBeyondRange(D.C, D.Rad)) return {TArcGo::Moves, ArcChordCount(D.Rad, D.Alfa, ArcMovesSag)};
    if (ArcTiny(D.Rad, Ctl.Step)) return {TArcGo::Moves, ArcTinyMoves(D.Rad, D.Alfa)};
    return {};
}

TArcWay ArcInstead(const TDrawnArc& D, const TMadeArc& M) {
    if (M.Made && std::fabs(D.Alfa) >= GeomPi / 8) return {TArcGo::Halves, 2};
    return {TArcGo::Moves, ArcChordCount(D.Rad, D.Alfa, ArcMovesSag)};
}
