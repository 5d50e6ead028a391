#include "NoiseBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <numeric>
#include <utility>
#include <vector>

#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "support/ExactText.h"
#include "support/ProgressLog.h"
#include "support/NoiseEval.h"

using namespace XN;
using namespace noise;

namespace {
using Point = std::pair<Dbl, Dbl>;

// Points sampled by probe elements, in the order they were asked for.
struct Recorded {
  static inline std::mutex lock;
  static inline std::vector<Point> points;
  static void clear() {
    std::lock_guard<std::mutex> hold(lock);
    points.clear();
  }
  static std::vector<Point> sorted() {
    std::vector<Point> s = points;
    std::sort(s.begin(), s.end());
    return s;
  }
};

struct ProbeParams : SlotModule<0> {
  Dbl own = 0, slope = 1;
};
// Records every point it is asked for and gives own + slope * (x + 16 y).
template <typename BASE> struct ProbeElement : BASE {
  Dbl own, slope;
  ProbeElement(const Pipeline<BASE> &, const ULong *, const ProbeParams &m) : own(m.own), slope(m.slope) {}
  Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    const Dbl *c = Coordinates(p);
    Dbl y = BASE::Dimensions > 1 ? c[1] : 0.0;
    {
      std::lock_guard<std::mutex> hold(Recorded::lock);
      Recorded::points.emplace_back(c[0], y);
    }
    return own + slope * (c[0] + 16.0 * y);
  }
};
struct ProbeModule : ModuleElements<ProbeParams, ProbeElement> {
  explicit ProbeModule(Dbl own = 0, Dbl slope = 1) {
    this->own = own;
    this->slope = slope;
  }
};

// a + b / 3 of its two sources, read through the cache: one module in both slots is computed
// once per point and read back from the cache the second time.
template <typename BASE> struct MixElement : BASE {
  ElementSource<BASE> a, b;
  MixElement(const Pipeline<BASE> &pipe, const ULong *ids, const SlotModule<2> &) : a(pipe, ids[0]), b(pipe, ids[1]) {}
  Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override {
    return a.value(p, cache) + b.value(p, cache) / 3.0;
  }
};
using MixModule = DualSourceModule<MixElement>;

// A builder with a destination of its own, set up for x by y values of m over bounds.
struct SampleGrid {
  PlaneBuilder2D b;
  std::vector<Dbl> dest;
  SampleGrid(Module *m, Int x, Int y, Rect bounds, Byte seamless = 0, Int threads = 0) : dest(size_t(x) * size_t(y), -99.0) {
    b.mDest = dest.data();
    b.mSize = VecI(x, y, 1);
    b.setBounds(bounds);
    b.mModule = m;
    b.mSeamless = seamless;
    b.mThreads = threads;
  }
  const std::vector<Dbl> &build() {
    b.build();
    return dest;
  }
};

// The seamless mix of one value from its four samples.
Dbl Seamless(Dbl s00, Dbl s10, Dbl s01, Dbl s11, Dbl t, Dbl y_blend) {
  return (s01 + (s11 - s01) * t) * y_blend + (s00 + (s10 - s00) * t) * (1.0 - y_blend);
}
}  // namespace

TEST(NoiseBuilders, FourByTwoGridSamplesExactPoints) {
  ProbeModule probe;
  SampleGrid g(&probe, 4, 2, Rect{{0, 0}, {2, 1}}, 0, 8);
  Recorded::clear();
  const std::vector<Dbl> &dest = g.build();
  const Dbl xs[4] = {0, 0.5, 1, 1.5}, ys[2] = {0, 0.5};
  std::vector<Point> expect;
  for (Dbl y : ys)
    for (Dbl x : xs) expect.emplace_back(x, y);
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(Recorded::sorted(), expect);  // each point once; the upper bounds never
  for (Int r = 0; r < 2; r++)
    for (Int i = 0; i < 4; i++) EXPECT_EQ(dest[size_t(r * 4 + i)], xs[i] + 16.0 * ys[r]) << r << ' ' << i;
  EXPECT_EQ(g.b.getRowCount(), 2);
}

TEST(NoiseBuilders, OneByOneGivesTheValueAtTheLowerCorner) {
  PerlinModule perlin;
  SampleGrid g(&perlin, 1, 1, Rect{{0.3f, 0.7f}, {1.3f, 1.7f}});
  const std::vector<Dbl> &dest = g.build();
  EXPECT_EQ(dest[0], XNTest::Eval2D(perlin, Dbl(0.3f), Dbl(0.7f)));
  EXPECT_NE(dest[0], 0.0);
}

TEST(NoiseBuilders, PositionsAccumulateStepsFromSinglePrecisionBounds) {
  // Bounds stay f32, the extent is subtracted in f32, the steps are f64 and every position is
  // the previous one plus the step.
  ProbeModule probe;
  const Flt lx = 0.1f, ly = -0.35f, ux = 0.8f, uy = 1.9f;
  SampleGrid g(&probe, 7, 3, Rect{{lx, ly}, {ux, uy}}, 0, 1);  // one thread: rows and columns in order
  Recorded::clear();
  g.build();
  const Dbl x_step = Dbl(Flt(ux - lx)) / 7, y_step = Dbl(Flt(uy - ly)) / 3;
  std::vector<Point> expect;
  Dbl y = ly;
  for (Int r = 0; r < 3; r++, y = y + y_step) {
    Dbl x = lx;
    for (Int i = 0; i < 7; i++, x = x + x_step) expect.emplace_back(x, y);
  }
  EXPECT_EQ(Recorded::points, expect);
  EXPECT_EQ(expect[1].first - expect[0].first, x_step);
  EXPECT_NE(x_step, (Dbl(ux) - Dbl(lx)) / 7);  // the f32 extent matters
}

TEST(NoiseBuilders, SeamlessConstantStaysConstant) {
  for (Dbl c : {-0.75, 3.0}) {
    ProbeModule constant(c, 0.0);
    SampleGrid g(&constant, 5, 4, Rect{{-1, 0}, {1, 1}}, 1);
    for (Dbl v : g.build()) EXPECT_EQ(v, c);
  }
  // With blends that are not binary fractions the mix is the constant within rounding.
  ProbeModule constant(0.1, 0.0);
  SampleGrid g(&constant, 6, 7, Rect{{0.2f, 0.3f}, {1.7f, 2.9f}}, 1);
  for (Dbl v : g.build()) EXPECT_NEAR(v, 0.1, 1e-16);
}

TEST(NoiseBuilders, SeamlessMixesTheAreaWithItsCopies) {
  PerlinModule perlin;
  perlin.setSeed(4);
  const Flt lx = -0.6f, ly = 0.25f, ux = 1.9f, uy = 2.0f;
  SampleGrid g(&perlin, 5, 3, Rect{{lx, ly}, {ux, uy}}, 1, 3);
  const std::vector<Dbl> &dest = g.build();
  const Dbl ex = Flt(ux - lx), ey = Flt(uy - ly);
  auto at = [&](Dbl x, Dbl y) { return XNTest::Eval2D(perlin, x, y); };
  Dbl y = ly;
  for (Int r = 0; r < 3; r++, y = y + ey / 3) {
    Dbl y_blend = 1.0 - (y - Dbl(ly)) * (1.0 / ey);
    Dbl x = lx;
    for (Int i = 0; i < 5; i++, x = x + ex / 5) {
      Dbl t = 1.0 - (x - Dbl(lx)) / ex;
      EXPECT_EQ(dest[size_t(r * 5 + i)], Seamless(at(x, y), at(x + ex, y), at(x, y + ey), at(x + ex, y + ey), t, y_blend))
          << r << ' ' << i;
    }
  }
  // The first value is the sample one extent up and to the right.
  EXPECT_NEAR(dest[0], at(lx + ex, ly + ey), 1e-15);
  EXPECT_NE(dest[0], at(lx, ly));
}

TEST(NoiseBuilders, SeamlessSamplesFourPointsPerValue) {
  ProbeModule probe;
  SampleGrid g(&probe, 2, 2, Rect{{0, 0}, {4, 2}}, 1, 1);
  Recorded::clear();
  const std::vector<Dbl> &dest = g.build();
  // Per row of the grid, four rows of samples: the area's, the copy to the right, above, both.
  const std::vector<Point> expect = {
      {0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 2}, {2, 2}, {4, 2}, {6, 2},
      {0, 1}, {2, 1}, {4, 1}, {6, 1}, {0, 3}, {2, 3}, {4, 3}, {6, 3},
  };
  EXPECT_EQ(Recorded::points, expect);
  // Row 0 (y blend 1) takes the copy above, column 0 (t 1) the copy to the right.
  EXPECT_EQ(dest[0], 4 + 16 * 2);
  EXPECT_EQ(dest[1], Seamless(2, 6, 2 + 32, 6 + 32, 0.5, 1.0));
  EXPECT_EQ(dest[2], Seamless(16, 4 + 16, 3 * 16, 4 + 3 * 16, 1.0, 0.5));
}

TEST(NoiseBuilders, BuildsInTheCallersPipeline) {
  RidgedMultiModule ridged;
  Pipeline2D pipe;
  ULong id = ridged.createElement2D(pipe);
  SampleGrid own(&ridged, 9, 4, Rect{{-1, -1}, {1, 1}}), given(nullptr, 9, 4, Rect{{-1, -1}, {1, 1}});
  own.build();
  given.b.buildInPipeline(&pipe, pipe.getElement(id));  // no module needed
  EXPECT_EQ(own.dest, given.dest);
  EXPECT_EQ(pipe.elements(), 1u);  // the pipeline is left as it was and can be built from again
  std::fill(given.dest.begin(), given.dest.end(), 0.0);
  given.b.buildInPipeline(&pipe, pipe.getElement(id));
  EXPECT_EQ(own.dest, given.dest);
}

// The rows run on several workers at once; every worker needs its own cache, and the progress
// count is shared.
TEST(NoiseBuildersThreaded, OneAndEightThreadsGiveBitIdenticalGrids) {
  PerlinModule perlin;
  RidgedMultiModule ridged;
  MixModule shared, top;
  ASSERT_TRUE(shared.setSourceModule(0, &perlin));
  ASSERT_TRUE(shared.setSourceModule(1, &perlin));  // read twice per point through the cache
  ASSERT_TRUE(top.setSourceModule(0, &shared));
  ASSERT_TRUE(top.setSourceModule(1, &ridged));
  for (Byte seamless : {0, 1}) {
    SCOPED_TRACE(Int(seamless));
    std::vector<Dbl> runs[4];
    const Int threads[4] = {1, 8, 8, 8};
    for (Int k = 0; k < 4; k++) runs[k] = SampleGrid(&top, 37, 29, Rect{{-1.5f, 0.25f}, {2.75f, 3.5f}}, seamless, threads[k]).build();
    for (Int k = 1; k < 4; k++) {
      ASSERT_EQ(runs[0].size(), runs[k].size());
      EXPECT_EQ(std::memcmp(runs[0].data(), runs[k].data(), runs[0].size() * sizeof(Dbl)), 0) << "run " << k;
    }
    if (!seamless) {
      EXPECT_EQ(runs[1][0], XNTest::Eval2D(top, Dbl(-1.5f), Dbl(0.25f)));
    }
    EXPECT_EQ(std::count(runs[1].begin(), runs[1].end(), -99.0), 0);
  }
}

TEST(NoiseBuildersThreaded, ProgressReportsEveryRowCountOnce) {
  PerlinModule perlin;
  perlin.setOctaveCount(2);
  SampleGrid g(&perlin, 16, 50, Rect{{0, 0}, {4, 4}}, 0, 8);
  auto *log = new XNTest::ProgressLog;
  g.b.mCallback.reset(log);
  g.build();
  EXPECT_EQ(log->count, g.b.getRowCount());
  std::vector<Int> counts = log->counts, expect(50);
  std::sort(counts.begin(), counts.end());
  std::iota(expect.begin(), expect.end(), 1);
  EXPECT_EQ(counts, expect);
  // The count lives with the progress object: a second build goes on from 50.
  g.b.mSeamless = 1;
  g.build();
  EXPECT_EQ(log->count, 100);
  counts = log->counts;
  std::sort(counts.begin(), counts.end());
  expect.resize(100);
  std::iota(expect.begin(), expect.end(), 1);
  EXPECT_EQ(counts, expect);
}

using NoiseBuildersDeathTest = ::testing::Test;

TEST(NoiseBuildersDeathTest, ParameterChecksStopInOrder) {
  // Each case fixes what the one before complained of and leaves everything after it wrong.
  ProbeModule probe;
  Dbl value = 0;
  struct Case {
    Dbl *dest;
    VecI size;
    Rect bounds;
    const char *message, *file;
  } cases[] = {
      {nullptr, {0, 0, 0}, {{1, 1}, {0, 0}}, "mDest is NULL, illegal operations ahead", "noise/headers/NoiseBuilders"},
      {&value, {0, 0, 0}, {{1, 1}, {0, 0}}, "mSize.x is 0 or below, illegal operations ahead",
       "noise/headers/NoiseBuilders"},
      {&value, {1, -2, 0}, {{1, 1}, {0, 0}}, "mSize.y is 0 or below, illegal operations ahead",
       "noise/headers/NoiseBuilders"},
      {&value, {1, 1, 0}, {{1, 1}, {0, 0}}, "mSize.z is 0 or below, illegal operations ahead",
       "noise/headers/NoiseBuilders"},
      {&value, {1, 1, 1}, {{1.5f, 1}, {0.25f, 0}},
       "lowerbound.x is higher than upperbound.x1.500000000, 0.250000000, illegal operation",
       "noise/Source/NoiseBuilders"},
      {&value, {1, 1, 1}, {{2, 1}, {2, 0}},
       "lowerbound.x is higher than upperbound.x2.000000000, 2.000000000, illegal operation",
       "noise/Source/NoiseBuilders"},
      {&value, {1, 1, 1}, {{0, -0.5f}, {2, -0.5f}},
       "lowerbound.y is higher than upperbound.y-0.500000000, -0.500000000, illegal operation",
       "noise/Source/NoiseBuilders"},
      {&value, {1, 1, 1}, {{0, 0}, {1, 1}}, "mModule is null, illegal operation", "noise/Source/NoiseBuilders"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EXIT(
        {
          PlaneBuilder2D b;
          b.mDest = c.dest;
          b.mSize = c.size;
          b.setBounds(c.bounds);
          b.build();
        },
        ::testing::ExitedWithCode(255),
        XNTest::ExactText(std::string(c.message) + "\nFile: \"" + c.file + "\"\nLine: ") + "[0-9]+");
  }
  // A caller's pipeline comes with the element to sample.
  EXPECT_EXIT(
      {
        Pipeline2D pipe;
        PlaneBuilder2D b;
        b.mDest = &value;
        b.mSize = VecI(1, 1, 1);
        b.setBounds(Rect{{0, 0}, {1, 1}});
        b.buildInPipeline(&pipe, nullptr);
      },
      ::testing::ExitedWithCode(255),
      XNTest::ExactText("element is null, illegal operation\nFile: \"noise/Source/NoiseBuilders\""));
  // A graph with an empty slot stops while the pipeline is built.
  EXPECT_EXIT(
      {
        MixModule mix;
        mix.setSourceModule(0, &probe);
        PlaneBuilder2D b;
        b.mDest = &value;
        b.mSize = VecI(1, 1, 1);
        b.setBounds(Rect{{0, 0}, {1, 1}});
        b.mModule = &mix;
        b.build();
      },
      ::testing::ExitedWithCode(255), XNTest::ExactText("Module(unknown)\nFile: \"noise/headers/NoiseModule\""));
}
