/*
 * Keeps one operation's source outlines in the shared highlight buffers. Fill copies each polyline
 * source's points into HighlightPolys and notes the operation in Shown, so FollowCamOpHighlight
 * can refill them at a new scale, and DropCamOpHighlight forgets them once the operation numbers
 * may have moved.
 */
#include "cam/OpHighlight.h"

#include <algorithm>

#include "cam/CamOpList.h"
#include "core/CommandSteps.h"
#include "core/Glob.h"
#include "core/HighlightPolys.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniPline.h"

namespace {

// The operation the highlight shows, -1 none.
int Shown = -1;

bool IsOpKind(uint8_t Kind) { return Kind == OpTypeContour || Kind == OpTypePocket || Kind == OpTypeSurface; }

bool Fill(int OpNum) {
    if (OpNum < 0 || OpNum >= OpList.CamCnt || OpNum >= MaxCamOps) return false;
    const TCamOp& Op = OpList.Cam[OpNum];
    // Clamped so a ParCnt above the vector's size reads no entry past its end, and a negative one
    // gives no outlines.
    const int N = std::clamp<int>(Op.ParCnt, 0, int(Op.Parents.size()));
    HighlightPolys.assign(size_t(N), RPolyPoints{});
    HighlightPolysCnt = 0;
    for (int i = 0; i < N; ++i) {
        const TObjHeader* P = Op.Parents[i];
        if (P && P->Type == ObjPline) {
            if (MainCanvas) MainCanvas->PenColor = Glob.TabLayer[P->Layer <= LayerCount ? P->Layer : 0].Color;
            EnPline.GetPoints(P, HighlightPolys[size_t(HighlightPolysCnt)]);
        }
        // Counted for non-polyline sources too, so entry i stays the i-th source's outline.
        ++HighlightPolysCnt;
    }
    Glob.DrawHighLight = uint8_t(Op.OpType);
    Shown = OpNum;
    return true;
}

}  // namespace

void HighlightCamOp(int OpNum) {
    if (!Fill(OpNum)) return;
    ComRedrawView();
}

void ClearCamOpHighlight() {
    Shown = -1;
    Glob.DrawHighLight = 0;
    ComRedrawView();
}

void FollowCamOpHighlight() {
    // Outlines not taken from an operation here are left as they were given.
    if (IsOpKind(Glob.DrawHighLight) && Shown >= 0 && !Fill(Shown)) DropCamOpHighlight();
}

void DropCamOpHighlight() {
    Shown = -1;
    if (IsOpKind(Glob.DrawHighLight)) Glob.DrawHighLight = 0;
    HighlightPolysCnt = 0;
}
