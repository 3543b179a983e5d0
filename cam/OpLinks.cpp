#include "cam/OpLinks.h"

#include <algorithm>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/RegenQueue.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"

namespace {

int EditAdrCount() {
    return std::clamp<int>(Glob.OpEditAdrCnt, 0, static_cast<int>(Glob.OpEditAdr.size()));
}

// A linked polyline before JOIN: its middle point finds the polyline it ended in.
struct TJoinPiece {
    TObjHeader* Adr;
    Osy Mid;
    TOpMap Map;
};

}  // namespace

void RepointOpLinks(const TOpAction& ParentAction, const TOpAction& ChildAction) {
    if (OpList.CamCnt <= 0) return;
    const int Cnt = EditAdrCount();
    const int Ops = std::min(OpList.CamCnt, MaxCamOps);
    TOpMap Map;
    for (int i = 0; i < Cnt; ++i) {
        // A copy: an action may not touch the records, but the vector stays put anyway.
        const TEditAdr& R = Glob.OpEditAdr[i];
        CamOpsOfObject(R.Orig, Map);
        for (int op = 0; op < Ops; ++op) {
            if (Map[op] == 1) {
                CamOpDelParent(R.Orig, op);
                if (ParentAction) ParentAction(op);
                for (TObjHeader* N : R.New) CamOpAddParent(N, op);
            } else if (Map[op] == 2) {
                CamOpDelChild(R.Orig, op);
                for (TObjHeader* N : R.New) {
                    CamOpAddChild(N, op);
                    if (ChildAction) ChildAction(op);
                }
            }
        }
    }
}

void JoinKeepingLinks(uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr, TRegenQueue& Q) {
    // Joined pieces are deleted: the operations that used them take the joined
    // polyline instead, found through each linked piece's middle point.
    std::vector<TJoinPiece> Linked;
    for (TObjHeader* p = StartAdr; p; p = p->Next) {
        if (!(p->Flags & FlagSelected) || (Layer != 0 && p->Layer != Layer)) continue;
        TJoinPiece J{p, {}, {}};
        CamOpsOfObject(p, J.Map);
        bool Any = false;
        for (int op = 0; op < OpList.CamCnt; ++op) {
            if (J.Map[op] == 1) Q.SourceAction(op);
            if (J.Map[op] != 0) Any = true;
        }
        if (Any && p->Type == ObjPline && PlineSegCount(p) > 0) {
            J.Mid = EnPline.HalfPoint(p);
            Linked.push_back(J);
        }
    }
    EnPline.Join(Layer, StartAdr, EndAdr);
    if (!Linked.empty()) {
        std::vector<TObjHeader*> Results;
        for (TObjHeader* p = StartAdr; p; p = p->Next)
            if (p->Type == ObjPline && (p->Flags & FlagSelected)) Results.push_back(p);
        const Extended Tol = Glob.JoinTol + CoordTol;
        for (const TJoinPiece& J : Linked) {
            TObjHeader* Into = nullptr;
            for (TObjHeader* r : Results) {
                int32_t Seg = 0;
                if (EnPline.DistPoint(r, J.Mid, Seg) <= Tol) {
                    Into = r;
                    break;
                }
            }
            if (Into == J.Adr) continue;
            for (int op = 0; op < OpList.CamCnt; ++op) {
                if (J.Map[op] == 1) {
                    CamOpDelParent(J.Adr, op);
                    CamOpAddParent(Into, op);
                } else if (J.Map[op] == 2) {
                    CamOpDelChild(J.Adr, op);
                    CamOpAddChild(Into, op);
                    Q.PathAction(op);
                }
            }
        }
    }
}
