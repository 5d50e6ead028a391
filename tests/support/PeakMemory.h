#pragma once
// The process's resident memory high-water mark, for tests that check that work on large data
// does not hold it: reset it, do the work, and compare the peak with the reset's figure.
#include <fstream>

#include "base/ProcField.h"

namespace XNTest {
// AddressSanitizer keeps freed blocks in its quarantine (up to 256 MiB) before they are used
// again, so under it a peak also counts memory the code gave back: work that frees and takes
// many blocks (a library allocating per call) is compared only without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PeakMemoryMeasured = false;
#else
constexpr bool PeakMemoryMeasured = true;
#endif
// Resets the kernel's high-water mark to the resident memory now, which it gives in KiB.
inline XN::ULong ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
  XN::ULong rss = 0;
  XN::ProcField("/proc/self/status", "VmRSS", rss);
  return rss;
}
// The most resident memory since the last reset, in KiB.
inline XN::ULong PeakMemory() {
  XN::ULong hwm = 0;
  XN::ProcField("/proc/self/status", "VmHWM", hwm);
  return hwm;
}
}  // namespace XNTest
