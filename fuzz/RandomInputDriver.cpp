// Runs a fuzz target of the smoke program over the files of its corpus folder
// (fuzz/corpus/TARGET: inputs that once failed, and real files), then over pseudo-random inputs:
// short buffers, buffers of repeated bytes and buffers that start like the target's own seeds
// would.
// Usage: xn_fuzz_smoke TARGET [iterations] [seed] (the seed in decimal, or hexadecimal after
// 0x; 0 takes the built-in one); status 2 for an unknown target or a corpus file that cannot be
// read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  // The corpus in name order, so runs are alike.
  std::vector<std::filesystem::path> corpus;
  const std::filesystem::path folder = std::filesystem::path(FuzzCorpusFolder) / target->name;
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) corpus.push_back(entry.path());
  std::sort(corpus.begin(), corpus.end());
  for (const std::filesystem::path &path : corpus) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
      fprintf(stderr, "xn_fuzz_smoke: can't read %s\n", path.c_str());
      return 2;
    }
    printf("%s\n", path.filename().c_str());
    fflush(stdout);  // the input that stops the target is the last one named
    target->run(bytes.data(), bytes.size());
  }
  long iterations = argc > 2 ? atol(argv[2]) : 10000;
  uint64_t state = argc > 3 ? strtoull(argv[3], nullptr, 0) : 0;
  if (!state) state = 0x9E3779B97F4A7C15ull;  // xorshift never leaves 0
  printf("random inputs from seed 0x%llx\n", static_cast<unsigned long long>(state));
  fflush(stdout);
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
  printf("%zu corpus files, %ld inputs\n", corpus.size(), iterations);
  return 0;
}
