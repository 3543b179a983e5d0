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

// Runs Pass(p) for the tool's passes 1..PassCount. Before each, PrevDepth is the depth
// the tool left (the rapid depth before the first pass) and CurDepth the row's depth.
// Returns the pass count (also left in R.PassCount; 0 runs nothing).
template <class TRun, class F>
int WalkPasses(TRun& R, F&& Pass) {
    const TTool& T = R.Tool();
    R.CurDepth = -T.HloubkaRychloposuvem;
    R.PassCount = NcPassCount(T);
    const int n = R.PassCount;
    for (int p = 1; p <= n; ++p) {
        R.PrevDepth = R.CurDepth;
        R.CurDepth = -T.Pruchod[p].Hloubka;
        Pass(p);
    }
    return n;
}
