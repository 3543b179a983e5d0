// Start-up values of the 64 layer tools.
#include "core/Glob.h"
#include "core/UniLog.h"
#include "tools/ToolDg.h"

// Every field except the material gets a fixed value. The pass table is first filled with one set
// of values in every row, then row 1 gets a depth of 0.2 mm, the only pass the tool starts with.
// As an example, layer 5 gets a lower diameter of 0.2 × 5 = 1.0 mm.
TTool StartupTool(int Layer) {
    TTool T;
    T.JmNastroje = "???";
    T.MatNastroje = "Slinutý karbid";
    T.Tnum = T.Dnum = T.ToolType = 0;
    T.Radius = 0;
    T.UhelSpicky = 45;
    T.VyskaKuzele = 4;
    T.HorniPrumer = 3;
    T.DelkaBritu = 1;
    T.PocetBritu = 1;
    T.VretTime = 2;
    T.OfukCount = 1;
    T.Chlaz = Zadne;
    T.VyjezdZapichem = Rychloposuv;
    T.Obrob = CelyPruchod;
    T.TID = -1;
    T.Pruchod.fill(TPruchod{-1, -1, 5, 10000});
    T.Pruchod[1].Hloubka = 0.2L;
    // Only the lower diameter differs between the layers.
    T.SpodniPrumer = 0.2L * Layer;
    return T;
}

void InitTool() {
    WriteLog("Sys:Init Tools");
    // With no material to copy, the function returns before it changes any tool or the common
    // machining parameters, so Glob.Tool keeps whatever it held.
    if (Glob.Material.empty()) {
        WriteLog("Err:FAILED init Tools, no materials");
        return;
    }
    // One tool made and copied to every layer: only the lower diameter differs.
    TTool T = StartupTool(1);
    T.Material = Glob.Material[0];
    TToolTech& Te = T.Material.Tech;
    Te.N = 8000;
    Te.MaxN = 8000;
    Te.MaxPwr = 1000;
    Te.Vc = 100;
    Te.Vf = 100;
    Te.Fz = 0.01L;
    Te.Fn = 0.01L;
    Te.Ae = 25;
    Te.Ap = 10;
    Te.Method = 0;
    Te.Edge = 1;
    // Ap and Ae are shares of the lower diameter. Ap 10 on layer 1's 0.2 mm gives 0.2 / 100 × 10 =
    // 0.02 mm per pass, and on layer 64's 12.8 mm it gives 1.28 mm.
    Te.ApPercent = Te.AePercent = true;
    // Plunge objects 4 and 5, and a few fields of 0..3, keep the material's values.
    for (int p = poPoint; p <= poPocketRough; ++p) {
        TToolPlunge& P = T.Material.Zapich[p];
        P.Method = 0;
        P.FeedTime = 1;
        P.FeedPct = 20;
        P.FeedPercent = true;
        P.RampAngle = 10;
        P.RampLength = 0;
        P.SpiralPitch = 1;
        P.SpiralRad = 30;
        P.SpiralRadPercent = true;
        P.SpiralAngle = 0;
        P.SpiralLeft = P.SpiralOuter = false;
        P.TangAngle = 45;
        P.TangRad = 100;
        P.TangRadPercent = true;
        P.TangEntry = P.TangExit = P.TangCenter = false;
    }
    T.Material.Vystup = TToolOutputs{};
    for (int n = 1; n <= ToolLayerCount; ++n) {
        // This replaces the diameter of StartupTool(1), so layer n gets 0.2·n mm and each layer
        // receives its own copy of T.
        T.SpodniPrumer = 0.2L * n;
        Glob.Tool[n] = T;
    }
    Glob.SpolParObr.Rychloposuv = 50;
    Glob.SpolParObr.PrejezdNadMat = 1;
    Glob.SpolParObr.PrejezdNadUpin = 10;
    Glob.SpolParObr.DepthToPlunge = 0.5L;
}
