#include "platform/BigBlocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

// Smaller blocks are the heap's: freed, it hands their pages out again unfaulted.
constexpr size_t BigFrom = 4 * BigPageBytes;

size_t PagesOf(size_t Bytes) { return (Bytes + BigPageBytes - 1) / BigPageBytes * BigPageBytes; }

}  // namespace

void* BigBlockAlloc(size_t Bytes) {
    if (Bytes < BigFrom) return ::operator new(Bytes);
    const size_t len = PagesOf(Bytes);
    if (len < Bytes || len + BigPageBytes < len) throw std::bad_alloc();
    // One page more than needed, so that a run of whole 2 MiB pages fits in it at a
    // multiple of 2 MiB; the ends outside that run are given back at once.
    void* m = mmap(nullptr, len + BigPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    char* const raw = static_cast<char*>(m);
    char* const at = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + BigPageBytes - 1) & ~uintptr_t(BigPageBytes - 1));
    if (at > raw) munmap(raw, size_t(at - raw));
    if (const size_t tail = size_t(raw + len + BigPageBytes - (at + len))) munmap(at + len, tail);
    // Only advice: without it the pages are the usual small ones.
    madvise(at, len, MADV_HUGEPAGE);
    return at;
}

void BigBlockFree(void* P, size_t Bytes) noexcept {
    if (!P) return;
    if (Bytes < BigFrom)
        ::operator delete(P);
    else
        munmap(P, PagesOf(Bytes));
}
