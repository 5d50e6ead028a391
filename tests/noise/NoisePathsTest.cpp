// Every evaluation path gives the very same bits: the reference path (wrap and range tests in
// every octave, the full cell search, graphs sampled point by point), the scalar fast paths,
// and the SIMD lanes of every instruction set this processor has, over random generators and
// random graphs of every module type, in their point and row forms, and rows of random
// coordinates, huge ones, NaN, infinities and values at the edge of the fast paths' range
// included.
#include "NoisePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "NoiseAbsolute.h"
#include "NoiseAddition.h"
#include "NoiseBlend.h"
#include "NoiseBuilders.h"
#include "NoiseCheckerboard.h"
#include "NoiseClamp.h"
#include "NoiseConstant.h"
#include "NoiseCurve.h"
#include "NoiseExponent.h"
#include "NoiseInvert.h"
#include "NoiseMaximum.h"
#include "NoiseMinimum.h"
#include "NoiseMultiply.h"
#include "NoisePerlin.h"
#include "NoisePower.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseScalePoint.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseTranslatePoint.h"
#include "NoiseTurbulence.h"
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

// A random graph over three random generators (cell noise among them when cells is set): 4 to
// 11 modules of random types, every type possible, each taking its sources among the modules
// made before it, recent ones more often, so that modules share sources. The last is the top.
struct PathGraph {
  std::vector<std::unique_ptr<Module>> modules;
  Dbl reach = 1;  // the generators' largest
  Module &top() const { return *modules.back(); }
};

Module *RandomPathCombiner(PathRandom &r) {
  switch (r.below(19)) {
    case 0: return new AdditionModule;
    case 1: return new MultiplyModule;
    case 2: return new MaximumModule;
    case 3: return new MinimumModule;
    case 4: return new PowerModule;
    case 5: return new BlendModule;
    case 6: {
      auto *m = new SelectModule;
      const Dbl lower = r.uniform(-1, 0.5);
      m->setBounds(lower, lower + r.uniform(0.05, 1.5));
      m->setEdgeFalloff(r.below(3) ? r.uniform(0, 0.5) : 0.0);
      return m;
    }
    case 7: {
      auto *m = new CurveModule;
      Dbl in = r.uniform(-2, -0.5);
      for (Int i = 4 + r.below(4); i-- > 0; in += r.uniform(0.1, 0.8)) m->addControlPoint(in, r.uniform(-1, 1));
      return m;
    }
    case 8: {
      auto *m = new TerraceModule;
      for (Int i = 2 + r.below(4); i-- > 0;) m->addControlPoint(r.uniform(-1.5, 1.5));
      m->invertTerraces(r.below(2));
      return m;
    }
    case 9: {
      auto *m = new ScaleBiasModule;
      m->setScale(r.uniform(-2, 2));
      m->setBias(r.uniform(-1, 1));
      return m;
    }
    case 10: {
      auto *m = new ClampModule;
      m->setBounds(r.uniform(-1, 0), r.uniform(-0.5, 1));
      return m;
    }
    case 11: return new AbsoluteModule;
    case 12: {
      auto *m = new ExponentModule;
      m->setExponent(r.uniform(0.5, 3));
      return m;
    }
    case 13: return new InvertModule;
    case 14: {
      auto *m = new TurbulenceModule;
      m->setPower(r.uniform(0, 0.5));
      m->setFrequency(r.uniform(0.5, 4));
      m->setRoughness(1 + r.below(3));
      m->setSeed(r.any());
      return m;
    }
    case 15: {
      auto *m = new ScalePointModule;
      m->setScale(r.uniform(-3, 3), r.uniform(-3, 3), r.uniform(-3, 3));
      return m;
    }
    case 16: {
      auto *m = new TranslatePointModule;
      m->setTranslation(r.uniform(-5, 5), r.uniform(-5, 5), r.uniform(-5, 5));
      return m;
    }
    case 17: {
      auto *m = new ConstantModule;
      m->setValue(r.uniform(-1, 1));
      return m;
    }
    default: return new CheckerboardModule;
  }
}

PathGraph RandomPathGraph(PathRandom &r, bool cells) {
  PathGraph g;
  std::vector<Module *> made;
  for (Int i = 0; i < 3; i++) {
    PathGenerator generator = RandomPathGenerator(r, r.below(cells ? 4 : 3));
    g.reach = std::max(g.reach, generator.reach);
    g.modules.push_back(std::move(generator.module));
  }
  for (Int i = 4 + r.below(8); i-- > 0;) {
    std::unique_ptr<Module> m(RandomPathCombiner(r));
    const Int n = Int(g.modules.size());
    for (UInt slot = 0; slot < m->getSourceCount(); slot++)
      EXPECT_TRUE(m->setSourceModule(slot, g.modules[size_t(n - 1 - std::min(r.below(n), r.below(n)))].get()));
    g.modules.push_back(std::move(m));
  }
  return g;
}

// Generator rows that each lane path handed to its kernels.
std::map<NoisePath, ULong> RowsInLanes;

// The values of a row of D dimensions on one path: point by point through getValue with a
// cleared cache, or, when rows is set, in the row form RowChunk samples at a time.
template <typename PIPE>
std::vector<ULong> RowBits(PIPE &pipe, ULong id, const std::vector<Dbl> &x, const Dbl *rest, NoisePath path,
                           bool rows) {
  PathUse use(path);
  const ULong lane_rows = LaneRowsTaken();
  std::vector<Dbl> out(x.size());
  const auto *element = pipe.getElement(id);
  CacheHolder cache(pipe.createCache());
  const Int n = Int(x.size());
  for (Int i = 0; i < n; i += rows ? RowChunk : 1) {
    if (rows) {
      pipe.getRow(*element, &x[size_t(i)], rest, std::min(RowChunk, n - i), &out[size_t(i)], cache.get());
      continue;
    }
    pipe.clearCache(cache.get());
    if constexpr (PIPE::Element::Dimensions == 1) {
      out[size_t(i)] = element->getValue(x[size_t(i)], cache.get());
    } else {
      const Dbl p[3] = {x[size_t(i)], rest[0], rest[1]};
      out[size_t(i)] = element->getValue(p, cache.get());
    }
  }
  RowsInLanes[path] += LaneRowsTaken() - lane_rows;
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
    // so that its samples share lattice cells (the kernels then take the gradients by column);
    // row 4 takes several chunks of the row form.
    const bool mixed = row % 2;
    std::vector<Dbl> x(row == 4 ? 150 : 37);
    for (Dbl &v : x) v = mixed ? r.coordinate(reach) : r.uniform(-300, 300);
    if (row == 2) {
      const Dbl step = r.uniform(-0.05, 0.05);
      for (Int i = 1; i < Int(x.size()); i++) x[i] = x[0] + step * i;
    }
    const Dbl rest[2] = {row == 5 ? r.coordinate(reach) : r.uniform(-300, 300), r.coordinate(reach)};
    const std::vector<ULong> reference = RowBits(pipe, id, x, rest, NoisePath::Reference, false);
    EXPECT_EQ(RowBits(pipe, id, x, rest, NoisePath::Reference, true), reference);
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
  for (NoisePath path : LanePaths()) EXPECT_GT(RowsInLanes[path], 200u) << Int(path);  // the lanes did run
  EXPECT_EQ(RowsInLanes[NoisePath::Reference], 0u);
}

TEST(NoisePaths, GraphRowsGiveTheReferenceBits) {
  RowsInLanes.clear();
  PathRandom r(0x6EA9F00D);
  for (Int trial = 0; trial < 48; trial++) {
    const bool cells = trial % 2;  // no cell noise in 1-D
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    PathGraph g = RandomPathGraph(r, cells);
    ExpectSameRows<Pipeline2D>(g.top(), r, g.reach);
    ExpectSameRows<Pipeline3D>(g.top(), r, g.reach);
    if (!cells) ExpectSameRows<Pipeline1D>(g.top(), r, g.reach);
  }
  for (NoisePath path : LanePaths()) EXPECT_GT(RowsInLanes[path], 200u) << Int(path);
}

TEST(NoisePaths, PlaneBuildsAreTheSameOnEveryPath) {
  // Generators and graphs are sampled in their row form on the lane paths and point by point
  // on the reference path; seamless rows take four rows per chunk. The terrain-like graph has
  // Select and Blend share their control.
  PerlinModule perlin;
  perlin.setFrequency(0.37);
  RidgedMultiModule ridged;
  VoronoiModule voronoi;
  voronoi.enableDistance();
  AdditionModule sum;
  ASSERT_TRUE(sum.setSourceModule(0, &perlin));
  ASSERT_TRUE(sum.setSourceModule(1, &voronoi));
  BillowModule control;
  control.setFrequency(0.6);
  SelectModule select;
  select.setBounds(-0.1, 0.4);
  select.setEdgeFalloff(0.2);
  BlendModule blend;
  for (auto [m, slot, source] : {std::tuple<Module *, UInt, Module *>{&select, 0, &perlin}, {&select, 1, &ridged},
                                 {&select, 2, &control}, {&blend, 0, &select}, {&blend, 1, &voronoi},
                                 {&blend, 2, &control}})
    ASSERT_TRUE(m->setSourceModule(slot, source));
  PathRandom r(0xB11D);
  const PathGraph random[2] = {RandomPathGraph(r, false), RandomPathGraph(r, true)};
  for (Module *m :
       std::initializer_list<Module *>{&perlin, &ridged, &voronoi, &sum, &blend, &random[0].top(), &random[1].top()})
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
