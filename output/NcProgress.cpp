#include "output/NcProgress.h"

#include <algorithm>
#include <bitset>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "output/NcOut.h"

TNcProgress::TNcProgress() {
    std::bitset<256> shown, used;
    for (int La = 1; La <= ToolLayerCount; ++La) shown[size_t(La)] = Glob.TabLayer[La].Show;
    if (shown.any()) FindUsedLayers(MainVars.DataStart, shown, used);
    int64_t passes = 0;
    for (int La = 1; La <= ToolLayerCount; ++La) {
        if (!used[size_t(La)]) continue;
        const TTool& T = Glob.Tool[La];
        passes += T.Obrob == CelyPruchod ? std::max(1, NcPassCount(T)) : 1;
    }
    Total = std::max<int64_t>(1, passes * CountObjs(MainVars.DataStart));
}
