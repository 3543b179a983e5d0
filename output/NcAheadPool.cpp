/*
 * Keeps worker threads alive between dispatches, created lazily in one pool that lasts until
 * program exit. Start grows the pool to N threads where it can, publishes the job, bumps a
 * generation counter and wakes all threads. Each thread whose index lies below the dispatch's
 * count runs the job once. Wait blocks until every running job returns, then frees the pool for
 * the next Start.
 */
#include "output/NcAheadPool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class TPool {
public:
    ~TPool() {
        {
            std::lock_guard<std::mutex> l(M);
            Quit = true;
        }
        Go.notify_all();
        for (std::thread& t : Threads) t.join();
    }

    int Start(int N, std::function<void(int)> J) {
        std::unique_lock<std::mutex> l(M);
        // A dispatch not yet waited for holds the pool, so the caller gets 0 and works alone.
        if (Busy) return 0;
        while (int(Threads.size()) < N) {
            try {
                Threads.emplace_back([this, i = int(Threads.size())] { Loop(i); });
            } catch (const std::system_error&) {
                // A thread the system cannot create ends the growth; the dispatch runs on those
                // already made.
                break;
            }
        }
        Want = std::min<int>(N, int(Threads.size()));
        if (Want <= 0) return 0;
        Job = std::move(J);
        Running = Want;
        Busy = true;
        ++Gen;
        l.unlock();
        Go.notify_all();
        return Want;
    }

    void Wait() {
        std::unique_lock<std::mutex> l(M);
        Done.wait(l, [this] { return Running == 0; });
        Busy = false;
        Job = nullptr;
    }

private:
    void Loop(int Self) {
        unsigned long seen = 0;
        for (;;) {
            std::function<void(int)>* job;
            {
                std::unique_lock<std::mutex> l(M);
                Go.wait(l, [&] { return Quit || Gen != seen; });
                if (Quit) return;
                seen = Gen;
                // Surplus threads still record the generation, so they never run this dispatch
                // late.
                if (Self >= Want) continue;
                job = &Job;
            }
            (*job)(Self);
            std::lock_guard<std::mutex> l(M);
            // The last job to return wakes Wait.
            if (--Running == 0) Done.notify_all();
        }
    }

    std::mutex M;
    std::condition_variable Go, Done;
    std::vector<std::thread> Threads;
    std::function<void(int)> Job;
    unsigned long Gen = 0;
    int Want = 0, Running = 0;
    bool Busy = false, Quit = false;
};

TPool& Pool() {
    static TPool P;
    return P;
}

}  // namespace

int StartNcAheadThreads(int N, std::function<void(int)> Job) { return Pool().Start(N, std::move(Job)); }

void WaitNcAheadThreads() { Pool().Wait(); }
