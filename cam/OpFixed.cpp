#include "cam/OpFixed.h"

#include <algorithm>
#include <cmath>

#include "cam/CamOpList.h"
#include "core/Global.h"
#include "core/UniLog.h"
#include "core/WindowOpsList.h"
#include "platform/Dialogs.h"
#include "tools/ToolDg.h"

namespace {

bool ValidOp(int OpNum) { return OpNum >= 0 && OpNum < OpList.CamCnt && OpNum < MaxCamOps; }

// What layer La's tool cuts now: its cutting radius and its deepest pass (-1 each for a
// layer without a tool that cuts).
struct TCut {
    Extended Dist = -1, Depth = -1;
};
TCut CutOf(int La) {
    TCut c;
    if (La < 1 || La > ToolLayerCount) return c;
    Extended d = 0;
    if (ToolDistLa(La, d, -1, false)) c.Dist = d;
    if (MaxDepth(La, d, false)) c.Depth = d;
    return c;
}

bool Same(Extended A, Extended B) { return std::fabs(A - B) <= CoordTol; }

std::string CutText(Extended Dist, Extended Depth) {
    if (Dist < 0 || Depth < 0) return "nástroj, který neřeže";
    return "poloměr " + MmText(Dist) + " v hloubce " + MmText(Depth);
}

// The first layer of the operation whose tool cuts otherwise, with what it cut and cuts.
bool LayerOff(const TCamOp& Op, int& La, TCut& Made, TCut& Now) {
    const struct {
        int La;
        TCut Made;
    } layers[] = {{Op.La1, {Op.MadeDist1, Op.MadeDepth1}}, {Op.La2, {Op.MadeDist2, Op.MadeDepth2}}};
    for (const auto& l : layers) {
        if (l.La < 1 || l.La > ToolLayerCount) continue;
        const TCut now = CutOf(l.La);
        if (Same(now.Dist, l.Made.Dist) && Same(now.Depth, l.Made.Depth)) continue;
        La = l.La;
        Made = l.Made;
        Now = now;
        return true;
    }
    return false;
}

}  // namespace

void FixCamOp(int OpNum) {
    if (!ValidOp(OpNum)) return;
    TCamOp& Op = OpList.Cam[OpNum];
    // Out of date as it is fixed (its sources or tool changed since its paths were made,
    // with no regeneration since): the paths kept are the old ones, and it stays named as
    // out of date, as if its sources were edited after.
    if (!Op.Fixed && Op.Status == 1) Op.SourcesEdited = true;
    Op.Fixed = true;
    const TCut c1 = CutOf(Op.La1), c2 = CutOf(Op.La2);
    Op.MadeDist1 = c1.Dist;
    Op.MadeDepth1 = c1.Depth;
    Op.MadeDist2 = c2.Dist;
    Op.MadeDepth2 = c2.Depth;
    WriteLog("Ops:Paths kept as made (OpNum:" + std::to_string(OpNum) + ", OpName:" + Op.Name + ")");
}

bool FixedOpFits(int OpNum) {
    if (!ValidOp(OpNum) || !OpList.Cam[OpNum].Fixed) return true;
    int La = 0;
    TCut Made, Now;
    return !LayerOff(OpList.Cam[OpNum], La, Made, Now);
}

std::vector<int> FixedOpsOff() {
    std::vector<int> ops;
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i)
        if (!FixedOpFits(i)) ops.push_back(i);
    return ops;
}

std::string FixedOpsText(const std::vector<int>& Ops) {
    std::string t;
    for (const int i : Ops) {
        if (!ValidOp(i)) continue;
        const TCamOp& Op = OpList.Cam[i];
        int La = 0;
        TCut Made, Now;
        if (!LayerOff(Op, La, Made, Now)) continue;
        t += (t.empty() ? "" : ", ") + std::string("\"") + Op.Name + "\" (vrstva " + std::to_string(La) +
             ": dráhy jsou pro " + CutText(Made.Dist, Made.Depth) + ", nástroj vrstvy nyní má " +
             CutText(Now.Dist, Now.Depth) + ")";
    }
    return t;
}

void TellFixedOpsOff(const std::vector<int>& Layers) {
    std::vector<int> told;
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i) {
        TCamOp& Op = OpList.Cam[i];
        if (!Op.Fixed) continue;
        const bool fits = FixedOpFits(i);
        // Out of date while the tools do not fit; a tool put back makes it current, unless
        // its sources were edited since.
        if (!fits) Op.Status = 1;
        else if (Op.Status == 1 && !Op.SourcesEdited) Op.Status = 0;
        const bool changed = std::find(Layers.begin(), Layers.end(), Op.La1) != Layers.end() ||
                             (Op.La2 != 0 && std::find(Layers.begin(), Layers.end(), Op.La2) != Layers.end());
        if (!fits && changed) told.push_back(i);
    }
    RefreshOpsPanel();
    if (told.empty()) return;
    std::string nums;
    for (const int i : told) nums += (nums.empty() ? "" : ",") + std::to_string(i);
    WriteLog("Err:Tool changed under paths kept as made (Op:" + nums + ")");
    ShowMessage("Operace nelze regenerovat, jejich dráhy zůstávají, jak byly vytvořeny (příkazem BRIDGE, nebo "
                "pro oblasti vybrané body): " +
                FixedOpsText(told) +
                ". Program by vedl nástroj po drahách vytvořených pro jiný nástroj a hloubku. Vraťte nástroj a "
                "hloubku, nebo operace smažte a vytvořte znovu; export se na ně zeptá.");
}
