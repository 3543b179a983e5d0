#include "cam/LayerPasses.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/OpFixed.h"
#include "cam/RegenQueue.h"
#include "core/CommandMade.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumText.h"
#include "core/UniLog.h"
#include "tools/ToolChanges.h"
#include "tools/ToolDg.h"

namespace {

int UsedOps() { return std::clamp<int>(OpList.CamCnt, 0, MaxCamOps); }

// The deepest used pass of a table (rows 255 down to 1, depth above -tolerance); -1 none.
Extended Deepest(const decltype(TTool::Pruchod)& T) {
    for (int i = MaxPruchod; i >= 1; --i)
        if (T[size_t(i)].Hloubka > -CoordTol) return T[size_t(i)].Hloubka;
    return -1;
}

std::string DepthWords(Extended D) { return D < 0 ? std::string("bez hloubky") : MmText(D); }

bool OnLayer(const TCamOp& Op, int La) { return Op.La1 == La || Op.La2 == La; }

// Operation i belongs to Built: Built itself or one of its sub-operations.
bool OfBuilt(int i, int Built) { return i == Built || (Built >= 0 && OpList.Cam[size_t(i)].MasterOp == Built); }

}  // namespace

TKeptPasses KeepLayerPasses() {
    TKeptPasses K;
    for (int L = 1; L <= ToolLayerCount; ++L) {
        K.Passes[size_t(L)] = Glob.Tool[size_t(L)].Pruchod;
        K.Puts[size_t(L)] = ToolsPutCount(L);
    }
    return K;
}

void SettleLayerPasses(const TKeptPasses& Before, int Built) {
    if (Built < 0 || Built >= UsedOps()) Built = -1;
    const TCamOp* B = Built >= 0 ? &OpList.Cam[size_t(Built)] : nullptr;
    TRegenQueue Q;
    std::string Told;
    std::vector<int> Deeper;  // layers whose deepest pass moved
    for (int L = 1; L <= ToolLayerCount; ++L) {
        auto& Now = Glob.Tool[size_t(L)].Pruchod;
        const auto& Was = Before.Passes[size_t(L)];
        if (Now == Was) continue;
        const Extended D = Deepest(Now), WasD = Deepest(Was);
        const bool Confirmed = ToolsPutCount(L) != Before.Puts[size_t(L)];
        const bool Made = B && OnLayer(*B, L) && D >= 0 && std::fabs(B->Depth - D) <= CoordTol;
        if (!Confirmed && !Made) {
            // No operation was made at the depth these passes were written for: they would
            // cut every operation of the layer to it.
            Now = Was;
            WriteLog("Ops:Passes of layer given back (La:" + std::to_string(L) + ", Depth:" + GeneralNumText(D) +
                     ", kept:" + GeneralNumText(WasD) + ")");
            continue;
        }
        if (D == WasD || D < 0) continue;
        Deeper.push_back(L);
        // Each other operation of the layer whose depth (as its dialog shows it) changes is
        // named with the depth it had.
        std::string Names;
        for (int i = 0; i < UsedOps(); ++i) {
            const TCamOp& Op = OpList.Cam[size_t(i)];
            if (!OnLayer(Op, L) || OfBuilt(i, Built)) continue;
            Q.Add(i);
            // Sub-operations are cut and named with their master.
            if (Op.MasterOp >= 0 || std::fabs(Op.Depth - D) <= CoordTol) continue;
            Names += (Names.empty() ? "" : ", ") + ("\"" + Op.Name + "\" (dosud " + DepthWords(Op.Depth) + ")");
        }
        SetLayerOpsDepth(uint8_t(L), D);
        if (Names.empty()) continue;
        WriteLog("Ops:Layer depth changes other ops (La:" + std::to_string(L) + ", Depth:" + GeneralNumText(D) +
                 ", was:" + GeneralNumText(WasD) + ", Ops:" + Names + ")");
        Told += (Told.empty() ? "" : "\r\n") + ("Průchody hladiny T" + std::to_string(L) + " jsou teď do hloubky " +
                                                 MmText(D) + ", a tak se do " + MmText(D) + " obrobí i operace " +
                                                 Names + ".");
    }
    if (!Told.empty()) MadeLess("", Told);
    HandOffRegen(Q);
    // Operations kept as made are not cut again with the new passes: named.
    if (!Deeper.empty()) TellFixedOpsOff(Deeper);
}

std::string DepthGivesNoPassText(Extended Depth, int La) {
    if (!Glob.AutoApplyToolOpen || Glob.OpRegen || Depth > CoordTol || La < 1 || La > ToolLayerCount) return "";
    Extended Has = 0;
    const bool Passes = MaxDepth(La, Has, false);
    WriteLog("Err:Depth gives no passes (La:" + std::to_string(La) + ", Depth:" + GeneralNumText(Depth) + ")");
    return "Hloubka " + (std::isfinite(Depth) ? MmText(Depth) : std::string("„") + GeneralNumText(Depth) + "“") +
           " nedává žádný průchod: operace by se obrobila " +
           (Passes ? "do hloubky " + MmText(Has) + ", kterou mají průchody hladiny T" + std::to_string(La)
                   : std::string("bez průchodů, hladina T") + std::to_string(La) + " žádné nemá") +
           ".\r\nZadejte hloubku větší než 0 mm.";
}
