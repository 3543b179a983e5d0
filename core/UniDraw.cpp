/*
 * Maps world coordinates to canvas pixels and draws dots, marks, lines, circles, arcs, rectangles
 * and snap marks, each tested against the visible window grown by half the pen width. Lines go
 * through ClipAndDraw, which cuts a segment to that window with ClipSegToRect before mapping it.
 * Circles too big for the canvas's ellipse, and all arcs, become chords that stay within a
 * fraction of a pixel of the curve. TChainPainter collects consecutive visible chords of a
 * polyline into one Polyline call, flushing on Start, on a chord that leaves the window and on
 * destruction, and recycles its point buffers through a static spare list. Most routines read
 * Glob's zoom, window and scale, and DrawArc briefly clears Glob.Arrow so that only its last chord
 * gets an arrowhead.
 */
#include "core/UniDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Glob.h"
#include "core/UniGeom.h"

// Only DrawOsnapMark reads this canvas, and it draws nothing while it is null.
TCanvas* MainCanvas = nullptr;

namespace {
// Upper bound of chords per circle or arc: a corrupt radius must not hang the redraw.
constexpr int64_t MaxChords = 100000;

// The visible window grown by W/2 on every side.
void GrownWindow(Extended W, Osy& Min, Osy& Max) {
    // With W = 0.5 the window grows by 0.25 on each side, so a point up to half a pen width
    // outside still counts as visible.
    Min = {Glob.ZoomMin.x - W / 2, Glob.ZoomMin.y - W / 2};
    Max = {Glob.ZoomMax.x + W / 2, Glob.ZoomMax.y + W / 2};
}

bool InWindow(const Osy& P, const Osy& Min, const Osy& Max) {
    return P.x >= Min.x && P.x <= Max.x && P.y >= Min.y && P.y <= Max.y;
}

bool BoxMeets(const Osy& BMin, const Osy& BMax, const Osy& Min, const Osy& Max) {
    return BMin.x <= Max.x && BMax.x >= Min.x && BMin.y <= Max.y && BMax.y >= Min.y;
}

void Arrowhead(TCanvas* Canv, const Osy& P1, const Osy& P2, TPoint Q1, TPoint Q2) {
    // Arrowheads appear only with Glob.Arrow set and in the vDir or vSort view.
    if (!Glob.Arrow || (Glob.View != vDir && Glob.View != vSort)) return;
    // A segment no more than 8 pixels long on both axes gets no head.
    if (std::abs(int64_t(Q2.X) - Q1.X) <= 8 && std::abs(int64_t(Q2.Y) - Q1.Y) <= 8) return;
    // Angle(P2, P1) points from the end back towards the start. The two 10-pixel wings lie 0.4 rad
    // either side of it, and their y is subtracted because pixel y grows downwards.
    Extended a = Angle(P2, P1);
    Canv->MoveTo(Q2.X + RoundPx(10 * std::cos(a - 0.4L)), Q2.Y - RoundPx(10 * std::sin(a - 0.4L)));
    Canv->LineTo(Q2.X, Q2.Y);
    Canv->LineTo(Q2.X + RoundPx(10 * std::cos(a + 0.4L)), Q2.Y - RoundPx(10 * std::sin(a + 0.4L)));
}

// The clipping shared by DrawLine and DrawLineGdi: Map turns a point into pixels.
template <class TMap>
void ClipAndDraw(const Osy& P1, const Osy& P2, const Osy& Min, const Osy& Max, TCanvas* Canv,
                 bool WithArrow, TMap Map) {
    auto line = [&](const Osy& A, const Osy& B, bool arrow) {
        TPoint a = Map(A), b = Map(B);
        Canv->MoveTo(a.X, a.Y);
        Canv->LineTo(b.X, b.Y);
        // The head goes only at B, the segment's true end, and only when the caller allows it.
        if (arrow && WithArrow) Arrowhead(Canv, A, B, a, b);
    };
    if (InWindow(P1, Min, Max) && InWindow(P2, Min, Max)) {
        line(P1, P2, true);
        return;
    }
    Osy pl, pb, pr, pt;
    bool l, b, r, t, inA, inB;
    ClipSegToRect(Min, Max, P1, P2, pl, pb, pr, pt, l, b, r, t, inA, inB);
    // No crossing flags means the segment misses the window entirely.
    if (!l && !b && !r && !t) return;
    // The crossing of one end that lies inside: top, else right, else bottom, else left.
    const Osy& cross = t ? pt : r ? pr : b ? pb : pl;
    // With P1 outside, the visible part runs from the crossing to P2 and keeps its head. With P2
    // outside, its real end is not shown, so the part to P1 gets no head.
    if (!inA && inB) {
        line(cross, P2, true);
    } else if (inA && !inB) {
        line(cross, P1, false);
    } else if (!inA && !inB) {
        // With both ends outside, the first and last crossings found, in the order left, bottom,
        // right, top, are joined. Fewer than two crossings, as when the segment only touches a
        // corner, draws nothing.
        const Osy* pts[4];
        int n = 0;
        if (l) pts[n++] = &pl;
        if (b) pts[n++] = &pb;
        if (r) pts[n++] = &pr;
        if (t) pts[n++] = &pt;
        if (n >= 2) line(*pts[0], *pts[n - 1], false);
    }
}

// Chord step of an arc of radius R whose chords stay within Tol of it.
Extended ChordStep(Extended R, Extended Tol) {
    // A chord spanning angle s lies R(1 - cos(s/2)) off the arc, so cos(s/2) = q. For R = 100 and
    // Tol = 0.25, q = 0.9975 and the step is about 0.141 rad. When Tol >= R, q <= 0 and the step
    // becomes pi.
    Extended q = (R - Tol) / R;
    if (!(q > 0)) return GeomPi;
    return 2 * std::atan(std::sqrt(std::max<Extended>(0, 1 - q * q)) / q);
}
}  // namespace

int32_t RoundPx(Extended V) { return RoundPxD(double(V)); }

// The zoom, window origin, window height and scale are copied once, as doubles. WorldToPixel
// builds a new map on every call, so it always sees the current Glob.
TPixelMap::TPixelMap()
    : Zx(double(Glob.ZoomMin.x)), Zy(double(Glob.ZoomMin.y)), Ox(double(Glob.OknoStart.x)),
      Oy(double(Glob.OknoStart.y)), H(double(Glob.Okno.y)), Scale(double(Glob.BoduNaMm)) {}

TPoint WorldToPixel(const Osy& P) { return TPixelMap()(P); }

// Pixel y counts down from the window's top. With BoduNaMm = 4, OknoStart = (10, 20) and Okno.y =
// 400, pixel (50, 220) maps to ZoomMin plus (10, 50). A zero scale returns ZoomMin instead of
// dividing.
Osy PixelToWorld(Extended X, Extended Y) {
    if (Glob.BoduNaMm == 0) return Glob.ZoomMin;
    return {Glob.ZoomMin.x + (X - Glob.OknoStart.x) / Glob.BoduNaMm,
            Glob.ZoomMin.y + (Glob.OknoStart.y + Glob.Okno.y - Y) / Glob.BoduNaMm};
}

void DrawDot(const Osy& P, TCanvas* Canv, float Opacity, Extended Width) {
    if (!Canv) return;
    Osy mn, mx;
    GrownWindow(Width, mn, mx);
    if (!InWindow(P, mn, mx)) return;
    TPoint q = WorldToPixel(P);
    Canv->PenStyle = TPenStyle::psSolid;
    Canv->BrushStyle = TBrushStyle::bsSolid;
    Canv->BrushColor = Canv->PenColor;
    Canv->Opacity = Opacity;
    Canv->BrushOpacity = Opacity;
    // Fills a disc about five pixels across in the pen colour, centred on q.
    Canv->Ellipse(q.X - 2, q.Y - 2, q.X + 3, q.Y + 3);
}

namespace {
// Does the visibility test and pen set-up shared by DrawPixel and DrawCross, and returns false
// when nothing should be drawn. Width serves both as the pen width and as the window margin.
bool MarkSetup(const Osy& P, int32_t Width, TCanvas* Canv, float Opacity, TPoint& Q) {
    if (!Canv) return false;
    Osy mn, mx;
    GrownWindow(Width, mn, mx);
    if (!InWindow(P, mn, mx)) return false;
    Q = WorldToPixel(P);
    Canv->PenStyle = TPenStyle::psSolid;
    Canv->PenWidth = Width;
    Canv->BrushStyle = TBrushStyle::bsSolid;
    Canv->BrushColor = Canv->PenColor;
    Canv->Opacity = Opacity;
    Canv->BrushOpacity = Opacity;
    return true;
}
}  // namespace

void DrawPixel(const Osy& P, int32_t Width, TCanvas* Canv, float Opacity) {
    TPoint q;
    if (!MarkSetup(P, Width, Canv, Opacity, q)) return;
    Canv->MoveTo(q.X, q.Y);
    Canv->LineTo(q.X + 1, q.Y + 1);
}

void DrawCross(const Osy& P, int32_t Width, TCanvas* Canv, float Opacity) {
    TPoint q;
    if (!MarkSetup(P, Width, Canv, Opacity, q)) return;
    // Draws a vertical stroke from 5 below to 5 above, then a horizontal one from 5 left to 5
    // right.
    Canv->MoveTo(q.X, q.Y + 5);
    Canv->LineTo(q.X + 1, q.Y - 5);
    Canv->MoveTo(q.X - 5, q.Y);
    Canv->LineTo(q.X + 5, q.Y);
}

void DrawLine(const Osy& P1, const Osy& P2, TCanvas* Canv, float Opacity, Extended Width) {
    if (!Canv) return;
    Canv->Opacity = Opacity;
    Osy mn, mx;
    GrownWindow(Width, mn, mx);
    ClipAndDraw(P1, P2, mn, mx, Canv, true, WorldToPixel);
}

void DrawLineGdi(const Osy& P1, const Osy& P2, TCanvas* Canv) {
    if (!Canv) return;
    // Points are already in pixels of this canvas's clip rectangle, and y is flipped so that 0 is
    // the bottom row.
    TRect cr = Canv->ClipRect();
    Extended w = cr.Width(), h = cr.Height();
    // The canvas is the preview's own: the main drawing area's offset in the window
    // (operations panel, icon bar) would push the sample out of the box.
    auto map = [h](const Osy& P) { return TPoint{RoundPx(P.x), RoundPx(h - 1 - P.y)}; };
    ClipAndDraw(P1, P2, Osy{0, 0}, Osy{w, h}, Canv, false, map);
}

void DrawCircle(const Osy& C, Extended R, TCanvas* Canv, float Opacity, Extended Width) {
    if (!Canv) return;
    Osy mn, mx;
    GrownWindow(Width, mn, mx);
    if (!BoxMeets({C.x - R, C.y - R}, {C.x + R, C.y + R}, mn, mx)) return;
    TPoint a = WorldToPixel({C.x - R, C.y - R});
    TPoint b = WorldToPixel({C.x + R, C.y + R});
    // The sum of the absolute pixel coordinates measures how far the ellipse reaches. At 10000 or
    // more it is drawn as chords instead.
    int64_t size = std::abs(int64_t(a.X)) + std::abs(int64_t(b.X)) + std::abs(int64_t(a.Y)) +
                   std::abs(int64_t(b.Y));
    if (size < 10000) {
        Canv->BrushStyle = TBrushStyle::bsClear;
        Canv->Opacity = Opacity;
        Canv->Ellipse(a.X, a.Y, b.X, b.Y);
        return;
    }
    // Too large for the canvas's ellipse: chords within a quarter pixel.
    if (!(R > 0) || !(Glob.BoduNaMm > 0)) return;
    // The tolerance is a quarter pixel in world units: with BoduNaMm = 10 it is 0.025.
    Extended step = ChordStep(R, 1 / (4 * Glob.BoduNaMm));
    // The chord count is clamped to 2..MaxChords, and the step is then recomputed so that exactly
    // n chords close the circle back at its start.
    Extended nf = std::nearbyint(Geom2Pi / step) + 1;
    int64_t n = std::clamp<Extended>(nf, 2, MaxChords);
    step = Geom2Pi / n;
    Osy prev{C.x + R, C.y};
    for (int64_t i = 1; i <= n; ++i) {
        Osy p{C.x + R * std::cos(i * step), C.y + R * std::sin(i * step)};
        DrawLine(prev, p, Canv, Opacity, Width);
        prev = p;
    }
}

namespace {
// The chords of the arc of a bulge segment within half a pixel; false when it cannot be
// seen. Worked in doubles: the pixels need no more, and the extended routines of the
// geometry cost a repaint of many arcs more than the rest of it.
struct TArcChords {
    // Holds the centre, the radius, the start angle seen from the centre, the signed angle per
    // chord and the number of chords.
    double Cx = 0, Cy = 0, R = 0, Start = 0, Step = 0;
    int64_t Count = 1;
};
bool ArcChords(const Osy& P1, const Osy& P2, Extended Alfa, const Osy& Min, const Osy& Max,
               TArcChords& A) {
    const double x1 = double(P1.x), y1 = double(P1.y), dx = double(P2.x) - x1, dy = double(P2.y) - y1;
    const double alfa = double(Alfa), a = std::fabs(alfa);
    const double t = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
    // With a chord of 10 and Alfa = pi/2, R = 10 / (2 sin(pi/4)), about 7.07.
    const double R = std::hypot(dx, dy) / (2 * std::sin(a / 2));
    // The centre lies off the chord's direction by half the angle the arc leaves over.
    const double e = alfa > 0 ? t + (M_PI - a) / 2 : t - (M_PI - a) / 2;
    const double ce = std::cos(e), se = std::sin(e);
    A.Cx = x1 + R * ce;
    A.Cy = y1 + R * se;
    A.R = R;
    if (!BoxMeets({A.Cx - R, A.Cy - R}, {A.Cx + R, A.Cy + R}, Min, Max)) return false;
    if (Glob.BoduNaMm > 0) {
        const double tol = 1 / (2 * double(Glob.BoduNaMm));
        // When the scale is not positive, or R is within the tolerance, Count stays 1 and the arc
        // becomes its chord.
        if (R > tol) {
            // Chords of angle 2 acos((R - tol) / R) stay within tol of the arc.
            const double step = 2 * std::acos((R - tol) / R);
            // With R = 100, tol = 0.05 and a = pi/2, the step is about 0.0632 rad and trunc(24.8)
            // + 1 gives 25 chords.
            const double c = std::trunc(a / step) + 1;
            A.Count = int64_t(std::clamp<double>(c, 1, double(MaxChords)));
        }
    }
    // The signed step makes the chords run from P1 towards P2 in the arc's own direction.
    A.Step = alfa / double(A.Count);
    // From the centre, the start point lies opposite the direction to the centre.
    A.Start = e + M_PI;
    return true;
}
}  // namespace

void DrawArc(const Osy& P1, const Osy& P2, Extended Alfa, TCanvas* Canv, float Opacity, Extended Width) {
    if (!Canv) return;
    Osy mn, mx;
    GrownWindow(Width, mn, mx);
    TArcChords A;
    if (!ArcChords(P1, P2, Alfa, mn, mx, A)) return;
    // Every chord but the last is drawn with arrows off, so the head appears only at the arc's
    // end. The caller's setting is restored afterwards.
    bool arrow = Glob.Arrow;
    Glob.Arrow = false;
    Osy prev = P1;
    for (int64_t i = 1; i <= A.Count; ++i) {
        const double angle = A.Start + double(i) * A.Step;
        Osy p{A.Cx + A.R * std::cos(angle), A.Cy + A.R * std::sin(angle)};
        if (i == A.Count) Glob.Arrow = arrow;
        DrawLine(prev, p, Canv, Opacity, Width);
        prev = p;
    }
    Glob.Arrow = arrow;
}

namespace {
// The point buffers of finished chains, reused: a redraw of many short polylines then
// allocates none per polyline.
std::vector<std::vector<TPoint>>& SpareRuns() {
    static std::vector<std::vector<TPoint>> Spare;
    return Spare;
}
}  // namespace

TChainPainter::TChainPainter(TCanvas* Canv, float Opacity, Extended Width)
    : Canv(Canv), Opacity(Opacity), Width(Width) {
    // Takes a buffer from the spare list when one is available.
    if (!SpareRuns().empty()) {
        Run = std::move(SpareRuns().back());
        SpareRuns().pop_back();
    }
    Osy mn, mx;
    GrownWindow(Width, mn, mx);
    MinX = double(mn.x);
    MinY = double(mn.y);
    MaxX = double(mx.x);
    MaxY = double(mx.y);
    // When arrowheads show, each segment is drawn on its own through DrawLine or DrawArc so that
    // each gets its head, and nothing is collected.
    Alone = Glob.Arrow && (Glob.View == vDir || Glob.View == vSort);
}

TChainPainter::~TChainPainter() {
    // Draws any pending run, then returns the emptied buffer to the spare list.
    Flush();
    Run.clear();
    SpareRuns().push_back(std::move(Run));
}

bool TChainPainter::Visible(const Osy& Min, const Osy& Max) const {
    return double(Min.x) <= MaxX && double(Max.x) >= MinX && double(Min.y) <= MaxY &&
           double(Max.y) >= MinY;
}

void TChainPainter::Start(const Osy& P) {
    // Flushing first keeps a new polyline from joining the previous one.
    Flush();
    Prev = P;
    PrevX = double(P.x);
    PrevY = double(P.y);
    PrevIn = InWindowD(PrevX, PrevY);
}

inline void TChainPainter::Chord(double X, double Y, const Osy& P) {
    const bool In = InWindowD(X, Y);
    // A chord with both ends inside is added to the run in pixels; its start point is added only
    // when the run is empty. Any other chord ends the run and is clipped through DrawLine.
    if (Canv && !Alone && PrevIn && In) {
        if (Run.empty()) Run.push_back(Map(PrevX, PrevY));
        const TPoint q = Map(X, Y);
        // Consecutive chords landing on the same pixel collapse into one point.
        if (!(q == Run.back())) Run.push_back(q);
    } else {
        Flush();
        DrawLine(Prev, P, Canv, Opacity, Width);
    }
    Prev = P;
    PrevX = X;
    PrevY = Y;
    PrevIn = In;
}

void TChainPainter::LineTo(const Osy& P) { Chord(double(P.x), double(P.y), P); }

void TChainPainter::ArcTo(const Osy& P, Extended Alfa) {
    if (Alone) {
        DrawArc(Prev, P, Alfa, Canv, Opacity, Width);
        Prev = P;
        return;
    }
    // An arc that bulges less than half a pixel off its chord is drawn as the chord, as
    // its chords below would be: small arcs (a font's outlines) need no centre.
    if (Glob.BoduNaMm > 0) {
        const double a = std::fabs(double(Alfa));
        const double half = std::hypot(double(P.x) - PrevX, double(P.y) - PrevY) / 2;
        // An arc bulges half its chord times tan(a/4) off that chord. A chord of 2 with a = 0.1
        // bulges 0.025, under the 0.05 limit at BoduNaMm = 10, so it is drawn straight. The test
        // is made only for sweeps under a full turn.
        if (a < 2 * M_PI && half * std::tan(a / 4) < 1 / (2 * double(Glob.BoduNaMm))) {
            LineTo(P);
            return;
        }
    }
    TArcChords A;
    // An arc that cannot be seen ends the run and only moves the current point.
    if (!ArcChords(Prev, P, Alfa, {MinX, MinY}, {MaxX, MaxY}, A)) {
        Flush();
        Prev = P;
        return;
    }
    // Only the inner points are computed here; the last chord goes to P itself, so the chain ends
    // exactly on the segment's end.
    for (int64_t i = 1; i < A.Count; ++i) {
        const double angle = A.Start + double(i) * A.Step;
        const double x = A.Cx + A.R * std::cos(angle), y = A.Cy + A.R * std::sin(angle);
        Chord(x, y, Osy{x, y});
    }
    LineTo(P);
}

void TChainPainter::Flush() {
    if (Run.empty()) return;
    Canv->Opacity = Opacity;
    // Leaves the pen at the run's last point in both branches.
    if (Run.size() <= 2) {
        Canv->MoveTo(Run.front().X, Run.front().Y);
        Canv->LineTo(Run.back().X, Run.back().Y);
    } else {
        Canv->Polyline(Run);
        Canv->PenPos = Run.back();
    }
    Run.clear();
}

void DrawRect(const Osy& P1, const Osy& P2, TCanvas* Canv, float Opacity) {
    if (!Canv) return;
    // Draws the outline through both corners without any window test.
    TPoint a = WorldToPixel(P1), b = WorldToPixel(P2);
    Canv->Opacity = Opacity;
    Canv->MoveTo(a.X, a.Y);
    Canv->LineTo(b.X, a.Y);
    Canv->LineTo(b.X, b.Y);
    Canv->LineTo(a.X, b.Y);
    Canv->LineTo(a.X, a.Y);
}

void DrawOsnapMark(const Osy& P, uint8_t Kind) {
    TCanvas* c = MainCanvas;
    if (!c) return;
    TPoint q = WorldToPixel(P);
    const int32_t x = q.X, y = q.Y, s = Glob.OsnapSymbSize;
    c->BrushStyle = TBrushStyle::bsClear;
    c->PenWidth = Glob.OsnapWidth;
    c->PenColor = Glob.OSnapColor;
    c->Opacity = Glob.OSnapOpac;
    // Kinds 1 to 6 draw a circle, a triangle, a square, a corner, a stroke with a smaller circle,
    // and an X, all sized by Glob.OsnapSymbSize. Each shape is followed by a small circle at the
    // centre.
    switch (Kind) {
        case 1:
            c->Ellipse(x - s, y - s, x + s + 1, y + s + 1);
            break;
        case 2:
            c->MoveTo(x - s - 2, y + s - 2);
            c->LineTo(x + s + 3, y + s - 2);
            c->LineTo(x, y - s - 4);
            c->LineTo(x - s - 1, y + s - 2);
            break;
        case 3:
            c->Rectangle(x - s, y - s, x + s + 1, y + s + 1);
            break;
        case 4:
            c->MoveTo(x - s, y - s);
            c->LineTo(x - s, y + s);
            c->LineTo(x + s + 1, y + s);
            break;
        case 5:
            c->MoveTo(x, y - s + 2);
            c->LineTo(x - s - 3, y - s + 2);
            c->Ellipse(x - s + 2, y - s + 2, x + s - 1, y + s - 1);
            break;
        case 6:
            c->MoveTo(x - s, y - s);
            c->LineTo(x + s + 1, y + s + 1);
            c->MoveTo(x - s, y + s);
            c->LineTo(x + s + 1, y - s + 1);
            break;
        default:
            // An unknown kind draws nothing, but the pen settings above are already changed.
            return;
    }
    c->Ellipse(x - 3, y - 3, x + 4, y + 4);
}
