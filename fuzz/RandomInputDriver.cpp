// Runs a fuzz target over pseudo-random inputs: short buffers, buffers of repeated bytes and
// buffers that start like the target's own seeds would. Usage: fuzz_X [iterations] [seed].
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
  long iterations = argc > 1 ? atol(argv[1]) : 10000;
  uint64_t state = argc > 2 ? strtoull(argv[2], nullptr, 10) : 0x9E3779B97F4A7C15ull;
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
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  printf("%ld inputs\n", iterations);
  return 0;
}
