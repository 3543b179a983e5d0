// The engraving tools a new program folder's library starts with, beside the built-in
// end mills: each with its tool type and its own cutting data in every library material.
#include <algorithm>
#include <cmath>

#include "core/Glob.h"
#include "tools/ToolLibFile.h"

namespace {

struct TStarter {
    const char* Name;
    int32_t Type;  // 2 conical mill, 3 ball nose
    Extended Ds, Angle, Dh, Cone;
    int32_t Edges;
    int32_t N;           // spindle speed
    Extended Vf;         // feed, mm/min
    Extended Ap;         // depth of one pass, mm
    Extended Plunge;     // plunge feed, mm/s
};

// Engraving cuts shallow passes at a high speed; the finer the tip, the shallower the pass.
constexpr TStarter Starters[] = {
    {"V-fréza 30°", 2, 0.1L, 30, 3.175L, 5.7L, 1, 18000, 600, 0.2L, 2},
    {"V-fréza 60°", 2, 0.1L, 60, 3.175L, 2.7L, 1, 18000, 700, 0.3L, 2},
    {"V-fréza 90°", 2, 0.2L, 90, 6, 2.9L, 2, 16000, 800, 0.4L, 3},
    {"Rytec 0,3mm", 2, 0.3L, 20, 3.175L, 8.2L, 1, 20000, 500, 0.15L, 1.5L},
    {"Fréza kulová 3mm", 3, 3, 0, 3, 12, 2, 16000, 900, 0.5L, 3},
};

}  // namespace

void AddEngravingTools() {
    int32_t Next = 0;
    for (const TToolLib& R : Glob.ToolLib) Next = std::max(Next, R.Tool.TID + 1);
    for (const TStarter& S : Starters) {
        TToolLib R;
        TTool& T = R.Tool;
        T.JmNastroje = S.Name;
        T.MatNastroje = "Slinutý karbid";
        T.ToolType = S.Type;
        T.SpodniPrumer = S.Ds;
        T.UhelSpicky = S.Angle;
        T.HorniPrumer = S.Dh;
        T.VyskaKuzele = S.Cone;
        T.Radius = S.Type == 3 ? S.Ds / 2 : 0;
        T.DelkaBritu = S.Cone;
        T.PocetBritu = S.Edges;
        T.Pruchod.fill(TPruchod{-1, -1, 5, 10000});
        T.TID = Next++;
        // The tool's own cutting data in each material of the list.
        for (TMaterial M : Glob.Material) {
            M.TID = T.TID;
            M.Tech.N = S.N;
            M.Tech.MaxN = std::max<int32_t>(M.Tech.MaxN, S.N);
            M.Tech.Vf = S.Vf;
            M.Tech.Fz = S.Vf / (Extended(S.N) * S.Edges);
            M.Tech.Fn = S.Vf / Extended(S.N);
            M.Tech.Vc = std::round(M_PIl * S.Dh * S.N / 1000);
            M.Tech.Ap = S.Ap;
            M.Tech.ApPercent = false;
            for (TToolPlunge& P : M.Zapich) {
                P.FeedTime = S.Plunge;
                P.FeedPercent = false;
            }
            R.Material.push_back(M);
        }
        T.Material = R.Material.empty() ? TMaterial{} : R.Material.front();
        Glob.ToolLib.push_back(R);
    }
}
