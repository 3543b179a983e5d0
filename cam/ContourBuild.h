// The contour toolpath builder: turns copies of the selected objects into a contour
// operation whose paths are offsets of the sources at the tool's cutting radius plus
// the stock allowance, on the operation's tool layer. The same builder makes a new
// operation, rebuilds an edited one and regenerates one (Glob.OpNew, OpEdit, OpRegen).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ObjRecords.h"
#include "core/Types.h"

class TSourceIndex;

// Builds the operation OpList.Index (a new one at CamCnt) from the copies SrcStart..SrcEnd,
// which it frees, appending the paths to DrawStart..DrawEnd. True when paths were built
// or the dialog was cancelled; false when a dialog value was invalid or the user
// declined to go on after the crossing warning. Stopped (null: Escape does not stop
// the build): set when the user stopped it with Escape; then nothing was appended, the
// tools are as they were, and the caller puts the drawing and the operations back.
bool CreateContourToolpath(TObjHeader*& SrcStart, TObjHeader*& SrcEnd, TObjHeader*& DrawStart,
                           TObjHeader*& DrawEnd, bool* Stopped = nullptr);

// The sides of an open polyline a path goes along: left, right, or both as one closed
// slot around it.
enum class TOpenSide : uint8_t { Left, Right, Both };
// The path around an open polyline on layer La on Side. Dir reverses it. A new record
// linked into no list, nullptr when the offset failed.
TObjHeader* CreateOpenContour(TObjHeader* Adresa, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                              Extended TgPolomer, Extended TgUhel, uint8_t La, TOpenSide Side);
// The same by the contour dialog's side choice ("Oboje": both).
TObjHeader* CreateOpenContour(TObjHeader* Adresa, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                              Extended TgPolomer, Extended TgUhel, uint8_t La);
// The closed path at Dist inside or outside a closed polyline, with optional tangential
// lead-in and lead-out arcs; without them a path ending in a corner arc starts at that
// arc. A new record linked into no list, nullptr when there is no offset.
TObjHeader* CreateClosedContour(TObjHeader* Adresa, bool Inside, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                                Extended TgPolomer, Extended TgUhel, uint8_t La);
// Its two halves: the bare offset (Dir reverses it; s the side sign of its leads, +1
// when the source lies left of the way it runs), nullptr when there is none; and the
// path made of it (which it takes), with the leads keeping Dist from Adresa, or with
// All from every source it holds.
// More, when given, receives the further loops the offset gives (reversed as well).
TObjHeader* ClosedOffset(TObjHeader* Adresa, bool Inside, bool Dir, Extended Dist, uint8_t La, Extended& s,
                         std::vector<TObjHeader*>* More = nullptr);
TObjHeader* FinishClosedContour(const TObjHeader* Adresa, TObjHeader* Offs, Extended s, bool TgIn, bool TgOut,
                                Extended Dist, Extended TgPolomer, Extended TgUhel, uint8_t La,
                                const TSourceIndex* All = nullptr);
// The same as a 3D path rising into the sharp corners (3D corners).
TObjHeader* CreateClosedContour3D(TObjHeader* Adresa, bool Inside, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                                  Extended TgPolomer, Extended TgUhel, uint8_t La);

// The pairs (i < j) of the records whose bounding rectangles touch or overlap and that
// cross each other; candidates come from a sweep over the rectangles, so the cost
// follows the pairs that touch rather than all pairs. Stops when Visit returns false.
void ForCrossingPairs(const std::vector<TObjHeader*>& Objs, const std::function<bool(int, int)>& Visit);
