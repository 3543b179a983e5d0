#include "shell/ViewCulling.h"

#include <algorithm>

#include "core/Entity.h"
#include "core/Glob.h"
#include "core/ObjIndex.h"
#include "core/ToolRadii.h"

namespace {

// Pens, point marks, arrowheads and selection wear, in pixels and in millimetres.
constexpr Extended ReachPx = 64;
constexpr Extended ReachMm = 5;

// What the drawing of a record outside the sort view puts beyond its box in pixels:
// dots and point marks (at most 5), arrowheads (10) and the pen's half width.
constexpr Extended MarksPx = 12;

// How far beyond its box a record's drawing can reach with Px pixels for pens and
// marks: the tool's width in the tool views, a helical point's circle.
Extended ReachWith(Extended Px) {
    Extended R = ReachMm + Px / Glob.BoduNaMm;
    for (int L = 1; L <= ToolLayerCount; ++L) {
        const TToolPlunge& Z = Glob.Tool[L].Material.Zapich[poPoint];
        if (Z.Method == 3)
            R = std::max(R, ReachMm + (Z.SpiralRadPercent ? Glob.Tool[L].SpodniPrumer / 100 * Z.SpiralRad : Z.SpiralRad));
        if (Glob.View == vToolDn) R = std::max(R, ReachMm + Glob.Tool[L].SpodniPrumer);
        Extended D = 0;
        if (Glob.View == vToolUp && ToolRadiusOfLayer(L, D, -1, false)) R = std::max(R, ReachMm + 2 * D);
    }
    return R;
}

}  // namespace

Extended DrawReach() {
    // The selected records' pen is a setting and may be wider than the usual marks.
    return ReachWith(std::max<Extended>(ReachPx, Extended(Glob.SelObjWidth) + 4));
}

Extended TightReach() { return ReachWith(MarksPx + std::max<Extended>(Extended(Glob.SelObjWidth), 1)); }

namespace {

// The box the records of the present view must meet: false when every record is drawn
// (the sort view numbers and links them all), All when the box holds the whole drawing.
bool ViewBox(Osy& Min, Osy& Max, bool& All, bool& Empty) {
    if (Glob.View == vSort || !(Glob.BoduNaMm > 0)) return false;
    const Extended R = DrawReach();
    Min = {Glob.ZoomMin.x - R, Glob.ZoomMin.y - R};
    Max = {Glob.ZoomMax.x + R, Glob.ZoomMax.y + R};
    Osy AllMin, AllMax;
    Empty = !DrawingIndex().Bounds(AllMin, AllMax);
    All = !Empty && Min.x <= AllMin.x && Min.y <= AllMin.y && Max.x >= AllMax.x && Max.y >= AllMax.y;
    return true;
}

}  // namespace

bool VisibleRecords(std::vector<TObjHeader*>& Out) {
    Osy Min, Max;
    bool All = false, Empty = false;
    if (!ViewBox(Min, Max, All, Empty)) return false;
    if (Empty) return true;  // nothing to draw
    if (All) return false;
    DrawingIndex().Query(Min, Max, Out);
    return true;
}

bool VisibleRecordsWithin(const Osy& Min, const Osy& Max, std::vector<TObjHeader*>& Out) {
    Osy Lo, Hi;
    bool All = false, Empty = false;
    if (!ViewBox(Lo, Hi, All, Empty)) return false;
    if (Empty) return true;
    // A record meets both boxes exactly when it meets their common part.
    if (All) {
        Lo = Min;
        Hi = Max;
    } else {
        Lo = {std::max(Lo.x, Min.x), std::max(Lo.y, Min.y)};
        Hi = {std::min(Hi.x, Max.x), std::min(Hi.y, Max.y)};
        if (Lo.x > Hi.x || Lo.y > Hi.y) return true;
    }
    DrawingIndex().Query(Lo, Hi, Out);
    return true;
}
