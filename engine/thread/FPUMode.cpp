/*
 * Switches on denormal handling bits in the calling thread's MXCSR on x86, and does nothing on
 * other processors.
 */
#include "thread/FPUMode.h"

#include "base/Variant.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace XN {
void SetFPUMode() {
#if defined(__x86_64__) || defined(__i386__)
  constexpr unsigned DenormalsAreZero = 0x0040, FlushToZero = 0x8000;
  _mm_setcsr(_mm_getcsr() | (EditorBuild() ? DenormalsAreZero : DenormalsAreZero | FlushToZero));
#endif
}
}  // namespace XN
