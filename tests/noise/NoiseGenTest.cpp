/*
 * Checks the lattice noise kernels, their constant tables and the octave sums built on them,
 * largely by recomputing results with plainly written arithmetic and comparing doubles for exact
 * equality. The work runs from the bottom up: tables first, then coordinate folding and hashing,
 * then single noise calls, then sums over an octave table. CellOf, Index, Mix and Quintic form the
 * second implementation that the lattice tests share, so an error in one of them shows up as
 * failures in several tests. Checksums over fixed grids close the file and pin results that the
 * closed-form checks do not reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "NoiseGen.h"
#include "NoiseOctaves.h"
#include "NoiseTables.h"
#include "support/BitChecksum.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::DblNaN;
using XNTest::DblInf;
using namespace noise;
using XNTest::BitChecksum;

namespace {
// 2^30, the magnitude at which WrapCoordinate starts to fold; anything smaller in magnitude passes
// through unchanged.
constexpr Dbl Two30 = 1073741824.0;

// Lattice coordinates and fractions written out plainly, as an independent check of the kernels.
struct Cell {
  Int i0;
  Dbl t;
};
Cell CellOf(Dbl c) {
  Int i = Int(c);
  if (c <= 0) i--;
  return {i, c - Dbl(i)};
}
// Summing in Long keeps the products of extreme Int corners from overflowing; the mask then
// reduces the sum to 32 bits, also for negative sums. Folding bits 8 to 15 onto the low byte makes
// the result a valid row number for the 256-entry tables. For x = 1 and the rest 0 the sum is 1619
// = 0x653, and 0x53 ^ 0x06 = 0x55, so the index is 85.
UInt Index(Long x, Long y, Long z, Long seed) {
  UInt h = UInt((1619 * x + 31337 * y + 6971 * z + 1013 * seed) & 0xFFFFFFFF);
  return (h ^ (h >> 8)) & 255;
}
// The form of the expression matters because callers compare with EXPECT_EQ. At w = 0 it returns a
// exactly, but at w = 1 it computes a + (b - a), which can differ from b in the last bit.
Dbl Mix(Dbl a, Dbl b, Dbl w) { return a + (b - a) * w; }
// Runs from 0 at t = 0 to 1 at t = 1, with 1.25 - 0.9375 + 0.1875 = 0.5 at the middle. Factoring
// the powers differently would give the same polynomial with other rounding and could break the
// exact comparisons.
Dbl Quintic(Dbl t) { return 10.0 * (t * t * t) - 15.0 * (t * t * t * t) + 6.0 * (t * t * t * t * t); }

// The default octave table of the generators: frequency 1, lacunarity 2, persistence 0.5.
std::vector<OctaveEntry> Octaves(UInt count, Int seed) {
  // FillOctaves writes into storage the caller provides, so the vector is sized first. With six
  // octaves the amplitudes run from 1 down to 1/32 and add up to 1.96875, a total that the billow
  // floor below relies on.
  std::vector<OctaveEntry> table(count);
  FillOctaves(table.data(), count, 1.0, 2.0, 0.5, seed);
  return table;
}
constexpr Dbl DefaultScale = 2.12;

// Coordinates for the octave sums, which read as many as their dimension.
struct GenPoint {
  // Coordinates left out are zero. The conversion hands out a pointer into the object itself, so a
  // temporary GenPoint can be passed straight to a sum but its pointer must not be kept beyond
  // that call.
  Dbl c[3];
  GenPoint(Dbl x, Dbl y = 0, Dbl z = 0) : c{x, y, z} {}
  operator const Dbl *() const { return c; }
};
}  // namespace

// ----------------------------------------------------------------------------------------------
// Constant tables

TEST(NoiseTables, FixedGradientRowsAreExact) {
  const Dbl rows[6][4] = {{-0.763874, -0.596439, -0.246489, 0.0}, {0.396055, 0.904518, -0.158073, 0.0},
                          {-0.499004, -0.8665, -0.0131631, 0.0},  {0.468724, -0.824756, 0.316346, 0.0},
                          {0.829598, 0.43195, 0.353816, 0.0},     {0.0337884, -0.979891, -0.196654, 0.0}};
  // The first five rows and the last one, so a row dropped or inserted between them also shifts
  // row 255 and is noticed.
  const Int index[6] = {0, 1, 2, 3, 4, 255};
  for (Int r = 0; r < 6; r++)
    for (Int c = 0; c < 4; c++) EXPECT_EQ(GradientTable[index[r]][c], rows[r][c]) << "row " << index[r];
}

TEST(NoiseTables, GradientsAreUnitVectorsSpreadEvenly) {
  // Two unit vectors are at most 2 apart, so starting from 4 lets the first pair replace the
  // value.
  Dbl mean[3] = {0, 0, 0}, closest = 4;
  for (Int i = 0; i < 256; i++) {
    const Dbl *g = GradientTable[i];
    // The components are decimals of about six digits, so the length can miss 1 by their rounding
    // and an exact comparison would fail.
    EXPECT_NEAR(std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), 1.0, 7e-7) << "row " << i;
    EXPECT_EQ(g[3], 0.0);
    for (Int c = 0; c < 3; c++) mean[c] += g[c] / 256;
    // Taking j below i looks at each unordered pair once, 256 * 255 / 2 = 32640 distances, and
    // keeps a row from being compared with itself at distance 0.
    for (Int j = 0; j < i; j++) {
      const Dbl *h = GradientTable[j];
      closest = std::min(closest, std::hypot(g[0] - h[0], g[1] - h[1], g[2] - h[2]));
    }
  }
  // Random directions would come within about 0.02 of each other; an even spread of 256 keeps
  // its points about 0.2 apart.
  EXPECT_GT(closest, 0.13);
  for (Dbl m : mean) EXPECT_LT(std::fabs(m), 0.002);
}

TEST(NoiseTables, ValuesComeFromAPermutationRoundedToSixDigits) {
  const Int firstP[16] = {110, 51, 11, 69, 209, 142, 17, 109, 164, 101, 115, 39, 108, 2, 75, 56};
  const Dbl firstValues[8] = {-0.0960784, -0.42, -0.639608, -0.321176, 0.447451, 0.0796078, -0.606667, -0.101569};
  // With 256 entries, all in 0 to 255 and none repeated, the recovered numbers must form a
  // permutation.
  bool seen[256] = {};
  Dbl sum = 0;
  for (Int i = 0; i < 256; i++) {
    Dbl v = ValueTable[i];
    // Inverts v = -0.7 + 1.4 * p / 255. For the second entry, (-0.42 + 0.7) * 255 / 1.4 is 51.
    // Rounding to the nearest integer absorbs the error left by the six-digit values.
    Int p = Int(std::lround((v + 0.7) * 255 / 1.4));
    // This has to be an ASSERT: p indexes seen on the next line, and an EXPECT would carry on with
    // an index outside the array.
    ASSERT_TRUE(p >= 0 && p <= 255) << "entry " << i;
    EXPECT_FALSE(seen[p]) << "P value " << p << " twice";
    seen[p] = true;
    if (i < 16) {
      EXPECT_EQ(p, firstP[i]) << "entry " << i;
    }
    if (i < 8) {
      EXPECT_EQ(v, firstValues[i]) << "entry " << i;
    }

    // Six significant digits: the value is its own six-digit text, within half a unit of the
    // sixth digit of the exact value.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    EXPECT_EQ(std::strtod(text, nullptr), v) << "entry " << i;
    Dbl exact = -0.7 + 1.4 * p / 255;
    // One unit of the sixth significant digit depends on the size of the number. For -0.42 the
    // logarithm floors to -1 and the unit is 1e-6; for -0.0960784 it floors to -2 and the unit is
    // 1e-7. Zero is kept away from log10, which would give minus infinity.
    Dbl sixthDigit = exact != 0 ? 1e-5 * std::pow(10.0, std::floor(std::log10(std::fabs(exact)))) : 0.0;
    EXPECT_LE(std::fabs(v - exact), 0.5 * sixthDigit) << "entry " << i;
    sum += v;
  }
  // Entries p and 255 - p are opposite numbers, -0.7 + 1.4 * p / 255 against 0.7 - 1.4 * p / 255,
  // so a full permutation cancels up to rounding in the additions.
  EXPECT_NEAR(sum, 0.0, 1e-12);
}

// Covers the gradient rows and value entries that the tests above constrain only by tolerance,
// including the zero fourth column.
TEST(NoiseTables, FrozenChecksum) {
  BitChecksum gradients, values;
  for (auto &row : GradientTable)
    for (Dbl c : row) gradients.add(c);
  for (Dbl v : ValueTable) values.add(v);
  EXPECT_EQ(gradients.h, 0xb9129b7f9fbc982bull);
  EXPECT_EQ(values.h, 0x031583164869ec11ull);
}

// ----------------------------------------------------------------------------------------------
// Conversions, wrap and hash

TEST(NoiseWrap, TruncateToIntWrapsModulo32Bits) {
  // The expected values follow from dropping the fraction first and then reading the low 32 bits
  // as a signed number. That is why 2147483647.75 stays INT_MAX while 2147483648.0 becomes
  // INT_MIN, and why 6442450943 comes back to INT_MAX. Infinities and NaN have no low bits to keep
  // and are pinned to INT_MIN.
  const struct {
    Dbl v;
    Int expected;
  } cases[] = {
      {0.9, 0},
      {-0.9, 0},
      {2147483647.75, INT_MAX},
      {-2147483648.75, INT_MIN},
      {2147483648.0, INT_MIN},
      {4294967301.5, 5},    // 2^32 + 5
      {-4294967301.5, -5},  // -(2^32 + 5)
      {6442450943.0, INT_MAX},  // 2^32 + 2^31 - 1
      {1e300, 0},           // a multiple of 2^32
      {DblInf, INT_MIN},
      {-DblInf, INT_MIN},
      {DblNaN, INT_MIN},
  };
  for (auto &c : cases) EXPECT_EQ(TruncateToInt(c.v), c.expected) << c.v;
}

TEST(NoiseWrap, FoldsCoordinatesBeyond2To30) {
  // With n the truncated coordinate and m = n mod 2^30 taken as non-negative, the upper side folds
  // to 2m - 2^30 and the lower side to 2m + 2^30. For 1073741825.5, m is 1 and the result 2 -
  // 1073741824 = -1073741822; the fraction is lost. The two sides are not mirror images:
  // -1073741825.5 has m = 2^30 - 1 and lands far above 2^30, so a folded coordinate may exceed the
  // Int range.
  const struct {
    Dbl v, expected;
  } cases[] = {
      {Two30, -Two30},
      {1073741825.5, -1073741822.0},
      {1073741823.75, 1073741823.75},  // just below: unchanged
      {-1073741823.75, -1073741823.75},
      {-Two30, Two30},
      {-1073741825.5, 3221225470.0},   // n mod 2^30 = 2^30 - 1: the fold reaches 3 * 2^30 - 2
      {2147483651.5, -1073741818.0},   // 2^31 + 3: m = 3
      {-2147483651.5, 3221225466.0},   // m = 2^30 - 3
      {1e300, -Two30},
      {DblInf, -Two30},
      {-DblInf, Two30},
      {0.5, 0.5},
      {-0.0, -0.0},
  };
  for (auto &c : cases) {
    EXPECT_EQ(WrapCoordinate(c.v), c.expected) << c.v;
    // Equality treats -0.0 and 0.0 as the same, so the sign bit is compared separately to see that
    // a negative zero passes through unchanged.
    EXPECT_EQ(std::signbit(WrapCoordinate(c.v)), std::signbit(c.expected)) << c.v;
  }
  EXPECT_TRUE(std::isnan(WrapCoordinate(DblNaN)));
}

TEST(NoiseWrap, LatticeHashWrapsIn32Bits) {
  // The rows with a single 1 exercise one multiplier at a time, so a swapped pair of factors shows
  // directly. The INT_MAX and INT_MIN rows have products far outside 32 bits, where the kernel
  // must agree with the wide sum in Index.
  const Int corners[][4] = {{0, 0, 0, 0},
                            {1, 0, 0, 0},
                            {0, 1, 0, 0},
                            {0, 0, 1, 0},
                            {0, 0, 0, 1},
                            {-1, -1, -1, -1},
                            {12345, -678, 91011, 7},
                            {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                            {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                            {INT_MIN, INT_MAX, -3, 1013}};
  for (auto &c : corners) {
    EXPECT_EQ(LatticeHash(c[0], c[1], c[2], c[3]), Index(c[0], c[1], c[2], c[3]))
        << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
    // Only the low 16 bits of the sum matter.
    EXPECT_EQ(LatticeHash(c[0], c[1], c[2], c[3]), LatticeHash(Int(UInt(c[0]) + 65536u), c[1], c[2], c[3]));
  }
}

// ----------------------------------------------------------------------------------------------
// Lattice noise

TEST(NoiseLattice, OneDimensionalCornersAndCells) {
  // The negative seed makes the hash sum negative for some corners, which exercises the reduction
  // to 32 bits.
  for (Int seed : {0, 5, -9}) {
    // Value noise at 2.25: cell 2, fraction 0.25, linear weight.
    Dbl v2 = ValueTable[Index(2, 0, 0, seed)], v3 = ValueTable[Index(3, 0, 0, seed)];
    EXPECT_EQ(CoherentNoise1D(2.25, seed, QUALITY_FAST_LOW), Mix(v2, v3, 0.25));
    // At -2 the cell is -3 and the fraction 1.
    Dbl vm3 = ValueTable[Index(-3, 0, 0, seed)], vm2 = ValueTable[Index(-2, 0, 0, seed)];
    EXPECT_EQ(CoherentNoise1D(-2.0, seed, QUALITY_FAST_LOW), Mix(vm3, vm2, 1.0));
    // Gradient corners in one dimension are x - g.x * xi.
    Dbl g5 = GradientTable[Index(5, 0, 0, seed)][0], g6 = GradientTable[Index(6, 0, 0, seed)][0];
    // The full coordinate 5.75 enters both corners, not its offset from the corner as in two and
    // three dimensions. One-dimensional gradient noise therefore grows with the distance from the
    // origin.
    Dbl expected = Mix(5.75 - g5 * 5.0, 5.75 - g6 * 6.0, Quintic(0.75));
    EXPECT_EQ(CoherentNoise1D(5.75, seed, QUALITY_HIGH), expected);
  }
}

TEST(NoiseLattice, TwoAndThreeDimensionalGradientNoise) {
  // Besides ordinary fractions, the points hold a positive integer (cell 3, fraction 0), a
  // negative integer (cell -8, fraction 1) and -0.0, which counts as not positive and falls in
  // cell -1 with fraction 1.
  const Dbl points[][3] = {{0.3, 0.7, 0.1}, {-4.6, 2.25, -0.5}, {17.01, -33.99, 5.5}, {-0.0, 3.0, -7.0}};
  for (auto &p : points)
    for (Int seed : {0, 42}) {
      Cell cx = CellOf(p[0]), cy = CellOf(p[1]), cz = CellOf(p[2]);
      // The two-dimensional form hashes z as 0 and leaves out the third gradient component. The
      // corner is computed in Long, and the products are added from x to z because the sum has to
      // match the kernel to the last bit.
      auto corner = [&](Int dx, Int dy, Int dz, Int dims) {
        Long x = Long(cx.i0) + dx, y = dims > 1 ? Long(cy.i0) + dy : 0, z = dims > 2 ? Long(cz.i0) + dz : 0;
        const Dbl *g = GradientTable[Index(x, y, z, seed)];
        Dbl n = g[0] * (p[0] - Dbl(x)) + g[1] * (p[1] - Dbl(y));
        return dims > 2 ? n + g[2] * (p[2] - Dbl(z)) : n;
      };
      Dbl wx = Quintic(cx.t), wy = Quintic(cy.t), wz = Quintic(cz.t);
      // Blending goes along x first and then along y. Another order is equal in algebra but rounds
      // differently, and the comparison is exact.
      Dbl flat = Mix(Mix(corner(0, 0, 0, 2), corner(1, 0, 0, 2), wx), Mix(corner(0, 1, 0, 2), corner(1, 1, 0, 2), wx),
                     wy);
      EXPECT_EQ(CoherentNoise2D(p[0], p[1], seed, QUALITY_HIGH), flat);

      // The digits in these names are the y and z steps: x10 is the edge at y + 1, z + 0. The four
      // edges are blended along y into two values, and those along z.
      Dbl x00 = Mix(corner(0, 0, 0, 3), corner(1, 0, 0, 3), wx), x10 = Mix(corner(0, 1, 0, 3), corner(1, 1, 0, 3), wx);
      Dbl x01 = Mix(corner(0, 0, 1, 3), corner(1, 0, 1, 3), wx), x11 = Mix(corner(0, 1, 1, 3), corner(1, 1, 1, 3), wx);
      EXPECT_EQ(CoherentNoise3D(p[0], p[1], p[2], seed, QUALITY_HIGH), Mix(Mix(x00, x10, wy), Mix(x01, x11, wy), wz));
    }
}

// The y coordinate 1.0 is a positive integer, so it sits in cell 1 with fraction 0 and the y blend
// returns the lower edge unchanged. The fraction is written 1.3 - 1.0 because that double differs
// from the literal 0.3 in its last bits.
TEST(NoiseLattice, WeightsOfTheQualities) {
  // Along one cell edge of 2-D value noise the result is v0 + (v1 - v0) s(t).
  Dbl t = 1.3 - 1.0, v0 = ValueTable[Index(1, 1, 0, 3)], v1 = ValueTable[Index(2, 1, 0, 3)];
  EXPECT_EQ(CoherentNoise2D(1.3, 1.0, 3, QUALITY_FAST_LOW), Mix(v0, v1, t));
  EXPECT_EQ(CoherentNoise2D(1.3, 1.0, 3, QUALITY_FAST_MEDIUM), Mix(v0, v1, t * t * (3.0 - 2.0 * t)));
  EXPECT_EQ(CoherentNoise2D(1.3, 1.0, 3, QUALITY_FAST_HIGH), Mix(v0, v1, Quintic(t)));
}

// Values on both sides of the known range are tried, so neither a large number nor a negative one
// may select another kernel or weight.
TEST(NoiseLattice, UnknownQualitiesActAsFastLow) {
  for (Int quality : {6, 7, 100, -1, INT_MIN})
    for (Dbl x : {-3.7, 0.2, 11.45}) {
      EXPECT_EQ(CoherentNoise1D(x, 4, quality), CoherentNoise1D(x, 4, QUALITY_FAST_LOW));
      EXPECT_EQ(CoherentNoise2D(x, 1.5 - x, 4, quality), CoherentNoise2D(x, 1.5 - x, 4, QUALITY_FAST_LOW));
      EXPECT_EQ(CoherentNoise3D(x, 0.5, -x, 4, quality), CoherentNoise3D(x, 0.5, -x, 4, QUALITY_FAST_LOW));
    }
}

TEST(NoiseLattice, BoundedEverywhereIncludingFoldedCoordinates) {
  // Folding -1.5e9 gives 2368709120, a lattice coordinate beyond 32 bits: it must hash by its low
  // 32 bits (as -1926258176) and keep its fraction in (0, 1].
  for (Int quality = QUALITY_FAST_LOW; quality <= QUALITY_FAST_HIGH; quality++)
    EXPECT_EQ(CoherentNoise2D(2368709120.25, 0.5, 7, quality), CoherentNoise2D(-1926258175.75, 0.5, 7, quality));
  // Traced through the fold: -1500000000 mod 2^30 is 647483648, and twice that plus 1073741824 is
  // 2368709120.
  EXPECT_EQ(WrapCoordinate(-1.5e9), 2368709120.0);

  // A fixed start value makes each run draw the same points, so a failure repeats. The state wraps
  // in unsigned arithmetic, and next() lies in [0, 1).
  UInt state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return Dbl(state) / 4294967296.0;
  };
  // Odd rounds take x from [0, 3 * 2^30 + 1), which covers the furthest reach of the fold; even
  // rounds stay within 100 of the origin. A draw of k / 2^32 makes big equal 0.75 * k, whose
  // fraction is a multiple of a quarter, so a second draw is added to get finer positions inside
  // the cell. The loop counter doubles as the seed.
  for (Int i = 0; i < 2000; i++) {
    Dbl big = 3.0 * Two30 * next(), x = i % 2 ? big + next() : (next() - 0.5) * 200, y = (next() - 0.5) * 200,
        z = (next() - 0.5) * 200;
    // One-dimensional noise is left out because its gradient corners contain the whole coordinate
    // and have no fixed bound.
    for (Int quality = QUALITY_LOW; quality <= QUALITY_FAST_HIGH; quality++) {
      // Corner values are at most sqrt(2) or sqrt(3) (gradients) or 0.7 (values), and blending
      // with weights in [0, 1] keeps them there, up to rounding.
      Dbl limit2 = (quality <= QUALITY_HIGH ? std::sqrt(2.0) : 0.7) + 1e-12;
      Dbl limit3 = (quality <= QUALITY_HIGH ? std::sqrt(3.0) : 0.7) + 1e-12;
      EXPECT_LE(std::fabs(CoherentNoise2D(x, y, i, quality)), limit2) << x << " " << y;
      EXPECT_LE(std::fabs(CoherentNoise3D(x, y, z, i, quality)), limit3) << x << " " << y << " " << z;
    }
  }
  // A single NaN coordinate has to reach the result even when the others are ordinary, for
  // gradient and value noise alike.
  EXPECT_TRUE(std::isnan(CoherentNoise2D(DblNaN, 0.5, 0, QUALITY_MEDIUM)));
  EXPECT_TRUE(std::isnan(CoherentNoise3D(0.5, 0.5, DblNaN, 0, QUALITY_FAST_MEDIUM)));
}

// ----------------------------------------------------------------------------------------------
// Octave sums

TEST(NoiseOctaves, TableHasSuccessiveSeedsAndGeometricSteps) {
  OctaveEntry table[6];
  FillOctaves(table, 6, 1.5, 2.0, 0.5, 10);
  Dbl f = 1.5, a = 1.0;
  // The running products can be compared exactly because the factors 2 and 0.5 change only the
  // exponent. Entry 3 has frequency 12, amplitude 0.125 and seed 13.
  for (Int i = 0; i < 6; i++) {
    EXPECT_EQ(table[i].seed, 10 + i);
    EXPECT_EQ(table[i].frequency, f);
    EXPECT_EQ(table[i].amplitude, a);
    f *= 2.0;
    a *= 0.5;
  }
  EXPECT_EQ(table[3].seed, 13);

  FillOctaves(table, 3, 1.0, 2.0, 0.5, INT_MAX);  // the seed wraps around, never overflows
  EXPECT_EQ(table[1].seed, INT_MIN);
  EXPECT_EQ(table[2].seed, INT_MIN + 1);
}

// The test is a signed comparison, so negative qualities keep the full scale although the kernels
// treat them as value noise. Halving a double is exact, which is why 1.06 can be expected as a
// literal.
TEST(NoiseOctaves, ScaleIsHalvedForQualitiesAbove2) {
  EXPECT_EQ(OctaveScale(2.12, QUALITY_HIGH), 2.12);
  EXPECT_EQ(OctaveScale(2.12, QUALITY_FAST_LOW), 1.06);
  EXPECT_EQ(OctaveScale(2.12, 7), 1.06);
  EXPECT_EQ(OctaveScale(2.12, -1), 2.12);
  EXPECT_EQ(OctaveScale(2.12, INT_MIN), 2.12);
}

TEST(NoiseOctaves, SumsFoldTheOctavesInOrder) {
  auto table = Octaves(5, 10);
  const Dbl reach = OctaveReach(table.data(), 5);
  for (Int quality : {QUALITY_LOW, QUALITY_MEDIUM, QUALITY_FAST_HIGH}) {
    Dbl x = 0.37, y = -1.91, z = 2.6, scale = OctaveScale(DefaultScale, quality);
    // Perlin sums start at 0 and billow sums at 0.5; these are also the results when there are no
    // octaves.
    Dbl perlin[3] = {0, 0, 0}, billow[3] = {0.5, 0.5, 0.5};
    for (auto &o : table) {
      Dbl n[3] = {CoherentNoise1D(x * o.frequency, o.seed, quality) * scale,
                  CoherentNoise2D(x * o.frequency, y * o.frequency, o.seed, quality) * scale,
                  CoherentNoise3D(x * o.frequency, y * o.frequency, z * o.frequency, o.seed, quality) * scale};
      // Each octave is added to the running total in table order, since rounding depends on that
      // order. Billow folds the scaled noise with 2|n| - 1, so noise of 0 contributes minus the
      // amplitude and noise of 0.5 or -0.5 contributes nothing.
      for (Int d = 0; d < 3; d++) {
        perlin[d] = o.amplitude * n[d] + perlin[d];
        billow[d] = (2.0 * std::fabs(n[d]) - 1.0) * o.amplitude + billow[d];
      }
    }
    EXPECT_EQ(PerlinSum<1>(table.data(), 5, quality, scale, reach, GenPoint(x)), perlin[0]);
    EXPECT_EQ(PerlinSum<2>(table.data(), 5, quality, scale, reach, GenPoint(x, y)), perlin[1]);
    EXPECT_EQ(PerlinSum<3>(table.data(), 5, quality, scale, reach, GenPoint(x, y, z)), perlin[2]);
    EXPECT_EQ(BillowSum<1>(table.data(), 5, quality, scale, reach, GenPoint(x)), billow[0]);
    EXPECT_EQ(BillowSum<2>(table.data(), 5, quality, scale, reach, GenPoint(x, y)), billow[1]);
    EXPECT_EQ(BillowSum<3>(table.data(), 5, quality, scale, reach, GenPoint(x, y, z)), billow[2]);
  }
  // Octave 3 of seed 10 is lattice noise of seed 13 at eight times the frequency and 1/8 the amplitude.
  EXPECT_EQ(PerlinSum<2>(&table[3], 1, QUALITY_MEDIUM, 1.0, OctaveReach(&table[3], 1), GenPoint(0.3, 0.4)),
            0.125 * CoherentNoise2D(0.3 * 8, 0.4 * 8, 13, QUALITY_MEDIUM));
}

// At the origin the cell is -1 with fraction 1, so the blend ends on lattice point 0, where the
// gradient offset is zero; a + (0 - a) is exactly 0 for any a. Billow then gives 0.5 - 1.96875 =
// -1.46875, exact because the terms are sums of powers of two. This holds for gradient qualities
// only, as value noise reads a table entry there. The seed INT_MAX makes the octave seeds wrap.
TEST(NoiseOctaves, OriginGivesZeroAndBillowFloor) {
  for (Int seed : {0, 1, -7, 123456, INT_MAX, INT_MIN}) {
    auto table = Octaves(6, seed);
    const Dbl reach = OctaveReach(table.data(), 6);
    for (Int quality = QUALITY_LOW; quality <= QUALITY_HIGH; quality++) {
      Dbl scale = OctaveScale(DefaultScale, quality);
      EXPECT_EQ(PerlinSum<1>(table.data(), 6, quality, scale, reach, GenPoint(0.0)), 0.0);
      EXPECT_EQ(PerlinSum<2>(table.data(), 6, quality, scale, reach, GenPoint(0.0, 0.0)), 0.0);
      EXPECT_EQ(PerlinSum<3>(table.data(), 6, quality, scale, reach, GenPoint(0.0, 0.0, 0.0)), 0.0);
      EXPECT_EQ(BillowSum<1>(table.data(), 6, quality, scale, reach, GenPoint(0.0)), -1.46875);
      EXPECT_EQ(BillowSum<2>(table.data(), 6, quality, scale, reach, GenPoint(0.0, 0.0)), -1.46875);
      EXPECT_EQ(BillowSum<3>(table.data(), 6, quality, scale, reach, GenPoint(0.0, 0.0, 0.0)), -1.46875);
    }
  }
}

// A null table is allowed when the count is 0, so the sums must not touch the first entry before
// testing the count. The casts give the braced list one type together with the 9.
TEST(NoiseOctaves, NoOctavesGiveTheStartValue) {
  for (Int quality : {Int(QUALITY_LOW), Int(QUALITY_FAST_HIGH), 9})
    for (Dbl x : {0.0, -3.25, 1e9}) {
      EXPECT_EQ(PerlinSum<1>(nullptr, 0, quality, DefaultScale, 0.0, GenPoint(x)), 0.0);
      EXPECT_EQ(PerlinSum<2>(nullptr, 0, quality, DefaultScale, 0.0, GenPoint(x, 2.5)), 0.0);
      EXPECT_EQ(PerlinSum<3>(nullptr, 0, quality, DefaultScale, 0.0, GenPoint(x, 2.5, -x)), 0.0);
      EXPECT_EQ(BillowSum<1>(nullptr, 0, quality, DefaultScale, 0.0, GenPoint(x)), 0.5);
      EXPECT_EQ(BillowSum<2>(nullptr, 0, quality, DefaultScale, 0.0, GenPoint(x, 2.5)), 0.5);
      EXPECT_EQ(BillowSum<3>(nullptr, 0, quality, DefaultScale, 0.0, GenPoint(x, 2.5, -x)), 0.5);
    }
}

// A positive integer point has fraction 0 in its own cell, and doubling the frequency keeps it an
// integer, so an octave reduces to one table entry. Point 200 in octave 5 reads corner 6400. Zero
// or negative points would not do: they take fraction 1, where a + (b - a) may round.
TEST(NoiseOctaves, FastMediumAtPositiveIntegerPointsSumsValueTableEntries) {
  const Int points[][3] = {{1, 1, 1}, {5, 3, 8}, {200, 17, 1}};
  for (auto &p : points)
    for (Int seed : {0, 77}) {
      auto table = Octaves(6, seed);
      Dbl scale = OctaveScale(DefaultScale, QUALITY_FAST_MEDIUM), reach = OctaveReach(table.data(), 6);
      // The expected sums below use the literal 1.06, so they are meaningful only if the scale is
      // exactly that.
      ASSERT_EQ(scale, 1.06);
      Dbl expected[3] = {0, 0, 0};
      for (Int i = 0; i < 6; i++) {
        Long f = Long(1) << i;
        Dbl a = table[i].amplitude;
        expected[0] = a * (ValueTable[Index(p[0] * f, 0, 0, seed + i)] * 1.06) + expected[0];
        expected[1] = a * (ValueTable[Index(p[0] * f, p[1] * f, 0, seed + i)] * 1.06) + expected[1];
        expected[2] = a * (ValueTable[Index(p[0] * f, p[1] * f, p[2] * f, seed + i)] * 1.06) + expected[2];
      }
      EXPECT_EQ(PerlinSum<1>(table.data(), 6, QUALITY_FAST_MEDIUM, scale, reach, GenPoint(p[0])), expected[0]);
      EXPECT_EQ(PerlinSum<2>(table.data(), 6, QUALITY_FAST_MEDIUM, scale, reach, GenPoint(p[0], p[1])), expected[1]);
      EXPECT_EQ(PerlinSum<3>(table.data(), 6, QUALITY_FAST_MEDIUM, scale, reach, GenPoint(p[0], p[1], p[2])), expected[2]);
    }
}

TEST(NoiseOctaves, UnknownQualitiesAreLinearValueNoise) {
  auto table = Octaves(6, 3);
  const Dbl x = 1.7, y = -2.2, reach = OctaveReach(table.data(), 6);
  // 7 halves the scale like the value-noise qualities; -1 keeps it.
  EXPECT_EQ(PerlinSum<2>(table.data(), 6, 7, OctaveScale(DefaultScale, 7), reach, GenPoint(x, y)),
            PerlinSum<2>(table.data(), 6, QUALITY_FAST_LOW, 1.06, reach, GenPoint(x, y)));
  // The kernel and the scale are chosen separately: -1 runs the linear value kernel but with the
  // unhalved 2.12, so the reference call passes that scale by hand.
  EXPECT_EQ(PerlinSum<2>(table.data(), 6, -1, OctaveScale(DefaultScale, -1), reach, GenPoint(x, y)),
            PerlinSum<2>(table.data(), 6, QUALITY_FAST_LOW, 2.12, reach, GenPoint(x, y)));
  EXPECT_EQ(BillowSum<3>(table.data(), 6, -1, OctaveScale(DefaultScale, -1), reach, GenPoint(x, y, 0.5)),
            BillowSum<3>(table.data(), 6, QUALITY_FAST_LOW, 2.12, reach, GenPoint(x, y, 0.5)));
}

TEST(NoiseOctaves, CoordinatesAreWrappedAfterTheFrequency) {
  // Seed 4, frequency 2, amplitude 1. With a scale of 1 and a single octave the Perlin sum is the
  // bare noise value, so it can be compared with a direct kernel call at the folded coordinate.
  const OctaveEntry octave = {4, 2.0, 1.0};
  const Dbl reach = OctaveReach(&octave, 1);
  for (Int quality : {QUALITY_LOW, QUALITY_FAST_MEDIUM}) {
    // 2^29 * 2 reaches 2^30 and folds to -2^30; 536870912.75 * 2 = 1073741825.5 folds to -1073741822.
    EXPECT_EQ(PerlinSum<1>(&octave, 1, quality, 1.0, reach, GenPoint(536870912.0)), CoherentNoise1D(-Two30, 4, quality));
    EXPECT_EQ(PerlinSum<2>(&octave, 1, quality, 1.0, reach, GenPoint(536870912.75, 0.25)),
              CoherentNoise2D(-1073741822.0, 0.5, 4, quality));
    EXPECT_EQ(PerlinSum<3>(&octave, 1, quality, 1.0, reach, GenPoint(0.25, -536870912.75, 0.125)),
              CoherentNoise3D(0.5, WrapCoordinate(-1073741825.5), 0.25, 4, quality));
  }
}

// ----------------------------------------------------------------------------------------------
// Frozen results: a 64 x 64 grid per dimension and quality, for the raw noise and both sums.

namespace {
struct GridSums {
  ULong raw, perlin, billow;
};

// The results depend on the sample positions, the raw seed 7 and the octave seeds 3 to 8; changing
// any of them invalidates the frozen table below. Both sums use the same octave table and scale.
GridSums GridChecksums(Int dims, Int quality) {
  BitChecksum raw, perlin, billow;
  auto table = Octaves(6, 3);
  Dbl scale = OctaveScale(DefaultScale, quality);
  for (Int j = 0; j < 64; j++)
    for (Int i = 0; i < 64; i++) {
      // The grid spans about -10.3 to 13.1 in x and -7.9 to 10.3 in y, so cells on both sides of
      // zero are sampled. In three dimensions z is tied to x and y, which samples a tilted plane
      // instead of a full volume.
      Dbl x = -10.3 + 0.3713 * i, y = -7.9 + 0.2891 * j, z = 0.61 * x - 0.37 * y + 0.123;
      if (dims == 1) {
        // One dimension ignores the grid shape and walks 4096 steps along a line, from -150.7 to
        // about 152.
        x = -150.7 + 0.07391 * (64 * j + i);
        raw.add(CoherentNoise1D(x, 7, quality));
        perlin.add(PerlinSum<1>(table.data(), 6, quality, scale, OctaveReach(table.data(), 6), GenPoint(x)));
        billow.add(BillowSum<1>(table.data(), 6, quality, scale, OctaveReach(table.data(), 6), GenPoint(x)));
      } else if (dims == 2) {
        raw.add(CoherentNoise2D(x, y, 7, quality));
        perlin.add(PerlinSum<2>(table.data(), 6, quality, scale, OctaveReach(table.data(), 6), GenPoint(x, y)));
        billow.add(BillowSum<2>(table.data(), 6, quality, scale, OctaveReach(table.data(), 6), GenPoint(x, y)));
      } else {
        raw.add(CoherentNoise3D(x, y, z, 7, quality));
        perlin.add(PerlinSum<3>(table.data(), 6, quality, scale, OctaveReach(table.data(), 6), GenPoint(x, y, z)));
        billow.add(BillowSum<3>(table.data(), 6, quality, scale, OctaveReach(table.data(), 6), GenPoint(x, y, z)));
      }
    }
  return {raw.h, perlin.h, billow.h};
}
}  // namespace

// Rows hold the dimension, the quality and the checksums of raw noise, Perlin sum and billow sum.
// Because they depend on exact results, a reordered addition or a fused multiply-add in a kernel
// can change them even when the noise looks the same.
TEST(NoiseGolden, GridChecksumsPerDimensionAndQuality) {
  const struct {
    Int dims, quality;
    GridSums sums;
  } golden[] = {
      {1, 0, {0x1eda45d49e23f825ull, 0xf65c019894116a27ull, 0x4a2792e71d17512full}},
      {1, 1, {0xf836b81804676746ull, 0xd4c9fecf50403a66ull, 0xceaf1835325d146full}},
      {1, 2, {0x932db558feab832aull, 0xa6de106592990413ull, 0x6bab5fe6b4d3abc6ull}},
      {1, 3, {0xdbc3f409814702a0ull, 0x6034b1d9cf9596a4ull, 0xfebacfdd203e2786ull}},
      {1, 4, {0x0a09dcc87342a05bull, 0xc3b812eafaa61052ull, 0xe8f28549727eb2e4ull}},
      {1, 5, {0xaf8c8b1b17e8e473ull, 0xdd7565b4669830f6ull, 0x79883ae363a0cf1bull}},
      {2, 0, {0x1d32bad8f7748b18ull, 0xa206e949f010f1a7ull, 0x6d9b7e78f00a6419ull}},
      {2, 1, {0x434af21286b8761full, 0xa43522de67947fc4ull, 0x604afc6b0ba3b849ull}},
      {2, 2, {0xfe0f5570f4ae2ee4ull, 0x208a7a710974440aull, 0x2ce733d9ba9d7584ull}},
      {2, 3, {0x0e16631f9f9cbb4cull, 0x104d8d9e299d9464ull, 0xde5e5673af031095ull}},
      {2, 4, {0x9c394caf1d0a2ff2ull, 0x146a112cde76303bull, 0x87f2702c8a0ca5f4ull}},
      {2, 5, {0x82270de6e44ad448ull, 0xc61ecc6719fa033cull, 0xfece8501e88aa3feull}},
      {3, 0, {0x733c4c553a4f3806ull, 0x465ca9a7dd16941full, 0xe3fc18c79137574full}},
      {3, 1, {0xdadfcf9207ddcae1ull, 0xfc302cd0aa069aa4ull, 0x190678003f4e7cd8ull}},
      {3, 2, {0xd20af3616d20096eull, 0x384c8aed929afa5dull, 0x49b4f4a7cc6b9c0full}},
      {3, 3, {0x3036977bff37a211ull, 0x88fcf2586bc9b8bbull, 0x297e695c870818d1ull}},
      {3, 4, {0x83f3c96c5ea79f89ull, 0x340f09156c6aa066ull, 0x61148b182ce64cf7ull}},
      {3, 5, {0x833532ec0edd21baull, 0x199249891ba7662eull, 0xea3232e126430bdaull}},
  };
  for (auto &g : golden) {
    GridSums got = GridChecksums(g.dims, g.quality);
    // Names the row for the three checks below, which otherwise report bare numbers. On a mismatch
    // they also print the computed checksum in hex, the notation used in the table.
    SCOPED_TRACE(testing::Message() << g.dims << "-D quality " << g.quality);
    EXPECT_EQ(got.raw, g.sums.raw) << std::hex << "raw 0x" << got.raw;
    EXPECT_EQ(got.perlin, g.sums.perlin) << std::hex << "perlin 0x" << got.perlin;
    EXPECT_EQ(got.billow, g.sums.billow) << std::hex << "billow 0x" << got.billow;
  }
}
