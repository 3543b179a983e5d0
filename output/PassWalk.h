// The walk of the current tool's passes that every NC writer shares: the depths are
// set before each pass, so a pass routine only reads them.
#pragma once
#include "core/ToolRecords.h"
#include "core/Types.h"

// Passes of a tool: the leading rows deeper than minus the tolerance.
inline int NcPassCount(const TTool& T) {
    int n = 0;
    while (n < MaxPruchod && T.Pruchod[n + 1].Hloubka > -CoordTol) ++n;
    return n;
}

// The height a tool comes down to at rapid before its first pass: the tool's depth
// reached at rapid, but never below the first pass, where no pass has cut yet.
inline Extended NcRapidDepth(const TTool& T) {
    Extended d = T.HloubkaRychloposuvem;
    if (NcPassCount(T) > 0 && d > T.Pruchod[1].Hloubka) d = T.Pruchod[1].Hloubka;
    return -d;
}

// Runs Pass(p) for the tool's passes 1..PassCount. Before each, PrevDepth is the depth
// the tool left (the rapid depth before the first pass), CurDepth the row's depth and
// Approach the height the tool comes down to at rapid, PlungeHeight above PrevDepth.
// Returns the pass count (also left in R.PassCount; 0 runs nothing).
template <class TRun, class F>
int WalkPasses(TRun& R, F&& Pass) {
    const TTool& T = R.Tool();
    R.CurDepth = NcRapidDepth(T);
    R.PassCount = NcPassCount(T);
    const int n = R.PassCount;
    for (int p = 1; p <= n; ++p) {
        R.PrevDepth = R.CurDepth;
        R.CurDepth = -T.Pruchod[p].Hloubka;
        R.Approach = R.PrevDepth + R.PlungeHeight;
        Pass(p);
    }
    return n;
}
