// Memory for the few very large buffers of a reading (a job's bytes and line views).
// Fresh pages of 4 KiB cost a fault each, which on some machines is most of reading a
// file of hundreds of megabytes; blocks of 8 MiB or more are therefore mapped in runs
// of 2 MiB pages where the system gives them. Smaller blocks come from the heap.
#pragma once
#include <cstddef>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

// The large page the system maps where asked for.
inline constexpr size_t BigPageBytes = size_t(2) << 20;

void* BigBlockAlloc(size_t Bytes);
void BigBlockFree(void* P, size_t Bytes) noexcept;

// An allocator over BigBlockAlloc. resize leaves new elements uninitialised: the bytes
// of a file are read over them, not zeroed first.
template <class T>
struct TBigAlloc {
    using value_type = T;
    TBigAlloc() = default;
    template <class U>
    TBigAlloc(const TBigAlloc<U>&) noexcept {}
    T* allocate(size_t N) {
        if (N > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(BigBlockAlloc(N * sizeof(T)));
    }
    void deallocate(T* P, size_t N) noexcept { BigBlockFree(P, N * sizeof(T)); }
    template <class U, class... A>
    void construct(U* P, A&&... Args) {
        if constexpr (sizeof...(A) == 0)
            ::new (static_cast<void*>(P)) U;
        else
            ::new (static_cast<void*>(P)) U(std::forward<A>(Args)...);
    }
    template <class U>
    bool operator==(const TBigAlloc<U>&) const noexcept {
        return true;
    }
};

using TBigBytes = std::vector<char, TBigAlloc<char>>;
using TBigLineViews = std::vector<std::string_view, TBigAlloc<std::string_view>>;
