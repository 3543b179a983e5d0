/*
 * Prints the drawing on the system printer. ComPrint shows the print dialog, opens a printer
 * document and saves the view globals in a TSavedView. It then turns the screen-only colours white
 * and makes the page the view window. It picks the region (limits, the last display or the
 * drawing's envelope) and fits it to the page. After drawing every object onto the printer canvas,
 * RestoreView puts the saved values back. Each step works on Glob and MainVars, so the screen view
 * is only valid again after the restore.
 */
#include "commands/ComPrint.h"

#include <algorithm>
#include <array>

#include "commands/ComCommon.h"
#include "commands/PrintDg.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniGroup.h"
#include "core/UniLog.h"
#include "platform/Printer.h"
#include "core/MainWindow.h"

namespace {

constexpr uint32_t White = 0x00FFFFFF;

// The view values printing changes, kept to be put back.
struct TSavedView {
    Osy Okno, OknoStart, ZoomMin, ZoomMax;
    Extended BoduNaMm = 0;
    bool TextEnv = false;
    bool Grid = false;
    uint32_t BackColor = 0, OutLimColor = 0, CrossHairColor = 0;
    // Filled and read from index 1 to LayerCount; index 0 is unused.
    std::array<uint32_t, LayerCount + 1> LayerColors{};
};


TSavedView SaveView() {
    TSavedView S;
    S.Okno = Glob.Okno;
    S.OknoStart = Glob.OknoStart;
    S.ZoomMin = Glob.ZoomMin;
    S.ZoomMax = Glob.ZoomMax;
    S.BoduNaMm = Glob.BoduNaMm;
    S.TextEnv = Glob.TextEnv;
    // The grid's visibility is held by the main window rather than Glob, so it is saved and
    // restored through that window.
    S.Grid = MainWindow().GridShown();
    S.BackColor = Glob.BackColor;
    S.OutLimColor = Glob.OutLimColor;
    S.CrossHairColor = Glob.CrossHairColor;
    for (int l = 1; l <= LayerCount; ++l) S.LayerColors[l] = Glob.TabLayer[l].Color;
    return S;
}

void RestoreView(const TSavedView& S) {
    Glob.Okno = S.Okno;
    Glob.OknoStart = S.OknoStart;
    Glob.ZoomMin = S.ZoomMin;
    Glob.ZoomMax = S.ZoomMax;
    Glob.BoduNaMm = S.BoduNaMm;
    Glob.TextEnv = S.TextEnv;
    MainWindow().SetGridShown(S.Grid);
    Glob.BackColor = S.BackColor;
    Glob.OutLimColor = S.OutLimColor;
    Glob.CrossHairColor = S.CrossHairColor;
    for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Color = S.LayerColors[l];
}

// The envelope of every object; false when the drawing is empty.
bool DrawingEnvelope(Osy& Min, Osy& Max) {
    // The first object's envelope seeds Min and Max, so no sentinel extremes are needed; with no
    // objects both stay untouched and false is returned.
    bool Any = false;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
        Osy A, B;
        EnvelopeObj(p, A, B);
        if (!Any) {
            Min = A;
            Max = B;
            Any = true;
            continue;
        }
        Min = {std::min(Min.x, A.x), std::min(Min.y, A.y)};
        Max = {std::max(Max.x, B.x), std::max(Max.y, B.y)};
    }
    return Any;
}

}  // namespace

void ComPrint() {
    MainVars.ComCnt = -1;
    WriteLog("Sys:ComPrint Start");
    // The dialog is created on first use and reused by every later print.
    if (!TiskDialog) CreateTiskDialog();
    TTiskDialog& D = *TiskDialog;
    if (D.ShowModal() != mrOk) {
        ComRedrawView();
        return;
    }
    ComRedrawView();
    TPrinter& P = Printer();
    // A failed BeginDoc returns before any view value has changed, so there is nothing to restore.
    if (!P.BeginDoc()) {
        WriteLog("Err:No printer");
        WriteLog("Sys:ComPrint End");
        return;
    }
    // Saved before the first change; the restore below runs whether or not anything was printed.
    const TSavedView Saved = SaveView();
    Glob.BackColor = White;
    Glob.OutLimColor = White;
    Glob.CrossHairColor = White;
    Glob.TextEnv = false;
    MainWindow().SetGridShown(false);
    // A layer drawn in white would vanish on the white page, so its colour becomes 0 for the
    // print.
    for (int l = 1; l <= LayerCount; ++l)
        if (Glob.TabLayer[l].Color == White) Glob.TabLayer[l].Color = 0;

    const Extended WMm = P.PageWidthMm(), HMm = P.PageHeightMm();
    const int32_t WPx = P.PageWidth() - 1, HPx = P.PageHeight() - 1;
    Glob.Okno = {Extended(WPx), Extended(HPx)};
    Glob.OknoStart = {0, 0};

    Osy Min, Max;
    // False only when the envelope branch finds no objects.
    bool Region = true;
    if (D.RBtnLimits->Checked) {
        Min = Glob.MinLim;
        Max = Glob.MaxLim;
    } else if (D.RBtnDisplay->Checked) {
        Min = Saved.ZoomMin;
        Max = Saved.ZoomMax;
    } else {
        Region = DrawingEnvelope(Min, Max);
        // A flat envelope is widened to 1 mm.
        if (Max.x - Min.x < CoordTol) Max.x = Min.x + 1;
        if (Max.y - Min.y < CoordTol) Max.y = Min.y + 1;
    }
    // Sets the region to exactly the page's size in drawing units, so the scale below becomes WPx
    // / WMm pixels per millimetre of paper.
    if (D.RBtnScale1->Checked) Max = {Min.x + WMm, Min.y + HMm};
    const Extended RW = Max.x - Min.x, RH = Max.y - Min.y;
    // Nothing is printed for an empty region or a page without size.
    if (Region && RW > CoordTol && RH > CoordTol && WPx > 0 && HPx > 0 && P.Canvas()) {
        // The smaller ratio keeps the whole region on the page. With WPx 4000, HPx 2800, RW 200
        // and RH 100, the ratio is min(20, 28) = 20, so ZoomMax = Min + (200, 140) and the page
        // shows more drawing above the region.
        Glob.BoduNaMm = std::min(WPx / RW, HPx / RH);
        Glob.ZoomMin = Min;
        Glob.ZoomMax = {Min.x + WPx / Glob.BoduNaMm, Min.y + HPx / Glob.BoduNaMm};
        TCanvas* C = P.Canvas();
        C->Clear(White);
        // Sort.Index counts from 1 the drawn objects on Glob.LayerDraw; a group counts once when
        // EnGroup.Contents finds the layer in it. It and LastPos are reset to 0 after the loop.
        Glob.Sort.Index = 1;
        Glob.Sort.InGroup = false;
        MainVars.LastPos = {0, 0};
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            DrawObj(p, C);
            const bool OnLayer =
                p->Type == ObjGroup ? EnGroup.Contents(Glob.LayerDraw, p) : p->Layer == Glob.LayerDraw;
            if (OnLayer) ++Glob.Sort.Index;
        }
        Glob.Sort.Index = 0;
        Glob.Sort.InGroup = false;
        MainVars.LastPos = {0, 0};
    }
    // Called whether or not anything was drawn, so every BeginDoc is closed.
    P.EndDoc();
    RestoreView(Saved);
    ComRedrawView();
    WriteLog("Sys:ComPrint End");
}
