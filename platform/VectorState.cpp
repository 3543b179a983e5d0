#include "platform/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {
// The only instruction that marks the upper halves unused; it exists from AVX on, so
// the function is built for AVX and called only where the processor has it.
__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }
}  // namespace

void LeaveWideVectorState() {
    static const bool Avx = __builtin_cpu_supports("avx");
    if (Avx) ZeroUpper();
}

#else

void LeaveWideVectorState() {}

#endif
