// The state one Comagrav export run shares between the frame and the object routines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "formats/WriteResult.h"
#include "output/NcWalk.h"

struct TObjHeader;
struct TTool;

struct TCncRun : TNcRunBase {
    std::string LastX, LastY, LastZ;  // texts of the last move (empty at every file's start)
    std::string PendingG, PendingF;   // words waiting for the next line written
    std::string Out;

    void Flush();
};

void CncWriteLine(TCncRun& R, const std::string& Text);
// A feed not above zero sets nothing and is reported.
void CncFeed(TCncRun& R, Extended F);
void CncMoveZ(TCncRun& R, Extended Z);
void CncMoveXY(TCncRun& R, const Osy& P);
void CncMoveXYZ(TCncRun& R, const Osy3D& P);
void CncArcChords(TCncRun& R, const Osy& A, const Osy& E, Extended Angle);

// One pass of an object of the current layer.
void CncPointPass(TCncRun& R, TObjHeader* A, const TNcPass& P);
void CncPlinePass(TCncRun& R, TObjHeader* A, const TNcPass& P);
void CncPline3DPass(TCncRun& R, TObjHeader* A, const TNcPass& P);
