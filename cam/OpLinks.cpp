/*
 * Keeps operations' links to their sources (a map value of 1) and paths (2) on live drawing
 * records while objects are edited, joined, regrouped or deleted. Each function reads an object's
 * links with CamOpsOfObject, removes them with CamOpDelParent or CamOpDelChild, adds any
 * replacement, and queues the operation in a TRegenQueue or reports it through the caller's
 * actions. A source lost with nothing in its place raises SourcesLost. DropGoneLinks compares
 * every stored link address with the records reachable from the drawing.
 */
#include "cam/OpLinks.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/CamOpListDelete.h"
#include "cam/CamOpRegen.h"
#include "cam/RegenQueue.h"
#include "core/CommandMade.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniPline.h"

namespace {

// Clamped so neither a negative count nor one above the vector's size indexes OpEditAdr out of
// range.
int EditAdrCount() {
    return std::clamp<int>(Glob.OpEditAdrCnt, 0, static_cast<int>(Glob.OpEditAdr.size()));
}

// The operation count bounded to 0..MaxCamOps, the range every Map and Cam index below stays in.
int UsedOps() { return std::clamp<int>(OpList.CamCnt, 0, MaxCamOps); }

// A linked polyline before JOIN: its middle point finds the polyline it ended in.
struct TJoinPiece {
    // The piece's record, gone after the join; only its address is used then.
    TObjHeader* Adr;
    Osy Mid;
    // The piece's links, taken while its record still exists.
    TOpMap Map;
};

// Whether any operation links anything.
bool AnyLinks() {
    // Stops at the first operation with a source or a path; false lets DropGoneLinks skip building
    // the record set.
    for (int i = 0; i < UsedOps(); ++i)
        if (OpList.Cam[i].ParCnt > 0 || OpList.Cam[i].ChilCnt > 0) return true;
    return false;
}

// The records of the drawing at any depth (iterative: groups nested deeply from any
// file cannot exhaust the stack).
std::unordered_set<const TObjHeader*> DrawingRecords() {
    std::unordered_set<const TObjHeader*> In;
    std::vector<TObjHeader*> Work;
    // Top-level records are pushed first; a group's members are pushed when the group is popped.
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) Work.push_back(p);
    while (!Work.empty()) {
        TObjHeader* p = Work.back();
        Work.pop_back();
        In.insert(p);
        if (p->Type == ObjGroup)
            for (TObjHeader* m = AsGroup(p)->First; m; m = m->Next) Work.push_back(m);
    }
    return In;
}

// Appends every member of G at any depth, each group before its members; the recursion is as deep
// as the nesting.
void AddMembers(TObjHeader* G, std::vector<TObjHeader*>& Out) {
    for (TObjHeader* m = AsGroup(G)->First; m; m = m->Next) {
        Out.push_back(m);
        if (m->Type == ObjGroup) AddMembers(m, Out);
    }
}

}  // namespace

// For each record in OpEditAdr, moves its links to its new records R.New. ParentAction runs once
// per source operation; ChildAction once per new path, or once when none replaces the path. With
// Paths false, path links are left as they are. Example: a path of operation 3 split into two
// records gives one CamOpDelChild, two CamOpAddChild and ChildAction(3) twice.
void RepointOpLinks(const TOpAction& ParentAction, const TOpAction& ChildAction, bool Paths) {
    if (OpList.CamCnt <= 0) return;
    const int Cnt = EditAdrCount();
    const int Ops = UsedOps();
    TOpMap Map;
    for (int i = 0; i < Cnt; ++i) {
        // A copy: an action may not touch the records, but the vector stays put anyway.
        const TEditAdr& R = Glob.OpEditAdr[i];
        CamOpsOfObject(R.Orig, Map);
        for (int op = 0; op < Ops; ++op) {
            if (Map[op] == 1) {
                CamOpDelParent(R.Orig, op);
                if (R.New.empty()) ++OpList.Cam[op].SourcesLost;
                if (ParentAction) ParentAction(op);
                for (TObjHeader* N : R.New) CamOpAddParent(N, op);
            } else if (Map[op] == 2 && Paths) {
                CamOpDelChild(R.Orig, op);
                if (R.New.empty() && ChildAction) ChildAction(op);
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
        // Only selected records are taken, and only those on Layer unless Layer is 0.
        if (!(p->Flags & FlagSelected) || (Layer != 0 && p->Layer != Layer)) continue;
        TJoinPiece J{p, {}, {}};
        CamOpsOfObject(p, J.Map);
        bool Any = false;
        for (int op = 0; op < OpList.CamCnt; ++op) {
            // A source operation is queued here, before the join, whether or not a joined polyline
            // is found for the piece.
            if (J.Map[op] == 1) Q.SourceAction(op);
            if (J.Map[op] != 0) Any = true;
        }
        // Only linked polylines with a segment get a middle point and are repointed below.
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
        // The first selected polyline lying within JoinTol plus CoordTol of a piece's middle point
        // takes the piece's links.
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
            // A piece the join left as it was is its own result and keeps its links.
            if (Into == J.Adr) continue;
            for (int op = 0; op < OpList.CamCnt; ++op) {
                if (J.Map[op] == 1) {
                    CamOpDelParent(J.Adr, op);
                    CamOpAddParent(Into, op);
                } else if (J.Map[op] == 2) {
                    CamOpDelChild(J.Adr, op);
                    CamOpAddChild(Into, op);
                    // Only path operations are queued here; the source ones were queued before the
                    // join.
                    Q.PathAction(op);
                }
            }
        }
    }
}

// Empty for null or a non-group record.
std::vector<TObjHeader*> MembersOf(TObjHeader* G) {
    std::vector<TObjHeader*> Out;
    if (G && G->Type == ObjGroup) AddMembers(G, Out);
    return Out;
}

// Pairs members place by place: a place whose record changed is recorded as an edit of Before[i]
// with Now[i] as its one new record.
void RecordRebuiltMembers(TObjHeader* G, const std::vector<TObjHeader*>& Before) {
    const std::vector<TObjHeader*> Now = MembersOf(G);
    // A rebuild that changed the members' number cannot be paired place by place: what
    // is gone is then found at the hand-off.
    if (Now.size() != Before.size()) return;
    for (size_t i = 0; i < Now.size(); ++i)
        if (Now[i] != Before[i]) AddEditAdr(Before[i]).New = {Now[i]};
}

// Returns how many links were dropped. Slip logs each as an error; every dropped source raises
// SourcesLost and queues its operation, every dropped path queues it too.
int DropGoneLinks(TRegenQueue& Q, bool Slip) {
    if (!AnyLinks()) return 0;
    const std::unordered_set<const TObjHeader*> In = DrawingRecords();
    int Dropped = 0;
    for (int op = 0; op < UsedOps(); ++op) {
        TCamOp& Op = OpList.Cam[op];
        // Whatever the record left there, only addresses are compared: a record gone is
        // never read.
        auto Gone = [&](std::vector<TObjHeader*>& Links, int32_t Cnt) {
            std::vector<TObjHeader*> Out;
            // Only the first Cnt entries, clamped to the vector, are checked; null entries are
            // skipped.
            for (int k = 0; k < std::clamp<int32_t>(Cnt, 0, int32_t(Links.size())); ++k)
                if (Links[size_t(k)] && !In.count(Links[size_t(k)])) Out.push_back(Links[size_t(k)]);
            return Out;
        };
        const std::vector<TObjHeader*> Sources = Gone(Op.Parents, Op.ParCnt);
        const std::vector<TObjHeader*> Paths = Gone(Op.Childs, Op.ChilCnt);
        for (TObjHeader* p : Sources) {
            if (Slip)
                WriteLog("Err:Source of an operation gone without a record (OpNum:" + std::to_string(op) +
                         ", Adr:" + std::to_string(reinterpret_cast<uintptr_t>(p)) + ")");
            CamOpDelParent(p, op);
            ++Op.SourcesLost;
            Q.SourceAction(op);
        }
        for (TObjHeader* p : Paths) {
            if (Slip)
                WriteLog("Err:Path of an operation gone without a record (OpNum:" + std::to_string(op) +
                         ", Adr:" + std::to_string(reinterpret_cast<uintptr_t>(p)) + ")");
            CamOpDelChild(p, op);
            Q.PathAction(op);
        }
        Dropped += int(Sources.size() + Paths.size());
    }
    return Dropped;
}

// Removes every link of Objs and of their members at any depth, with no SourcesLost counted and
// nothing queued.
void ForgetLinksOf(const std::vector<TObjHeader*>& Objs) {
    std::vector<TObjHeader*> All;
    for (TObjHeader* p : Objs) {
        All.push_back(p);
        if (p->Type == ObjGroup) AddMembers(p, All);
    }
    TOpMap Map;
    for (TObjHeader* p : All) {
        CamOpsOfObject(p, Map);
        for (int op = 0; op < UsedOps(); ++op) {
            if (Map[op] == 0) continue;
            // An object may be both a source and a path of one operation.
            const TCamOp& Op = OpList.Cam[op];
            if (Map[op] == 1) CamOpDelParent(p, op);
            // Map holds one value per operation, so the path link is looked up in Childs itself,
            // within its first ChilCnt entries.
            const auto End = Op.Childs.begin() + std::clamp<int32_t>(Op.ChilCnt, 0, int32_t(Op.Childs.size()));
            if (std::find(Op.Childs.begin(), End, p) != End) CamOpDelChild(p, op);
        }
    }
}

// Each source link removed raises SourcesLost and queues a source action; each path link removed
// queues a path action.
void DropLinksOf(TObjHeader* Obj, TRegenQueue& Q) {
    if (OpList.CamCnt <= 0) return;
    TOpMap Map;
    CamOpsOfObject(Obj, Map);
    for (int op = 0; op < UsedOps(); ++op) {
        if (Map[op] == 1) {
            CamOpDelParent(Obj, op);
            ++OpList.Cam[op].SourcesLost;
            Q.SourceAction(op);
        } else if (Map[op] == 2) {
            CamOpDelChild(Obj, op);
            Q.PathAction(op);
        }
    }
}

// Gone's source links pass to Kept unless Kept is a path of any operation, when the source counts
// as lost, or Kept already links to that operation. Path links are not handed over. Example: Gone
// and Kept both sources of operation 2 gives one removal, no addition, and operation 2 queued.
void HandOverLinks(TObjHeader* Gone, TObjHeader* Kept, TRegenQueue& Q) {
    if (OpList.CamCnt <= 0) return;
    const int Cnt = UsedOps();
    TOpMap G, K;
    CamOpsOfObject(Gone, G);
    CamOpsOfObject(Kept, K);
    bool KeptIsPath = false;
    for (int op = 0; op < Cnt; ++op) KeptIsPath = KeptIsPath || K[op] == 2;
    for (int op = 0; op < Cnt; ++op) {
        if (G[op] == 1) {
            CamOpDelParent(Gone, op);
            if (!KeptIsPath && K[op] == 0) CamOpAddParent(Kept, op);
            if (KeptIsPath) ++OpList.Cam[op].SourcesLost;
            Q.SourceAction(op);
        } else if (G[op] == 2) {
            CamOpDelChild(Gone, op);
            Q.PathAction(op);
        }
    }
}

namespace {

// The sub-operations of main operation OpNum, by ascending number.
std::vector<int> SubOps(int OpNum) {
    // SubOpCount spares the scan for an operation without sub-operations.
    std::vector<int> Subs;
    if (SubOpCount(OpNum) == 0) return Subs;
    for (int i = 0; i < UsedOps(); ++i)
        if (i != OpNum && OpList.Cam[i].MasterOp == OpNum) Subs.push_back(i);
    return Subs;
}

}  // namespace

void DeleteWithLinks(const std::vector<TObjHeader*>& Objs) {
    TMainVars& V = MainVars;
    // The given top-level records, handed to CamOpDelAllChilds.
    std::unordered_set<TObjHeader*> Seen(Objs.begin(), Objs.end());
    std::vector<TObjHeader*> All;
    for (TObjHeader* p : Objs) {
        All.push_back(p);
        if (p->Type == ObjGroup) AddMembers(p, All);
    }
    std::vector<int> Listed;
    std::array<bool, MaxCamOps> IsListed{};
    TRegenQueue Q;
    TOpMap Map{};
    for (TObjHeader* p : All) {
        CamOpsOfObject(p, Map);
        for (int i = 0; i < UsedOps(); ++i) {
            if (Map[i] == 1) {
                CamOpDelParent(p, i);
                ++OpList.Cam[i].SourcesLost;
                // An operation left with no source, or with no path, is listed for deletion;
                // IsListed keeps each operation in the list once.
                if (OpList.Cam[i].ParCnt == 0 && !IsListed[i]) IsListed[i] = true, Listed.push_back(i);
            } else if (Map[i] == 2) {
                CamOpDelChild(p, i);
                if (OpList.Cam[i].ChilCnt == 0 && !IsListed[i])
                    IsListed[i] = true, Listed.push_back(i);
            }
        }
    }
    WriteLog("Sys:Deleted:" + std::to_string(Objs.size()) + " objects");
    // An operation that kept some sources is made again of them; one deleted is not.
    for (int i = 0; i < UsedOps(); ++i)
        if (!IsListed[i] && OpList.Cam[i].SourcesLost > 0 && OpList.Cam[i].MasterOp < 0) Q.SourceAction(i);
    // Operation numbers queued by an escaped COPY would name other operations now.
    if (!Listed.empty()) CopyRegenQueue.Clear();
    // Ordered highest first, with the listed operations' sub-operations added.
    std::set<int, std::greater<int>> Doomed;
    for (int Op : Listed) {
        Doomed.insert(Op);
        for (int Sub : SubOps(Op)) Doomed.insert(Sub);
    }
    for (int Op : Listed) {
        const std::vector<int> Subs = SubOps(Op);
        for (auto It = Subs.rbegin(); It != Subs.rend(); ++It)
            WriteLog("Sys:Delete CamOp (OpNum:" + std::to_string(*It) + ", OpName:" + OpList.Cam[*It].Name + ")");
        WriteLog("Sys:Delete CamOp:" + std::to_string(Op));
    }
    // Numbers are those before any deletion; removing from the highest number down keeps
    // every lower number pointing at the operation it named, and the queue follows.
    for (int Op : Doomed) CamOpDelAllChilds(Op, &Seen);
    std::vector<int> Queued = Q.Ops();
    for (int Op : Doomed) {
        DeleteCamOp(Op);
        // Example: queued 3 and 9, Doomed {7, 4}: deleting 7 makes 9 into 8, deleting 4 makes it
        // 7, and 3 stays.
        for (int& q : Queued)
            if (q > Op) --q;
    }
    // The records go only after their links are removed and the operations they ended are deleted.
    for (TObjHeader* p : Objs) DeleteObj(p, V.DataStart, V.DataEnd);
    TRegenQueue Left;
    for (int q : Queued) Left.Add(q);
    HandOffRegen(Left);
}

// Drops links to records no longer in the drawing, logging each as an error, hands the affected
// operations on for regeneration, and calls TellRegenNotes whether or not any were dropped.
void OpLinksAfterStep() {
    TRegenQueue Q;
    if (DropGoneLinks(Q, true) > 0) HandOffRegen(Q);
    TellRegenNotes();
}
