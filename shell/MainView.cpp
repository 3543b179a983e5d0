// The drawing area: its size between the panels and the one routine that paints it
// all, in a fixed order of layers (background, limit strips, backdrop, grid, the
// drawing, the preview list, highlights, snap marker, cursor and rubber band).
#include <algorithm>
#include <cmath>

#include "cam/OpHighlight.h"
#include "core/Entity.h"
#include "core/ErrLogDg.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniDraw.h"
#include "core/UniGroup.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/WorkProgress.h"
#include "shell/Main.h"
#include "shell/ScenePrint.h"
#include "shell/MainView.h"
#include "shell/ViewCulling.h"

bool MouseInPanel = false;

void ResetViewState() {
    MouseInPanel = false;
    HighlightPolys.clear();
    HighlightPolysCnt = 0;
}

namespace {

// A grid run never takes more steps than this: a view state that does not match the
// area (or steps lost in the precision of huge coordinates) cannot hang the redraw.
constexpr int64_t MaxGridSteps = 100000;

const TPanel* ShownPanel(const TMainForm& F, const char* Name) {
    const TPanel* P = F.Find<TPanel>(Name);
    return P && P->Visible ? P : nullptr;
}

int32_t ClampI(int32_t V, int32_t Lo, int32_t Hi) { return V < Lo ? Lo : V > Hi ? Hi : V; }

// The part of the drawing area beyond each limit line, in OutLimColor.
void DrawLimitStrips(TCanvas* C) {
    const int32_t L = RoundPx(Glob.OknoStart.x), T = RoundPx(Glob.OknoStart.y);
    const int32_t R = RoundPx(Glob.OknoStart.x + Glob.Okno.x), B = RoundPx(Glob.OknoStart.y + Glob.Okno.y);
    C->PenColor = Glob.OutLimColor;
    C->BrushColor = Glob.OutLimColor;
    C->BrushStyle = TBrushStyle::bsSolid;
    C->BrushOpacity = 1;
    const TPoint Lo = WorldToPixel(Glob.MinLim), Hi = WorldToPixel(Glob.MaxLim);
    auto Fill = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        TRect Rc{ClampI(X1, L, R), ClampI(Y1, T, B), ClampI(X2, L, R), ClampI(Y2, T, B)};
        if (Rc.Right > Rc.Left && Rc.Bottom > Rc.Top) C->FillRect(Rc);
    };
    if (Glob.ZoomMin.x < Glob.MinLim.x) Fill(L, T, Lo.X, B);
    if (Glob.ZoomMin.y < Glob.MinLim.y) Fill(L, Lo.Y + 1, R, B);
    if (Glob.ZoomMax.x > Glob.MaxLim.x) Fill(Hi.X + 1, T, R, B);
    if (Glob.ZoomMax.y > Glob.MaxLim.y) Fill(L, T, R, Hi.Y);
}

// The backdrop picture: its longer side BitmapSize mm, lower-left corner at the origin.
void DrawBackdrop(TCanvas* C) {
    if (!Glob.BitmapUse || Glob.BitmapFile.empty()) return;
    int32_t PW = 0, PH = 0;
    if (!C->PictureSize(Glob.BitmapFile, PW, PH) || PW <= 0 || PH <= 0) return;
    Extended W, H;
    if (PW >= PH) {
        W = Glob.BitmapSize;
        H = Glob.BitmapSize * PH / PW;
    } else {
        W = Glob.BitmapSize * PW / PH;
        H = Glob.BitmapSize;
    }
    const TPoint A = WorldToPixel({0, H}), Bp = WorldToPixel({W, 0});
    C->StretchPicture(Glob.BitmapFile, TRect{A.X, A.Y, Bp.X, Bp.Y});
}

Extended RoundTo(Extended V, Extended Step) { return std::nearbyint(V / Step) * Step; }

void DrawGrid(TCanvas* C, bool GridOn) {
    const Osy D = Glob.GridDist;
    const Extended B = Glob.BoduNaMm;
    // A step that is not positive would never advance: no grid at all.
    if (!GridOn || !(D.x > 0) || !(D.y > 0) || !std::isfinite(D.x) || !std::isfinite(D.y)) return;
    if (!(D.x * B >= 6)) return;
    Osy G = D;
    while (G.x * B < 10) {
        G.x *= 2;
        G.y *= 2;
    }
    const Extended X0 = RoundTo(Glob.ZoomMin.x, D.x) + Glob.GridStart.x - D.x;
    const Extended Y0 = RoundTo(Glob.ZoomMin.y, G.y) + Glob.GridStart.y - G.y;
    C->PenColor = Glob.GridColor;
    C->PenWidth = Glob.RasterWidth;
    C->PenStyle = TPenStyle::psSolid;
    const float Op = Glob.RasterOpac;
    // The lines end on the window's edge: the pen's width in mm grows the visibility
    // window, so that such an end counts as inside and the line is not cut to a dot.
    const Extended PenMm = Extended(std::max(Glob.RasterWidth, 1)) / B;
    auto Xs = [&](auto Fn) {
        for (int64_t i = 0; i < MaxGridSteps; ++i) {
            const Extended X = X0 + i * G.x;
            if (!(X <= Glob.ZoomMax.x)) break;
            Fn(X);
        }
    };
    auto Ys = [&](auto Fn) {
        for (int64_t j = 0; j < MaxGridSteps; ++j) {
            const Extended Y = Y0 + j * G.y;
            if (!(Y <= Glob.ZoomMax.y)) break;
            Fn(Y);
        }
    };
    switch (Glob.GridType) {
        case 0:
            Xs([&](Extended X) { Ys([&](Extended Y) { DrawPixel({X, Y}, Glob.RasterWidth, C, Op); }); });
            break;
        case 2:
            Xs([&](Extended X) { Ys([&](Extended Y) { DrawCross({X, Y}, Glob.RasterWidth, C, Op); }); });
            break;
        case 1: {
            C->PenWidth = Glob.RasterWidth;
            Xs([&](Extended X) { DrawLine({X, Y0}, {X, Glob.ZoomMax.y}, C, Op, PenMm); });
            const Extended X1 = RoundTo(Glob.ZoomMin.x, G.x) + Glob.GridStart.x - G.x;
            Ys([&](Extended Y) { DrawLine({X1, Y}, {Glob.ZoomMax.x, Y}, C, Op, PenMm); });
            break;
        }
        default:
            break;
    }
}

// A point of the drawing: on a tool layer it follows the point plunge method of the
// layer's tool (vertical: plain; helical: with its helix; tangential, ramp: not drawn).
void DrawDrawingPoint(TObjHeader* P, TCanvas* C) {
    const uint8_t L = P->Layer;
    if (L < 1 || L > ToolLayerCount) {
        EnPoint.Draw(P, C);
        return;
    }
    const TToolPlunge& Z = Glob.Tool[L].Material.Zapich[poPoint];
    if (Z.Method == 0) {
        EnPoint.Draw(P, C);
    } else if (Z.Method == 3) {
        EnPoint.Draw(P, C);
        if (!Glob.TabLayer[L].Show) return;
        const Extended R = Z.SpiralRadPercent ? Glob.Tool[L].SpodniPrumer / 100 * Z.SpiralRad / 2
                                              : Z.SpiralRad / 2;
        const Osy S = AsPoint(P)->S;
        DrawCircle(S, R, C, 1, 0);
        DrawLine(S, {S.x + R, S.y}, C, 1, 0);
    }
}

// One record in its layer's colour with its kind's preview drawing.
void HighlightRecord(TObjHeader* P, TCanvas* C) {
    if (P->Layer <= LayerCount) C->PenColor = Glob.TabLayer[P->Layer].Color;
    RawDrawObj(P, C);
}

void HighlightLayerObjs(TObjHeader* First, uint8_t Layer, TCanvas* C) {
    for (TObjHeader* P = First; P; P = P->Next) {
        if (P->Type == ObjGroup) HighlightLayerObjs(AsGroup(P)->First, Layer, C);
        if (P->Layer == Layer) HighlightRecord(P, C);
    }
}

}  // namespace

TRect TMainForm::DrawingAreaPx() const {
    TRect A{0, 0, Width, Height};
    // The debug panel stands at the right beside the layer panel: the drawing ends at both.
    for (const char* Right : {"LayPanel", "PanelDebug"})
        if (const TPanel* P = ShownPanel(*this, Right)) A.Right -= P->Width;
    if (const TPanel* P = ShownPanel(*this, "ComPanel")) A.Bottom -= P->Height;
    if (const TPanel* P = ShownPanel(*this, "IconsPanel")) A.Top = P->Height;
    if (const TPanel* P = ShownPanel(*this, "OpsPanel")) A.Left = P->Width;
    return A;
}

void TMainForm::DrawingAreaOnScreen(int32_t& L, int32_t& T, int32_t& W, int32_t& H) {
    const TRect A = DrawingAreaPx();
    L = ClientLeft + A.Left;
    T = ClientTop + A.Top;
    W = std::max(0, A.Right - A.Left);
    H = std::max(0, A.Bottom - A.Top);
}

void TMainForm::RecalcOkno() {
    const TRect A = DrawingAreaPx();
    Osy Start{Extended(A.Left), Extended(A.Top)};
    Osy Okno{Extended(A.Right - A.Left), Extended(A.Bottom - A.Top)};
    const Extended K = Glob.PxPerInch == 120 ? 0.8L : Glob.PxPerInch == 144 ? 0.7L : 1;
    if (K != 1) {
        Okno = {Okno.x * K, Okno.y * K};
        Start = {Start.x * K, Start.y * K};
    }
    Glob.Okno = Okno;
    Glob.OknoStart = Start;
    PlaceOverDrawing();
}

void TMainForm::PlaceOverDrawing() {
    if (ErrLogDialog && ErrLogDialog->Visible) ErrLogDialog->PlaceOverDrawing();
}

TMainForm::TPaintedView TMainForm::ViewNow() const {
    TPaintedView V;
    const Extended Values[9] = {Glob.ZoomMin.x, Glob.ZoomMin.y, Glob.ZoomMax.x, Glob.ZoomMax.y, Glob.BoduNaMm,
                                Glob.Okno.x, Glob.Okno.y, Glob.OknoStart.x, Glob.OknoStart.y};
    std::copy(std::begin(Values), std::end(Values), V.Values);
    V.Width = Width;
    V.Height = Height;
    V.View = uint8_t(Glob.View);
    V.Canvas = MainCanvas;
    V.First = MainVars.DataStart;
    V.Last = MainVars.DataEnd;
    return V;
}

namespace {

// One record of the drawing as the full repaint draws it.
void DrawDrawingRecord(TObjHeader* P, TCanvas* C) {
    if (P->Type == ObjPoint)
        DrawDrawingPoint(P, C);
    else
        DrawObj(P, C);
}

// Everything but the pointer's marks: background, limit strips, backdrop, grid, the
// drawing and the view list. Only: the drawing's records to draw (a repaint of part
// of the picture, under a clip), else those of the view. Every record starts from the
// pens the grid left, so that what it paints does not hang on the record before it,
// which a part's repaint may leave out.
void PaintScene(const TMainForm& F, TCanvas* C, const std::vector<TObjHeader*>* Only) {
    C->PenColor = Glob.BackColor;
    C->BrushColor = Glob.BackColor;
    C->BrushStyle = TBrushStyle::bsSolid;
    C->BrushOpacity = 1;
    C->Opacity = 1;
    C->FillRect(TRect{0, 0, F.Width, F.Height});
    DrawLimitStrips(C);
    DrawBackdrop(C);
    const TMenuItem* GridMnu = F.Find<TMenuItem>("GridOnMnu");
    DrawGrid(C, GridMnu && GridMnu->Checked);

    Glob.Sort.Index = 1;
    MainVars.LastPos = {0, 0};
    Glob.Sort.InGroup = false;
    const TCanvasState Start = C->State();
    auto Draw = [C, &Start](TObjHeader* P) {
        C->SetState(Start);
        DrawDrawingRecord(P, C);
    };
    // A repaint of a large drawing shows its progress; it cannot stop half-way.
    TWork Work("REDRAW", false);
    int64_t Done = 0, Total = 0;
    auto Count = [&Work, &Done, &Total] {
        if ((++Done & 1023) == 0) Work.Step(Done, Total);
    };
    std::vector<TObjHeader*> Shown;
    if (Only) {
        Total = int64_t(Only->size());
        for (TObjHeader* P : *Only) {
            Draw(P);
            Count();
        }
    } else if (VisibleRecords(Shown)) {
        Total = int64_t(Shown.size());
        for (TObjHeader* P : Shown) {
            Draw(P);
            Count();
        }
    } else {
        for (TObjHeader* P = MainVars.DataStart; P; P = P->Next) ++Total;
        for (TObjHeader* P = MainVars.DataStart; P; P = P->Next) {
            Draw(P);
            Count();
            const bool OnLayer = P->Type == ObjGroup ? EnGroup.Contents(Glob.LayerDraw, P)
                                                     : P->Layer == Glob.LayerDraw;
            if (OnLayer) ++Glob.Sort.Index;
        }
    }
    C->SetState(Start);
    for (TObjHeader* P = MainVars.ViewStart; P; P = P->Next) DrawObj(P, C);
    Glob.Sort.Index = 0;
    MainVars.LastPos = {0, 0};
    Glob.Sort.InGroup = false;
}

// The top-level records whose selected state (their own or a member's) differs
// between two lists of marks of the same walk.
std::vector<TObjHeader*> SelectionChanges(const std::vector<TSelMark>& A, const std::vector<TSelMark>& B) {
    std::vector<TObjHeader*> Out;
    auto Add = [&Out](TObjHeader* P) {
        if (Out.empty() || Out.back() != P) Out.push_back(P);
    };
    size_t i = 0, j = 0;
    while (i < A.size() || j < B.size()) {
        if (j == B.size() || (i < A.size() && A[i].Order < B[j].Order)) {
            Add(A[i++].Top);
        } else if (i == A.size() || B[j].Order < A[i].Order) {
            Add(B[j++].Top);
        } else {
            ++i;
            ++j;
        }
    }
    return Out;
}

// A world box in pixels of the drawing area, bounded to a little beyond Bounds.
TRect PixelBox(const Osy& Min, const Osy& Max, const TRect& Bounds) {
    const Extended B = Glob.BoduNaMm;
    auto Px = [&](Extended V, int32_t Lo, int32_t Hi) {
        return int32_t(std::clamp<Extended>(std::floor(V), Extended(Lo) - 1, Extended(Hi) + 1));
    };
    const Extended X1 = Glob.OknoStart.x + (Min.x - Glob.ZoomMin.x) * B;
    const Extended X2 = Glob.OknoStart.x + (Max.x - Glob.ZoomMin.x) * B;
    const Extended Y1 = Glob.OknoStart.y + Glob.Okno.y - (Max.y - Glob.ZoomMin.y) * B;
    const Extended Y2 = Glob.OknoStart.y + Glob.Okno.y - (Min.y - Glob.ZoomMin.y) * B;
    return {Px(X1, Bounds.Left, Bounds.Right), Px(Y1, Bounds.Top, Bounds.Bottom),
            Px(X2, Bounds.Left, Bounds.Right) + 2, Px(Y2, Bounds.Top, Bounds.Bottom) + 2};
}

// A repaint that shows its progress lets the window's events run in its middle. None of
// them may paint into the half-painted picture (nor put the kept one back over it): a
// full repaint they ask for, or a check for changes, follows the running repaint.
int RepaintDepth = 0;
bool FullAgain = false, CheckAgain = false;

struct TRepaintRunning {
    TRepaintRunning() { ++RepaintDepth; }
    ~TRepaintRunning() { --RepaintDepth; }
    TRepaintRunning(const TRepaintRunning&) = delete;
    TRepaintRunning& operator=(const TRepaintRunning&) = delete;
};

void RepaintAsked(TMainForm& F) {
    if (RepaintDepth > 0) return;
    while (FullAgain || CheckAgain) {
        const bool Full = FullAgain;
        FullAgain = CheckAgain = false;
        if (Full)
            F.ComRedraw();
        else
            F.RedrawIfChanged();
    }
}

}  // namespace

void TMainForm::KeepPainted(TCanvas* C) {
    PictureKept = C->KeepPicture();
    PaintedView = ViewNow();
    if (PictureKept) PaintedScene = SceneNow(&PaintedSel);
}

void TMainForm::ComRedraw() {
    if (!FormStarted) return;
    if (RepaintDepth > 0) {
        FullAgain = true;
        return;
    }
    {
        TRepaintRunning Running;
        // Without a canvas nothing is painted, but the pointer modes, the snap search and
        // the pointer position are still brought up to date.
        TCanvas* C = MainCanvas;
        PictureKept = false;
        if (C) {
            C->BeginDraw();
            C->Clear(0x000000);
            PaintScene(*this, C, nullptr);
            KeepPainted(C);
        }
        PaintPointerMarks(C);
        if (C) C->EndDraw();
    }
    RepaintAsked(*this);
}

uint64_t TMainForm::SceneNow(std::vector<TSelMark>* Selected) const {
    // The grid is switched by its menu item, not by a setting.
    const TMenuItem* GridMnu = Find<TMenuItem>("GridOnMnu");
    return ScenePrint(Selected) ^ (GridMnu && GridMnu->Checked ? 0x6A09E667F3BCC909ull : 0);
}

bool TMainForm::RepaintSelectionChange(TCanvas* C, const std::vector<TSelMark>& Selected) {
    // The sort view numbers and links every record: only a full repaint draws it.
    if (Glob.View == vSort || !(Glob.BoduNaMm > 0) || RepaintDepth > 0) return false;
    const std::vector<TObjHeader*> Changed = SelectionChanges(PaintedSel, Selected);
    Osy Min, Max;
    for (size_t i = 0; i < Changed.size(); ++i) {
        Osy A, B;
        EnvelopeObj(Changed[i], A, B);
        if (!std::isfinite(A.x) || !std::isfinite(A.y) || !std::isfinite(B.x) || !std::isfinite(B.y)) return false;
        Min = i == 0 ? A : Osy{std::min(Min.x, A.x), std::min(Min.y, A.y)};
        Max = i == 0 ? B : Osy{std::max(Max.x, B.x), std::max(Max.y, B.y)};
    }
    if (Changed.empty()) return false;
    // The pixels the changed records paint, with either look, and the records whose
    // drawing can reach those pixels.
    const Extended R = TightReach();
    const TRect Area = C->ClipRect();
    TRect Clip = PixelBox({Min.x - R, Min.y - R}, {Max.x + R, Max.y + R}, Area);
    Clip = {std::max(Clip.Left, Area.Left), std::max(Clip.Top, Area.Top), std::min(Clip.Right, Area.Right),
            std::min(Clip.Bottom, Area.Bottom)};
    std::vector<TObjHeader*> Near;
    const Extended R2 = 2 * R + 4 / Glob.BoduNaMm;
    if (!VisibleRecordsWithin({Min.x - R2, Min.y - R2}, {Max.x + R2, Max.y + R2}, Near)) return false;
    if (!C->RestorePicture()) return false;
    TRepaintRunning Running;
    C->BeginDraw();
    if (Clip.Right > Clip.Left && Clip.Bottom > Clip.Top) {
        if (!C->SetClip(Clip)) {
            C->EndDraw();
            return false;
        }
        PaintScene(*this, C, &Near);
        C->ClearClip();
    }
    // The print stays the one taken before painting: what painting changes in records is
    // the state a group or a text gives its members, which the marks follow; should it
    // change other bits, the print differs at the next repaint and that one is full.
    PictureKept = C->KeepPicture();
    if (PictureKept) SelectionMarks(PaintedSel);
    PaintPointerMarks(C);
    C->EndDraw();
    return true;
}

void TMainForm::RedrawIfChanged() {
    if (!FormStarted) return;
    if (RepaintDepth > 0) {
        CheckAgain = true;
        return;
    }
    TCanvas* C = MainCanvas;
    std::vector<TSelMark> Selected;
    if (!C || !PictureKept || !(ViewNow() == PaintedView) || SceneNow(&Selected) != PaintedScene) {
        ComRedraw();
        return;
    }
    if (!(Selected == PaintedSel)) {
        if (!RepaintSelectionChange(C, Selected)) ComRedraw();
        RepaintAsked(*this);
        return;
    }
    if (!C->RestorePicture()) {
        ComRedraw();
        return;
    }
    TRepaintRunning Running;
    C->BeginDraw();
    PaintPointerMarks(C);
    C->EndDraw();
}

void TMainForm::RedrawPointer() {
    if (!FormStarted) return;
    // The running repaint paints the pointer's marks where the pointer is when it ends.
    if (RepaintDepth > 0) return;
    TCanvas* C = MainCanvas;
    if (!C || !PictureKept || !(ViewNow() == PaintedView) || !C->RestorePicture()) {
        ComRedraw();
        return;
    }
    TRepaintRunning Running;
    C->BeginDraw();
    PaintPointerMarks(C);
    C->EndDraw();
}

void TMainForm::PaintPointerMarks(TCanvas* C) {
    if (C) DrawOpHighlight();
    DrawOsnap();
    if (C) DrawLayerHighlight();
    RedrawCursor();
    if (DebugMode)
        if (TLabel* L = Find<TLabel>("LabCsize1"))
            L->Caption = "Client size X:" + std::to_string(Width) + " Y:" + std::to_string(Height);
}

void TMainForm::DrawOpHighlight() {
    TCanvas* C = MainCanvas;
    if (!C) return;
    // The outlines in screen points follow the view: a zoom since they were taken would
    // leave them at their old place.
    FollowCamOpHighlight();
    const uint8_t H = Glob.DrawHighLight;
    if (H != 1 && H != 2 && H != 5) return;
    C->PenColor = Glob.PrevSelContColor;
    C->PenWidth = Glob.PrevSelContWidth;
    C->PenStyle = TPenStyle::psSolid;
    C->Opacity = Glob.PrevSelContOpac;
    if (H == 1) {
        C->BrushStyle = TBrushStyle::bsClear;
    } else {
        C->BrushStyle = TBrushStyle::bsSolid;
        C->BrushColor = Glob.PrevSelSurfColor;
        C->BrushOpacity = Glob.PrevSelSurfOpac;
    }
    const int32_t N = std::min<int32_t>(HighlightPolysCnt, int32_t(HighlightPolys.size()));
    for (int32_t i = 0; i < N; ++i) {
        const RPolyPoints& R = HighlightPolys[i];
        const size_t Cnt = std::min<size_t>(R.Cnt < 0 ? 0 : size_t(R.Cnt), R.PtArr.size());
        C->Polygon(std::vector<TPoint>(R.PtArr.begin(), R.PtArr.begin() + Cnt));
    }
}

void TMainForm::DrawLayerHighlight() {
    TCanvas* C = MainCanvas;
    if (!C || Glob.DrawHighLight < 100) return;
    C->PenStyle = TPenStyle::psSolid;
    C->BrushStyle = TBrushStyle::bsClear;
    C->PenWidth = Glob.PrevSelContWidth;
    C->Opacity = Glob.PrevSelContOpac;
    HighlightLayerObjs(MainVars.DataStart, uint8_t(Glob.DrawHighLight - 100), C);
}
