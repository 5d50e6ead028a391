// Loading a skeleton of 255 bones and 64 points from its "SKEL" bytes in memory, next to reading
// the same bytes from memory and copying them once more (as a loader that took the records raw
// would). Goal: the load at least half the throughput of the raw read and copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"

using namespace XN;

namespace {
const std::vector<Byte> &SkeletonFileBytes() {
  static const std::vector<Byte> bytes = [] {
    Skeleton s;
    s.bones.setNum(255);
    for (Int i = 0; i < 255; i++) {
      SkelBone &b = s.bones[i];
      Char8 name[32];
      std::snprintf(name, sizeof(name), "Bone%d", i);
      b.setName(name);
      b.parent = i ? Byte((i - 1) / 2) : SkelNoBone;
      b.pos = Vec(Flt(i % 7) - 3, Flt(i / 7), 0);
    }
    s.points.setNum(64);
    for (Int i = 0; i < 64; i++) s.points[i].bone = Byte(i * 3);
    s.sortBones();
    s.setBoneTypes();
    s.setBoneShapes();
    File f;
    f.writeMem();
    if (!s.save(f)) std::abort();
    const Byte *data = f.memData();
    return std::vector<Byte>(data, data + f.size());
  }();
  return bytes;
}

void BM_SkeletonLoad(benchmark::State &state) {
  const std::vector<Byte> &bytes = SkeletonFileBytes();
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    Skeleton s;
    if (!s.load(f)) std::abort();
    benchmark::DoNotOptimize(s.bones.data());
  }
  state.SetBytesProcessed(Long(state.iterations()) * Long(bytes.size()));
}
BENCHMARK(BM_SkeletonLoad);

void BM_SkeletonBytesReadAndCopied(benchmark::State &state) {
  const std::vector<Byte> &bytes = SkeletonFileBytes();
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    Mems<Byte> read, copy;
    read.setNum(Int(bytes.size()));
    if (!f.get(read.data(), read.elms())) std::abort();
    copy.setNum(read.elms());
    std::memcpy(copy.data(), read.data(), size_t(read.elms()));
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(Long(state.iterations()) * Long(bytes.size()));
}
BENCHMARK(BM_SkeletonBytesReadAndCopied);
}  // namespace
