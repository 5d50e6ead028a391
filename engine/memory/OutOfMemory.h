#pragma once
// The out-of-memory report and the hook that lets tests provoke it.
#include "base/Types.h"
#include "memory/MemoryStatus.h"

namespace XN {
// Builds the report for a failed request of size bytes into out (out_size characters including
// the terminator; longer text is cut), without using the heap. stats null leaves the memory
// lines out. Returns the length.
Int OutOfMemoryText(Long size, const MemStats *stats, Char *out, Int out_size);

// Makes the next allocation through Alloc (and operator new) fail as if the heap were
// exhausted. For tests of the out-of-memory stop.
void FailNextAlloc();
}  // namespace XN
