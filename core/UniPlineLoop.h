// Places and stretches along a polyline, with a closed one taken as a loop.
//
// A closed polyline has a start the user does not see. A command that acts at a point
// or over a stretch of one counts positions round the loop, so that what it makes does
// not depend on where the record happens to start: a stretch may run through the start.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ObjRecords.h"
#include "core/Types.h"

namespace pline {

// A place on a polyline: its segment, the point on it and its path position (the
// distance from the start along the path).
struct TPathPos {
    int32_t Seg = 0;
    Osy Pt;
    Extended Pos = 0;
};

// A closed polyline, by the rule of TEnPline::OpenPline (which writes it into the
// flags): more than one segment, not two that go out and back, ends within CoordTol.
bool IsLoop(const TObjHeader* Adresa);

// How far ahead of position A the position B lies, going forward round a loop of
// length L: 0 <= result < L.
Extended LoopAhead(Extended L, Extended A, Extended B);

// The place of point X lying on segment I; Pre are the polyline's PrefixLengths.
TPathPos PosOn(const TObjHeader* Adresa, const std::vector<Extended>& Pre, int32_t I, const Osy& X);
// The place at path position Pos, taken into 0..length.
TPathPos PosAt(const TObjHeader* Adresa, const std::vector<Extended>& Pre, Extended Pos);

// The stretch from From forward to To, built as BuildHead does (finished on Layer at
// the end of the list, a point record when nothing survived). On a loop a To that is
// not ahead of From is reached through the start: To at From gives the whole loop
// starting at From. On an open polyline To must lie ahead of From.
TObjHeader* BuildStretch(const TObjHeader* Src, const TPathPos& From, const TPathPos& To, bool Loop,
                         uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr);

}  // namespace pline
