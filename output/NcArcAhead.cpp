#include "output/NcArcAhead.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <new>
#include <system_error>

#include "core/ObjRecords.h"

namespace {

// How many segments the workers may run ahead of the program (their numbers take a
// few megabytes), and how far the program goes on before it wakes a waiting worker:
// a wake-up takes longer than many paths.
constexpr size_t Window = 1 << 15, WakeStep = 1 << 12;
// Groups within groups deeper than this are left to the program.
constexpr int MaxDepth = 64;

bool SameBits(const Osy& A, const Osy& B) {
    // The 80-bit values' own bytes (the padding after them is not compared).
    return std::memcmp(&A.x, &B.x, 10) == 0 && std::memcmp(&A.y, &B.y, 10) == 0;
}

}  // namespace

TNcArcAhead::TNcArcAhead(const TNcWords& W, TObjHeader* First, uint8_t Layer, bool All, int Workers)
    : Words(W), First(First), Layer(Layer), All(All) {
    for (int i = 0; i < Workers; ++i) {
        try {
            Threads.emplace_back([this, i] { Work(i == 0); });
        } catch (const std::system_error&) {
            // No thread to be had: the program works its arcs out itself.
            break;
        }
    }
}

TNcArcAhead::~TNcArcAhead() {
    Stop.store(true);
    MainAt.store(std::numeric_limits<size_t>::max() / 2);
    MainAt.notify_all();
    for (std::thread& t : Threads) t.join();
}

void TNcArcAhead::AddObject(TObjHeader* P, int Depth) {
    if (P->Type == ObjGroup && Depth < MaxDepth) {
        for (TObjHeader* c = AsGroup(P)->First; c && !Stop.load(std::memory_order_relaxed); c = c->Next)
            AddObject(c, Depth + 1);
        return;
    }
    if (P->Type != ObjPline || P->Layer != Layer) return;
    const int32_t n = PlineSegCount(P);
    const TPlineSeg* seg = PlineSegs(P);
    for (int32_t k = 0; k < n; k += Chunk) {
        TJob& j = Jobs.emplace_back();
        j.Seg = seg + k;
        j.N = std::min(Chunk, n - k);
        j.Start = k == 0 ? AsPline(P)->S : seg[k - 1].E;
        j.At = Segments;
        Segments += size_t(j.N);
        Index.emplace(j.Seg, Jobs.size() - 1);
    }
}

void TNcArcAhead::Walk() {
    for (TObjHeader* p = First; p && !Stop.load(std::memory_order_relaxed); p = p->Next)
        if (All || (p->Flags & FlagSelected)) AddObject(p, 0);
}

void TNcArcAhead::Work(bool Walker) {
    if (Walker) {
        try {
            Walk();
        } catch (const std::bad_alloc&) {
            // The pieces listed so far are whole; the rest the program works out itself.
        }
        Ready.store(true, std::memory_order_release);
        Ready.notify_all();
    } else {
        Ready.wait(false, std::memory_order_acquire);
        if (!Ready.load(std::memory_order_acquire)) return;
    }
    for (;;) {
        if (Stop.load(std::memory_order_relaxed)) return;
        const size_t j = NextJob.fetch_add(1);
        if (j >= Jobs.size()) return;
        for (size_t at = MainAt.load(); Jobs[j].At > at + Window; at = MainAt.load()) {
            if (Stop.load()) return;
            MainAt.wait(at);
        }
        if (Stop.load(std::memory_order_relaxed)) return;
        TJob& job = Jobs[j];
        int open = 0;
        if (!job.State.compare_exchange_strong(open, 1)) continue;
        try {
            job.Entries.reset(new TNcArcEntry[size_t(job.N)]);
        } catch (const std::bad_alloc&) {
            job.State.store(3, std::memory_order_release);
            continue;
        }
        NcArcAheadFill(Words, job.Start, job.Seg, job.N, job.Entries.get());
        job.State.store(2, std::memory_order_release);
    }
}

const TNcArcEntry* TNcArcAhead::Take(const Osy& Start, const TPlineSeg* Seg, int32_t N) {
    if (!Ready.load(std::memory_order_acquire)) return nullptr;
    size_t j = Cursor;
    if (j >= Jobs.size() || Jobs[j].Seg != Seg) {
        const auto it = Index.find(Seg);
        if (it == Index.end()) return nullptr;
        j = it->second;
    }
    TJob& job = Jobs[j];
    if (job.N != N || !SameBits(job.Start, Start)) return nullptr;
    Cursor = j + 1;
    if (job.At > MainAt.load(std::memory_order_relaxed)) {
        MainAt.store(job.At);
        if (job.At >= Notified + WakeStep) {
            Notified = job.At;
            MainAt.notify_all();
        }
    }
    int s = job.State.load(std::memory_order_acquire);
    if (s == 0 && job.State.compare_exchange_strong(s, 3)) return nullptr;
    // A worker is at it: a piece takes a fraction of a millisecond.
    for (int spins = 0; s == 1; s = job.State.load(std::memory_order_acquire))
        if (++spins < 4096)
            _mm_pause();
        else
            std::this_thread::yield();
    // The pieces behind this one are done with (a path written again in the next pass
    // takes its own piece again, not those before it).
    for (; FreedTo < j; ++FreedTo)
        if (Jobs[FreedTo].State.load(std::memory_order_acquire) == 2) Jobs[FreedTo].Entries.reset();
    return s == 2 ? job.Entries.get() : nullptr;
}
