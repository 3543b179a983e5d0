#include "platform/HeapPages.h"

#include <atomic>
#include <cstdint>

#include "platform/BigBlocks.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uintptr_t PageMask = BigPageBytes - 1;

// The heap below is asked for (2 MiB aligned). Set up on the first call: steps of
// 32 MiB, so that each is asked for before most of it is touched.
std::atomic<uintptr_t>& Advised() {
    static std::atomic<uintptr_t> A{[] {
        mallopt(M_TOP_PAD, 32 << 20);
        return (reinterpret_cast<uintptr_t>(sbrk(0)) + PageMask) & ~PageMask;
    }()};
    return A;
}

}  // namespace

void HeapPagesFollow() noexcept {
    std::atomic<uintptr_t>& advised = Advised();
    // sbrk(0) reads the library's copy of the break: no system call.
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0)) & ~PageMask;
    uintptr_t from = advised.load(std::memory_order_relaxed);
    if (end == from || !advised.compare_exchange_strong(from, end, std::memory_order_relaxed)) return;
    // Below: trimmed, and what grows again is asked for anew.
    if (end > from) madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
}

#else

void HeapPagesFollow() noexcept {}

#endif
