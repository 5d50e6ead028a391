#pragma once
#include <malloc.h>

// Keeps the memory either side frees in the process for the rest of the run. With the C
// allocator's defaults a block above its mapping threshold (which moves as blocks are freed) is
// mapped fresh and returned to the system when freed, and the heap's top is trimmed, so which
// side paid page faults in an iteration depended on what the other side, or the benchmark run
// before, had freed: both sides' first touches then made most of their times, and the untimed
// first run no longer kept them out of the figures.
inline void BenchKeepFreedMemory() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}
