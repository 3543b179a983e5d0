// The cuts of a layer's paths, worked out ahead of the program on threads of their
// own: a piece's lines (or, where a worker cannot write them, its arcs' numbers: the
// half angle, the end's texts and the centre words) depend only on its points, the
// configuration and the few things of the program's state the piece starts from, and
// take most of a pocket's export. The program takes them where they were made for the
// very segments it writes and the state it really has, and numbers the lines itself;
// everything else it works out itself, as it would without them.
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

// Threads per dispatch that work the arcs and lines out ahead; below 0: by the
// machine's cores (one stays with the program). Tests compare the program written
// with and without.
extern int NcAheadWorkers;
// Pieces the program has taken from the workers so far, and of them those whose lines
// it took as the workers wrote them.
extern std::atomic<size_t> NcAheadTaken, NcAheadLinesTaken;

// The numbers of N segments from Start in the words W (the workers' side).
void NcArcAheadFill(const TNcWords& W, const Osy& Start, const TPlineSeg* Seg, int32_t N, TNcArcEntry* Out);

// A piece's lines as a worker wrote them, without their numbers (Lines; -1: none), from
// the state the program has where it cut or moved to the piece's start last: the last
// move's steps Start, nothing forcing a move, no last arc end. What the first arc took
// as its written start (ArcSeen: FirstS, FirstSs) and what the piece leaves.
struct TNcTextAhead {
    int32_t Lines = -1;
    TNcRun::TSteps Start;
    bool ArcSeen = false;
    Osy FirstS;
    TNcRun::TSteps FirstSs;
    TNcRun::TSteps End;
    TNcRun::TMoveFrom EndFrom;
    TNcRun::TWrittenPt EndWritten;
};

// What the workers made for a piece: its arcs' numbers, and its lines where they could
// write them (Text; their lengths Lens and bytes from Bytes, readable up to BytesEnd).
struct TNcAheadPiece {
    const TNcArcEntry* Entries = nullptr;
    const TNcTextAhead* Text = nullptr;
    const char* Bytes = nullptr;
    const char* BytesEnd = nullptr;
    const uint8_t* Lens = nullptr;
};

// The lines of N segments from Start on a worker's run S (Scratch, no line numbers,
// the words of the program's run): at most MaxLines lines of Room bytes at Text, their
// lengths at Lens. False (Out.Lines -1) when they do not fit or the run leaves a last
// move the quick rounding did not make.
bool NcTextAheadFill(TNcRun& S, const Osy& Start, const TPlineSeg* Seg, int32_t N, TNcTextAhead& Out, char* Text,
                     size_t Room, uint8_t* Lens, int32_t MaxLines);

class TNcArcAhead {
public:
    // Segments per piece of work: a long path is shared out, and the memory held ahead
    // stays bounded.
    static constexpr int32_t Chunk = 256;

    // The polylines of layer Layer that a dispatch from First writes (All: selected or
    // not), in its order, on Workers threads, for a run of configuration C and words W.
    TNcArcAhead(const TGcodeConfig& C, const TNcWords& W, TObjHeader* First, uint8_t Layer, bool All, int Workers);
    // Whether the dispatch writes enough segments to be worth the threads (a short
    // program is written before they would start).
    static bool Worthwhile(TObjHeader* First, uint8_t Layer, bool All);
    ~TNcArcAhead();
    TNcArcAhead(const TNcArcAhead&) = delete;
    TNcArcAhead& operator=(const TNcArcAhead&) = delete;

    // What was made for the N segments Seg from Start, when it was made for exactly
    // these: their lines, else their arcs' numbers; neither: the caller works them out.
    // Waits only for a piece a worker has begun.
    TNcAheadPiece Take(const Osy& Start, const TPlineSeg* Seg, int32_t N);
    // The program took the lines of the piece Take gave last.
    void TookLines() { ++LinesTaken; }

private:
    struct TJob {
        const TPlineSeg* Seg = nullptr;
        int32_t N = 0;
        size_t At = 0;  // the segments listed before it
        Osy Start;
        // 0 open, 1 a worker at it, 2 made, 3 left to the program.
        std::atomic<int> State{0};
        // Its lines (Text, Lines -1: none), else its arcs' numbers.
        TNcTextAhead Text;
    };
    // The pieces in blocks that never move: the program and the workers read those
    // listed while the walk lists more.
    static constexpr size_t BlockJobs = 1024, MaxBlocks = 4096;
    TJob& Job(size_t J) { return Blocks[J / BlockJobs][J % BlockJobs]; }
    // The numbers of the pieces live in a ring of Room segments (a piece crossing its
    // end runs on into the Chunk after it): the workers keep within Room of the oldest
    // piece still read or written.
    static constexpr size_t Room = 1 << 15;
    static constexpr int MaxWorkers = 4;
    static constexpr size_t Idle = size_t(-1);
    TNcArcEntry* Entries(const TJob& J) { return Ring.get() + J.At % Room; }
    // The lines of a piece: room for TextPerSeg bytes and two lines a segment (an arc
    // over a half circle is two), in rings alongside.
    static constexpr size_t TextPerSeg = 96;
    char* TextAt(const TJob& J) { return TextRing.get() + J.At % Room * TextPerSeg; }
    uint8_t* LensAt(const TJob& J) { return LensRing.get() + J.At % Room * 2; }
    size_t Lowest(int Self) const;
    static constexpr size_t MinSegments = 4096;
    void Walk();
    void AddPline(TObjHeader* P);
    void Work(int Self);

    TNcWords Words;
    TGcodeConfig Config;
    // Whether the workers write the lines too: words that a line takes in short pieces,
    // the feed word not in every line, and arcs written as arcs (never as chords).
    bool TextWanted = false;
    TObjHeader* First;
    uint8_t Layer;
    bool All;
    std::unique_ptr<std::unique_ptr<TJob[]>[]> Blocks;
    std::unique_ptr<TNcArcEntry[]> Ring;
    std::unique_ptr<char[]> TextRing;
    std::unique_ptr<uint8_t[]> LensRing;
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
    alignas(64) std::atomic<size_t> WorkerAt[MaxWorkers] = {Idle, Idle, Idle, Idle};
    std::atomic<size_t> NextJob{0};
    std::atomic<bool> WalkTaken{false};
    // The segments listed before the program's last piece, and the program's own.
    alignas(64) std::atomic<size_t> MainAt{0};
    // The program's own, on a line apart from MainAt, which waiting workers read over
    // and over. Taken: pieces the program took, counted once at the end (a locked
    // addition per piece would wait for all the lines stored before it).
    alignas(64) size_t Cursor = 0;
    size_t Notified = 0, Taken = 0, LinesTaken = 0;
    // The program's last reading of Listed and Walked.
    size_t SeenListed = 0;
    bool SeenWalked = false;
    void SeeListed();
    int Started = 0;  // workers running
};
