/*
 * Implements the point entity: a record holding one position S that is drawn as a dot sized by the
 * view and the layer's tool, picked by a rectangle, transformed in place, copied, and turned into
 * a circular offset path. Every method reaches the position through Pos, so transforms write
 * straight into the record. Draw and RawDraw share MainVars.LastPos with the other entities. In
 * the sort view each of them draws a travel line from LastPos and then sets it to this point, so
 * the drawing order decides where each travel line starts.
 */
#include "core/ToolRadii.h"
#include "core/UniPoint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Builder.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/LayerShown.h"
#include "core/UniDraw.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/MainVars.h"

TEnPoint EnPoint;

namespace {
// Returns a reference into the record, so writing through it moves the stored point.
Osy& Pos(TObjHeader* A) { return AsPoint(A)->S; }


bool IsToolLayer(uint8_t Layer) { return Layer >= 1 && Layer <= 64; }

// The colour of a point in the machining-order view.
uint32_t SortColor() { return Glob.Sort.InGroup ? Glob.Sort.GroupColor : Glob.Sort.PointColor; }

// The machining-order number in a box right of the point, in the canvas's pen colour.
void DrawOrderNumber(const Osy& S, TCanvas* Canv, bool SetColours, uint32_t Color) {
    // Example: a 14 by 10 pixel number at pixel (100, 50) gives a box from (103, 44) to (121, 56)
    // with the text at (105, 45). The box starts 3 pixels right of the point and is centred on it
    // vertically.
    TPoint q = WorldToPixel(S);
    std::string num = std::to_string(Glob.Sort.Index);
    TSize ext = Canv->TextExtent(num);
    int32_t left = q.X + 3, width = ext.cx + 4;
    int32_t top = q.Y - ext.cy / 2 - 1, height = ext.cy + 2;
    // Without SetColours the caller's pen, brush and font are used as they are, which is how
    // RawDraw keeps the preview style.
    if (SetColours) {
        Canv->PenColor = Color;
        Canv->PenWidth = 1;
        Canv->PenStyle = TPenStyle::psSolid;
        Canv->Opacity = 1;
        Canv->BrushStyle = TBrushStyle::bsSolid;
        Canv->BrushColor = Glob.BackColor;
        Canv->BrushOpacity = 1;
        Canv->Font.Color = Color;
    }
    Canv->Rectangle(left, top, left + width, top + height);
    Canv->TextOut(left + 2, top + 1, num);
}
}  // namespace

void TEnPoint::Draw(TObjHeader* Adresa, TCanvas* Canv) {
    if (!Adresa || !Canv) return;
    const uint8_t layer = Adresa->Layer;
    if (!LayerShown(layer)) return;
    // In the sort view only the current drawing layer is shown, so points on other layers neither
    // draw nor move LastPos.
    if (Glob.View == vSort && layer != Glob.LayerDraw) return;
    const Osy s = Pos(Adresa);

    // d is the dot diameter in mm. It is the tool's SpodniPrumer in the tool-down view, twice the
    // layer's tool radius in the tool-up view when ToolRadiusOfLayer finds one, and 0 otherwise.
    Extended d = 0;
    if (IsToolLayer(layer)) {
        if (Glob.View == vToolDn) {
            d = Glob.Tool[layer].SpodniPrumer;
        } else if (Glob.View == vToolUp) {
            Extended r = 0;
            d = ToolRadiusOfLayer(layer, r, -1, false) ? 2 * r : 0;
        }
    }

    if (Glob.View == vDir) {
        if (!Glob.Direct[dkOpen].Show) return;
        Canv->PenColor = Glob.Direct[dkOpen].Color;
    } else if (Glob.View == vSort) {
        Canv->PenColor = SortColor();
    } else {
        Canv->PenColor = Glob.TabLayer[layer].Color;
    }

    if (Glob.View == vSort && Glob.Sort.Prejezdy) {
        Canv->PenWidth = Glob.RapidsWidth;
        DrawLine(MainVars.LastPos, s, Canv, Glob.RapidsOpac, 0);
    }

    if (Adresa->Flags & FlagSelected) {
        Canv->PenWidth = Glob.SelObjWidth;
        Canv->PenColor = Glob.SelObjColor;
        DrawDot(s, Canv, Glob.SelObjOpac, 0);
    } else {
        // The width in pixels is d times BoduNaMm, rounded and at least 1: d 0 gives 1, and d 2 at
        // 3 per mm gives 6.
        Canv->PenWidth = std::max(1, RoundPx(d * Glob.BoduNaMm));
        DrawDot(s, Canv, 1, d);
    }

    // Set after the dot is drawn, so the next object's travel line starts at this point.
    MainVars.LastPos = s;

    if (Glob.View == vSort && Glob.Sort.Cisla && layer == Glob.LayerDraw)
        DrawOrderNumber(s, Canv, true, SortColor());
}

void TEnPoint::RawDraw(TObjHeader* Adresa, TCanvas* Canv) {
    if (!Adresa || !Canv) return;
    const uint8_t layer = Adresa->Layer;
    if (!LayerShown(layer)) return;
    if (Glob.View == vSort && layer != Glob.LayerDraw) return;
    const Osy s = Pos(Adresa);
    if (Glob.View == vSort && Glob.Sort.Prejezdy)
        DrawLine(MainVars.LastPos, s, Canv, Glob.PrevObjOpac, Glob.PrevObjWidth);
    MainVars.LastPos = s;
    DrawDot(s, Canv, Glob.PrevObjOpac, Glob.PrevObjWidth);
    if (Glob.View == vSort && Glob.Sort.Cisla && layer == Glob.LayerDraw)
        DrawOrderNumber(s, Canv, false, 0);
}

// Bounds are inclusive and Window is ignored: a point is either wholly inside the rectangle or not
// touched by it, so both modes agree.
bool TEnPoint::RawSelect(TObjHeader* Adresa, const Osy& Min, const Osy& Max, bool) {
    if (!Adresa || !LayerShown(Adresa->Layer)) return false;
    const Osy& s = Pos(Adresa);
    return Min.x <= s.x && s.x <= Max.x && Min.y <= s.y && s.y <= Max.y;
}

bool TEnPoint::Select(TObjHeader* Adresa, const Osy& Min, const Osy& Max, bool Window) {
    if (!Adresa || !LayerShown(Adresa->Layer)) return false;
    // A hit toggles the selection, so picking a selected point unselects it; the redraw shows the
    // new state.
    if (RawSelect(Adresa, Min, Max, Window)) {
        Adresa->Flags ^= FlagSelected;
        Draw(Adresa, MainCanvas);
    }
    return Adresa->Flags & FlagSelected;
}

void TEnPoint::Move(TObjHeader* Adresa, const Osy& Rel) {
    Osy& s = Pos(Adresa);
    s.x += Rel.x;
    s.y += Rel.y;
    Adresa->Flags &= ~FlagSelected;
}

void TEnPoint::Rotate(TObjHeader* Adresa, const Osy& Base, Extended Ang) {
    Osy& s = Pos(Adresa);
    // The new angle is wrapped once into 0..2pi, then the position is rebuilt from it and the
    // unchanged distance to Base.
    Extended a = Angle(Base, s) + Ang;
    if (a > Geom2Pi)
        a -= Geom2Pi;
    else if (a < 0)
        a += Geom2Pi;
    Extended r = Dist(Base, s);
    s = {Base.x + r * std::cos(a), Base.y + r * std::sin(a)};
    Adresa->Flags &= ~FlagSelected;
}

void TEnPoint::Scale(TObjHeader* Adresa, const Osy& Base, Extended F) {
    Osy& s = Pos(Adresa);
    s = {Base.x + (s.x - Base.x) * F, Base.y + (s.y - Base.y) * F};
    Adresa->Flags &= ~FlagSelected;
}

void TEnPoint::NpropScale(TObjHeader* Adresa, const Osy& Base, const Osy& F, TObjHeader*&) {
    Osy& s = Pos(Adresa);
    s = {Base.x + (s.x - Base.x) * F.x, Base.y + (s.y - Base.y) * F.y};
    Adresa->Flags &= ~FlagSelected;
}

void TEnPoint::Mirror(TObjHeader* Adresa, const Osy& P1, const Osy& P2) {
    Osy& s = Pos(Adresa);
    Extended q = Angle(P1, P2), a = Angle(P1, s), r = Dist(P1, s);
    // Reflecting the angle a about the line's direction q gives 2q - a at the same distance from
    // P1. With P1 (0, 0), P2 (1, 0) and the point (1, 1), a is pi/4 and the result is (1, -1).
    s = {P1.x + r * std::cos(2 * q - a), P1.y + r * std::sin(2 * q - a)};
    Adresa->Flags &= ~FlagSelected;
}

void TEnPoint::RawMove(TObjHeader* Adresa, const Osy& Rel) {
    Osy& s = Pos(Adresa);
    s.x += Rel.x;
    s.y += Rel.y;
    RawDraw(Adresa, MainCanvas);
}

void TEnPoint::RawRotate(TObjHeader* Adresa, const Osy& Base, Extended Ang) {
    Rotate(Adresa, Base, Ang);
    RawDraw(Adresa, MainCanvas);
}

void TEnPoint::RawScale(TObjHeader* Adresa, const Osy& Base, Extended F) {
    Scale(Adresa, Base, F);
    // RawScale and RawNpropScale redraw with Draw, while RawRotate and RawMirror redraw with
    // RawDraw.
    Draw(Adresa, MainCanvas);
}

void TEnPoint::RawNpropScale(TObjHeader* Adresa, const Osy& Base, const Osy& F, TObjHeader*& Adr) {
    NpropScale(Adresa, Base, F, Adr);
    Draw(Adresa, MainCanvas);
}

void TEnPoint::RawMirror(TObjHeader* Adresa, const Osy& P1, const Osy& P2) {
    Mirror(Adresa, P1, P2);
    RawDraw(Adresa, MainCanvas);
}

TObjHeader* TEnPoint::Copy(TObjHeader* Adresa, const Osy& Rel, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    // The source is unselected first, so the copied flags leave the copy unselected too.
    Adresa->Flags &= ~FlagSelected;
    TObjHeader* n = AllocObj(PointRecSize, ObjPoint);
    n->Layer = Adresa->Layer;
    n->Flags = Adresa->Flags;
    n->SavedFlags = 0;
    n->Type = Adresa->Type;
    AsPoint(n)->PlineFlags = AsPoint(Adresa)->PlineFlags;
    AsPoint(n)->S = {Pos(Adresa).x + Rel.x, Pos(Adresa).y + Rel.y};
    return AppendObj(n, StartAdr, EndAdr);
}

TObjHeader* TEnPoint::CopyIdent(TObjHeader* Adresa, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    return AppendObj(CopyObjBlock(Adresa), StartAdr, EndAdr);
}

TObjHeader* TEnPoint::Add(const Osy& S, uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    TObjHeader* n = AllocObj(PointRecSize, ObjPoint);
    n->Layer = Layer;
    n->Flags = 1;
    n->SavedFlags = 0;
    AsPoint(n)->PlineFlags = 0;
    AsPoint(n)->S = S;
    return AppendObj(n, StartAdr, EndAdr);
}

TObjHeader* TEnPoint::Offset(TObjHeader* Adresa, bool TgIn, bool TgOut, Extended D, Extended TgPolomer,
                             Extended TgUhel) {
    // The test is negated so that a NaN distance is refused as well as one below CoordTol.
    if (!Adresa || !(D >= CoordTol)) return nullptr;
    const Osy s = Pos(Adresa);
    TObjHeader *cs = nullptr, *ce = nullptr;
    EnPline.CircleAdd(s, D, Glob.LayerDraw, cs, ce);
    if (!cs) return nullptr;
    TObjHeader* res = nullptr;
    // Without lead-in or lead-out, the circle itself is the result, unlinked from its temporary
    // list.
    if (!TgIn && !TgOut) {
        res = cs;
        UnlinkObj(res, cs, ce);
    } else {
        // start is the circle's point on the +x side, and q is the centre of the tangent arc of
        // radius TgPolomer beyond it.
        const Osy start{s.x + D, s.y};
        const Osy q{s.x + D + TgPolomer, s.y};
        if (TgIn) {
            // The lead-in starts on the arc around q at angle TgUhel + pi and ends at start; with
            // TgUhel 0 its first point is start itself.
            StartObj({q.x + TgPolomer * std::cos(TgUhel + GeomPi), q.y + TgPolomer * std::sin(TgUhel + GeomPi)});
            AddSeg(start, -TgUhel, CoordTol);
        } else {
            StartObj(start);
        }
        const TPlineSeg* seg = PlineSegs(cs);
        for (int32_t i = 0, n = PlineSegCount(cs); i < n; ++i) AddSeg(seg[i].E, seg[i].Alfa, CoordTol);
        if (TgOut)
            AddSeg({q.x + TgPolomer * std::cos(GeomPi - TgUhel), q.y + TgPolomer * std::sin(GeomPi - TgUhel)},
                   -TgUhel, CoordTol);
        FreeObjList(cs, ce);
        TObjHeader *ls = nullptr, *le = nullptr;
        // MakeObj finishes the path built since StartObj in a temporary list, and the result is
        // then unlinked from that list.
        res = MakeObj(Glob.LayerDraw, ls, le);
        if (res) UnlinkObj(res, ls, le);
    }
    // The result is linked into no list, so the caller decides where it goes.
    if (res) res->SavedFlags = 0;
    return res;
}
