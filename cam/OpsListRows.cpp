/*
 * Maps an operations-list row to its operation number by counting, in list order, only the
 * operations whose kind the filters show.
 */
#include "cam/OpsListRows.h"

#include "cam/CamOpList.h"
#include "core/Glob.h"

bool OpListed(const TCamOp& Op) {
    return (Op.OpType == OpTypeContour && Glob.OpShowContours) || (Op.OpType == OpTypePocket && Glob.OpShowPockets) ||
           (Op.OpType == OpTypeSurface && Glob.OpShowSurfaces);
}

int ListRowToOpNum(int Row) {
    if (Row < 0) return -1;
    // Shown counts listed operations only; stops at MaxCamOps even when CamCnt is larger.
    for (int i = 0, Shown = 0; i < OpList.CamCnt && i < MaxCamOps; ++i)
        if (OpListed(OpList.Cam[i]) && Shown++ == Row) return i;
    return -1;
}
