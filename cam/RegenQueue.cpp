#include "cam/RegenQueue.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "cam/CamOpRegen.h"
#include "cam/OpLinks.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/WindowOpsList.h"
#include "core/UniLog.h"

TRegenQueue CopyRegenQueue;

namespace {

bool ValidOp(int OpNum) { return OpNum >= 0 && OpNum < MaxCamOps; }

}  // namespace

void TRegenQueue::Add(int OpNum) {
    if (!ValidOp(OpNum) || Contains(OpNum)) return;
    const int Type = OpList.Cam[OpNum].OpType;
    if (Type == OpTypePocketRough || Type == OpTypePocketFin) return;
    Queue.push_back(OpNum);
    if (LogAdds) WriteLog("Ops:Adding OpNum:" + std::to_string(OpNum) + " to regen");
}

void TRegenQueue::SourceAction(int OpNum) {
    if (ValidOp(OpNum) && OpList.Cam[OpNum].Fixed) OpList.Cam[OpNum].SourcesEdited = true;
    Add(OpNum);
}

bool TRegenQueue::Contains(int OpNum) const {
    return std::find(Queue.begin(), Queue.end(), OpNum) != Queue.end();
}

void TRegenQueue::PathAction(int OpNum) {
    if (!ValidOp(OpNum)) return;
    if (Contains(OpNum) && Glob.AutoRegen) return;
    OpList.Cam[OpNum].Status = 4;
}

void InPlaceSweep(const TObjHeader* Obj, TRegenQueue& Q, bool Path) {
    if (OpList.CamCnt <= 0) return;
    TOpMap Map;
    CamOpsOfObject(Obj, Map);
    const int Cnt = std::min(OpList.CamCnt, MaxCamOps);
    for (int op = 0; op < Cnt; ++op) {
        if (Map[op] == 1) Q.SourceAction(op);
        else if (Map[op] == 2 && Path) Q.PathAction(op);
    }
}

void CopySweepRecord(const TEditAdr& R, TRegenQueue& Q, bool Path) {
    if (OpList.CamCnt <= 0) return;
    TOpMap Map;
    CamOpsOfObject(R.Orig, Map);
    const int Cnt = std::min(OpList.CamCnt, MaxCamOps);
    for (int op = 0; op < Cnt; ++op) {
        // A copy of a source is a further source. A copy of a path stays the user's own
        // drawn path: linked to the operation, its next regeneration would delete it
        // with the paths it makes again, and nothing could make the copy again.
        if (Map[op] == 1) {
            for (TObjHeader* N : R.New) CamOpAddParent(N, op);
            Q.SourceAction(op);
        } else if (Map[op] == 2 && Path) {
            bool Moved = false;
            for (TObjHeader* N : R.New) Moved = Moved || N == R.Orig;
            if (Moved) Q.PathAction(op);
        }
    }
}

void CopySweep(TRegenQueue& Q, bool Path) {
    const int Cnt = std::clamp<int>(Glob.OpEditAdrCnt, 0, static_cast<int>(Glob.OpEditAdr.size()));
    for (int i = 0; i < Cnt; ++i) CopySweepRecord(Glob.OpEditAdr[i], Q, Path);
}

void ReplaceSweep(TRegenQueue& Q) {
    RepointOpLinks([&Q](int op) { Q.SourceAction(op); }, [&Q](int op) { Q.PathAction(op); });
}

namespace {

// Record number of each Temp (the first record that has it), so a command that copies
// many objects finds each copy's record at once. The index follows the records as the
// services change them, new records are added as they are counted, and a miss is an
// answer: a command whose pieces have no record asks for each of them, and rebuilding
// on every miss made such a command quadratic. What changes records behind the
// services is seen where it can be (the array emptied or shrunk, a hit whose record
// holds another copy) or told through EditAdrChanged; then the index is built afresh,
// once.
struct TTempIndex {
    std::unordered_map<const TObjHeader*, int> At;
    int Counted = 0;       // records 0..Counted-1 are in At
    size_t Size = 0;       // the array's size when the index last followed it
    bool Stale = false;    // changed behind the services
    bool Shared = false;   // two records had the same copy
    void Clear() {
        At.clear();
        Counted = 0;
        Size = 0;
        Stale = Shared = false;
    }
    void Add(int i) {
        if (const TObjHeader* t = Glob.OpEditAdr[size_t(i)].Temp)
            if (!At.emplace(t, i).second) Shared = true;
        Counted = i + 1;
    }
};
TTempIndex& TempIndex() {
    static TTempIndex I;
    return I;
}

int EditAdrCountNow() { return std::clamp<int>(Glob.OpEditAdrCnt, 0, static_cast<int>(Glob.OpEditAdr.size())); }

// The index brought in step with the counted records.
TTempIndex& FollowedIndex() {
    TTempIndex& I = TempIndex();
    const int Cnt = EditAdrCountNow();
    if (I.Stale || I.Counted > Cnt || Glob.OpEditAdr.size() < I.Size) I.Clear();
    for (int i = I.Counted; i < Cnt; ++i) I.Add(i);
    I.Size = Glob.OpEditAdr.size();
    return I;
}

}  // namespace

void ResetEditAdr() {
    Glob.OpEditAdrCnt = 0;
    TempIndex().Clear();
}

void EditAdrChanged() { TempIndex().Stale = true; }

TEditAdr& AddEditAdr(TObjHeader* Orig, TObjHeader* Temp) {
    const int Cnt = EditAdrCountNow();
    TTempIndex& I = TempIndex();
    // Emptied or shrunk behind the services: what the index holds is of other records.
    if (Glob.OpEditAdr.size() < I.Size || I.Counted > Cnt) I.Stale = true;
    Glob.OpEditAdr.resize(Cnt + 1);
    TEditAdr& R = Glob.OpEditAdr[Cnt];
    R = TEditAdr{};
    R.Orig = Orig;
    R.Temp = Temp;
    Glob.OpEditAdrCnt = Cnt + 1;
    if (!I.Stale && I.Counted == Cnt) {
        I.Add(Cnt);
        I.Size = Glob.OpEditAdr.size();
    }
    return R;
}

TEditAdr* FindEditAdrByTemp(const TObjHeader* Temp) {
    const auto Lookup = [&](TTempIndex& I) -> TEditAdr* {
        auto It = I.At.find(Temp);
        if (It == I.At.end()) return nullptr;
        TEditAdr& R = Glob.OpEditAdr[size_t(It->second)];
        return R.Temp == Temp ? &R : nullptr;
    };
    TTempIndex& I = FollowedIndex();
    if (I.At.find(Temp) == I.At.end()) return nullptr;
    if (TEditAdr* R = Lookup(I)) return R;
    // The record it names holds another copy now: changed behind the services.
    I.Stale = true;
    return Lookup(FollowedIndex());
}

void SetEditAdrTemp(TEditAdr& R, TObjHeader* Temp) {
    TTempIndex& I = FollowedIndex();
    const int i = int(&R - Glob.OpEditAdr.data());
    const bool counted = i >= 0 && i < I.Counted;
    // The old copy leaves the index (its block may come back as another object's). A
    // later record with the same copy would then be lost: the index is built afresh.
    if (counted && R.Temp && R.Temp != Temp)
        if (auto It = I.At.find(R.Temp); It != I.At.end() && It->second == i) {
            if (I.Shared)
                I.Stale = true;
            else
                I.At.erase(It);
        }
    R.Temp = Temp;
    if (!Temp || !counted || I.Stale) return;  // a record not counted yet is indexed when it is
    auto [It, Added] = I.At.emplace(Temp, i);
    if (Added) return;
    // A record earlier than the one indexed comes first, as does one for a copy whose
    // indexed record holds another now.
    const bool other = Glob.OpEditAdr[size_t(It->second)].Temp != Temp;
    if (!other && It->second != i) I.Shared = true;
    if (other || i < It->second) It->second = i;
}

void SolveCamOpRegen(const std::vector<int>& OpsToReg) {
    if (Glob.OpNew || OpsToReg.empty()) return;
    std::vector<int> Ops = OpsToReg;
    for (size_t i = 0; i < Ops.size(); ++i) {
        const int op = Ops[i];
        if (!ValidOp(op)) continue;
        // An operation whose kind has no regenerator cannot follow its sources: it is out
        // of date.
        if (Glob.AutoRegen && CamOpKind(OpList.Cam[op].OpType).Regen) {
            const int Before = OpList.CamCnt;
            RegenOpByNum(op);
            // An operation without sources went with its sub-operations (which follow it):
            // the later numbers move down with the records.
            const int Gone = Before - OpList.CamCnt;
            if (Gone > 0)
                for (size_t k = i + 1; k < Ops.size(); ++k)
                    if (Ops[k] > op) Ops[k] -= Gone;
        } else {
            OpList.Cam[op].Status = 1;
        }
    }
    TellRegenNotes();
}

void HandOffRegen(const TRegenQueue& Q) {
    // A link the step's records missed is dropped before anything is regenerated: a
    // regeneration follows its sources' addresses.
    TRegenQueue All = Q;
    DropGoneLinks(All, true);
    SolveCamOpRegen(All.Ops());
    RefreshOpsPanel();
}

void ResetComRegen() { CopyRegenQueue.Clear(); }
