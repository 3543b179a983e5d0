/*
 * Builds a layer's clamp areas from its tool's cutting distance and tests objects against them,
 * reporting any point or path that lies under a clamp in the write result.
 */
#include "output/NcClamps.h"

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ToolRadii.h"
#include "core/UniLang.h"
#include "formats/WriteResult.h"

bool BuildClampOutlines(int La, TClampAreas& Clamps) {
    // Cleared first, so a failed radius lookup leaves no areas from an earlier layer behind.
    Clamps.Clear();
    Extended dist;
    if (!ToolRadiusOfLayer(La, dist, -1, false)) return false;
    Clamps.Build(MainVars.DataStart, dist);
    return true;
}

bool ClearOfClamps(const TClampAreas& Clamps, TObjHeader* A, TWriteResult& Result) {
    switch (A->Type) {
        case ObjPoint:
            if (!Clamps.PointUnder(FirstPt(A))) return true;
            Result.Problem(Msg[37]);
            return false;
        case ObjPline:
            if (!Clamps.PlineUnder(A)) return true;
            break;
        default:
            if (!Clamps.Pline3DUnder(A)) return true;
            break;
    }
    Result.Problem(Msg[38]);
    return false;
}
