// Dimensions: the five builders, their arrowheads and the common steps (layer, text
// width, final text, output).
#include "core/UniDim.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/CommandMade.h"
#include "core/Glob.h"
#include "core/ParText.h"
#include "core/UniGeom.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "core/MainVars.h"

namespace {

// The tangent of 15 degrees: an arrowhead's half-width over its length, so each wing leans 15
// degrees off the shaft. For a length of 3 mm a wing ends 0.80 mm off the axis.
const Extended Tan15 = std::sin(GeomPi / 12) / std::cos(GeomPi / 12);

// One dimension under construction: its layer, working list and text width.
struct TDimWork {
    uint8_t Layer = 0;
    // Head and tail of the list that collects the parts. Output later moves them into the drawing
    // or into a group.
    TObjHeader* S = nullptr;
    TObjHeader* E = nullptr;
    Extended W = 0;  // text width
    Extended L = 0;  // arrowhead length
    Extended H = 0;  // text height
};

// Common steps 1 to 3: the layer, "?" for a text with nothing to show, and the
// width of the text as the caller left it (measured by making and deleting it).
TDimWork Begin() {
    // The text is measured once here, before any geometry, because the placement case depends on
    // its width.
    TDimWork d;
    // Dimensions go to the dimension layer when Glob.DimLayerKot is set, otherwise to the drawing
    // layer.
    d.Layer = Glob.DimLayerKot ? uint8_t(LayerKoty) : Glob.LayerDraw;
    d.L = Glob.DimArrowLen;
    // all_of is true on an empty string, so an empty text also becomes "?".
    if (std::all_of(WorkText.Text.begin(), WorkText.Text.end(), [](char c) { return c == ' '; }))
        WorkText.Text = "?";
    d.H = WorkText.Vyska;
    TObjHeader *s = nullptr, *e = nullptr;
    TTextLacks Measured;  // made and deleted: the final text is the one noted
    // The width is read from WorkText's envelope after the add. When Add gives no record, W stays
    // 0.
    if (TObjHeader* t = EnText.Add(d.Layer, s, e, false)) {
        d.W = WorkText.EnvP2.x - WorkText.EnvP1.x;
        // The measuring record lives only in the temporary list s..e and is deleted there, so
        // nothing of it reaches the dimension.
        DeleteObj(t, s, e);
    }
    return d;
}

// Common step 4: the final text, justified j, at Origin, without bold, italic,
// mirror and rotation (the TrueType bit stays).
TObjHeader* FinalText(TDimWork& d, int j, const Osy& Origin, Extended Rotate = 0) {
    WorkText.Rotate = Rotate;
    WorkText.MirrorY = false;
    // Of the caller's Justify only the TrueType bit survives, and j is added to it.
    WorkText.Justify = uint8_t((WorkText.Justify & JustifyTrueType) + j);
    WorkText.Origin = Origin;
    return EnText.Add(d.Layer, d.S, d.E, true);
}

// Common step 5: loose parts or one group whose Count is the number of parts.
void Output(TDimWork& d) {
    // Nothing was built, so nothing is output.
    if (!d.S) return;
    if (!Glob.DimGroup) {
        ConcatObjLists(MainVars.DataStart, MainVars.DataEnd, d.S, d.E);
        return;
    }
    // The group takes over the list: its First/Last are the working list and its Count is the
    // number of parts in it.
    TObjHeader* g = AllocObj(GroupRecSize, ObjGroup);
    g->Layer = d.Layer;
    AsGroup(g)->First = d.S;
    AsGroup(g)->Last = d.E;
    AsGroup(g)->Count = CountObjs(d.S);
    // The parts now belong to the group. Clearing S and E leaves d pointing at none of them.
    d.S = d.E = nullptr;
    AppendObj(g, MainVars.DataStart, MainVars.DataEnd);
}

// An open polyline of straight segments through Pts on Layer.
TObjHeader* Polyline(std::initializer_list<Osy> Pts, uint8_t Layer, TObjHeader*& S, TObjHeader*& E) {
    // n + 1 points give n segments. The first point becomes the start S.
    const int32_t n = int32_t(Pts.size()) - 1;
    TObjHeader* r = AllocObj(PlineSizeFor(n), ObjPline);
    r->Layer = Layer;
    r->SavedFlags = 0;
    auto it = Pts.begin();
    AsPline(r)->S = *it++;
    // Every segment is straight (first field 0) and ends at the next point.
    for (int32_t i = 0; i < n; ++i, ++it) PlineSegs(r)[i] = {0, *it};
    return AppendObj(r, S, E);
}

enum TCase { Inside = 1, Outside = 2, InsideTextBeyond = 3, OutsideTextBeyond = 4 };

TCase PlacementCase(Extended a, const TDimWork& d) {
    // Example with W = 10 and L = 3. Inside needs a >= 18 (text plus two arrows with 1 mm each).
    // Outside needs a >= 12 (text alone). InsideTextBeyond needs a >= 7 (two arrows). Anything
    // shorter is OutsideTextBeyond. CoordTol lets a length that equals a limit within tolerance
    // count as reaching it.
    if (a >= d.W + 2 * (d.L + 1) - CoordTol) return Inside;
    if (a >= d.W + 2 - CoordTol) return Outside;
    if (a >= 2 * d.L + 1 - CoordTol) return InsideTextBeyond;
    return OutsideTextBeyond;
}

bool ArrowsInside(TCase c) { return c == Inside || c == InsideTextBeyond; }

// Steps 2 to 4 of the horizontal dimension for A, B ordered by x; returns the text.
TObjHeader* BuildHor(TDimWork& d, const Osy& A, const Osy& B, const Osy& Loc) {
    // Each extension line runs from its point across the dimension line to 1 mm beyond it. A point
    // below Loc.y ends at Loc.y + 1.
    auto extY = [&](const Osy& P) { return P.y <= Loc.y ? Loc.y + 1 : Loc.y - 1; };
    EnPline.LineAdd(A, {A.x, extY(A)}, d.Layer, d.S, d.E);
    EnPline.LineAdd(B, {B.x, extY(B)}, d.Layer, d.S, d.E);
    const Extended y0 = Loc.y, L = d.L, w = d.W;
    const TCase c = PlacementCase(std::fabs(B.x - A.x), d);
    const bool in = ArrowsInside(c);
    // The arrow at A points to minus x when the arrows are inside, so its tip meets A's extension
    // line from within. The one at B points the opposite way. Outside cases flip both.
    DimArrowX({A.x, y0}, in, d.Layer, d.S, d.E);
    DimArrowX({B.x, y0}, !in, d.Layer, d.S, d.E);
    switch (c) {
        case Inside: EnPline.LineAdd({A.x, y0}, {B.x, y0}, d.Layer, d.S, d.E); break;
        // The line runs 1 mm past each outside arrow's wings.
        case Outside: EnPline.LineAdd({A.x - L - 1, y0}, {B.x + L + 1, y0}, d.Layer, d.S, d.E); break;
        // The line goes on past B under the text, which starts 1 mm beyond B and is w wide.
        case InsideTextBeyond: EnPline.LineAdd({A.x, y0}, {B.x + 1 + w, y0}, d.Layer, d.S, d.E); break;
        case OutsideTextBeyond:
            EnPline.LineAdd({A.x - L - 1, y0}, {B.x + L + 1 + w, y0}, d.Layer, d.S, d.E);
            break;
    }
    // The text's base lies a fifth of the text height above the line.
    const Extended ty = y0 + d.H / 5;
    switch (c) {
        case Inside:
        case Outside: return FinalText(d, 1, {(A.x + B.x) / 2, ty});
        case InsideTextBeyond: return FinalText(d, 0, {B.x + 1, ty});
        default: return FinalText(d, 0, {B.x + L + 1, ty});
    }
}

Osy OnCircle(const Osy& C, Extended R, Extended t) { return {C.x + R * std::cos(t), C.y + R * std::sin(t)}; }

}  // namespace

// Three points wing, tip, wing with the tip at T. With ToMinusX the wings lie at +L in x, so the
// head points to minus x. Example: T = (0,0), L = 3 gives (3,0.80), (0,0), (3,-0.80).
TObjHeader* DimArrowX(const Osy& T, bool ToMinusX, uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    const Extended L = Glob.DimArrowLen, s = ToMinusX ? 1 : -1;
    return Polyline({{T.x + s * L, T.y + L * Tan15}, T, {T.x + s * L, T.y - L * Tan15}}, Layer, StartAdr, EndAdr);
}

TObjHeader* DimArrowY(const Osy& T, bool ToMinusY, uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    const Extended L = Glob.DimArrowLen, s = ToMinusY ? 1 : -1;
    return Polyline({{T.x + L * Tan15, T.y + s * L}, T, {T.x - L * Tan15, T.y + s * L}}, Layer, StartAdr, EndAdr);
}

// After the swap A is the left point, as BuildHor requires. The result is always true.
bool DimHor(const Osy& P1, const Osy& P2, const Osy& Loc) {
    Osy A = P1, B = P2;
    if (P2.x < P1.x) std::swap(A, B);
    TDimWork d = Begin();
    BuildHor(d, A, B, Loc);
    Output(d);
    return true;
}

bool DimVert(const Osy& P1, const Osy& P2, const Osy& Loc) {
    Osy A = P1, B = P2;
    if (P2.y < P1.y) std::swap(A, B);
    TDimWork d = Begin();
    // The vertical case mirrors BuildHor with x and y exchanged. Its extension lines run in x to 1
    // mm beyond Loc.x.
    auto extX = [&](const Osy& P) { return P.x <= Loc.x ? Loc.x + 1 : Loc.x - 1; };
    EnPline.LineAdd(A, {extX(A), A.y}, d.Layer, d.S, d.E);
    EnPline.LineAdd(B, {extX(B), B.y}, d.Layer, d.S, d.E);
    const Extended x0 = Loc.x, L = d.L, w = d.W;
    const TCase c = PlacementCase(std::fabs(B.y - A.y), d);
    const bool in = ArrowsInside(c);
    DimArrowY({x0, A.y}, in, d.Layer, d.S, d.E);
    DimArrowY({x0, B.y}, !in, d.Layer, d.S, d.E);
    Extended y1 = A.y, y2 = B.y, ty = (A.y + B.y) / 2;
    int j = 1;
    switch (c) {
        case Inside: break;
        case Outside: y1 = A.y - L - 1, y2 = B.y + L + 1; break;
        case InsideTextBeyond: y2 = B.y + 1 + w, ty = B.y + 1, j = 0; break;
        case OutsideTextBeyond: y1 = A.y - L - 1, y2 = B.y + L + 1 + w, ty = B.y + L + 1, j = 0; break;
    }
    EnPline.LineAdd({x0, y1}, {x0, y2}, d.Layer, d.S, d.E);
    // The text is turned a quarter turn and stands H/5 to the minus-x side of the line.
    FinalText(d, j, {x0 - d.H / 5, ty}, GeomPi2);
    Output(d);
    return true;
}

bool DimRot(const Osy& P1, const Osy& P2, const Osy& Loc) {
    Osy A = P1, B = P2;
    if (P2.x < P1.x) std::swap(A, B);
    const Extended a0 = Angle(A, B);
    // Built horizontally in A's frame, then turned about A.
    const Osy B1{A.x + Dist(A, B), A.y};
    const Extended rl = Dist(A, Loc), al = Angle(A, Loc) - a0;
    const Osy Loc1{A.x + rl * std::cos(al), A.y + rl * std::sin(al)};
    TDimWork d = Begin();
    BuildHor(d, A, B1, Loc1);
    // Every polyline and text record is turned back by a0 about A. Other record types are left as
    // they are.
    for (TObjHeader* r = d.S; r; r = r->Next) {
        if (r->Type == ObjPline) EnPline.Rotate(r, A, a0);
        else if (r->Type == ObjText) EnText.Rotate(r, A, a0);
    }
    Output(d);
    return true;
}

bool DimAngle(const Osy& Vert, const Osy& P1In, const Osy& P2In, const Osy& Loc) {
    const Extended R = Dist(Vert, Loc);
    if (R < CoordTol) {
        MadeLess("Err:Angle dimension refused, the arc has no radius",
                 "Kóta úhlu nevznikla: kótovací čára leží na vrcholu úhlu.");
        return false;
    }
    const Extended gap = std::fabs(Angle(Vert, P1In) - Angle(Vert, P2In));
    // Refused when either point is the vertex, or both rays point the same way within CoordTol.
    // Both gap and 2 pi minus gap are tested, so rays near angle 0 and near 2 pi also match.
    if (SamePt(Vert, P1In) || SamePt(Vert, P2In) || std::min(gap, Geom2Pi - gap) < CoordTol) {
        MadeLess("Err:Angle dimension refused, both points lie on one ray",
                 "Kóta úhlu nevznikla: obě ramena leží na jedné polopřímce z vrcholu.");
        return false;
    }
    TDimWork d = Begin();
    const Extended L = d.L, w = d.W;
    // Extension lines along the rays, from each point to 1 mm beyond the arc.
    for (const Osy& P : {P1In, P2In}) {
        // k carries P along its ray to radius R + 1. A point farther out gives a negative k, and
        // the line runs back toward the vertex. Example: R = 20 and P at 30 gives k = -9, ending
        // at radius 21.
        const Extended t = Angle(Vert, P), k = R - Dist(Vert, P) + 1;
        EnPline.LineAdd(P, {P.x + k * std::cos(t), P.y + k * std::sin(t)}, d.Layer, d.S, d.E);
    }
    // The arc runs counter-clockwise from P1 to P2 on the side of Loc.
    Osy P1 = P1In, P2 = P2In;
    Extended t1 = Angle(Vert, P1), t2 = Angle(Vert, P2);
    const Extended tl = Angle(Vert, Loc);
    if (t1 > t2) {
        std::swap(t1, t2);
        std::swap(P1, P2);
    }
    Extended span = t2 - t1;
    // When Loc's direction is not between t1 and t2 the arc takes the other side. Example: t1 =
    // 0.5, t2 = 2, tl = 4 gives span 2 pi minus 1.5, and the swap starts the arc at angle 2.
    if (!(t1 <= tl && tl <= t2)) {
        span = Geom2Pi - span;
        std::swap(P1, P2);
    }
    // The angles are read again because P1 and P2 may have been swapped after the angle swap.
    t1 = Angle(Vert, P1);
    t2 = Angle(Vert, P2);

    // The arc's length R times span chooses the case, as a straight length does for linear
    // dimensions.
    const TCase c = PlacementCase(R * span, d);
    // g is the angle that L + 1 mm of arc takes at radius R. It is used to carry the arc past
    // outside arrows.
    const Extended g = (L + 1) / R;
    const Osy C1 = OnCircle(Vert, R, t1), C2 = OnCircle(Vert, R, t2);
    // Each head is built pointing to minus x with its tip on the arc's end. It is then turned
    // about that tip onto the tangent, one quarter turn either way as Inside chooses.
    auto arrows = [&](bool Inside) {
        TObjHeader* a1 = DimArrowX(C1, true, d.Layer, d.S, d.E);
        EnPline.Rotate(a1, C1, Inside ? t1 + GeomPi2 : t1 - GeomPi2);
        TObjHeader* a2 = DimArrowX(C2, true, d.Layer, d.S, d.E);
        EnPline.Rotate(a2, C2, Inside ? t2 - GeomPi2 : t2 + GeomPi2);
    };
    // m is the angle of the text's middle: the arc's middle, or beyond t2 in the text-beyond
    // cases.
    Extended m = t1 + span / 2;
    switch (c) {
        case Inside:
            EnPline.ArcAdd(C1, C2, span, d.Layer, d.S, d.E);
            arrows(true);
            break;
        case Outside:
            arrows(false);
            EnPline.ArcAdd(OnCircle(Vert, R, t1 - g), OnCircle(Vert, R, t2 + g), span + 2 * g, d.Layer, d.S, d.E);
            break;
        case InsideTextBeyond:
            arrows(true);
            m = t2 + (w / 2 + 1) / R;
            EnPline.ArcAdd(C1, OnCircle(Vert, R, t2 + (w + 1) / R), span + (w + 1) / R, d.Layer, d.S, d.E);
            break;
        case OutsideTextBeyond:
            arrows(false);
            m = t2 + (L + 1 + w / 2) / R;
            EnPline.ArcAdd(OnCircle(Vert, R, t1 - g), OnCircle(Vert, R, t2 + (L + 1 + w) / R),
                           span + (2 * L + 2 + w) / R, d.Layer, d.S, d.E);
            break;
    }
    // Only the text-beyond cases push m past t2, and m is brought back below 2 pi once.
    if (m >= Geom2Pi) m -= Geom2Pi;
    // Above the vertex the text stands outside the arc, below it inside, so that it
    // never reads upside down.
    Osy origin;
    Extended q;
    // Example: m = pi/2, straight above the vertex, gives q = 0, so the text stands upright just
    // outside the arc.
    if (m >= 0 && m <= GeomPi) {
        origin = OnCircle(Vert, R + d.H / 5, m);
        q = m - GeomPi2;
    } else {
        origin = OnCircle(Vert, R - d.H / 5, m);
        q = m + GeomPi2;
    }
    // The text is made unrotated at its origin and then turned about that origin.
    if (TObjHeader* t = FinalText(d, 1, origin)) EnText.Rotate(t, origin, q);
    Output(d);
    return true;
}

bool DimLeader(TObjHeader* StartLines, TObjHeader*) {
    if (!StartLines || StartLines->Type != ObjPline) {
        MadeLess("Err:Leader refused, no leg", "Odkaz nevznikl: nemá žádný úsek.");
        return false;
    }
    TDimWork d = Begin();
    // The legs joined end to end, then the shelf.
    std::vector<TPlineSeg> segs;
    // Only the first segment of each polyline is taken, and its end becomes the next vertex. Each
    // later leg's own start point is not used.
    for (TObjHeader* r = StartLines; r; r = r->Next)
        if (r->Type == ObjPline && PlineSegCount(r) > 0) segs.push_back(PlineSegs(r)[0]);
    const Osy S = AsPline(StartLines)->S;
    const Osy E = segs.empty() ? S : segs.back().E;
    // The shelf runs horizontally from the last vertex, 1 mm plus the text width long.
    segs.push_back({0, {E.x + 1 + d.W, E.y}});
    TObjHeader* p = AllocObj(PlineSizeFor(int32_t(segs.size())), ObjPline);
    p->Layer = d.Layer;
    p->SavedFlags = 0;
    AsPline(p)->S = S;
    std::copy(segs.begin(), segs.end(), PlineSegs(p));
    AppendObj(p, d.S, d.E);
    // The text is justified 2 at the shelf's far end, H/5 above it.
    FinalText(d, 2, {E.x + 1 + d.W, E.y + d.H / 5});
    TObjHeader* a = DimArrowX(S, true, d.Layer, d.S, d.E);
    // The arrow at the leader's start is built pointing to minus x and turned about S by the
    // direction from S to the first vertex.
    EnPline.Rotate(a, S, Angle(S, PlineSegs(p)[0].E));
    Output(d);
    return true;
}
