#include "cam/OpLayers.h"

#include <algorithm>
#include <string>

#include "cam/CamOpList.h"
#include "cam/CamOpListDelete.h"
#include "core/Glob.h"
#include "core/UniLog.h"
#include "core/WindowOpsList.h"

namespace {

int UsedOps() { return std::clamp<int>(OpList.CamCnt, 0, MaxCamOps); }

bool ToolLayerNo(int La) { return La >= 1 && La <= ToolLayerCount; }

bool Goes(const TLayerMoves& To, int La) { return ToolLayerNo(La) && To[size_t(La)] == 0; }

// The main operation an operation belongs to: itself, or its master.
int MainOf(int i) {
    const int M = OpList.Cam[i].MasterOp;
    return M >= 0 && M < UsedOps() && M != i ? M : i;
}

}  // namespace

TLayerMoves LayersStay() {
    TLayerMoves To{};
    for (int L = 1; L <= ToolLayerCount; ++L) To[size_t(L)] = L;
    return To;
}

std::vector<int> OpsOfGoneLayers(const TLayerMoves& To) {
    std::vector<int> Ops;
    for (int i = 0; i < UsedOps(); ++i) {
        const TCamOp& Op = OpList.Cam[i];
        if (!Goes(To, Op.La1) && !Goes(To, Op.La2)) continue;
        const int M = MainOf(i);
        if (std::find(Ops.begin(), Ops.end(), M) == Ops.end()) Ops.push_back(M);
    }
    std::sort(Ops.begin(), Ops.end());
    return Ops;
}

std::string OpNamesText(const std::vector<int>& Ops) {
    std::string T;
    for (int i : Ops) {
        if (i < 0 || i >= UsedOps()) continue;
        if (!T.empty()) T += ", ";
        T += "\"" + OpList.Cam[i].Name + "\"";
    }
    return T;
}

void DeleteOpsOfGoneLayers(const std::vector<int>& Ops) {
    // The records, sub-operations included, go from the highest number down, so that the
    // numbers still to go keep naming their records. The layers stay where they are: the
    // caller moves them, and a layer freed here would move them twice.
    std::vector<int> Doomed;
    for (int i = 0; i < UsedOps(); ++i)
        if (std::find(Ops.begin(), Ops.end(), MainOf(i)) != Ops.end()) Doomed.push_back(i);
    const bool SavAuto = Glob.AutoLayNum, SavCamOp = Glob.OpCamOp;
    Glob.AutoLayNum = false;
    Glob.OpCamOp = true;
    for (auto It = Doomed.rbegin(); It != Doomed.rend(); ++It) {
        const TCamOp& Op = OpList.Cam[*It];
        WriteLog("Ops:Deleting op with its layer (OpNum:" + std::to_string(*It) + ", OpName:" + Op.Name +
                 ", La1:" + std::to_string(Op.La1) + ", La2:" + std::to_string(Op.La2) + ")");
        CamOpDelAllChilds(*It);
        DeleteCamOp(*It);
    }
    Glob.AutoLayNum = SavAuto;
    Glob.OpCamOp = SavCamOp;
    // The operation chosen in the panel may be one that went, or have moved down.
    if (!Doomed.empty()) OpList.Index = OpList.LastHintIndex = -1;
}

void MoveOpLayers(const TLayerMoves& To) {
    auto NewNo = [&To](int La) { return ToolLayerNo(La) && To[size_t(La)] != 0 ? To[size_t(La)] : La; };
    for (int i = 0; i < UsedOps(); ++i) {
        TCamOp& Op = OpList.Cam[i];
        const int L1 = NewNo(Op.La1), L2 = NewNo(Op.La2);
        if (L1 == Op.La1 && L2 == Op.La2) continue;
        WriteLog("Ops:Op follows its layer (OpNum:" + std::to_string(i) + ", OpName:" + Op.Name + ", La1:" +
                 std::to_string(Op.La1) + "->" + std::to_string(L1) + ", La2:" + std::to_string(Op.La2) + "->" +
                 std::to_string(L2) + ")");
        Op.La1 = L1;
        Op.La2 = L2;
    }
    // A new operation in one-layer-per-operation mode goes after the layers in use: the
    // one it would have taken moved, or went with its operations.
    if (Goes(To, OpList.LastLa)) {
        OpList.LastLa = MaxCamOpLayer();
        if (ToolLayerNo(OpList.LastLa)) OpList.LastTID = Glob.Tool[size_t(OpList.LastLa)].TID;
    } else {
        OpList.LastLa = NewNo(OpList.LastLa);
    }
    RefreshOpsPanel();
}
