#pragma once
// The operating system's memory status, as the out-of-memory report and the archive creator
// read it.
#include "base/Types.h"

namespace XN {
struct MemStats {
  Byte usage;  // percent of physical memory in use
  ULong avail_phys, total_phys;
  ULong avail_page, total_page;        // physical memory plus swap
  ULong avail_virtual, total_virtual;  // the process's address space
};

// Fills stats from the system; false with stats zero-filled when the system does not answer.
Bool MemoryStatus(MemStats &stats);
}  // namespace XN
