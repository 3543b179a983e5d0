// The numbers of a layer's arcs, worked out ahead of the program on threads of their
// own: the half angle, the end's texts and the centre words of an arc depend only on
// its points and the configuration, and take most of a pocket's export. The program
// takes them where they were made for the very segments it writes and the start it
// really has; everything else it works out itself, as it would without them.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <thread>
#include <unordered_map>
#include <vector>

#include "output/NcRun.h"

struct TObjHeader;
struct TPlineSeg;

// One segment's numbers (Quick: a plane arc the quick way writes, with its end's steps
// and texts; Centred: its centre words from the start Ss).
struct TNcArcEntry {
    bool Quick = false, Centred = false;
    bool NegX = false, NegY = false;
    uint8_t XLen = 0, YLen = 0, ILen = 0, JLen = 0;
    uint64_t X = 0, Y = 0;
    double Sh = 0, Ch = 0;
    TNcRun::TSteps Ss;
    char XT[16], YT[16], IT[16], JT[16];
};

// The numbers of N segments from Start in the words W (the workers' side).
void NcArcAheadFill(const TNcWords& W, const Osy& Start, const TPlineSeg* Seg, int32_t N, TNcArcEntry* Out);

class TNcArcAhead {
public:
    // Segments per piece of work: a long path is shared out, and the memory held ahead
    // stays bounded.
    static constexpr int32_t Chunk = 256;

    // The polylines of layer Layer that a dispatch from First writes (All: selected or
    // not), in its order, on Workers threads.
    TNcArcAhead(const TNcWords& W, TObjHeader* First, uint8_t Layer, bool All, int Workers);
    ~TNcArcAhead();
    TNcArcAhead(const TNcArcAhead&) = delete;
    TNcArcAhead& operator=(const TNcArcAhead&) = delete;

    // The numbers of the N segments Seg from Start, when they were made for exactly
    // these; null: none (the caller works them out). Waits only for a piece a worker
    // has begun.
    const TNcArcEntry* Take(const Osy& Start, const TPlineSeg* Seg, int32_t N);

private:
    struct TJob {
        const TPlineSeg* Seg = nullptr;
        int32_t N = 0;
        size_t At = 0;  // the segments listed before it
        Osy Start;
        // 0 open, 1 a worker at it, 2 made, 3 left to the program.
        std::atomic<int> State{0};
        std::unique_ptr<TNcArcEntry[]> Entries;
    };
    void Walk();
    void AddObject(TObjHeader* P, int Depth);
    void Work(bool Walker);

    TNcWords Words;
    TObjHeader* First;
    uint8_t Layer;
    bool All;
    std::deque<TJob> Jobs;
    std::unordered_map<const TPlineSeg*, size_t> Index;
    std::atomic<bool> Ready{false}, Stop{false};
    size_t Segments = 0;
    // The next piece for a worker; the segments listed before the program's last piece.
    std::atomic<size_t> NextJob{0}, MainAt{0};
    size_t Cursor = 0, FreedTo = 0, Notified = 0;
    std::vector<std::thread> Threads;
};
