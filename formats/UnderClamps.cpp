/*
 * Finds objects of a drawing that lie under clamps (objects on LayerUpin) and reports them by
 * layer. The constructor checks once whether any clamp object exists. Of builds the clamp areas
 * for a layer on first use, with that layer's tool radius, and caches them. Under tests one object
 * and counts it once for its layer. Tell then logs the totals and puts the problems in the write
 * result.
 */
#include "formats/UnderClamps.h"

#include "core/ObjRecords.h"
#include "core/ToolRadii.h"
#include "core/UniLog.h"
#include "core/UniSpace.h"
#include "core/UniText.h"
#include "formats/WriteResult.h"

namespace {

// Groups are searched recursively, so a clamp object inside a group counts.
bool OnClampLayer(TObjHeader* First) {
    for (TObjHeader* p = First; p; p = p->Next)
        if (p->Type == ObjGroup ? OnClampLayer(AsGroup(p)->First) : p->Layer == LayerUpin) return true;
    return false;
}

}  // namespace

TUnderClamps::TUnderClamps(TObjHeader* Drawing) : Drawing(Drawing), Any(OnClampLayer(Drawing)) {}

const TClampAreas& TUnderClamps::Of(int La) {
    // The areas are built on the first call for a layer and reused afterwards.
    std::unique_ptr<TClampAreas>& a = Areas[size_t(La)];
    if (!a) {
        a = std::make_unique<TClampAreas>();
        Extended dist = 0;
        // A layer outside 1..ToolLayerCount, or one whose radius is not found, builds its areas
        // with distance 0.
        if (La < 1 || La > ToolLayerCount || !ToolRadiusOfLayer(La, dist, -1, false)) dist = 0;
        a->Build(Drawing, dist);
    }
    return *a;
}

bool TUnderClamps::Under(TObjHeader* A) {
    // Nothing is under a clamp when the drawing has no clamp object. The same holds for a null
    // object, a clamp object itself, and any layer above LayerCount.
    if (!Any || !A || A->Layer == LayerUpin || A->Layer > LayerCount) return false;
    const TClampAreas& c = Of(A->Layer);
    bool under = false;
    switch (A->Type) {
        case ObjPoint: under = c.PointUnder(FirstPt(A)); break;
        case ObjPline: under = c.PlineUnder(A); break;
        case ObjPline3D: under = c.Pline3DUnder(A); break;
        case ObjText: {
            // A text is exploded into a temporary list of polylines and points. These are tested
            // until one lies under a clamp, then freed.
            TObjHeader *s = nullptr, *e = nullptr;
            EnText.Explode(A, false, s, e);
            for (TObjHeader* p = s; p && !under; p = p->Next)
                under = p->Type == ObjPline ? c.PlineUnder(p) : p->Type == ObjPoint && c.PointUnder(FirstPt(p));
            FreeObjList(s, e);
            break;
        }
        default: break;
    }
    // Seen keeps an object counted once, however often Under is asked about it.
    if (under && Seen.insert(A).second) ++Count[A->Layer];
    return under;
}

void TUnderClamps::Tell(const std::string& What, const char* Log, TWriteResult& R) const {
    std::string layers;
    int n = 0;
    for (int La = 1; La <= LayerCount; ++La) {
        if (!Count[size_t(La)]) continue;
        const std::string& name = Glob.TabLayer[size_t(La)].Name;
        // For example, layer 3 with no name and 2 objects under a clamp adds "3 (2)".
        layers += (layers.empty() ? "" : ", ") + (name.empty() ? std::to_string(La) : name) + " (" +
                  std::to_string(Count[size_t(La)]) + ")";
        n += Count[size_t(La)];
    }
    if (n) {
        WriteLog(std::string("Err:") + Log + ", objects under a clamp written: " + std::to_string(n));
        R.Problem("Objekty vrstev " + layers + " leží pod upínkou: " + What +
                  " jsou zapsány, jak jsou nakresleny, stroj by jimi najel do upínky");
    }
    // The lines of the first layer judged stand for all: the clamps are the same.
    for (const auto& a : Areas)
        if (a && !a->OpenLines().empty()) {
            // Only the first built areas that have open lines are reported, and only once.
            R.Problem(ClampOpenLinesText(a->OpenLines()));
            break;
        }
}
