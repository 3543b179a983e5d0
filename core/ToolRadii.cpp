/*
 * Holds the one installed tool-radius provider and routes both radius queries to it.
 */
#include "core/ToolRadii.h"

namespace {
// Not owned here: SetToolRadii never deletes it.
TToolRadii* Installed = nullptr;
}

TToolRadii* SetToolRadii(TToolRadii* R) {
    TToolRadii* Previous = Installed;
    Installed = R;
    return Previous;
}

bool ToolRadiusOfLayer(int32_t Num, Extended& Dist, Extended Hloubka, bool TmpCopy) {
    // Without a provider this returns false and leaves Dist unchanged.
    return Installed && Installed->ToolDistLa(Num, Dist, Hloubka, TmpCopy);
}

bool ToolRadiusDeepest(int Layer, Extended& Dist) { return Installed && Installed->ShpToolDist(Layer, Dist); }
