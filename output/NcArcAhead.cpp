#include "output/NcArcAhead.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <new>
#include <system_error>

#include "core/ObjRecords.h"
#include "output/NcAheadPool.h"

int NcAheadWorkers = -1;
std::atomic<size_t> NcAheadTaken{0}, NcAheadLinesTaken{0};

namespace {

// How far the program goes on before it wakes a worker waiting for room: a wake-up
// takes longer than many paths.
constexpr size_t WakeStep = 1 << 12;
// How many pieces on the program looks for its piece before it asks the index.
constexpr size_t ScanAhead = 16;
// Groups within groups deeper than this are left to the program.
constexpr int MaxDepth = 64;

// The ring of the last run, kept for the next: a new one of megabytes would be
// faulted in page by page by the workers and unmapped by the program at the end of
// every run.
std::atomic<TNcArcEntry*> SpareRing{nullptr};
std::atomic<char*> SpareText{nullptr};
std::atomic<uint8_t*> SpareLens{nullptr};

// Whether a run of configuration C and words W writes its cuts' lines the way a worker
// can: each line on its own (no feed word that changes between paths), arcs as arcs.
bool TextAheadFits(const TGcodeConfig& C, const TNcWords& W) {
    return W.Built && W.MoveLineShort && W.ArcLineShort && W.UnitMult && C.StylPosuvu != 1 && !C.ObloukCW.empty() &&
           !C.ObloukCCW.empty() && (W.ArcStyle == 'A' || W.ArcStyle == 'R' || W.ArcStyle == 'P');
}

bool SameBits(const Osy& A, const Osy& B) {
    // The 80-bit values' own bytes (the padding after them is not compared).
    return std::memcmp(&A.x, &B.x, 10) == 0 && std::memcmp(&A.y, &B.y, 10) == 0;
}

}  // namespace

TNcArcAhead::TNcArcAhead(const TGcodeConfig& C, const TNcWords& W, TObjHeader* First, uint8_t Layer, bool All,
                         int Workers)
    : Words(W), Config(C), First(First), Layer(Layer), All(All), Ring(SpareRing.exchange(nullptr)),
      TextRing(SpareText.exchange(nullptr)), LensRing(SpareLens.exchange(nullptr)) {
    try {
        Blocks.reset(new std::unique_ptr<TJob[]>[MaxBlocks]);
        if (!Ring) Ring.reset(new TNcArcEntry[Room + Chunk]);
    } catch (const std::bad_alloc&) {
        return;  // no room: the program works its arcs out itself
    }
    if (TextAheadFits(C, W)) {
        try {
            // A line is read in pieces of 64 bytes: the last may reach past the ring.
            if (!TextRing) TextRing.reset(new char[(Room + Chunk) * TextPerSeg + 64]);
            if (!LensRing) LensRing.reset(new uint8_t[(Room + Chunk) * 2]);
            TextWanted = true;
        } catch (const std::bad_alloc&) {
            // The program writes the lines itself.
        }
    }
    Started = StartNcAheadThreads(std::min(Workers, MaxWorkers), [this](int Self) { Work(Self); });
}

TNcArcAhead::~TNcArcAhead() {
    Stop.store(true);
    MainAt.store(std::numeric_limits<size_t>::max() / 2);
    MainAt.notify_all();
    if (Started > 0) WaitNcAheadThreads();
    NcAheadTaken.fetch_add(Taken, std::memory_order_relaxed);
    NcAheadLinesTaken.fetch_add(LinesTaken, std::memory_order_relaxed);
    // Kept for the next run, unless another run's is kept already.
    if (Ring) delete[] SpareRing.exchange(Ring.release());
    if (TextRing) delete[] SpareText.exchange(TextRing.release());
    if (LensRing) delete[] SpareLens.exchange(LensRing.release());
}

namespace {

// Visit(P) for every polyline of Layer that a dispatch from First writes, in its
// order (All: selected or not), while it returns true; false when one stopped it.
template <class F>
bool VisitGroupPlines(TObjHeader* P, uint8_t Layer, int Depth, F& Visit) {
    if (P->Type == ObjGroup && Depth < MaxDepth) {
        for (TObjHeader* c = AsGroup(P)->First; c; c = c->Next)
            if (!VisitGroupPlines(c, Layer, Depth + 1, Visit)) return false;
        return true;
    }
    return P->Type != ObjPline || P->Layer != Layer || Visit(P);
}
template <class F>
void VisitPlines(TObjHeader* First, uint8_t Layer, bool All, F&& Visit) {
    for (TObjHeader* p = First; p; p = p->Next)
        if ((All || (p->Flags & FlagSelected)) && !VisitGroupPlines(p, Layer, 0, Visit)) return;
}

}  // namespace

bool TNcArcAhead::Worthwhile(TObjHeader* First, uint8_t Layer, bool All) {
    size_t n = 0;
    VisitPlines(First, Layer, All, [&n](TObjHeader* P) { return (n += size_t(PlineSegCount(P))) < MinSegments; });
    return n >= MinSegments;
}

void TNcArcAhead::AddPline(TObjHeader* P) {
    const int32_t n = PlineSegCount(P);
    const TPlineSeg* seg = PlineSegs(P);
    for (int32_t k = 0; k < n && Count < MaxBlocks * BlockJobs; k += Chunk) {
        if (Count % BlockJobs == 0) Blocks[Count / BlockJobs].reset(new TJob[BlockJobs]);
        TJob& j = Job(Count);
        j.Seg = seg + k;
        j.N = std::min(Chunk, n - k);
        j.Start = k == 0 ? AsPline(P)->S : seg[k - 1].E;
        j.At = Segments;
        Segments += size_t(j.N);
        // Listed at once: the program starts on the first paths while the rest are listed.
        Listed.store(++Count, std::memory_order_release);
    }
}

void TNcArcAhead::Walk() {
    try {
        VisitPlines(First, Layer, All, [this](TObjHeader* P) {
            AddPline(P);
            return !Stop.load(std::memory_order_relaxed);
        });
        Index.reserve(Count);
        for (size_t j = 0; j < Count; ++j) Index.emplace(Job(j).Seg, j);
    } catch (const std::bad_alloc&) {
        // The pieces listed so far are whole; the rest the program works out itself,
        // and a piece missing from the index is one it does not find.
    }
    Walked.store(true, std::memory_order_release);
}

size_t TNcArcAhead::Lowest(int Self) const {
    size_t low = MainAt.load();
    for (int w = 0; w < MaxWorkers; ++w)
        if (w != Self) low = std::min(low, WorkerAt[w].load());
    return low;
}

void TNcArcAhead::Work(int Self) {
    if (!WalkTaken.exchange(true)) Walk();
    // The worker's own run for the pieces' lines: the program's words, no line numbers
    // (the program numbers the lines it takes), a line counted as one.
    std::unique_ptr<TNcRun> scratch;
    if (TextWanted) {
        try {
            scratch = std::make_unique<TNcRun>();
            scratch->Config = Config;
            scratch->Config.CislovaniRadku.clear();
            scratch->Config.InkrementRadku = 1;
            scratch->Words = Words;
            scratch->Scratch = true;
        } catch (const std::bad_alloc&) {
            scratch.reset();
        }
    }
    struct TIdle {
        std::atomic<size_t>& At;
        ~TIdle() { At.store(Idle); }
    } idle{WorkerAt[Self]};
    for (;;) {
        if (Stop.load(std::memory_order_relaxed)) return;
        const size_t j = NextJob.fetch_add(1);
        // The walk lists the pieces in a millisecond or two: meanwhile, a short wait.
        while (j >= Listed.load(std::memory_order_acquire)) {
            if (Stop.load(std::memory_order_relaxed)) return;
            if (Walked.load(std::memory_order_acquire) && j >= Listed.load(std::memory_order_acquire)) return;
            std::this_thread::yield();
        }
        TJob& job = Job(j);
        // The piece's numbers go where nobody reads or writes. Its place is made known
        // first, then the others' are read (all in one order, so of two workers at least
        // one sees the other's): it must lie within the room from the program's piece
        // and any other worker's, and not behind the program, whose later pieces may
        // have been made in its place.
        WorkerAt[Self].store(job.At);
        bool behind = false;
        for (;;) {
            if (Stop.load(std::memory_order_relaxed)) return;
            const size_t main = MainAt.load(), low = Lowest(Self);
            if ((behind = job.At < main) || job.At + size_t(job.N) <= low + Room) break;
            if (low == main)
                MainAt.wait(main);
            else
                std::this_thread::yield();
        }
        int open = 0;
        if (!behind && job.State.compare_exchange_strong(open, 1)) {
            // The lines where the worker can write them (the arcs' numbers then serve no
            // one); else the numbers, and the program writes the lines.
            bool text = false;
            if (scratch) {
                try {
                    text = NcTextAheadFill(*scratch, job.Start, job.Seg, job.N, job.Text, TextAt(job),
                                           size_t(job.N) * TextPerSeg, LensAt(job), 2 * job.N);
                } catch (const std::bad_alloc&) {
                    // No lines made (their count is set last): the numbers instead.
                }
            }
            if (!text) NcArcAheadFill(Words, job.Start, job.Seg, job.N, Entries(job));
            job.State.store(2, std::memory_order_release);
        }
        // Its place stays until the next piece's is known: lower, it holds the others
        // back no further than it did (a store of its own between pieces would wait for
        // all the numbers written before it).
    }
}

void TNcArcAhead::SeeListed() {
    // Walked first: once it is set, the count read after it is the last.
    SeenWalked = Walked.load(std::memory_order_acquire);
    SeenListed = Listed.load(std::memory_order_acquire);
}

TNcAheadPiece TNcArcAhead::Take(const Osy& Start, const TPlineSeg* Seg, int32_t N) {
    size_t j = Cursor;
    // What the walk listed is read again only when the program comes near its end: the
    // walk's thread writes the count for every piece, and each read of it meanwhile
    // was a miss.
    if (j + 1 >= SeenListed && !SeenWalked) SeeListed();
    const size_t listed = SeenListed;
    if (j >= listed && !SeenWalked) {
        // The walk has not come so far yet (its thread is starting): the program goes
        // on in the walk's order, so its next piece is the one after this.
        ++Cursor;
        return {};
    }
    if (j >= listed || Job(j).Seg != Seg) {
        // Out of the walk's order: pieces the program passed without asking (a path cut
        // another way), found a few pieces on; a path written again in the next pass,
        // or one the walk has not reached yet, by the index.
        const size_t end = std::min(listed, j + ScanAhead);
        size_t k = j + 1;
        while (k < end && Job(k).Seg != Seg) ++k;
        if (k < end) {
            j = k;
        } else {
            if (!SeenWalked) SeeListed();
            if (!SeenWalked) return {};
            const auto it = Index.find(Seg);
            if (it == Index.end()) return {};
            j = it->second;
        }
    }
    TJob& job = Job(j);
    // The next piece's state was last written on another core.
    if (j + 1 < SeenListed) __builtin_prefetch(&Job(j + 1));
    // A piece behind the program's last one may have made room for others.
    if (job.N != N || !SameBits(job.Start, Start) || job.At < MainAt.load(std::memory_order_relaxed)) return {};
    Cursor = j + 1;
    if (job.At > MainAt.load(std::memory_order_relaxed)) {
        // Workers only keep behind it: no order with the program's later reads needed.
        MainAt.store(job.At, std::memory_order_release);
        if (job.At >= Notified + WakeStep) {
            Notified = job.At;
            MainAt.notify_all();
        }
    }
    int s = job.State.load(std::memory_order_acquire);
    if (s == 0 && job.State.compare_exchange_strong(s, 3)) return {};
    // A worker is at it: a piece takes a fraction of a millisecond.
    for (int spins = 0; s == 1; s = job.State.load(std::memory_order_acquire))
        if (++spins < 4096)
            _mm_pause();
        else
            std::this_thread::yield();
    if (s != 2) return {};
    ++Taken;
    TNcAheadPiece piece;
    if (job.Text.Lines < 0) {
        piece.Entries = Entries(job);
        return piece;
    }
    piece.Text = &job.Text;
    piece.Bytes = TextAt(job);
    piece.BytesEnd = piece.Bytes + size_t(job.N) * TextPerSeg;
    piece.Lens = LensAt(job);
    return piece;
}
