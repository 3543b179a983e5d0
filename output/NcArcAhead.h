// The numbers of a layer's arcs, worked out ahead of the program on threads of their
// own: the half angle, the end's texts and the centre words of an arc depend only on
// its points and the configuration, and take most of a pocket's export. The program
// takes them where they were made for the very segments it writes and the start it
// really has; everything else it works out itself, as it would without them.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "output/NcRun.h"

struct TObjHeader;
struct TPlineSeg;

// One segment's numbers (Quick: a plane arc the quick way writes, with its end's steps
// and texts; Centred: its centre words from the start Ss).
// Left unset until a worker fills it: the ring of them is megabytes long and mostly
// untouched by a short program. Two whole cache lines, both asked for ahead by the
// program: an entry across three made the third a miss on another core's line.
struct alignas(64) TNcArcEntry {
    bool Quick, Centred;
    bool NegX, NegY;
    uint8_t XLen, YLen, ILen, JLen;
    uint64_t X, Y;
    double Sh, Ch;
    struct {
        bool Quick, NegX, NegY;
        uint64_t X, Y;
    } Ss;
    char XT[16], YT[16], IT[16], JT[16];
};
static_assert(sizeof(TNcArcEntry) == 128);

// Threads per dispatch that work the arcs out ahead; below 0: by the machine's cores
// (one stays with the program). Tests compare the program written with and without.
extern int NcAheadWorkers;
// Pieces the program has taken from the workers so far.
extern std::atomic<size_t> NcAheadTaken;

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
    // Whether the dispatch writes enough segments to be worth the threads (a short
    // program is written before they would start).
    static bool Worthwhile(TObjHeader* First, uint8_t Layer, bool All);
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
    };
    // The pieces in blocks that never move: the program and the workers read those
    // listed while the walk lists more.
    static constexpr size_t BlockJobs = 1024, MaxBlocks = 4096;
    TJob& Job(size_t J) { return Blocks[J / BlockJobs][J % BlockJobs]; }
    // The numbers of the pieces live in a ring of Room segments (a piece crossing its
    // end runs on into the Chunk after it): the workers keep within Room of the oldest
    // piece still read or written.
    static constexpr size_t Room = 1 << 15;
    static constexpr int MaxWorkers = 2;
    static constexpr size_t Idle = size_t(-1);
    TNcArcEntry* Entries(const TJob& J) { return Ring.get() + J.At % Room; }
    size_t Lowest(int Self) const;
    static constexpr size_t MinSegments = 4096;
    void Walk();
    void AddPline(TObjHeader* P);
    void Work(int Self);

    TNcWords Words;
    TObjHeader* First;
    uint8_t Layer;
    bool All;
    std::unique_ptr<std::unique_ptr<TJob[]>[]> Blocks;
    std::unique_ptr<TNcArcEntry[]> Ring;
    size_t Count = 0, Segments = 0;  // the walk's own
    std::unordered_map<const TPlineSeg*, size_t> Index;
    std::atomic<bool> Stop{false};
    // Apart by who writes them, each on a cache line of its own: the program reads its
    // state for every path, and a line another core wrote last is a miss.
    // Listed: the pieces listed; Walked: all of them, and the index made.
    alignas(64) std::atomic<size_t> Listed{0};
    std::atomic<bool> Walked{false};
    // The piece each worker fills; the next piece for a worker; the first worker to run
    // lists the pieces (a thread may wait a time slice to start).
    alignas(64) std::atomic<size_t> WorkerAt[MaxWorkers] = {Idle, Idle};
    std::atomic<size_t> NextJob{0};
    std::atomic<bool> WalkTaken{false};
    // The segments listed before the program's last piece, and the program's own.
    alignas(64) std::atomic<size_t> MainAt{0};
    // The program's own, on a line apart from MainAt, which waiting workers read over
    // and over. Taken: pieces the program took, counted once at the end (a locked
    // addition per piece would wait for all the lines stored before it).
    alignas(64) size_t Cursor = 0;
    size_t Notified = 0, Taken = 0;
    // The program's last reading of Listed and Walked.
    size_t SeenListed = 0;
    bool SeenWalked = false;
    void SeeListed();
    int Started = 0;  // workers running
};
