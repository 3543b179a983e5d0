// A started program whose drawing area alone (panels hidden, every layer shown) paints
// on a Qt canvas of Width x Height pixels, the view's lower left corner at the world's
// origin at PxPerMm pixels per millimetre. The tests of the real canvas's repaints start
// from it.
#pragma once
#include <memory>
#include <string>

#include "core/Glob.h"
#include "core/UniDraw.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/qt/QtProbe.h"
#include "shell/Main.h"
#include "support/CmdHarness.h"

struct TQtDrawingArea {
    bool OwnApp = QtProbe::EnsureApp();
    std::unique_ptr<TCmdHarness> H;
    std::unique_ptr<TCanvas> Canvas;

    TQtDrawingArea(const std::string& Dir, int Width, int Height, Extended PxPerMm)
        : H(std::make_unique<TCmdHarness>(Dir)), Canvas(QtProbe::MakeCanvas(Width, Height)) {
        TMainForm& F = H->Form();
        for (const char* P : {"OpsPanel", "LayPanel", "IconsPanel", "ComPanel"})
            if (TPanel* Pn = F.Find<TPanel>(P)) Pn->Visible = false;
        for (int L = 0; L <= LayerCount; ++L) Glob.TabLayer[L].Show = true;
        F.Width = Width;
        F.Height = Height;
        F.RecalcOkno();
        Glob.ZoomMin = {0, 0};
        Glob.BoduNaMm = PxPerMm;
        Glob.ZoomMax = {Glob.Okno.x / PxPerMm, Glob.Okno.y / PxPerMm};
        MainCanvas = Canvas.get();
    }
    ~TQtDrawingArea() {
        MainCanvas = nullptr;
        H.reset();
        Canvas.reset();
        if (OwnApp) QtProbe::EndApp();
    }
    TQtDrawingArea(const TQtDrawingArea&) = delete;
    TQtDrawingArea& operator=(const TQtDrawingArea&) = delete;
};
