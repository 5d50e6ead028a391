#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfloat>
#include <cstring>
#include <thread>
#include <vector>

#include "base/Variant.h"
#include "thread/ParallelCall.h"
#include "thread/Thread.h"
#include "thread/FPUMode.h"

using namespace XN;

namespace {
constexpr UInt DenormalsAreZero = 0x40, FlushToZero = 0x8000;
UInt ModeBits() { return EditorBuild() ? DenormalsAreZero : DenormalsAreZero | FlushToZero; }

UInt Bits(Flt f) {
  UInt u;
  std::memcpy(&u, &f, 4);
  return u;
}

// What the calling thread's mode does to denormals (compared as bit patterns: with DAZ set a
// denormal would compare equal to zero).
struct Observed {
  UInt csr;
  UInt denormal_input;   // a denormal plus zero
  UInt denormal_result;  // half of the smallest normal
};
Observed Observe() {
  volatile Flt tiny = 1e-40f, smallest = FLT_MIN, half = 0.5f, zero = 0.0f;
  return {_mm_getcsr(), Bits(tiny + zero), Bits(smallest * half)};
}
}  // namespace

TEST(FPUModeThreadedVariants, SetKeepsTheOtherControlBits) {
  UInt after = 0;
  std::thread([&] {  // not an engine thread: starts in the default mode
    _mm_setcsr(0x1F80 | 0x6000);  // exceptions masked, rounding toward zero
    SetFPUMode();
    after = _mm_getcsr();
  }).join();
  EXPECT_EQ(after, 0x1F80u | 0x6000u | ModeBits());
}

TEST(FPUModeThreadedVariants, EngineThreadsStartInTheProgramsMode) {
  Observed seen{};
  Thread thread(
      [](Thread &t) {
        *static_cast<Observed *>(t.user()) = Observe();
        return false;
      },
      &seen);
  thread.wait();
  EXPECT_EQ(seen.csr & (DenormalsAreZero | FlushToZero), ModeBits());
  EXPECT_EQ(seen.denormal_input, 0u);  // both programs read denormals as zero
  // Only the tutorial flushes denormal results.
  EXPECT_EQ(seen.denormal_result, EditorBuild() ? Bits(FLT_MIN / 2) : 0u);
}

TEST(FPUModeThreadedVariants, ParallelCallWorkersRunInTheProgramsMode) {
  constexpr Int Threads = 4;
  std::vector<UInt> csr(Threads, 0);
  // Enough elements that every worker is likely to take some; the ones that did are checked.
  ParallelCall(
      4000,
      [](Int, Ptr user, Int thread_index) {
        if (thread_index < Threads - 1) static_cast<UInt *>(user)[thread_index] = _mm_getcsr();
      },
      csr.data(), Threads);
  for (Int t = 0; t < Threads - 1; t++)
    if (csr[t]) {
      EXPECT_EQ(csr[t] & (DenormalsAreZero | FlushToZero), ModeBits()) << t;
    }
}
