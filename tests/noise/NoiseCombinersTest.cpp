/*
 * Checks the values given by noise modules that combine or reshape other modules. A Graph owns the
 * modules of one test, and recipes made by Over put a module on top of constant sources, so its
 * value must be the same at each point in 1, 2 and 3 dimensions. The golden test uses Perlin
 * sources instead, recomputes each value from theirs and then compares a checksum. Evaluation
 * builds the elements from the graph as it stands, so sources and parameters must be set first;
 * the death tests evaluate graphs that are incomplete.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "NoiseAbsolute.h"
#include "NoiseAddition.h"
#include "NoiseBlend.h"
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
#include "support/BitChecksum.h"
#include "support/ExactText.h"
#include "support/NoiseEval.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::DblNaN;
using namespace noise;

namespace {
// Equal bit for bit, except that every NaN matches every NaN: 0.0 and -0.0 differ.
::testing::AssertionResult SameBits(Dbl actual, Dbl expected) {
  // Plain == would call 0.0 and -0.0 equal and would never match two NaNs. If only expected is
  // NaN, the bit patterns differ and the comparison fails.
  if (std::isnan(actual) ? std::isnan(expected)
                        : std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

// The modules of one test graph, owned here.
struct Graph {
  // Each module is a heap object of its own, so references handed out by add stay valid when the
  // vector grows. Modules are linked by plain pointer, so the Graph must outlive the evaluation of
  // its modules.
  std::vector<std::unique_ptr<Module>> modules;

  template <typename M> M &add() {
    modules.push_back(std::make_unique<M>());
    return static_cast<M &>(*modules.back());
  }
  Module &constant(Dbl v) {
    ConstantModule &c = add<ConstantModule>();
    c.setValue(v);
    return c;
  }
  // A module of type M with the given sources in its slots, in order.
  template <typename M> M &over(std::initializer_list<Module *> sources) {
    M &m = add<M>();
    UInt slot = 0;
    for (Module *s : sources) EXPECT_TRUE(m.setSourceModule(slot++, s));
    return m;
  }
};

using Make = std::function<Module &(Graph &)>;

// A module of type M over constant sources of those values, in slot order, then set up.
template <typename M> Make Over(std::vector<Dbl> values, std::function<void(M &)> setup = nullptr) {
  // values and setup are captured by copy, because the recipe runs after Over has returned, in a
  // Graph that the test supplies. Without a setup the std::function is empty and is skipped.
  return [values, setup](Graph &g) -> Module & {
    M &m = g.add<M>();
    for (size_t i = 0; i < values.size(); i++) EXPECT_TRUE(m.setSourceModule(UInt(i), &g.constant(values[i])));
    if (setup) setup(m);
    return m;
  };
}

// The curve (-1, -1), (0, 0), (0.5, 0.1), (1, 1) over the constant v.
Make CurveAt(Dbl v) {
  return Over<CurveModule>({v}, [](CurveModule &c) {
    c.addControlPoint(-1, -1);
    c.addControlPoint(0, 0);
    c.addControlPoint(0.5, 0.1);
    c.addControlPoint(1, 1);
  });
}

// The module's value at a point of 1, 2 or 3 coordinates.
Dbl Eval(Module &m, Int dimensions, const Dbl *p) {
  // Only the leading coordinates of p are read. A number other than 1 or 2 counts as 3, so p must
  // then hold three coordinates.
  switch (dimensions) {
    case 1: return XNTest::Eval1D(m, p[0]);
    case 2: return XNTest::Eval2D(m, p[0], p[1]);
    default: return XNTest::Eval3D(m, p[0], p[1], p[2]);
  }
}

// A few points of each dimension.
void ForPoints(const std::function<void(Int dimensions, const Dbl *p)> &f) {
  const Dbl points[][3] = {{0.3, -1.7, 2.2}, {0, 0, 0}, {-5.25, 4, 0.5}};
  for (Int d = 1; d <= 3; d++)
    for (const auto &p : points) f(d, p);
}

// Grids of points in 1, 2 and 3 dimensions, off the integer lattice.
void ForGrid(const std::function<void(Int dimensions, const Dbl *p)> &f) {
  // 16 points on a line from -2.3 to 3.85, then 8 by 8 and 4 by 4 by 4, 144 in all. The golden
  // checksums are taken over these points, so a changed start, step or count calls for new
  // checksums.
  for (Int i = 0; i < 16; i++) {
    Dbl p[3] = {-2.3 + 0.41 * i, 0, 0};
    f(1, p);
  }
  for (Int j = 0; j < 8; j++)
    for (Int i = 0; i < 8; i++) {
      Dbl p[3] = {-1.7 + 0.53 * i, 0.9 - 0.47 * j, 0};
      f(2, p);
    }
  for (Int k = 0; k < 4; k++)
    for (Int j = 0; j < 4; j++)
      for (Int i = 0; i < 4; i++) {
        Dbl p[3] = {0.21 + 0.77 * i, -1.1 + 0.61 * j, 0.35 - 0.83 * k};
        f(3, p);
      }
}
}  // namespace

// Some rows worked through: Blend weighs with (control + 1) / 2, so control 3 gives weight 2 and 2
// * (2 - 1) + 1 = 3. Clamp tests the lower bound first, so with bounds 1 and -1 the value 0.3 is
// below 1 and becomes 1, while 2 is not below 1 but is above -1 and becomes -1. Exponent takes the
// absolute value of (v + 1) / 2, so -3 gives 1 and then 1 * 2 - 1 = 1.
TEST(NoiseCombiners, ValueTableEdgeCases) {
  auto bounds = [](Dbl lower, Dbl upper) { return [=](ClampModule &m) { m.setBounds(lower, upper); }; };
  struct Case {
    const char *what;
    Make make;
    // Maximum and Minimum give up the first source only when the second is strictly greater or
    // smaller, and a comparison with NaN is false. That keeps a NaN in slot 0, ignores one in slot
    // 1 and gives -0.0 for the maximum of -0.0 and 0.0.
    Dbl expect;
  } cases[] = {
      {"Blend at control -1 gives the first source exactly", Over<BlendModule>({0.3, 0.7, -1}), 0.3},
      {"Blend at control 1", Over<BlendModule>({0.3, 0.7, 1}), ((1.0 + 1) * 0.5) * (0.7 - 0.3) + 0.3},
      {"Blend extrapolates beyond the control range", Over<BlendModule>({1, 2, 3}), 3.0},
      {"Clamp default above", Over<ClampModule>({1.5}), 1.0},
      {"Clamp default below", Over<ClampModule>({-3}), -1.0},
      {"Clamp default inside", Over<ClampModule>({0.25}), 0.25},
      {"Clamp passes NaN", Over<ClampModule>({DblNaN}), DblNaN},
      {"Clamp reversed: inside gives lower", Over<ClampModule>({0.3}, bounds(1, -1)), 1.0},
      {"Clamp reversed: above both gives upper", Over<ClampModule>({2}, bounds(1, -1)), -1.0},
      {"Clamp reversed: below both gives lower", Over<ClampModule>({-2}, bounds(1, -1)), 1.0},
      {"Clamp passes NaN with reversed bounds", Over<ClampModule>({DblNaN}, bounds(1, -1)), DblNaN},
      {"Maximum", Over<MaximumModule>({2, 3}), 3.0},
      {"Maximum keeps a NaN first source", Over<MaximumModule>({DblNaN, 1}), DblNaN},
      {"Maximum ignores a NaN second source", Over<MaximumModule>({1, DblNaN}), 1.0},
      {"Maximum of equals is the first", Over<MaximumModule>({-0.0, 0.0}), -0.0},
      {"Minimum", Over<MinimumModule>({2, 3}), 2.0},
      {"Minimum keeps a NaN first source", Over<MinimumModule>({DblNaN, 1}), DblNaN},
      {"Minimum ignores a NaN second source", Over<MinimumModule>({1, DblNaN}), 1.0},
      {"Minimum of equals is the first", Over<MinimumModule>({0.0, -0.0}), 0.0},
      {"Exponent 1 is the identity from -1 up", Over<ExponentModule>({0.25}), 0.25},
      {"Exponent 1 at -1", Over<ExponentModule>({-1}), -1.0},
      {"Exponent 1 below -1 gives -2 - v", Over<ExponentModule>({-3}), 1.0},
      {"Exponent 2", Over<ExponentModule>({0}, [](ExponentModule &m) { m.setExponent(2); }), -0.5},
      {"Power", Over<PowerModule>({2, 3}), 8.0},
      {"Power of a negative base, integral exponent", Over<PowerModule>({-2, 2}), 4.0},
      {"Power of a negative base, fractional exponent", Over<PowerModule>({-8, 0.5}), DblNaN},
      {"Addition", Over<AdditionModule>({0.25, 0.5}), 0.75},
      {"Multiply", Over<MultiplyModule>({-0.5, 3}), -1.5},
      {"Absolute", Over<AbsoluteModule>({-0.5}), 0.5},
      {"Absolute of -0", Over<AbsoluteModule>({-0.0}), 0.0},
      {"Invert", Over<InvertModule>({0.25}), -0.25},
      {"Invert of 0", Over<InvertModule>({0}), -0.0},
      {"Curve below the first input", CurveAt(-2), -1.0},
      {"Curve above the last input", CurveAt(2), 1.0},
      {"Curve at the last input", CurveAt(1), 1.0},
      {"Curve at an inner input gives its output in single precision", CurveAt(0.5), 0.10000000149011612},
      {"Curve at the first input", CurveAt(-1), -1.0},
      {"Curve between inputs", CurveAt(0.25), 0.062500014901161194},
      {"Constant", Over<ConstantModule>({}, [](ConstantModule &m) { m.setValue(5); }), 5.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Graph g;
    Module &m = c.make(g);
    ForPoints([&](Int d, const Dbl *p) { EXPECT_TRUE(SameBits(Eval(m, d, p), c.expect)) << d << "D"; });
  }
}

TEST(NoiseCombiners, CurveBetweenInputsIsTheCubicOfTheFourOutputs) {
  // Outputs -1, 0, 0.1, 1 around v = 0.25 (a = 0.5): P = 1.9, Q = -2.9, R = 1.1 give 0.0625,
  // off by the single-precision rounding of 0.1.
  Graph g;
  // With a = 0.5 the cubic is 1.9 * 0.125 - 2.9 * 0.25 + 1.1 * 0.5 = 0.2375 - 0.725 + 0.55 =
  // 0.0625, plus the output 0 of the point to the left. The value table pins the exact bits, so a
  // tolerance is enough here.
  EXPECT_NEAR(XNTest::Eval1D(CurveAt(0.25)(g), 0), 0.0625, 1e-7);
  // Unsorted points are used in list order.
  CurveModule &curve = g.over<CurveModule>({&g.constant(0.5)});
  // The first listed input, 2, is already above 0.5, so the value counts as lying before the curve
  // and gets the first output, 2 * 10 = 20. The same points in sorted order would give 5.
  for (Dbl in : {2.0, -1.0, 0.0, 1.0}) curve.addControlPoint(in, in * 10);
  EXPECT_EQ(XNTest::Eval2D(curve, 3, 3), 20.0);  // no input above 0.5 before the end: i is 0
}

// The sign is the parity of the sum of the floors: (-1.5, 2.5, -3.5) gives -2 + 2 - 4 = -4, even,
// so 1, and (1.5, 1.5, 1.5) gives 3, odd, so -1. For 1073741827.5 the floor is 2^30 + 3; the
// remainder 3 is doubled to 6 and 2^30 is taken off. Doubling makes the result even for any
// remainder, so a coordinate that far out no longer changes the sign.
TEST(NoiseCombiners, CheckerboardSigns) {
  struct Case {
    Int dimensions;
    Dbl p[3];
    Dbl expect;
  } cases[] = {
      {2, {0.5, 0.5}, 1.0},
      {2, {1.5, 0.5}, -1.0},
      {2, {-0.5, 0.5}, -1.0},  // the floor of -0.5 is -1
      {2, {-0.5, -0.5}, 1.0},
      {2, {1.0, 0.0}, -1.0},  // integer coordinates belong to the cell above them
      {1, {0.5}, 1.0},
      {1, {-0.5}, -1.0},
      {1, {2.0}, 1.0},
      {3, {0.5, 0.5, 1.5}, -1.0},
      {3, {1.5, 1.5, 0.5}, 1.0},
      {3, {1.5, 1.5, 1.5}, -1.0},
      {3, {-1.5, 2.5, -3.5}, 1.0},
      {1, {1073741827.5}, 1.0},  // wrapped to 6 - 2^30: even, although its floor is odd
      {1, {-1073741827.5}, 1.0},
      {2, {std::numeric_limits<Dbl>::infinity(), 1.5}, -1.0},
      {2, {DblNaN, 1.5}, -1.0},  // a NaN coordinate counts as an even cell
      {3, {DblNaN, DblNaN, 0.5}, 1.0},
  };
  CheckerboardModule board;
  EXPECT_EQ(board.getType(), MODULE_CHECKERBOARD);
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dimensions << "D " << c.p[0] << ", " << c.p[1] << ", " << c.p[2]);
    EXPECT_EQ(Eval(board, c.dimensions, c.p), c.expect);
    EXPECT_EQ(CheckerboardValue(c.p, c.dimensions), c.expect);
  }
}

TEST(NoiseCombiners, ConstantNeverLooksAtTheCache) {
  ConstantModule five;
  five.setValue(5);
  Pipeline3D pipe;
  ULong id = five.createElement3D(pipe);
  const Dbl points[][3] = {{0, 0, 0}, {1e9, -3, DblNaN}};
  // The null cache is the check: an element that read it would dereference null. The coordinates
  // do not matter either, not even a NaN.
  for (const auto &p : points) EXPECT_EQ(pipe.getElement(id)->getValue(p, nullptr), 5.0);
  Pipeline1D line;
  ULong one = five.createElement1D(line);
  // A setter does not reach elements that exist already, so a changed parameter needs a new
  // element.
  five.setValue(6);  // elements copy the value when built
  EXPECT_EQ(line.getElement(one)->getValue(-7, nullptr), 5.0);
}

TEST(NoiseCombiners, TypesAndSlots) {
  struct Case {
    std::function<std::unique_ptr<Module>()> make;
    UShort type;
    UInt slots;
  } cases[] = {
      {[] { return std::make_unique<AdditionModule>(); }, MODULE_ADDITION, 2},
      {[] { return std::make_unique<AbsoluteModule>(); }, MODULE_ABSOLUTE, 1},
      {[] { return std::make_unique<BlendModule>(); }, MODULE_BLEND, 3},
      {[] { return std::make_unique<CheckerboardModule>(); }, MODULE_CHECKERBOARD, 0},
      {[] { return std::make_unique<ClampModule>(); }, MODULE_CLAMP, 1},
      {[] { return std::make_unique<ConstantModule>(); }, MODULE_CONSTANT, 0},
      {[] { return std::make_unique<CurveModule>(); }, MODULE_CURVE, 1},
      {[] { return std::make_unique<ExponentModule>(); }, MODULE_EXPONENT, 1},
      {[] { return std::make_unique<InvertModule>(); }, MODULE_INVERT, 1},
      {[] { return std::make_unique<MaximumModule>(); }, MODULE_MAXIMUM, 2},
      {[] { return std::make_unique<MinimumModule>(); }, MODULE_MINIMUM, 2},
      {[] { return std::make_unique<MultiplyModule>(); }, MODULE_MULTIPLY, 2},
      {[] { return std::make_unique<PowerModule>(); }, MODULE_POWER, 2},
  };
  for (const Case &c : cases) {
    std::unique_ptr<Module> m = c.make();
    EXPECT_EQ(m->getType(), c.type);
    EXPECT_EQ(m->getSourceCount(), c.slots) << TypeNames[c.type - 1];
  }
  Dbl lower = 0, upper = 0;
  ClampModule().getBounds(lower, upper);
  EXPECT_EQ(lower, -1.0);
  EXPECT_EQ(upper, 1.0);
  EXPECT_EQ(ConstantModule().getValue(), 0.0);
  EXPECT_EQ(ExponentModule().getExponent(), 1.0);
  EXPECT_EQ(CurveModule().mControlPoints.elms(), 0);
  CurveModule curve;
  CurveControlPoint &added = curve.addControlPoint(0.5, -2);
  // The returned reference is the entry in the list, not a copy, so writing through it changes the
  // stored point.
  EXPECT_EQ(&added, &curve.mControlPoints[0]);
  curve.addControlPoint(0.5, -2);  // duplicates stay
  curve.addControlPoint(-9, 3);    // no sorting
  ASSERT_EQ(curve.mControlPoints.elms(), 3);
  EXPECT_EQ(curve.mControlPoints[2].input, -9.0);
  EXPECT_EQ(curve.mControlPoints[2].output, 3.0);
}

// Every type over Perlin sources, in 1, 2 and 3 dimensions: each value equals the type's rule
// applied to the sources' values at that point, and the values are frozen by a checksum.
TEST(NoiseCombiners, EveryTypeOverPerlinSourcesGolden) {
  Graph g;
  PerlinModule &a = g.add<PerlinModule>();
  a.setSeed(1);
  PerlinModule &b = g.add<PerlinModule>();
  b.setSeed(2);
  b.setFrequency(1.7);
  b.setOctaveCount(3);
  PerlinModule &c = g.add<PerlinModule>();
  c.setSeed(3);
  c.setFrequency(0.6);
  c.setQuality(QUALITY_HIGH);
  // Power needs a base that is not negative: std::pow of a negative base and a fractional exponent
  // is NaN, which the finite check below refuses.
  Module &abs_a = g.over<AbsoluteModule>({&a});

  ClampModule &clamp = g.over<ClampModule>({&a});
  // The Clamp rule in the table repeats -0.4 and 0.3, and the Exponent rule repeats 2.5, so these
  // numbers have to be changed in both places.
  clamp.setBounds(-0.4, 0.3);
  const CurveControlPoint curve_points[] = {{-2, -1.5}, {-0.5, -0.2}, {0, 0.1}, {0.4, 0.6}, {1.5, 0.9}};
  CurveModule &curve = g.over<CurveModule>({&a});
  for (const CurveControlPoint &p : curve_points) curve.addControlPoint(p.input, p.output);
  ExponentModule &exponent = g.over<ExponentModule>({&a});
  exponent.setExponent(2.5);

  // The type's rule from the sources' values s (and, for Checkerboard, the point p of d
  // coordinates).
  using Rule = std::function<Dbl(const Dbl *s, Int d, const Dbl *p)>;
  struct Case {
    const char *name;
    Module &module;
    std::vector<Module *> sources;
    Rule rule;
    // The rules take the sources' values from the same run, so a change in Perlin moves both sides
    // alike and passes them. The checksum catches that.
    std::uint64_t checksum;
  } cases[] = {
      {"Addition", g.over<AdditionModule>({&a, &b}), {&a, &b}, [](auto s, auto...) { return s[0] + s[1]; },
       0x7d479e6835efdc39ull},
      {"Absolute", abs_a, {&a}, [](auto s, auto...) { return std::fabs(s[0]); }, 0xed6facf3348da4f4ull},
      {"Blend", g.over<BlendModule>({&a, &b, &c}), {&a, &b, &c},
       [](auto s, auto...) { return ((s[2] + 1) * 0.5) * (s[1] - s[0]) + s[0]; }, 0x1aceac4f478afef5ull},
      {"Checkerboard", g.add<CheckerboardModule>(), {},
       [](auto, Int d, auto p) {
         // The lowest bit gives the parity of negative sums as well: at (-1.7, 0.9) the sum is -2
         // + 0 = -2, even, so the value is 1.
         Long sum = 0;
         for (Int i = 0; i < d; i++) sum += Long(std::floor(p[i]));
         return sum & 1 ? -1.0 : 1.0;
       },
       0xb7c697c809a5f625ull},
      {"Clamp", clamp, {&a},
       [](auto s, auto...) { return s[0] < -0.4 ? -0.4 : s[0] > 0.3 ? 0.3 : s[0]; }, 0xd9fad7520863884cull},
      {"Constant", g.constant(0.37), {}, [](auto...) { return 0.37; }, 0x6256f7dc359624e5ull},
      {"Curve", curve, {&a}, [&](auto s, auto...) { return CurveMap(curve_points, 5, s[0]); }, 0x90ae19efe45f511aull},
      {"Exponent", exponent, {&a},
       [](auto s, auto...) { return std::pow(std::fabs((s[0] + 1) * 0.5), 2.5) * 2 - 1; }, 0xc075a26df2b5932ull},
      {"Invert", g.over<InvertModule>({&a}), {&a}, [](auto s, auto...) { return -s[0]; }, 0x79b4b01d6368c574ull},
      {"Maximum", g.over<MaximumModule>({&a, &b}), {&a, &b}, [](auto s, auto...) { return std::fmax(s[0], s[1]); },
       0x7ecf8425058ab5a6ull},
      {"Minimum", g.over<MinimumModule>({&a, &b}), {&a, &b}, [](auto s, auto...) { return std::fmin(s[0], s[1]); },
       0xbf10431f96ee496full},
      {"Multiply", g.over<MultiplyModule>({&a, &b}), {&a, &b}, [](auto s, auto...) { return s[0] * s[1]; },
       0xd0ff931e43ef73e0ull},
      {"Power", g.over<PowerModule>({&abs_a, &b}), {&abs_a, &b}, [](auto s, auto...) { return std::pow(s[0], s[1]); },
       0x3869f77898560fd5ull},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    XNTest::BitChecksum sum;
    Int distinct = 0;
    // NaN differs from everything, so the first value counts as a change.
    Dbl previous = DblNaN;
    ForGrid([&](Int d, const Dbl *p) {
      Dbl s[3] = {};
      for (size_t i = 0; i < k.sources.size(); i++) s[i] = Eval(*k.sources[i], d, p);
      Dbl v = Eval(k.module, d, p);
      EXPECT_TRUE(SameBits(v, k.rule(s, d, p))) << d << "D " << p[0] << ", " << p[1] << ", " << p[2];
      // SameBits lets NaN match NaN, so without this a module and its rule could both give NaN and
      // pass.
      EXPECT_TRUE(std::isfinite(v));
      // Counts changes from one point to the next, not different values, so Constant ends with 1.
      distinct += v != previous;
      previous = v;
      sum.add(v);
    });
    if (!k.sources.empty()) {
      EXPECT_GT(distinct, 20);  // the grid does vary
    }
    EXPECT_EQ(sum.h, k.checksum) << std::hex << "0x" << sum.h << "ull";
  }
}

using NoiseCombinersDeathTest = ::testing::Test;

TEST(NoiseCombinersDeathTest, CurveNeedsFourPointsAfterItsSource) {
  PerlinModule perlin;
  CurveModule curve;
  // The source goes in first, because a missing source stops the build before the points are
  // counted.
  ASSERT_TRUE(curve.setSourceModule(0, &perlin));
  for (Int i = 0; i < 3; i++) curve.addControlPoint(i, i);
  const std::string stop =
      XNTest::ExactText("Value is below 4\nFile: \"noise/Source/NoiseCurve\"\nLine: ") + "[0-9]+";
  // The evaluation runs in a child process, so curve lives on in this one and can take its fourth
  // point below.
  EXPECT_EXIT(XNTest::Eval1D(curve, 0), ::testing::ExitedWithCode(255), stop);
  EXPECT_EXIT(XNTest::Eval2D(curve, 0, 0), ::testing::ExitedWithCode(255), stop);
  EXPECT_EXIT(XNTest::Eval3D(curve, 0, 0, 0), ::testing::ExitedWithCode(255), stop);
  curve.addControlPoint(3, 3);
  EXPECT_EQ(XNTest::Eval2D(curve, 0, 0), 0.0);  // four points build (Perlin is 0 at the origin)
}

TEST(NoiseCombinersDeathTest, MissingSourceNamesTheTypesFile) {
  struct Case {
    std::function<std::unique_ptr<Module>()> make;
    // Where the empty slot is noticed: Clamp, Curve and Exponent report their own source file, the
    // other three the common module header. Curve has no points here either, so its message shows
    // that the source is tested first.
    const char *file;
  } cases[] = {
      {[] { return std::make_unique<ClampModule>(); }, "noise/Source/NoiseClamp"},
      {[] { return std::make_unique<CurveModule>(); }, "noise/Source/NoiseCurve"},  // before its point test
      {[] { return std::make_unique<ExponentModule>(); }, "noise/Source/NoiseExponent"},
      {[] { return std::make_unique<AbsoluteModule>(); }, "noise/headers/NoiseModule"},
      {[] { return std::make_unique<BlendModule>(); }, "noise/headers/NoiseModule"},
      {[] { return std::make_unique<PowerModule>(); }, "noise/headers/NoiseModule"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<Module> m = c.make();
    const std::string stop =
        XNTest::ExactText(std::string("Module(unknown)\nFile: \"") + c.file + "\"\nLine: ") + "[0-9]+";
    EXPECT_EXIT(XNTest::Eval1D(*m, 0), ::testing::ExitedWithCode(255), stop);
    EXPECT_EXIT(XNTest::Eval3D(*m, 0, 0, 0), ::testing::ExitedWithCode(255), stop);
  }
}
