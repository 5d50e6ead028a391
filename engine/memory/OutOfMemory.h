#pragma once
// The out-of-memory report, the hook that lets tests provoke it, and the count of blocks taken
// that lets tests see allocations.
#include "base/Types.h"
#include "memory/MemoryStatus.h"

namespace XN {
// Builds the report for a failed request of size bytes into out (out_size characters including
// the terminator; longer text is cut), without using the heap. stats null leaves the memory
// lines out. Returns the length.
Int OutOfMemoryText(Long size, const MemStats *stats, Char *out, Int out_size);

// Makes the next allocation through Alloc (and operator new) fail as if the heap were
// exhausted. For tests of the out-of-memory stop (AllocOrNull gives null instead).
void FailNextAlloc();

// The blocks the calling thread has taken from the heap so far through Alloc (and so operator
// new, the containers and Realloc), for tests that count allocations.
Long ThreadAllocCount();
}  // namespace XN
