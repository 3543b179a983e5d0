#include "cam/ToolChangesApply.h"

#include <vector>

#include "cam/CamOpList.h"
#include "cam/CamOpRegen.h"
#include "cam/OpFixed.h"
#include "cam/RegenQueue.h"
#include "core/Glob.h"
#include "core/WindowOpsList.h"
#include "tools/ToolDg.h"

void ApplyToolChanges(const TToolChanges& C) {
    // Applied while the dialog showed: from the tools live then.
    for (const uint8_t La : C.Applied) RegenOpsByLa(La);
    if (!C.Confirmed) return;
    std::vector<int> layers;
    for (const TToolChanges::TChanged& c : C.Changed) layers.push_back(c.Layer);
    // The operations of every layer whose tool, plunges or depth the confirmed dialog
    // changed are regenerated once the tools are in place; every layer's operations
    // take its tool's depth.
    TRegenQueue queue;
    if (!Glob.OpNew)
        for (const TToolChanges::TChanged& c : C.Changed) {
            const uint8_t L = c.Layer;
            if (L < 1 || L > ToolLayerCount || !LayerHasCamOp(L)) continue;
            const TTool &live = Glob.Tool[L], &work = c.Tool;
            if (CompareTool(live, work) && ComparePlunge(live.Material.Zapich, work.Material.Zapich) &&
                CompareDepth(live, work))
                continue;
            TOpMap map;
            CamOpsOfLayer(L, map);
            for (int i = 0; i < OpList.CamCnt; ++i)
                if (map[size_t(i)] != 255) queue.Add(i);
        }
    PutChangedTools(C);
    for (int L = 1; L <= ToolLayerCount; ++L) {
        Extended d = 0;
        if (::MaxDepth(L, d, false)) SetLayerOpsDepth(uint8_t(L), d);
    }
    RefreshOpsPanel();
    SolveCamOpRegen(queue.Ops());
    // The operations the regeneration cannot follow are named with their new tools.
    TellFixedOpsOff(layers);
}

bool PickCamTool(TCamToolPick& Pick) {
    const bool ok = ShowToolChoice(Pick);
    ApplyToolChanges(Pick.Changes);
    return ok;
}
