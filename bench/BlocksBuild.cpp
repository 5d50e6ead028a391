// The voxel block mesh builder on a 32 x 32 x 32 area of hills with overhangs (three
// materials): the face pass without occlusion (quads and colours into the part builders) beside
// a plain culled-face mesher written here that emits the same quads into arrays of its own (the
// goal: within 1.2x); with the tutorial's occlusion (range 2, strength 1) the face pass and the
// whole build; and a one-block rectangle rebuild in milliseconds. The counter x_plain gives each
// time as a multiple of the plain mesher's; BM_FacePassAgainstPlain runs the two in turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchMemoryDisplay.h"
#include "ThreadSeconds.h"
#include "game/Blocks.h"
#include "game/BlocksBuild.h"
#include "game/BlocksOcclusion.h"
#include "mesh/Material.h"

using namespace XN;
using XNBench::ThreadSeconds;

namespace {
constexpr Int Size = 32;

Bool LoadBlocksBenchMaterial(Material &, const Str &, Ptr) { return true; }  // any name loads

struct BlocksBench {
  Blocks area;
  BlocksOcclusion occlusion;
  MaterialPtr grass, rock, dirt;
  std::vector<Byte> cells;  // the same types for the plain mesher, [y][z][x]
  BlocksBench() {
    Materials.setLoadUser(LoadBlocksBenchMaterial, nullptr);
    grass = MaterialPtr(u"BenchGrass"), rock = MaterialPtr(u"BenchRock"), dirt = MaterialPtr(u"BenchDirt");
    occlusion.create(2, 1, 0, 0, 0, false);
    area.create(Size, 1);
    for (Int z = 0; z < Size; z++)
      for (Int x = 0; x < Size; x++) {
        Int h = 12 + Int(std::lround(7 * std::sin(x * 0.23f) * std::cos(z * 0.19f) + 3 * std::sin((x + z) * 0.5f)));
        for (Int y = 0; y < h && y < Size; y++) {
          if (y > 6 && y < 10 && (x * 7 + z * 3) % 11 < 4) continue;  // caves under overhangs
          if (y == h - 1)
            area.set(x, y, z, grass, dirt, dirt);
          else
            area.set(x, y, z, y < 6 ? rock : dirt);
        }
      }
    cells.assign(size_t(Size * Size * Size), 0);
    for (Int y = 0; y < Size; y++)
      if (const BlocksLayer *l = area.layer(y))
        for (Int i = 0; i < Size * Size; i++) cells[size_t(y * Size * Size + i)] = l->cells[i];
  }
};
BlocksBench &Bench() {
  static BlocksBench bench;
  return bench;
}

// The plain mesher: every cell against its six neighbours in one array (outside: empty), one
// quad of four vertices per exposed face into the list of its material.
struct PlainVertex {
  Vec pos;
  Vec2 uv;
  Color color;
};
struct PlainPart {
  std::vector<PlainVertex> vertices;
  std::vector<VecI4> quads;
};
constexpr Int PlainCorners[6][4][3] = {
    {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 1}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}},
    {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
    {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}}, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},
};
constexpr Int PlainStep[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

void PlainMesh(const std::vector<Byte> &cells, const Memc<BlocksType> &types, std::vector<PlainPart> &parts) {
  for (PlainPart &p : parts) p.vertices.clear(), p.quads.clear();
  auto at = [&](Int x, Int y, Int z) -> Byte {
    return UInt(x) < UInt(Size) && UInt(y) < UInt(Size) && UInt(z) < UInt(Size) ? cells[size_t((y * Size + z) * Size + x)] : 0;
  };
  for (Int y = 0; y < Size; y++)
    for (Int z = 0; z < Size; z++)
      for (Int x = 0; x < Size; x++) {
        Byte t = at(x, y, z);
        if (!t) continue;
        const BlocksType &type = types[t];
        for (Int d = 0; d < 6; d++) {
          if (at(x + PlainStep[d][0], y + PlainStep[d][1], z + PlainStep[d][2])) continue;
          PlainPart &p = parts[size_t((d == 2 ? type.top : d == 3 ? type.bottom : type.side) - 1)];
          Int n = Int(p.vertices.size());
          for (Int k = 0; k < 4; k++) {
            Vec pos(Flt(x + PlainCorners[d][k][0]), Flt(y + PlainCorners[d][k][1]), Flt(z + PlainCorners[d][k][2]));
            Vec2 uv = d < 2 ? Vec2(d ? -pos.z : pos.z, -pos.y) : d < 4 ? Vec2(pos.x, d == 2 ? -pos.z : pos.z) : Vec2(d == 4 ? -pos.x : pos.x, -pos.y);
            p.vertices.push_back({pos, uv, Color(255, 255, 255, 255)});
          }
          p.quads.push_back(VecI4(n, n + 1, n + 2, n + 3));
        }
      }
}

Dbl PlainSeconds() {
  static Dbl seconds = [] {
    BlocksBench &b = Bench();
    std::vector<PlainPart> parts(size_t(b.area.palette().elms() - 1));
    Dbl best = 1e9;
    for (Int i = 0; i < 30; i++) {
      Dbl t0 = ThreadSeconds();
      PlainMesh(b.cells, b.area.types(), parts);
      benchmark::DoNotOptimize(parts.data());
      best = std::min(best, ThreadSeconds() - t0);
    }
    return best;
  }();
  return seconds;
}

// Runs body per iteration and reports its processor time per iteration as a multiple of the
// plain mesher's best.
template <typename Body> void Timed(benchmark::State &state, Body body) {
  Dbl total = 0;
  for (auto _ : state) {
    Dbl t0 = ThreadSeconds();
    body();
    total += ThreadSeconds() - t0;
  }
  if (state.iterations()) state.counters["x_plain"] = total / Dbl(state.iterations()) / PlainSeconds();
}

void BM_PlainMesher(benchmark::State &state) {
  BlocksBench &b = Bench();
  std::vector<PlainPart> parts(size_t(b.area.palette().elms() - 1));
  Timed(state, [&] {
    PlainMesh(b.cells, b.area.types(), parts);
    benchmark::DoNotOptimize(parts.data());
  });
  size_t quads = 0;
  for (const PlainPart &p : parts) quads += p.quads.size();
  state.counters["quads"] = Dbl(quads);
}
BENCHMARK(BM_PlainMesher)->Unit(benchmark::kMicrosecond);

// The face pass over the whole bench area, with or without occlusion, and its builders.
struct BenchFacePass {
  BoxI region;
  BlocksNeighbours none;
  BlocksShading shading;
  Memc<BlocksPartBuilder> builders;
  BenchFacePass(BlocksBench &b, const BlocksOcclusion *occlusion) {
    BlocksBuildRegion(b.area, nullptr, nullptr, region);
    shading.blocks = &b.area;
    shading.neighbours = &none;
    shading.occlusion = occlusion;
    shading.area_matrix.identity();
  }
  void run() {
    BlocksBuildFaces(shading, region, 1, builders);
    benchmark::DoNotOptimize(builders.data());
  }
};

// The face pass alone; with the argument 1 under the tutorial's occlusion.
void BM_FacePass(benchmark::State &state) {
  BlocksBench &b = Bench();
  BenchFacePass pass(b, state.range(0) ? &b.occlusion : nullptr);
  Timed(state, [&] { pass.run(); });
  Int quads = 0;
  for (const BlocksPartBuilder &p : pass.builders) quads += p.quads.elms();
  state.counters["quads"] = quads;
}
BENCHMARK(BM_FacePass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The face pass without occlusion and the plain mesher taking turns in one loop, so that the
// load of a shared machine falls on both alike: ratio is the face pass's processor time over the
// plain mesher's (the goal: at most 1.2).
void BM_FacePassAgainstPlain(benchmark::State &state) {
  BlocksBench &b = Bench();
  BenchFacePass pass(b, nullptr);
  std::vector<PlainPart> parts(size_t(b.area.palette().elms() - 1));
  Dbl faces = 0, plain = 0;
  for (auto _ : state) {
    Dbl t0 = ThreadSeconds();
    pass.run();
    Dbl t1 = ThreadSeconds();
    PlainMesh(b.cells, b.area.types(), parts);
    benchmark::DoNotOptimize(parts.data());
    plain += ThreadSeconds() - t1;
    faces += t1 - t0;
  }
  state.counters["ratio"] = plain > 0 ? faces / plain : 0;
}
BENCHMARK(BM_FacePassAgainstPlain)->Unit(benchmark::kMicrosecond);

// The whole build as the tutorial calls it (occlusion, no rectangle, no map, no lights).
void BM_BlocksBuild(benchmark::State &state) {
  MemoryDisplay();
  BlocksBench &b = Bench();
  Timed(state, [&] { b.area.build(1, &b.occlusion, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1); });
}
BENCHMARK(BM_BlocksBuild)->Unit(benchmark::kMillisecond);

// One block put on the ground (or taken away again) and its rectangle rebuilt, after a whole
// build.
void BM_RectRebuild(benchmark::State &state) {
  MemoryDisplay();
  BlocksBench &b = Bench();
  b.area.build(1, &b.occlusion, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1);
  Int y = Size;
  while (y > 0 && !b.area.isBlock(VecI(16, y - 1, 16))) y--;
  BoxI rect(VecI(16, y, 16), VecI(16, y, 16));
  Bool on = false;
  Timed(state, [&] {
    on = !on;
    if (on)
      b.area.set(16, y, 16, b.rock);
    else
      b.area.set(16, y, 16, nullptr, nullptr, nullptr);
    b.area.build(1, &b.occlusion, &rect, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1);
  });
  if (on) b.area.set(16, y, 16, nullptr, nullptr, nullptr);  // the area as the others measure it
}
BENCHMARK(BM_RectRebuild)->Unit(benchmark::kMillisecond);
}  // namespace
