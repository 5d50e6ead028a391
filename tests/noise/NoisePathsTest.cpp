// Every evaluation path gives the very same bits: the reference path (wrap and range tests in
// every octave, the full cell search), the scalar fast paths, and the SIMD lanes of every
// instruction set this processor has, over random generators and rows of random coordinates,
// huge ones, NaN, infinities and values at the edge of the fast paths' range included.
#include "NoisePaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "NoiseAddition.h"
#include "NoiseBuilders.h"
#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "NoiseVoronoi.h"

using namespace XN;
using namespace noise;

namespace {
// Forces a path for its lifetime.
struct PathUse {
  NoisePath before = ActiveNoisePath();
  explicit PathUse(NoisePath path) { ForceNoisePath(path); }
  ~PathUse() { ForceNoisePath(before); }
};

std::vector<NoisePath> LanePaths() {
  std::vector<NoisePath> paths;
  for (NoisePath p : {NoisePath::Scalar, NoisePath::SSE2, NoisePath::AVX2})
    if (p <= BestNoisePath()) paths.push_back(p);
  return paths;
}

ULong PathBits(Dbl v) {
  ULong b;
  std::memcpy(&b, &v, 8);
  return b;
}

struct PathRandom {
  std::mt19937_64 engine;
  explicit PathRandom(ULong seed) : engine(seed) {}
  Dbl uniform(Dbl lo, Dbl hi) { return std::uniform_real_distribution<Dbl>(lo, hi)(engine); }
  Int below(Int n) { return Int(engine() % ULong(n)); }
  Int any() { return Int(UInt(engine())); }
  // A coordinate: mostly ordinary, sometimes at the edge of the fast range of the given reach
  // (|c| * reach close to 2^29), huge (beyond 2^30 and 2^31), not a number or infinite.
  Dbl coordinate(Dbl reach) {
    const Dbl sign = below(2) ? 1.0 : -1.0;
    switch (below(12)) {
      case 0: return sign * 536870912.0 / reach * (1.0 + uniform(-1e-15, 1e-15));
      case 1: return sign * std::nextafter(536870912.0 / reach, below(2) ? 0.0 : 1e300);
      case 2: return sign * uniform(1073741824.0, 4294967296.0 * 4);
      case 3: return sign * uniform(1e15, 1e300);
      case 4: return below(2) ? std::numeric_limits<Dbl>::quiet_NaN() : sign * std::numeric_limits<Dbl>::infinity();
      case 5: return sign * 0.0;
      case 6: return sign * Dbl(below(64));  // on the lattice
      default: return uniform(-200, 200);
    }
  }
};

// A generator with random parameters, and the largest frequency its octaves reach.
struct PathGenerator {
  std::unique_ptr<Module> module;
  Dbl reach = 1;
};

PathGenerator RandomPathGenerator(PathRandom &r, Int kind) {
  PathGenerator g;
  const Int quality = r.below(9) - 1;  // -1 to 7: every quality and two unknown ones
  const Dbl frequency = r.uniform(0.05, 4) * (r.below(8) ? 1 : -1), lacunarity = r.uniform(1.5, 3);
  const Int octaves = r.below(9);
  auto fractal = [&](FractalModuleBase &m) {
    m.setFrequency(frequency);
    m.setLacunarity(lacunarity);
    m.setOctaveCount(octaves);
    m.setSeed(r.any());
    m.setQuality(quality);
    m.setScale(r.uniform(0.5, 3));
    g.reach = std::fabs(frequency * std::pow(lacunarity, std::max(0, octaves - 1)));
  };
  switch (kind) {
    case 0:
    case 1: {
      auto *m = kind == 0 ? static_cast<PerlinModuleBase *>(new PerlinModule) : new BillowModule;
      fractal(*m);
      m->setPersistence(r.uniform(0.2, 0.8));
      g.module.reset(m);
      break;
    }
    case 2: {
      auto *m = new RidgedMultiModule;
      fractal(*m);
      m->setExponent(r.uniform(0, 2));
      m->setOffset(r.uniform(0.5, 1.5));
      m->setGain(r.uniform(-3, 3));
      g.module.reset(m);
      break;
    }
    default: {
      auto *m = new VoronoiModule;
      m->setFrequency(frequency);
      m->setSeed(r.any());
      m->setDisplacement(r.uniform(-2, 2));
      m->enableDistance(r.below(2));
      g.module.reset(m);
      g.reach = std::fabs(frequency);
    }
  }
  return g;
}

// Rows that a lane path took, by path.
std::map<NoisePath, Int> RowsInLanes;

// The values of a row of D dimensions on one path: point by point through getValue, or, when
// lanes is set, through getRow where the element and path have a row form.
template <typename PIPE>
std::vector<ULong> RowBits(PIPE &pipe, ULong id, const std::vector<Dbl> &x, const Dbl *rest, NoisePath path,
                           bool lanes) {
  PathUse use(path);
  std::vector<Dbl> out(x.size());
  const auto *element = pipe.getElement(id);
  if (lanes && element->getRow(x.data(), rest, Int(x.size()), out.data())) {
    RowsInLanes[path]++;
  } else {
    CacheHolder cache(pipe.createCache());
    for (size_t i = 0; i < x.size(); i++) {
      const Dbl p[3] = {x[i], rest[0], rest[1]};
      pipe.clearCache(cache.get());
      out[i] = element->getValue(p, cache.get());
    }
  }
  std::vector<ULong> bits;
  for (Dbl v : out) bits.push_back(PathBits(v));
  return bits;
}

template <typename PIPE> void ExpectSameRows(Module &m, PathRandom &r, Dbl reach) {
  PIPE pipe;
  const ULong id = ElementIn(m, pipe);
  for (Int row = 0; row < 6; row++) {
    // Rows of ordinary coordinates fill whole batches of lanes; mixed rows exercise the
    // fallback of a batch with one far sample. Row 2 is evenly spaced, as a plane's rows are,
    // so that its samples share lattice cells (the kernels then take the gradients by column).
    const bool mixed = row % 2;
    std::vector<Dbl> x(37);
    for (Dbl &v : x) v = mixed ? r.coordinate(reach) : r.uniform(-300, 300);
    if (row == 2) {
      const Dbl step = r.uniform(-0.05, 0.05);
      for (Int i = 1; i < Int(x.size()); i++) x[i] = x[0] + step * i;
    }
    const Dbl rest[2] = {row == 5 ? r.coordinate(reach) : r.uniform(-300, 300), r.coordinate(reach)};
    const std::vector<ULong> reference = RowBits(pipe, id, x, rest, NoisePath::Reference, false);
    for (NoisePath path : LanePaths()) {
      SCOPED_TRACE(Int(path));
      EXPECT_EQ(RowBits(pipe, id, x, rest, path, false), reference);
      EXPECT_EQ(RowBits(pipe, id, x, rest, path, true), reference);
    }
  }
}
}  // namespace

TEST(NoisePaths, ForcingStaysWithinWhatTheProcessorRuns) {
  PathUse use(NoisePath::Reference);
  EXPECT_EQ(ActiveNoisePath(), NoisePath::Reference);
  EXPECT_EQ(ForceNoisePath(NoisePath::AVX2), BestNoisePath());
  EXPECT_EQ(ActiveNoisePath(), BestNoisePath());
  EXPECT_GE(BestNoisePath(), NoisePath::SSE2);  // every 64-bit x86 processor has SSE2
}

TEST(NoisePaths, EveryPathGivesTheReferenceBits) {
  RowsInLanes.clear();
  PathRandom r(0x5EED2024);
  for (Int trial = 0; trial < 160; trial++) {
    const Int kind = trial % 4;
    SCOPED_TRACE(testing::Message() << "trial " << trial << " kind " << kind);
    PathGenerator g = RandomPathGenerator(r, kind);
    ExpectSameRows<Pipeline2D>(*g.module, r, g.reach);
    ExpectSameRows<Pipeline3D>(*g.module, r, g.reach);
    if (kind != 3) {  // one-dimensional octave sums: no lanes, the fast path only
      Pipeline1D pipe;
      const ULong id = g.module->createElement1D(pipe);
      CacheHolder cache(pipe.createCache());
      for (Int i = 0; i < 40; i++) {
        const Dbl x = r.coordinate(g.reach);
        ULong reference;
        {
          PathUse use(NoisePath::Reference);
          reference = PathBits(pipe.getElement(id)->getValue(x, cache.get()));
        }
        EXPECT_EQ(PathBits(pipe.getElement(id)->getValue(x, cache.get())), reference) << x;
      }
    }
  }
  for (NoisePath path : LanePaths()) EXPECT_GT(RowsInLanes[path], 200) << Int(path);  // the lanes did run
}

TEST(NoisePaths, PlaneBuildsAreTheSameOnEveryPath) {
  // A generator sampled directly takes the lanes; a graph over generators is sampled point by
  // point; seamless rows take four rows per chunk.
  PerlinModule perlin;
  perlin.setFrequency(0.37);
  RidgedMultiModule ridged;
  VoronoiModule voronoi;
  voronoi.enableDistance();
  AdditionModule sum;
  ASSERT_TRUE(sum.setSourceModule(0, &perlin));
  ASSERT_TRUE(sum.setSourceModule(1, &voronoi));
  for (Module *m : std::initializer_list<Module *>{&perlin, &ridged, &voronoi, &sum})
    for (Byte seamless : {0, 1}) {
      auto build = [&](NoisePath path) {
        PathUse use(path);
        std::vector<Dbl> dest(size_t(131) * 7);
        PlaneBuilder2D b;
        b.mDest = dest.data();
        b.mSize = VecI(131, 7, 1);
        b.setBounds(Rect{{-3.3f, 1.1f}, {9.7f, 2.9f}});
        b.mModule = m;
        b.mSeamless = seamless;
        b.mThreads = 2;
        b.build();
        std::vector<ULong> bits;
        for (Dbl v : dest) bits.push_back(PathBits(v));
        return bits;
      };
      const std::vector<ULong> reference = build(NoisePath::Reference);
      EXPECT_EQ(build(NoisePath::Scalar), reference);
      for (NoisePath path : LanePaths()) EXPECT_EQ(build(path), reference);
    }
}
