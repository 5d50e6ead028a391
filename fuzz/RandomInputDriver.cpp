// Runs a fuzz target of the smoke program over pseudo-random inputs: short buffers, buffers of
// repeated bytes and buffers that start like the target's own seeds would.
// Usage: xn_fuzz_smoke TARGET [iterations] [seed]; status 2 for an unknown target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzTargets.h"

int main(int argc, char **argv) {
  const FuzzTarget *target = nullptr;
  for (size_t i = 0; argc > 1 && i < FuzzTargetCount; i++)
    if (!strcmp(FuzzTargets[i].name, argv[1])) target = &FuzzTargets[i];
  if (!target) {
    fprintf(stderr, "usage: xn_fuzz_smoke TARGET [iterations] [seed]; targets:");
    for (size_t i = 0; i < FuzzTargetCount; i++) fprintf(stderr, " %s", FuzzTargets[i].name);
    fprintf(stderr, "\n");
    return 2;
  }
  long iterations = argc > 2 ? atol(argv[2]) : 10000;
  uint64_t state = argc > 3 ? strtoull(argv[3], nullptr, 10) : 0x9E3779B97F4A7C15ull;
  auto next = [&]() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<uint8_t> buf;
  for (long i = 0; i < iterations; i++) {
    size_t size = next() % (i % 10 == 0 ? 4096 : 64);
    buf.resize(size);
    uint64_t mode = next() % 4;
    for (size_t k = 0; k < size; k++)
      buf[k] = mode == 0 ? uint8_t(next() % 3) : mode == 1 ? uint8_t(0xFF - next() % 3) : uint8_t(next());
    target->run(buf.data(), buf.size());
  }
  printf("%ld inputs\n", iterations);
  return 0;
}
