// Points, polylines, 3D polylines, texts and groups of the Sinumerik program. Every
// plunge goes straight down; points retract as the tool's retract mode asks (tapping
// and spindle reversal included), paths retract at rapid.
#include <cmath>

#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "output/MpfRun.h"
#include "output/NcOut.h"

namespace {

constexpr Extended SmoothLimit = 0.0872664626L;  // 5 degrees
constexpr Extended TwoPi = 6.283185307179586477L;


}  // namespace

void MpfPointPass(TMpfRun& R, TObjHeader* A, const TNcPass& Pass) {
    const TTool& T = R.Tool();
    const int p = Pass.Row;
    const TPruchod& row = T.Pruchod[p];
    const Osy P = FirstPt(A);
    NcAcross(R, P);
    MpfMoveXY(R, true, P);
    if (T.VyjezdZapichem == Rychloposuv || p == 1) MpfMoveZ(R, "G0", R.Approach);
    if (Pass.First && !T.ChlazPrejezd) MpfCoolant(R, T.Chlaz, T.ChlazTime);
    MpfFeed(R, NcPlungeFeed(T, p, poPoint));
    MpfMoveZ(R, T.VyjezdZapichem == CyklG63 ? "G63" : "G1", R.CurDepth);
    switch (T.VyjezdZapichem) {
        case Rychloposuv: MpfMoveZ(R, "G0", R.Clear); break;
        case Zapich: MpfMoveZ(R, "G1", R.Clear); break;
        case Revers:
            MpfSpindle(R, T.VretTime, 0);
            MpfSpindle(R, T.VretTime, -row.Otacky);
            MpfMoveZ(R, "G1", R.Clear);
            MpfSpindle(R, T.VretTime, 0);
            MpfSpindle(R, T.VretTime, row.Otacky);
            break;
        case CyklG63:
            MpfWriteBlock(R, "M4");
            MpfMoveZ(R, "G63", R.Clear);
            MpfWriteBlock(R, "M3");
            break;
    }
    if (Pass.Last && !T.ChlazPrejezd) MpfCoolant(R, Zadne, 0);
    R.LastPos = P;
}

namespace {

// The path-control words of the stop mode: the smooth word and the corner word.
bool PathWords(const char*& Smooth, const char*& Corner) {
    switch (Glob.SinumStopMode) {
        case 0: Smooth = "G64", Corner = "G60"; return true;
        case 1: Smooth = Corner = "G60"; return true;
        case 2: Smooth = Corner = "G64"; return true;
        default: return false;
    }
}

// The word before segment First..: a smooth joint to the next segment (direction
// T1 at the end, T2 at the next start) or a corner; HasNext false at the last one.
void JointWord(TMpfRun& R, bool First, bool HasNext, Extended T1, Extended T2, const char* Smooth,
               const char* Corner) {
    if (!HasNext) {
        if (R.Smooth) MpfWriteBlock(R, Corner);
        return;
    }
    const Extended d = std::fabs(T2 - T1);
    if (d <= SmoothLimit || TwoPi - d <= SmoothLimit) {
        if (!R.Smooth || First) MpfWriteBlock(R, Smooth);
        R.Smooth = true;
    } else {
        if (R.Smooth || First) MpfWriteBlock(R, Corner);
        R.Smooth = false;
    }
}

Extended EndDirection(const Osy& A, const Osy& E, Extended Alfa) { return NormAngleOf(Angle(A, E) + Alfa / 2); }
Extended StartDirection(const Osy& A, const Osy& E, Extended Alfa) { return NormAngleOf(Angle(A, E) - Alfa / 2); }

void CutSegments(TMpfRun& R, TObjHeader* A) {
    const int32_t n = PlineSegCount(A);
    const TPlineSeg* seg = PlineSegs(A);
    const char *smooth = nullptr, *corner = nullptr;
    const bool words = PathWords(smooth, corner);
    R.Smooth = false;
    Osy prev = AsPline(A)->S;
    for (int32_t i = 0; i < n; ++i) {
        if (words) {
            const bool next = i + 1 < n;
            JointWord(R, i == 0, next, EndDirection(prev, seg[i].E, seg[i].Alfa),
                      next ? StartDirection(seg[i].E, seg[i + 1].E, seg[i + 1].Alfa) : 0, smooth, corner);
        }
        if (std::fabs(seg[i].Alfa) <= CoordTol)
            MpfMoveXY(R, false, seg[i].E);
        else
            MpfArcXY(R, prev, seg[i].E, seg[i].Alfa);
        prev = seg[i].E;
    }
    R.LastPos = prev;
}

// A pass along a path from S: approach, a straight plunge at the plunge feed of object
// Kind, Cut at the row's feed, a retract at rapid (a climb out at cutting feed only
// wastes time above the cut), or at the plunge feed where the tool leaves the cut so
// (the tapping modes take points only). Without retract a closed path's passes follow one another
// in the cut; EveryPassCoolant switches the coolant on and off around every pass.
void PathPass(TMpfRun& R, TObjHeader* A, const TNcPass& Pass, const Osy& S, int Kind, bool EveryPassCoolant,
              bool NoRetract, void (*Cut)(TMpfRun&, TObjHeader*)) {
    const TTool& T = R.Tool();
    const int p = Pass.Row;
    NcAcross(R, S);
    if (Pass.First || !NoRetract) {
        MpfMoveXY(R, true, S);
        if (T.VyjezdZapichem == Rychloposuv) MpfMoveZ(R, "G0", R.Approach);
        if ((Pass.First || EveryPassCoolant) && !T.ChlazPrejezd) MpfCoolant(R, T.Chlaz, T.ChlazTime);
    }
    MpfFeed(R, NcPlungeFeed(T, p, Kind));
    MpfMoveZ(R, "G1", R.CurDepth);
    MpfFeed(R, T.Pruchod[p].Posuv);
    Cut(R, A);
    if (!NoRetract || Pass.Last) {
        if (R.RetractAtFeed) MpfFeed(R, NcPlungeFeed(T, p, Kind));
        MpfMoveZ(R, R.RetractAtFeed ? "G1" : "G0", R.Clear);
    }
    if ((Pass.Last || EveryPassCoolant) && !T.ChlazPrejezd) MpfCoolant(R, Zadne, 0);
}

}  // namespace

void MpfPlinePass(TMpfRun& R, TObjHeader* A, const TNcPass& Pass) {
    const bool open = EnPline.OpenPline(A);
    PathPass(R, A, Pass, AsPline(A)->S, open ? poOpen : poContour, open, R.Tool().BezVyjezdu && !open, CutSegments);
}

namespace {

// The height of a 3D vertex in pass: vertices off Z 0 at the pass depth.
Extended PassZ(const TMpfRun& R, Extended Z) { return std::fabs(Z) > CoordTol ? R.CurDepth : 0; }

void Cut3DSegments(TMpfRun& R, TObjHeader* A) {
    const TPline3DRec* pl = AsPline3D(A);
    const int32_t n = Pline3DSegCount(A);
    const TPlineSeg3D* seg = Pline3DSegs(A);
    R.Smooth = false;
    Osy prev{pl->S.x, pl->S.y};
    Extended prevZ = pl->S.z;
    for (int32_t i = 0; i < n; ++i) {
        const Osy E{seg[i].E.x, seg[i].E.y};
        const Extended z = PassZ(R, seg[i].E.z);
        if (std::fabs(z - prevZ) > CoordTol) {
            if (i == 0) MpfWriteBlock(R, "G60");
            MpfMoveXYZ(R, false, Osy3D{E.x, E.y, z});
            R.Smooth = false;
        } else {
            const bool next = i + 1 < n && std::fabs(PassZ(R, seg[i + 1].E.z) - z) <= CoordTol;
            const Osy N = next ? Osy{seg[i + 1].E.x, seg[i + 1].E.y} : E;
            JointWord(R, i == 0, next, EndDirection(prev, E, seg[i].Alfa),
                      next ? StartDirection(E, N, seg[i + 1].Alfa) : 0, "G64", "G60");
            if (std::fabs(seg[i].Alfa) <= CoordTol)
                MpfMoveXY(R, false, E);
            else
                MpfArcXY(R, prev, E, seg[i].Alfa);
        }
        prev = E;
        prevZ = z;
    }
    if (R.Smooth) MpfWriteBlock(R, "G60");
    R.LastPos = prev;
}

}  // namespace

void MpfPline3DPass(TMpfRun& R, TObjHeader* A, const TNcPass& Pass) {
    PathPass(R, A, Pass, Osy{AsPline3D(A)->S.x, AsPline3D(A)->S.y}, poOpen, true, false, Cut3DSegments);
}
