/*
 * Builds a pocket with two tools: the main tool's fill inside an inner boundary, then the rest
 * tool's fill over whatever that pass leaves uncut, then the rest tool's finishing contours. What
 * the main tool clears is its kept boundary grown outward by Main.R. Copies of that cleared area
 * and the rest boundary are cut against each other, and TGroupFinder sorts the pieces by
 * containment into the closed areas left for the rest tool. Each tool's paths become one group,
 * appended to the drawing and linked as a child of the operation current on entry.
 */
#include "cam/RestFill.h"

#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/Corner3D.h"
#include "cam/MeanderFill.h"
#include "cam/PocketRegionOffset.h"
#include "cam/Sort.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "core/UniGeom.h"
#include "core/UniNesting.h"
#include "core/UniPline.h"
#include "core/UniPlineIndex.h"

namespace {

// Scratch layers that mark where a piece came from through the cutting.
constexpr uint8_t FromRest = 250, FromCleared = 251;

// A group yields its chain from the outer contour on; any other object is taken as a single
// contour.
TObjHeader* First(TObjHeader* G) { return G->Type == ObjGroup ? AsGroup(G)->First : G; }

void FreeGroups(TObjHeader*& S, TObjHeader*& E) { FreeObjList(S, E); }

// Groups found by the box of their outer contour: a piece is tested only against the
// groups whose outer box holds the point that decides containment.
class TGroupFinder {
public:
    // One box per group, the envelope of its outer contour only; index k in the box index matches
    // List[k].
    explicit TGroupFinder(TObjHeader* Groups) {
        std::vector<TIdxBox> Boxes;
        for (TObjHeader* G = Groups; G; G = G->Next) {
            Osy Min, Max;
            EnPline.Envelope(First(G), Min, Max);
            List.push_back(G);
            Boxes.push_back({double(Min.x), double(Min.y), double(Max.x), double(Max.y)});
        }
        Index.Build(std::move(Boxes));
    }
    // Where the piece lies among the groups, tried in their order: 0 outside every outer
    // contour, 1 inside an outer only, 2 inside an island of the first outer that holds it.
    int Where(TObjHeader* Piece) const {
        // The test point is the midpoint of the piece's first segment, so a piece with no segments
        // counts as outside.
        if (PlineSegCount(Piece) == 0) return 0;
        Osy M;
        SegMidPt(AsPline(Piece)->S, PlineSegs(Piece)[0].E, PlineSegs(Piece)[0].Alfa, M);
        std::vector<int32_t> Cand;
        Index.QuerySorted({double(M.x), double(M.y), double(M.x), double(M.y)}, Cand);
        // Only the first candidate whose outer contour holds the piece decides; later groups are
        // never tried.
        for (int32_t k : Cand) {
            TObjHeader* G = List[size_t(k)];
            TObjHeader* Outer = First(G);
            if (!EnPline.PlineInside(Piece, Outer)) continue;
            // The islands follow the outer contour in a group's chain; a lone contour has no
            // islands to test.
            for (TObjHeader* I = Outer->Next; G->Type == ObjGroup && I; I = I->Next)
                if (EnPline.PlineInside(Piece, I)) return 2;
            return 1;
        }
        return 0;
    }

private:
    std::vector<TObjHeader*> List;
    TSegBoxIndex Index;
};

int CountLoops(TObjHeader* S) {
    int n = 0;
    for (; S; S = S->Next) ++n;
    return n;
}

// Offsets the chain toward the inside (Inside) or outside by D on layer La; the second list the
// offset returns is freed unused.
void Offset(bool Inside, TObjHeader* Chain, Extended D, uint8_t La, TObjHeader*& S, TObjHeader*& E) {
    TObjHeader *FS = nullptr, *FE = nullptr;
    PocketRegionOffset(Inside, Chain, D, S, E, FS, FE, La);
    FreeObjList(FS, FE);
}

}  // namespace

bool FillWithRestTool(TObjHeader* Region, const TFillParams& Main, const TRestParams& Rest) {
    WriteLog("CAM:Creating fills with rest milling Start");
    WriteLog("CAM:Creating MainTool path (La1:" + std::to_string(Main.La) + ")");
    // Taken before anything is built, so both groups link to the operation current on entry.
    const int Idx = OpList.Index;
    bool Result = false;
    TObjHeader *MS = nullptr, *ME = nullptr;  // main boundary
    // The main boundary lies Dist1 + Prid2 - AllError inside the region.
    Offset(true, First(Region), Rest.Dist1 + Rest.Prid2 - Rest.AllError, Main.La, MS, ME);
    TObjHeader* MainGroup = nullptr;
    TObjHeader *KS = nullptr, *KE = nullptr;  // kept copies of the main boundary
    if (!MS) {
        WriteLog("CAM:No MainTool path created");
    } else {
        TObjHeader *PS = nullptr, *PE = nullptr;
        // The last argument is true only when Prid2 exceeds CoordTol.
        CreateFills(MS, ME, Main.Meander, Main.La, PS, PE, Main.R, Main.Angle, Main.Step, Rest.Prid2 > CoordTol);
        if (Main.Crossing) JoinFills(PS, PE, MS);
        // The copies are made before sorting and before the boundary goes into the group, because
        // they grow the cleared area below.
        for (TObjHeader* p = MS; p; p = p->Next) EnPline.CopyIdent(p, KS, KE);
        SortLayer(Main.La, MS, ME, Osy{0, 0}, TSortOptions{});
        // The paths come first in the group, the sorted boundary after them.
        ConcatObjLists(PS, PE, MS, ME);
        MainGroup = MakeGroup(false, PS, PE);
        MainGroup->Layer = Main.La;
    }
    WriteLog("CAM:Creating RestTool path (La2:" + std::to_string(Rest.La2) + ")");
    // What the main tool clears: its boundary grown by its radius.
    TObjHeader *CS = nullptr, *CE = nullptr;
    // With no main boundary KS stays empty, no cleared area is made, and the whole rest boundary
    // is kept for the rest tool.
    GroupByNesting(KS, KE, Main.La);
    for (TObjHeader* G = KS; G; G = G->Next) {
        TObjHeader *OS = nullptr, *OE = nullptr;
        // Each nested group grows outward by Main.R, the main tool's reach past its centre line.
        Offset(false, First(G), Main.R, Rest.La2, OS, OE);
        if (!OS) continue;
        GroupByNesting(OS, OE, Rest.La2);
        ConcatObjLists(CS, CE, OS, OE);
    }
    FreeGroups(KS, KE);
    TObjHeader *BS = nullptr, *BE = nullptr;  // rest boundary
    // The rest boundary lies Prid2 + Dist2 - AllError inside the region, so it reaches closer to
    // the walls when Dist2 is below Dist1.
    Offset(true, First(Region), Rest.Prid2 + Rest.Dist2 - Rest.AllError, Rest.La2, BS, BE);
    TObjHeader *RPS = nullptr, *RPE = nullptr;  // rest paths
    if (BS) {
        TObjHeader *XS = nullptr, *XE = nullptr;
        // The copies carry scratch layers so that after cutting each piece still tells which
        // outline it came from.
        for (TObjHeader* p = BS; p; p = p->Next) EnPline.CopyIdent(p, XS, XE)->Layer = FromRest;
        for (TObjHeader* G = CS; G; G = G->Next)
            for (TObjHeader* p = First(G); p; p = p->Next) EnPline.CopyIdent(p, XS, XE)->Layer = FromCleared;
        EnPline.PlineTrunc(XS, XE);
        GroupByNesting(BS, BE, Rest.La2);
        // BS is grouped only after its copies were taken, so the finder sees outer contours with
        // their islands.
        const TGroupFinder InRest(BS), InCleared(CS);
        TObjHeader *AS = nullptr, *AE = nullptr;  // collected area bounds
        for (TObjHeader* p = XS; p;) {
            TObjHeader* Next = p->Next;
            if (p->Layer == FromCleared) {
                UnlinkObj(p, XS, XE);
                // A cleared-area edge is kept only where it lies inside a rest outer and not
                // inside one of its islands; it is reversed so it bounds the uncut area from the
                // other side.
                if (InRest.Where(p) == 1) {
                    p->Layer = Rest.La2;
                    EnPline.ChangeDir(p);
                    AppendObj(p, AS, AE);
                } else {
                    FreeObjBlock(p);
                }
            } else if (InCleared.Where(p) == 1) {
                DeleteObj(p, XS, XE);
            } else {
                p->Layer = Rest.La2;
            }
            p = Next;
        }
        FreeGroups(BS, BE);
        ConcatObjLists(AS, AE, XS, XE);
        TObjHeader *RAS = nullptr, *RAE = nullptr;  // rest areas
        // Joining runs in both senses; pieces still open afterwards bound no area and are freed.
        EnPline.OffsPlineJoin(false, AS, AE, RAS, RAE);
        EnPline.OffsPlineJoin(true, AS, AE, RAS, RAE);
        for (TObjHeader* p = AS; p;) {
            TObjHeader* Next = p->Next;
            UnlinkObj(p, AS, AE);
            if (EnPline.OpenPline(p))
                FreeObjBlock(p);
            else
                AppendObj(p, RAS, RAE);
            p = Next;
        }
        for (TObjHeader* p = RAS; p; p = p->Next) p->Layer = Rest.La2;
        if (RAS) {
            // The rest areas are filled with the rest tool's R2, Angle2 and Step2.
            CreateFills(RAS, RAE, Main.Meander, Main.La, RPS, RPE, Rest.R2, Rest.Angle2, Rest.Step2, true);
            SortLayer(Main.La, RPS, RPE, Osy{0, 0}, TSortOptions{});
        }
        ConcatObjLists(RPS, RPE, RAS, RAE);
        WriteLog("CAM:Creating resttool finish");
        TObjHeader *FS = nullptr, *FE = nullptr;
        // The finishing boundary lies Dist2 - AllError inside the region.
        Offset(true, First(Region), Rest.Dist2 - Rest.AllError, Rest.La2, FS, FE);
        // The result is true only when the finishing offset gives one loop per region contour,
        // e.g. a group of three contours needs three loops; it stays false when no rest boundary
        // was made.
        Result = CountLoops(FS) == (Region->Type == ObjGroup ? AsGroup(Region)->Count : 1);
        SortLayer(Rest.La2, FS, FE, Osy{0, 0}, TSortOptions{});
        // The rest tool's corners follow this operation's rest layer, not the one the
        // dialog chose last: a regenerated pocket keeps its own tool.
        if (Main.Corner3D) Create3DFinish(true, false, Region, Main.Limit3D, FS, FE, Rest.La2);
        ConcatObjLists(RPS, RPE, FS, FE);
        for (TObjHeader* p = RPS; p; p = p->Next) p->Layer = Rest.La2;
        if (RPS) {
            TObjHeader* RestGroup = MakeGroup(false, RPS, RPE);
            RestGroup->Layer = Rest.La2;
            AppendObj(RestGroup, MainVars.DataStart, MainVars.DataEnd);
            // The rest group is appended before the main group, so in the drawing it precedes the
            // main tool's paths.
            CamOpAddChild(RestGroup, Idx);
        }
    }
    FreeGroups(CS, CE);
    if (MainGroup) {
        AppendObj(MainGroup, MainVars.DataStart, MainVars.DataEnd);
        CamOpAddChild(MainGroup, Idx);
    }
    WriteLog("CAM:Creating fills with rest milling End");
    return Result;
}
