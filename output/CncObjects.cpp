// Points, polylines, 3D polylines, texts and groups of the Comagrav program: straight
// plunges, rapids as G0 and cuts as G1 on the first line after each change.
#include <cmath>

#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "output/CncRun.h"
#include "output/NcOut.h"

namespace {


// Rapid to S (over the clamps where it would cross one) and down to the plunge height.
void Approach(TCncRun& R, const Osy& S) {
    NcAcross(R, S);
    R.PendingG = "G0";
    CncMoveXY(R, S);
    R.PendingG = "G0";
    CncMoveZ(R, R.Approach);
}

// The plunge to the pass depth at the plunge feed of object Kind; the cut follows at
// the row's feed.
void Plunge(TCncRun& R, int p, int Kind) {
    const TTool& T = R.Tool();
    CncFeed(R, NcPlungeFeed(T, p, Kind));
    R.PendingG = "G1";
    CncMoveZ(R, R.CurDepth);
    CncFeed(R, T.Pruchod[p].Posuv);
    R.PendingG = "G1";
}

// Out of the cut: at rapid, or at the plunge feed of pass p for object Kind where the
// layer's tool leaves the cut so.
void Retract(TCncRun& R, int p, int Kind) {
    if (R.RetractAtFeed) CncFeed(R, NcPlungeFeed(R.Tool(), p, Kind));
    R.PendingG = R.RetractAtFeed ? "G1" : "G0";
    CncMoveZ(R, R.Clear);
}

void PointPass(TCncRun& R, const Osy& P, int p) {
    Approach(R, P);
    CncFeed(R, NcPlungeFeed(R.Tool(), p, poPoint));
    R.PendingG = "G1";
    CncMoveZ(R, R.CurDepth);
    Retract(R, p, poPoint);
    R.LastPos = P;
}

void CutSegments(TCncRun& R, TObjHeader* A) {
    const int32_t n = PlineSegCount(A);
    const TPlineSeg* seg = PlineSegs(A);
    Osy prev = AsPline(A)->S;
    for (int32_t i = 0; i < n; ++i) {
        if (std::fabs(seg[i].Alfa) <= CoordTol)
            CncMoveXY(R, seg[i].E);
        else
            CncArcChords(R, prev, seg[i].E, seg[i].Alfa);
        prev = seg[i].E;
    }
    R.LastPos = prev;
}

// The height of a 3D vertex in pass: vertices off Z 0 at the pass depth.
Extended PassZ(const TCncRun& R, Extended Z) { return std::fabs(Z) > CoordTol ? R.CurDepth : 0; }

void Pline3DPass(TCncRun& R, TObjHeader* A, int p) {
    const TPline3DRec* pl = AsPline3D(A);
    Approach(R, Osy{pl->S.x, pl->S.y});
    Plunge(R, p, poOpen);
    const int32_t n = Pline3DSegCount(A);
    const TPlineSeg3D* seg = Pline3DSegs(A);
    Osy prev{pl->S.x, pl->S.y};
    Extended prevZ = pl->S.z;
    for (int32_t i = 0; i < n; ++i) {
        const Osy E{seg[i].E.x, seg[i].E.y};
        const Extended z = PassZ(R, seg[i].E.z);
        if (std::fabs(z - prevZ) > CoordTol)
            CncMoveXYZ(R, Osy3D{E.x, E.y, z});
        else if (std::fabs(seg[i].Alfa) > CoordTol)
            CncArcChords(R, prev, E, seg[i].Alfa);
        else
            CncMoveXY(R, E);
        prev = E;
        prevZ = z;
    }
    Retract(R, p, poOpen);
    R.LastPos = prev;
}

}  // namespace

void CncPointPass(TCncRun& R, TObjHeader* A, const TNcPass& P) { PointPass(R, FirstPt(A), P.Row); }

void CncPlinePass(TCncRun& R, TObjHeader* A, const TNcPass& P) {
    const bool open = EnPline.OpenPline(A);
    // Without retract the closed path ends where the next pass plunges: the tool stays
    // in the cut (a climb out at the cutting feed only to plunge again would waste the
    // time the setting saves).
    const bool noRetract = R.Tool().BezVyjezdu && !open;
    if (P.First || !noRetract) Approach(R, AsPline(A)->S);
    Plunge(R, P.Row, open ? poOpen : poContour);
    CutSegments(R, A);
    if (!noRetract || P.Last) Retract(R, P.Row, open ? poOpen : poContour);
}

void CncPline3DPass(TCncRun& R, TObjHeader* A, const TNcPass& P) { Pline3DPass(R, A, P.Row); }
