// End to end: a composite terrain graph of 13 modules with shared sub-modules (Select and Blend
// share one control module; Select, Blend, Curve, Terrace, ScaleBias and Clamp over Perlin,
// RidgedMulti and Billow) is written to a ".modules" image, loaded back, and built into planes
// of 65 x 65 and 1024 x 1024 samples on 1, 2, 4 and 8 threads.
// Counters: items_per_second = samples per second; ms_per_area = milliseconds per plane;
// efficiency = (one thread's time / threads) / this time. Every build's checksum is compared in
// the same run with the single-threaded result of the same size; a mismatch fails the run.
// BM_TerrainRowsAgainstPoints builds the 65 x 65 plane on one thread in the graph's row form
// and then samples the same points one by one through the point form with a cleared cache (as
// the builder did before rows went through the graph), in turn within every iteration, so that
// both see the same load; times are the thread's processor time. Counters: rows_ms, points_ms
// per area, speedup = points / rows. Differing values fail the run.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <map>
#include <vector>

#include "NoiseAddition.h"
#include "NoiseBlend.h"
#include "NoiseBuilders.h"
#include "NoiseClamp.h"
#include "NoiseCurve.h"
#include "NoiseModuleMap.h"
#include "NoisePerlin.h"
#include "NoiseReader.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseWriter.h"
#include "ThreadSeconds.h"
#include "file/File.h"

using namespace XN;
using XNBench::ThreadSeconds;
using namespace noise;

namespace {
// Puts a module into the map under its name.
template <typename M> M &Add(ModuleMap &map, const char *name) {
  M *m = new M;
  m->mName = name;
  ModuleOverload *entry = map.get(Str(name));
  entry->module = m;
  entry->name = name;
  entry->typeName = TypeNames[m->getType() - 1];
  return *m;
}

void Link(Module &m, std::initializer_list<Module *> sources) {
  UInt slot = 0;
  for (Module *s : sources) {
    m.setSourceModule(slot++, s);
    m.mSourceNames.New() = s->mName;
  }
}

// The graph as its ".modules" bytes.
std::vector<Byte> TerrainFile() {
  ModuleMap map;
  auto &base = Add<PerlinModule>(map, "baseLand");
  base.setFrequency(0.5);
  auto &mountains = Add<RidgedMultiModule>(map, "mountains");
  auto &hills = Add<BillowModule>(map, "hills");
  hills.setFrequency(2);
  auto &control = Add<PerlinModule>(map, "control");
  control.setFrequency(0.3);
  control.setOctaveCount(3);
  auto &detail = Add<BillowModule>(map, "detail");
  detail.setFrequency(8);
  detail.setOctaveCount(3);

  auto &hills_scaled = Add<ScaleBiasModule>(map, "hillsScaled");
  hills_scaled.setScale(0.5);
  hills_scaled.setBias(-0.25);
  Link(hills_scaled, {&hills});
  auto &curve = Add<CurveModule>(map, "mountCurve");
  for (Dbl in : {-2.0, -1.0, -0.25, 0.5, 1.0, 2.0}) curve.addControlPoint(in, in * in * (in < 0 ? -0.5 : 1.0));
  Link(curve, {&mountains});
  auto &terrace = Add<TerraceModule>(map, "terraced");
  for (Dbl p : {-1.0, -0.5, 0.0, 0.5, 1.0}) terrace.addControlPoint(p);
  Link(terrace, {&hills_scaled});
  auto &select = Add<SelectModule>(map, "select");
  select.setBounds(0, 1000);
  select.setEdgeFalloff(0.125);
  Link(select, {&terrace, &curve, &control});
  auto &blend = Add<BlendModule>(map, "blend");
  Link(blend, {&base, &select, &control});
  auto &clamp = Add<ClampModule>(map, "clamp");
  clamp.setBounds(-1, 1);
  Link(clamp, {&blend});
  auto &detail_scaled = Add<ScaleBiasModule>(map, "detailScaled");
  detail_scaled.setScale(0.05);
  Link(detail_scaled, {&detail});
  auto &terrain = Add<AdditionModule>(map, "terrain");
  Link(terrain, {&clamp, &detail_scaled});

  File f;
  f.writeMem();
  NoiseWriter(f).write(map);
  return std::vector<Byte>(static_cast<const Byte *>(f.memData()), static_cast<const Byte *>(f.memData()) + f.size());
}

ULong Checksum(const std::vector<Dbl> &values) {
  ULong h = 14695981039346656037ull;
  for (Dbl v : values) h = (h ^ std::bit_cast<ULong>(v)) * 1099511628211ull;  // FNV-1a over whole values
  return h;
}

// Arguments: plane side, threads.
void BM_TerrainPlane(benchmark::State &state) {
  static const std::vector<Byte> file = TerrainFile();
  static std::map<Long, std::pair<ULong, Dbl>> single;  // side -> checksum, seconds per plane
  Int side = Int(state.range(0)), threads = Int(state.range(1));

  ModuleMap map;
  File f(file.data(), Int(file.size()));
  NoiseReader(f, map);
  std::vector<Dbl> plane(size_t(side) * side);
  PlaneBuilder2D builder;
  builder.mModule = map.find(Str("terrain"))->module;
  builder.mDest = plane.data();
  builder.mSize = VecI(side, side, 1);
  builder.mThreads = threads;
  builder.setBounds(Rect{Vec2(0, 0), Vec2(4, 4)});

  Long planes = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    builder.build();
    planes++;
  }
  Dbl seconds = std::chrono::duration<Dbl>(std::chrono::steady_clock::now() - start).count() / Dbl(planes);
  ULong sum = Checksum(plane);
  auto found = single.find(side);
  if (threads == 1) {
    single[side] = {sum, seconds};
  } else if (found != single.end()) {
    if (found->second.first != sum) state.SkipWithError("checksum differs from one thread");
    state.counters["efficiency"] = found->second.second / (threads * seconds);
  }

  state.SetItemsProcessed(planes * side * side);
  state.counters["ms_per_area"] = seconds * 1000.0;
  state.counters["checksum_low32"] = Dbl(sum & 0xFFFFFFFFu);
}

void BM_TerrainRowsAgainstPoints(benchmark::State &state) {
  static const std::vector<Byte> file = TerrainFile();
  constexpr Int Side = 65;
  ModuleMap map;
  File f(file.data(), Int(file.size()));
  NoiseReader(f, map);
  Module *terrain = map.find(Str("terrain"))->module;
  std::vector<Dbl> rows(size_t(Side) * Side), points(rows.size());
  PlaneBuilder2D builder;
  builder.mModule = terrain;
  builder.mDest = rows.data();
  builder.mSize = VecI(Side, Side, 1);
  builder.mThreads = 1;
  builder.setBounds(Rect{Vec2(0, 0), Vec2(4, 4)});
  Pipeline2D pipe;
  const PipelineElement2D &top = *pipe.getElement(terrain->createElement2D(pipe));
  CacheHolder cache(pipe.createCache());
  const Dbl step = 4.0 / Side;  // the builder's steps and positions
  Dbl on_rows = 0, on_points = 0;
  for (auto _ : state) {
    const Dbl start = ThreadSeconds();
    builder.build();
    const Dbl middle = ThreadSeconds();
    Dbl y = 0;
    for (Int r = 0; r < Side; r++, y = y + step) {
      Dbl x = 0;
      for (Int i = 0; i < Side; i++, x = x + step) {
        const Dbl p[2] = {x, y};
        pipe.clearCache(cache.get());
        points[size_t(r) * Side + size_t(i)] = top.getValue(p, cache.get());
      }
    }
    on_points += ThreadSeconds() - middle;
    on_rows += middle - start;
    if (Checksum(rows) != Checksum(points)) {
      state.SkipWithError("row and point forms differ");
      break;
    }
  }
  const Dbl n = Dbl(state.iterations());
  state.counters["rows_ms"] = on_rows / n * 1000.0;
  state.counters["points_ms"] = on_points / n * 1000.0;
  state.counters["speedup"] = on_points / on_rows;
}

void SidesAndThreads(benchmark::internal::Benchmark *b) {
  for (Int side : {65, 1024})
    for (Int threads : {1, 2, 4, 8}) b->Args({side, threads});
}
}  // namespace

BENCHMARK(BM_TerrainPlane)->Apply(SidesAndThreads)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerrainRowsAgainstPoints)->Unit(benchmark::kMillisecond);
