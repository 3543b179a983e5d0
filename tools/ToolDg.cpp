#include "tools/ToolDg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/NumText.h"
#include "core/ToolRadii.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "tools/ToolLibFile.h"
#include "tools/UniRezPod.h"
#include "tools/UniTType.h"

TToolArr ToolTmp{};

namespace {

TToolArr& Tools(bool TmpCopy) { return TmpCopy ? ToolTmp : Glob.Tool; }

bool LayerInRange(int32_t La) { return La >= 1 && La <= ToolLayerCount; }

bool RowUsed(const TPruchod& P) { return P.Hloubka > -CoordTol; }

}  // namespace

bool ShpToolDistDeepest(int Layer, Extended& Dist) { return ToolDistLa(Layer, Dist, -1, false); }

int LastUsedPass(const TTool& T) {
    for (int i = MaxPruchod; i >= 1; --i)
        if (RowUsed(T.Pruchod[i])) return i;
    return 0;
}

bool ToolDistLa(int32_t Num, Extended& Dist, Extended Hloubka, bool TmpCopy) {
    if (!LayerInRange(Num)) return false;
    const TTool& T = Tools(TmpCopy)[Num];
    Extended d = Hloubka;
    if (Hloubka == -1) {
        const int last = LastUsedPass(T);
        if (!last) return false;
        d = T.Pruchod[last].Hloubka;
    }
    // A type the list does not hold enables nothing: no answer rather than a guess.
    if (T.ToolType < 0 || size_t(T.ToolType) >= Glob.MillToolType.size()) return false;
    const TToolType& Ty = Glob.MillToolType[size_t(T.ToolType)];
    const Extended Ds = Ty.GeoEnaDSpodni ? T.SpodniPrumer : 0;
    Extended Dh = Ty.GeoEnaDHorni ? T.HorniPrumer : 0;
    const Extended alpha = Ty.GeoEnaU ? T.UhelSpicky * M_PIl / 180 : 0;
    const Extended R = Ty.GeoEnaR ? T.Radius : 0;
    if (T.ToolType == 1) Dh = Ds;  // cylindrical mill: one diameter
    // beta = (pi - alpha) / 2; its sine and cosine through alpha / 2, so that a vertical
    // flank (alpha 0) gives a cosine of exactly 0 whatever the rounding of pi.
    const Extended cosB = std::sin(alpha / 2), sinB = std::cos(alpha / 2);
    const Extended Z1 = R - R * cosB;
    const Extended X1 = R * sinB + Ds / 2;
    // The tool is never narrower above its bottom than at it: an upper diameter below
    // the bottom's (a lower diameter typed over the shipped upper one) would cap the
    // flank and cut the part by the difference.
    Dh = std::max(Dh, 2 * X1);
    Extended Z2;
    if (cosB == 0) {
        const Extended gap = Dh / 2 - X1;
        Z2 = std::fabs(gap) <= CoordTol ? Z1 : gap > 0 ? -INFINITY : INFINITY;
    } else {
        Z2 = Z1 + sinB * (Dh / 2 - X1) / cosB;
    }
    if (d < CoordTol)
        Dist = Ds / 2;
    else if (d - Z2 > -CoordTol)
        Dist = Dh / 2;
    else if (Z1 - d > CoordTol)
        Dist = Ds / 2 + std::sqrt(std::max<Extended>(0, R * R - (R - d) * (R - d)));
    else
        Dist = X1 + (d - Z1) * std::sin(alpha / 2) / std::cos(alpha / 2);
    return true;
}

bool MaxDepth(int32_t La, Extended& Max, bool TmpCopy) {
    Max = 0;
    if (!LayerInRange(La)) return false;
    const TTool& T = Tools(TmpCopy)[La];
    const int last = LastUsedPass(T);
    if (!last) return false;
    Max = T.Pruchod[last].Hloubka;
    return true;
}

namespace {

// The depth of one pass of T: the material's Ap, in mm or as a share of the lower diameter.
Extended PassStep(const TTool& T) {
    const TToolTech& Tech = T.Material.Tech;
    return Tech.ApPercent ? T.SpodniPrumer / 100 * Tech.Ap : Tech.Ap;
}

}  // namespace

TPassFault StepFault(Extended Depth, const TTool& T) {
    if (!(Depth > CoordTol)) return TPassFault::None;
    const Extended ap = PassStep(T);
    if (!(ap > CoordTol) || !std::isfinite(ap)) return TPassFault::NoStep;
    // The last pass may be a remainder: a count a hair above a whole one is that one.
    return Depth / ap - MaxPruchod > CoordTol ? TPassFault::TooMany : TPassFault::None;
}

TPassFault PassFault(Extended Depth, int32_t La, bool TmpCopy) {
    if (!LayerInRange(La)) return TPassFault::None;
    const TTool& T = Tools(TmpCopy)[La];
    const TPassFault F = StepFault(Depth, T);
    // Passes that already end at the depth reach it: they stay as they are.
    const int last = LastUsedPass(T);
    if (F != TPassFault::None && last && std::fabs(T.Pruchod[last].Hloubka - Depth) <= CoordTol) return TPassFault::None;
    return F;
}

std::string PassFaultText(TPassFault Fault, Extended Depth, int32_t La, bool TmpCopy) {
    if (Fault == TPassFault::None || !LayerInRange(La)) return "";
    const TTool& T = Tools(TmpCopy)[La];
    const TToolTech& Tech = T.Material.Tech;
    const std::string Head = "Hladina T" + std::to_string(La) + ": hloubku " + MmText(Depth) +
                             " nelze rozdělit na průchody: ";
    if (Fault == TPassFault::NoStep) {
        if (Tech.ApPercent)
            return Head + "pole „Ap - Max. hloubka“ je " + GeneralNumText(Tech.Ap) +
                   " % ze spodního průměru nástroje (pole „Ds = Spodní průměr“ je " + MmText(T.SpodniPrumer) +
                   "), tedy " + MmText(PassStep(T)) +
                   " na průchod.\r\nZadejte Ap v milimetrech (tlačítko [%] vedle něj přepne na [mm]), nebo spodní průměr "
                   "větší než 0.";
        return Head + "pole „Ap - Max. hloubka“ je " + MmText(Tech.Ap) +
               " na průchod.\r\nZadejte Ap větší než 0.";
    }
    const Extended ap = PassStep(T);
    const Extended least = std::ceil(Depth / MaxPruchod * 1000 - 1e-9L) / 1000;
    return Head + "po " + MmText(ap) + " (pole „Ap - Max. hloubka“) by to bylo " +
           GeneralNumText(std::ceil(Depth / ap - CoordTol)) + " průchodů, tabulka jich pojme nejvýše " +
           std::to_string(MaxPruchod) + ".\r\nZadejte Ap alespoň " + MmText(least) + " na průchod.";
}

TPassFault DepthToTool(Extended Depth, int32_t La, bool TmpCopy) {
    if (!LayerInRange(La) || !(Depth > CoordTol)) return TPassFault::None;
    // No split: the table stays, as it reaches the depth or with the fault told.
    if (StepFault(Depth, Tools(TmpCopy)[La]) != TPassFault::None) {
        const TPassFault F = PassFault(Depth, La, TmpCopy);
        if (F != TPassFault::None)
            WriteLog(std::string(F == TPassFault::NoStep ? "Err:No depth per pass" : "Err:Too many passes") +
                     " (La:" + std::to_string(La) + ", Depth:" + GeneralNumText(Depth) + ")");
        return F;
    }
    TTool& Tool = Tools(TmpCopy)[La];
    const TToolTech& Tech = Tool.Material.Tech;
    const Extended ap = PassStep(Tool);
    const Extended q = Depth / ap;
    // A count a hair above a whole one (the tolerance) is that one: its remainder is no pass.
    const Extended n = std::min<Extended>(std::trunc(q + CoordTol), MaxPruchod);
    const bool remainder = q - n > CoordTol;
    auto T = Tool.Pruchod;
    int next;  // first row after the ones written
    if (q <= 1) {
        T[1].Hloubka = Depth;
        next = 2;
    } else {
        const int rows = int(n);
        for (int i = 1; i <= rows; ++i) {
            T[i].Hloubka = i * ap;
            if (i > 1 && T[i].Posuv == NoFeedValue) T[i].Posuv = T[i - 1].Posuv;
            if (i > 1 && T[i].Otacky == NoSpeedValue) T[i].Otacky = T[i - 1].Otacky;
            // A spindle limit of 0 or less means no limit, not a speed of 0.
            if (Tech.MaxN > 0 && T[i].Otacky > Tech.MaxN) T[i].Otacky = Tech.MaxN;
        }
        // The last pass reaches the depth exactly, not the sum of the steps.
        if (!remainder) T[rows].Hloubka = Depth;
        next = rows + 1;
        if (remainder && rows < MaxPruchod) {
            T[next] = T[rows];
            T[next].Hloubka = Depth;
            ++next;
        }
    }
    for (int i = next; i <= MaxPruchod; ++i) T[i] = TPruchod{-1, -1, NoFeedValue, NoSpeedValue};
    Tool.Pruchod = T;
    return TPassFault::None;
}

bool CheckEdgeLength(int32_t La) {
    if (!LayerInRange(La)) return true;
    const TTool& T = ToolTmp[La];
    const int last = LastUsedPass(T);
    Extended prev = 0;
    for (int i = 1; i <= last; ++i) {
        if (T.DelkaBritu < T.Pruchod[i].Hloubka - prev) {
            WriteLog("Err:Edge length too short");
            // The message names the field to change and the pass that needs more.
            MessageDlg(Msg[31] + "\r\nHladina T" + std::to_string(La) + ": pole „B = Délka břitu“ je " +
                           MmText(T.DelkaBritu) + ", ale průchod " + std::to_string(i) + " ubírá " +
                           MmText(T.Pruchod[i].Hloubka - prev) + " (hloubka " + MmText(prev) + " až " +
                           MmText(T.Pruchod[i].Hloubka) + ").\r\nZadejte delší břit, nebo rozdělte hloubku "
                           "v tabulce průchodů na více průchodů.",
                       TMsgDlgType::mtError, mbOK);
            return false;
        }
        prev = T.Pruchod[i].Hloubka;
    }
    return true;
}

bool CompareTool(const TTool& A, const TTool& B) {
    return A.JmNastroje == B.JmNastroje && A.MatNastroje == B.MatNastroje && A.Tnum == B.Tnum &&
           A.Dnum == B.Dnum && A.ToolType == B.ToolType && A.SpodniPrumer == B.SpodniPrumer &&
           A.Radius == B.Radius && A.UhelSpicky == B.UhelSpicky && A.VyskaKuzele == B.VyskaKuzele &&
           A.HorniPrumer == B.HorniPrumer && A.DelkaBritu == B.DelkaBritu &&
           A.PocetBritu == B.PocetBritu;
}

bool ComparePlunge(const TPlungeObjects& P1, const TPlungeObjects& P2) {
    for (int i = poPoint; i <= poPocketFin; ++i) {
        const TToolPlunge &a = P1[i], &b = P2[i];
        if (a.Method != b.Method || a.SpiralRad != b.SpiralRad || a.TangAngle != b.TangAngle ||
            a.TangRad != b.TangRad || a.TangEntry != b.TangEntry || a.TangExit != b.TangExit ||
            a.TangCenter != b.TangCenter || a.TangRadPercent != b.TangRadPercent)
            return false;
    }
    return true;
}

bool CompareDepth(const TTool& A, const TTool& B) {
    auto last = [](const TTool& T) -> Extended {
        for (int i = MaxPruchod; i >= 1; --i)
            if (T.Pruchod[i].Hloubka != -1) return T.Pruchod[i].Hloubka;
        return 0;
    };
    return last(A) == last(B);
}

namespace {

// The tool code's answers to the drawing and the writers.
struct TToolCodeRadii : TToolRadii {
    bool ToolDistLa(int32_t Num, Extended& Dist, Extended Hloubka, bool TmpCopy) override {
        return ::ToolDistLa(Num, Dist, Hloubka, TmpCopy);
    }
    bool ShpToolDist(int Layer, Extended& Dist) override { return ShpToolDistDeepest(Layer, Dist); }
};

}  // namespace

void InstallToolServices() {
    static TToolCodeRadii Radii;
    SetToolRadii(&Radii);
}

void ResetToolState() {
    ToolTmp = TToolArr{};
    MillTypeMax = 0;
    LatheTypeMax = 0;
    ToolLibTmp.clear();
    MaterialTmp.clear();
    ResetRezPod();
    InstallToolServices();
    ForgetToolFilesRead();
}
