// Throughput of the engine's hashes (bytes per second, shown as GB/s) over buffers of 4 KiB,
// 64 KiB and 1 MiB, next to zlib's crc32 and the xxHash library's own one-shot calls.
#include <benchmark/benchmark.h>
#include <xxhash.h>
#include <zlib.h>

#include <vector>

#include "math/Random.h"
#include "hash/CRC32.h"
#include "hash/MD5.h"
#include "hash/SHA1.h"
#include "hash/SHA256.h"
#include "hash/XXHash.h"

using namespace XN;

namespace {
const std::vector<XN::Byte> &HashData() {
  static std::vector<XN::Byte> data = [] {
    std::vector<XN::Byte> v(1 << 20);
    Random rnd(1, 2);
    for (XN::Byte &b : v) b = XN::Byte(rnd.next());
    return v;
  }();
  return data;
}

// Runs hash(data, size) over a buffer of state.range(0) bytes and reports the bytes processed.
template <typename Hash> void HashRun(benchmark::State &state, Hash &&hash) {
  const XN::Byte *data = HashData().data();
  Int size = Int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(hash(data, size));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
}  // namespace

#define HASH_BENCH(name, expr)                                                     \
  static void name(benchmark::State &state) {                                      \
    HashRun(state, [](const XN::Byte *data, Int size) { return expr; });           \
  }                                                                                \
  BENCHMARK(name)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)

HASH_BENCH(CRC32Mem, CRC32Mem(data, size));
HASH_BENCH(ZlibCrc32, crc32(0, data, uInt(size)));
HASH_BENCH(xxHash32Mem, xxHash32Mem(data, size));
HASH_BENCH(LibraryXXH32, XXH32(data, size_t(size), 0));
HASH_BENCH(xxHash64Mem, xxHash64Mem(data, size));
HASH_BENCH(LibraryXXH64, XXH64(data, size_t(size), 0));
HASH_BENCH(xxHash64Running, [&] {  // the running form fed 4 KiB at a time, as files feed it
  xxHash64 h;
  for (Int done = 0; done < size; done += 4096) h.update(data + done, size - done < 4096 ? size - done : 4096);
  return h.hash();
}());
HASH_BENCH(MD5Mem, MD5Mem(data, size));
HASH_BENCH(SHA1Mem, SHA1Mem(data, size));
HASH_BENCH(SHA256Mem, SHA256Mem(data, size));
