// The Comagrav export: its control of the shared walk (one temporary file per used
// layer, put in place of the layer's file once every layer is made) and the lines and
// motion words of the dialect.
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "output/CncRun.h"
#include "output/Comagrav.h"
#include "output/NcArcControls.h"
#include "output/NcOut.h"
#include "output/NcWalk.h"

void TCncRun::Flush() {
    if (Out.empty()) return;
    if (!WriteFailed && (!Files || !Files->Append(Out))) WriteFailed = true;
    Out.clear();
}

void CncWriteLine(TCncRun& R, const std::string& Text) {
    if (Text.empty()) return;
    R.Out += Text;
    R.Out += "\r\n";
    if (R.Out.size() >= (1u << 20)) R.Flush();
}

void CncFeed(TCncRun& R, Extended F) {
    const std::string value = FormatNcNumber(1, F * 60);
    // Not positive as written: the feed in force stays (the walk tells).
    if (!(F > 0) || value.find_first_not_of("0.") == std::string::npos) return;
    R.PendingF = "F" + value;
}

namespace {

// A move line put together straight in the program text: pending G word, the axis
// words, pending feed word. An arc's chords make millions of them.
void MoveLine(TCncRun& R, std::initializer_list<std::pair<char, std::string_view>> Words) {
    R.Out += R.PendingG;
    for (const auto& [axis, value] : Words) {
        R.Out += axis;
        R.Out += value;
    }
    R.Out += R.PendingF;
    R.Out += "\r\n";
    R.PendingG.clear();
    R.PendingF.clear();
    if (R.Out.size() >= (1u << 20)) R.Flush();
}

}  // namespace

void CncMoveZ(TCncRun& R, Extended Z) {
    TNcNumber zn;
    FormatNcNumber(zn, 3, Z);
    if (zn.View() == R.LastZ) return;
    MoveLine(R, {{'Z', zn.View()}});
    R.LastZ = zn.View();
}

void CncMoveXY(TCncRun& R, const Osy& P) {
    TNcNumber xn, yn;
    FormatNcNumber(xn, 3, P.x);
    FormatNcNumber(yn, 3, P.y);
    if (xn.View() == R.LastX && yn.View() == R.LastY) return;
    MoveLine(R, {{'X', xn.View()}, {'Y', yn.View()}});
    R.LastX = xn.View();
    R.LastY = yn.View();
}

void CncMoveXYZ(TCncRun& R, const Osy3D& P) {
    TNcNumber xn, yn, zn;
    FormatNcNumber(xn, 3, P.x);
    FormatNcNumber(yn, 3, P.y);
    FormatNcNumber(zn, 3, P.z);
    if (xn.View() == R.LastX && yn.View() == R.LastY && zn.View() == R.LastZ) return;
    MoveLine(R, {{'X', xn.View()}, {'Y', yn.View()}, {'Z', zn.View()}});
    R.LastX = xn.View();
    R.LastY = yn.View();
    R.LastZ = zn.View();
}

namespace {

// The control's arcs go through the arc stage as short moves.
struct TCncArcs : TComagravArcs {
    TCncRun& R;
    explicit TCncArcs(TCncRun& R) : R(R) {}
    bool Stands(const std::string& X, const std::string& Y) const override { return X == R.LastX && Y == R.LastY; }
    void PutArc(const Osy&, const Osy&) override {}
    void PutMove(const Osy& To, bool) override { CncMoveXY(R, To); }
};

}  // namespace

void CncArcChords(TCncRun& R, const Osy& A, const Osy& E, Extended Angle) {
    TCncArcs arcs(R);
    ArcStage<Osy>(arcs, A, E, Angle);
}

std::string CncLayerFile(const std::string& FileName, int La) {
    // Only the file name's own extension: a folder name may hold a point too.
    const size_t slash = FileName.find_last_of("/\\");
    const size_t dot = FileName.rfind('.');
    const std::string tag = "_T" + std::to_string(La);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileName + tag;
    return FileName.substr(0, dot) + tag + FileName.substr(dot);
}

namespace {

// The Comagrav control of the shared walk: every layer a program of its own in a
// temporary file, opened by its tool word and ended by M30.
class TCncControl final : public TNcWriter {
public:
    TCncControl(TCncRun& R, const std::string& FileName) : TNcWriter(R), R(R), FileName(FileName) {}

private:
    TCncRun& R;
    const std::string& FileName;

    TNcTable Table() const override { return ComagravTable(); }
    void RiseOverClamps(const Osy&, const Osy&, Extended Z) override {
        R.PendingG = "G0";
        CncMoveZ(R, Z);
    }

    TLayer ToolChange() override {
        const int La = R.CurLayer;
        R.LastX.clear();
        R.LastY.clear();
        R.LastZ.clear();
        R.PendingG.clear();
        R.PendingF.clear();
        R.Out.clear();
        if (!R.Files->Begin(CncLayerFile(FileName, La))) return TLayer::Fail;
        // The tool word appended piece by piece: gcc 12 misreads a literal put in front of a
        // temporary string as an overlapping copy (-Wrestrict). The tool by its number:
        // the tool dialog's T, else the layer's.
        std::string toolLine = "T";
        toolLine += std::to_string(NcNumberOrLayer(R.Tool(), La));
        toolLine += "M6";
        CncWriteLine(R, toolLine);
        // The tool rises from wherever the change left it before its first move across.
        R.PendingG = "G0";
        CncMoveZ(R, R.Clear);
        return TLayer::Cut;
    }

    bool LayerEnd() override {
        CncWriteLine(R, "M30");
        R.Flush();
        if (R.WriteFailed) return false;
        R.Files->EndLast();
        return true;
    }

    // A refused run writes no layer's file, and the older files of the layers would pass
    // for this job's at the machine.
    void LayerNotWritten(int La) override { R.Files->Stale(CncLayerFile(FileName, La)); }

    void PointPass(TObjHeader* A, const TNcPass& P) override { CncPointPass(R, A, P); }
    void PlinePass(TObjHeader* A, const TNcPass& P) override { CncPlinePass(R, A, P); }
    void Pline3DPass(TObjHeader* A, const TNcPass& P) override { CncPline3DPass(R, A, P); }
};

}  // namespace

TNcWriteResult SaveCnc(const std::string& FileName, bool All, const TFileSetAnswer& Set) {
    TCncRun R;
    R.All = All;
    TCncControl control(R, FileName);
    // Each layer's program waits in a temporary file of its own until all are made: a
    // stopped export leaves every older layer file as it was.
    TNcSaving S;
    S.Name = "CNC";
    S.FilePerLayer = true;
    S.Family = SetFamily([&FileName](int La) { return CncLayerFile(FileName, La); }, 1, ToolLayerCount);
    return SaveNcProgram(FileName, control, S, Set);
}
