// A contour keeps the tool off every source of its operation, not only off the one a
// path is the offset of: where the outlines lie closer together than the tool (letters
// of a text, a stroke narrower than the tool), the paths are cut where they cross one
// another and only the pieces that keep their distance from every source stay, joined
// into one outline round the sources they now serve together.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/ObjRecords.h"
#include "core/Types.h"
#include "core/UniPlineIndex.h"

// The segments of an operation's sources (polylines and points, at any depth of the
// groups), for the distance of a point or of a path to them.
class TSourceIndex {
public:
    explicit TSourceIndex(TObjHeader* First);
    // The distance from P to the nearest source (a large number when there is none).
    Extended DistTo(const Osy& P) const;
    // The source nearest to P (nullptr when there is none).
    TObjHeader* NearestTo(const Osy& P) const;
    // Some segment of Path comes nearer than D to a source.
    bool Nearer(const TObjHeader* Path, Extended D) const;
    // The sources to which some segment of Path comes within D and that Seen does not
    // hold yet, appended to Out in the order they are met (and put into Seen); returns
    // the least distance of Path from a source (exact where it is at most D).
    Extended Within(const TObjHeader* Path, Extended D, std::vector<TObjHeader*>& Out,
                std::unordered_set<TObjHeader*>& Seen) const;
    bool Empty() const { return Segs.empty(); }

private:
    struct TSeg {
        Osy S, E;
        Extended Alfa;
        TObjHeader* Obj;
    };
    void Add(TObjHeader* p);
    Extended Nearest(const Osy& P, TObjHeader** Obj) const;
    template <class F>
    void Near(const Osy& S, const Osy& E, Extended Alfa, Extended D, F&& Hit) const;
    std::vector<TSeg> Segs;
    TSegBoxIndex Index;
    mutable std::vector<int32_t> Cand;
};

// One path of a contour while it is made: a closed offset still to get its leads
// (Bare), or a finished path.
struct TPathItem {
    TObjHeader* Src = nullptr;  // the source a bare offset belongs to
    TObjHeader* Path = nullptr;
    bool Bare = false;
    Extended Side = 1;  // +1: the source lies left of the way the path runs
};

// +1 when the nearest source lies left of the way Path runs (at its first segment of
// length), -1 when right: the side sign of a closed path's leads.
Extended SourceSide(const TObjHeader* Path, const TSourceIndex& Sources, Extended Dist);

struct TClearance {
    int Changed = 0;  // paths that came too near a source and were cut back or joined
    int Lost = 0;     // of them, those whose source is left with no path at all
    bool Stopped = false;  // the user stopped the work (only where CanStop)
};

// Cuts back the 2D paths of Items that come nearer than Dist to a source of Sources:
// they are split where they cross one another, the pieces nearer than Dist to any
// source go, and the rest is joined: closed loops become bare offsets again (their
// leads are placed afterwards), open chains finished paths, in the place of the first
// path cut. Paths that keep their distance stay as they are. The work is shown; with
// CanStop the user may stop it, and Items then still holds paths too near a source:
// the caller drops the build.
TClearance KeepClearOfSources(std::vector<TPathItem>& Items, const TSourceIndex& Sources, Extended Dist, uint8_t La,
                              bool CanStop);
