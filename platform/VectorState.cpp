#include "platform/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {
// The only instruction that marks the upper halves unused; it exists from AVX on, so
// the function is built for AVX and called only where the processor has it.
__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }
}  // namespace

// Measured by bench_pocket's BM_TextPocketMeanderQt/1000 (a text pocketed after the
// window painted): 1,017-1,126 ms without the reset, 417-438 ms with it; an OFFSET in
// the window took 6.8-9.2 s without it and 3.1-4.7 s with it.
void LeaveWideVectorState() {
    static const bool Avx = __builtin_cpu_supports("avx");
    if (Avx) ZeroUpper();
}

#else

void LeaveWideVectorState() {}

#endif
