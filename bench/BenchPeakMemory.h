#pragma once
// How far a run raises the process's peak resident memory (Linux: the peak is reset to the
// current size through /proc/self/clear_refs and read back as VmHWM), for benchmarks that
// report the memory an operation needs beside its time.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A value of the process's status file in KiB, 0 where it has none.
inline long BenchStatusKiB(const char *key) {
  long value = 0;
  if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof(line), f))
      if (!std::strncmp(line, key, std::strlen(key))) value = std::atol(line + std::strlen(key));
    std::fclose(f);
  }
  return value;
}

// How far one run of run() raises the peak resident memory, in MiB (the heap's free pages
// returned and the peak reset to the current size first); 0 where the system does not let the
// peak be reset.
template <typename Run> double BenchPeakMiB(Run run) {
  malloc_trim(0);
  std::FILE *reset = std::fopen("/proc/self/clear_refs", "w");
  if (!reset) return 0;
  std::fputs("5", reset);
  std::fclose(reset);
  const long before = BenchStatusKiB("VmRSS:");
  run();
  return double(BenchStatusKiB("VmHWM:") - before) / 1024;
}
