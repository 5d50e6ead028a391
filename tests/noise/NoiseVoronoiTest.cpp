/*
 * Checks the cell noise against a second, independent computation of it. Lattice gives each cell a
 * pseudo-random number, SeedPoint uses it to place one point per cell, and Neighbours lists the
 * candidates around a position, from which the tests find the nearest by brute force. The module
 * must return the number tied to that nearest point, multiplied by the displacement, plus a
 * distance term when enabled. Ties, zero settings, the saved record and the stop in one dimension
 * are covered too.
 */
#include "NoiseVoronoi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/Random.h"
#include "noise/NoiseTestSources.h"
#include "support/ExactText.h"
#include "support/NoiseEval.h"

using namespace XN;
using namespace noise;

namespace {
// The cells' numbers as the module defines them, written out here on their own: the value in
// (-1, 1] of the lattice position (x, y, z) (z unused in 2-D) for a seed.
Dbl Lattice(Int dims, Int x, Int y, Int z, Int seed) {
  // Unsigned arithmetic wraps, so negative cells and large products are well defined. The masks
  // keep 31 bits, as the division below expects.
  UInt n = 1619u * UInt(x) + 31337u * UInt(y) + (dims == 3 ? 6971u * UInt(z) : 0u) + 1013u * UInt(seed);
  n &= 0x7FFFFFFF;
  n ^= n >> 13;
  // At the origin with seed 0, n is 0 and m is 1376312589, which gives a value of about -0.2818.
  UInt m = (n * (n * n * 60493u + 19990303u) - 771171059u) & 0x7FFFFFFF;
  return 1.0 - m / 1073741824.0;
}

// The cell's index and its point, in coordinates already multiplied by the frequency.
struct Seed {
  Int cell[3];
  Dbl at[3];
};
// The seed point of a cell: the cell's corner moved by one lattice value per axis, axis d with
// seed + d.
Seed SeedPoint(Int dims, Int cx, Int cy, Int cz, Int seed) {
  Seed s{{cx, cy, cz}, {0, 0, 0}};
  // The shift lies in (-1, 1], so the point may leave its own cell, which is why the search has to
  // look two cells out. In 2-D at[2] stays 0.
  for (Int d = 0; d < dims; d++) s.at[d] = s.cell[d] + Lattice(dims, cx, cy, cz, seed + d);
  return s;
}
// Squared distance over the first dims axes; enough for comparing, and exact for simple fractions.
Dbl Dist2(Int dims, const Dbl *a, const Dbl *b) {
  Dbl sum = 0;
  for (Int d = 0; d < dims; d++) sum += (a[d] - b[d]) * (a[d] - b[d]);
  return sum;
}
// The value attached to a seed point: the lattice value of its floor position, with seed 0.
Dbl CellValue(Int dims, const Dbl *at) {
  // Uses the floor of the point, not the cell index: a point of cell 2 shifted by -0.4 sits at 1.6
  // and takes the value of position 1.
  return Lattice(dims, Int(std::floor(at[0])), Int(std::floor(at[1])), dims == 3 ? Int(std::floor(at[2])) : 0, 0);
}

Dbl Eval(Int dims, VoronoiModule &m, const Dbl *p) {
  return dims == 2 ? XNTest::Eval2D(m, p[0], p[1]) : XNTest::Eval3D(m, p[0], p[1], p[2]);
}

// The seed points of the 5^dims cells searched around the point p (frequency 1), in search
// order: x outermost.
std::vector<Seed> Neighbours(Int dims, const Dbl *p, Int seed) {
  Int base[3] = {0, 0, 0};
  // Differs from floor at zero and at negative whole numbers: 0 gives -1 and -2 gives -3, while
  // -1.5 gives -2 either way. The search window depends on this.
  for (Int d = 0; d < dims; d++) base[d] = p[d] > 0 ? Int(p[d]) : Int(p[d]) - 1;
  std::vector<Seed> out;
  for (Int i = -2; i <= 2; i++)
    for (Int j = -2; j <= 2; j++)
      for (Int k = (dims == 3 ? -2 : 0); k <= (dims == 3 ? 2 : 0); k++)
        out.push_back(SeedPoint(dims, base[0] + i, base[1] + j, base[2] + k, seed));
  return out;
}

// Square root of the dimension, indexed by dims; entries 0 and 1 are unused.
const Dbl Root[4] = {0, 0, 1.414213562373095, 1.7320508075688772};
}  // namespace

TEST(NoiseVoronoi, DefaultsAndAccessors) {
  VoronoiModule m;
  EXPECT_EQ(m.getType(), MODULE_VORONOI);
  EXPECT_EQ(m.getSourceCount(), 0u);
  EXPECT_EQ(m.getFrequency(), 1.0);
  EXPECT_EQ(m.getSeed(), 0);
  EXPECT_EQ(m.getDisplacement(), 1.0);
  EXPECT_FALSE(m.isDistanceEnabled());
  m.setFrequency(3);
  m.setSeed(-9);
  m.setDisplacement(0.5);
  m.enableDistance();
  EXPECT_EQ(m.getFrequency(), 3.0);
  EXPECT_EQ(m.getSeed(), -9);
  EXPECT_EQ(m.getDisplacement(), 0.5);
  EXPECT_TRUE(m.isDistanceEnabled());
  m.enableDistance(false);
  EXPECT_FALSE(m.isDistanceEnabled());
}

TEST(NoiseVoronoi, SeedPointGivesMinusOnePlusItsCellValue) {
  for (Int dims : {2, 3})
    for (Int seed : {0, 1, 77, -12345})
      for (Dbl frequency : {1.0, 0.5, 4.0}) {
        SCOPED_TRACE(testing::Message() << dims << "-D, seed " << seed << ", frequency " << frequency);
        VoronoiModule m;
        m.setSeed(seed);
        m.setFrequency(frequency);
        m.setDisplacement(0.75);
        // On a seed point the distance is 0, so the distance term shrinks to the constant -1.
        m.enableDistance();
        for (Int cx = -3; cx <= 3; cx += 2)
          for (Int cy = -2; cy <= 4; cy += 3) {
            Seed s = SeedPoint(dims, cx, cy, cx - cy, seed);
            // Undoes the frequency the module multiplies by. The frequencies are powers of two, so
            // the point is hit exactly and the distance is truly 0.
            Dbl p[3] = {s.at[0] / frequency, s.at[1] / frequency, s.at[2] / frequency};
            // The value of a Floor position does not depend on the seed: always seed 0.
            EXPECT_EQ(Eval(dims, m, p), -1.0 + 0.75 * CellValue(dims, s.at)) << cx << ", " << cy;
          }
      }
}

TEST(NoiseVoronoi, NearestSeedPointDecidesAgainstTheNeighbours) {
  // Fixed start values make the same 300 points per setting come up on each run.
  Random random(0x7E57, 0xCE11);
  for (Int dims : {2, 3})
    for (Int seed : {0, 5}) {
      SCOPED_TRACE(testing::Message() << dims << "-D, seed " << seed);
      VoronoiModule plain, far;
      plain.setSeed(seed);
      plain.setDisplacement(2);
      far.setSeed(seed);
      far.setDisplacement(2);
      far.enableDistance();
      for (Int n = 0; n < 300; n++) {
        Dbl p[3];
        // Spreads the number over -20 to 20; 2147483648, for example, gives 0. All three
        // coordinates are drawn in 2-D too, where the third is ignored.
        for (Dbl &v : p) v = Dbl(random.next()) / 4294967296.0 * 40 - 20;
        std::vector<Seed> seeds = Neighbours(dims, p, seed);
        const Seed *best = &seeds[0];
        Dbl best_d = Dist2(dims, p, best->at), second = 1e300;
        for (const Seed &s : seeds) {
          Dbl d = Dist2(dims, p, s.at);
          if (d < best_d) {
            // The former best is now the runner-up, so it has to be saved before it is
            // overwritten.
            second = best_d;
            best_d = d;
            best = &s;
          } else if (&s != best && d < second) {
            second = d;
          }
        }
        Dbl v = Eval(dims, plain, p);
        EXPECT_GT(v, -2.0);
        EXPECT_LE(v, 2.0);
        // Nearly equal distances may be decided either way by rounding, so the cell is compared
        // only when there is a clear winner.
        if (second - best_d > 1e-9) {
          EXPECT_EQ(v, 2 * CellValue(dims, best->at));
        }
        // Needs no such guard, since the smallest distance is the same whichever cell wins. A
        // distance of 0.5 in 2-D adds 0.5 * 1.4142 - 1, about -0.293.
        EXPECT_NEAR(Eval(dims, far, p) - v, std::sqrt(best_d) * Root[dims] - 1.0, 1e-12);
      }
    }
}

TEST(NoiseVoronoi, ConstantInsideEachCellWithoutDistance) {
  for (Int dims : {2, 3}) {
    VoronoiModule m;
    m.setSeed(3);
    for (Int c = -4; c <= 4; c++) {
      // The seed must be the one given to the module above, or the point belongs to other cells.
      Seed s = SeedPoint(dims, c, 2 * c, -c, 3);
      Dbl centre = Eval(dims, m, s.at);
      EXPECT_EQ(centre, CellValue(dims, s.at));
      for (Dbl dx : {-0.02, 0.0, 0.02})
        for (Dbl dy : {-0.02, 0.0, 0.02}) {
          // Steps of 0.02 stay inside the cell for the cells and seed chosen here; other choices
          // could put a border that close.
          Dbl q[3] = {s.at[0] + dx, s.at[1] + dy, s.at[2] - dx};
          EXPECT_EQ(Eval(dims, m, q), centre) << dims << "-D cell " << c;
        }
    }
  }
}

TEST(NoiseVoronoi, EqualDistancesGoToTheCellMetFirst) {
  for (Int dims : {2, 3}) {
    SCOPED_TRACE(dims);
    VoronoiModule m;
    Int found = 0;
    // Midpoints of neighbouring seed points are exactly as far from both (dyadic coordinates);
    // keep those where no other seed point is as near and the two cells' values differ.
    for (Int cx = -6; cx <= 6 && found < 6; cx++)
      for (Int cy = -6; cy <= 6 && found < 6; cy++)
        for (Int axis = 0; axis < dims; axis++) {
          // A step of one cell along the current axis. The second cell therefore comes later in
          // the search order, and the first must win the tie.
          Int ox = axis == 0, oy = axis == 1, oz = axis == 2;
          Seed a = SeedPoint(dims, cx, cy, 0, 0), b = SeedPoint(dims, cx + ox, cy + oy, oz, 0);
          Dbl mid[3];
          for (Int d = 0; d < 3; d++) mid[d] = (a.at[d] + b.at[d]) / 2;
          Dbl da = Dist2(dims, mid, a.at);
          // Equal values would hide which cell was chosen, and distances that are not exactly
          // equal are no tie.
          if (Dist2(dims, mid, b.at) != da || CellValue(dims, a.at) == CellValue(dims, b.at)) continue;
          bool alone = true;
          for (const Seed &s : Neighbours(dims, mid, 0)) {
            bool pair = (s.cell[0] == a.cell[0] && s.cell[1] == a.cell[1] && s.cell[2] == a.cell[2]) ||
                        (s.cell[0] == b.cell[0] && s.cell[1] == b.cell[1] && s.cell[2] == b.cell[2]);
            // A third point as near as the pair would make the outcome depend on more than their
            // order.
            if (!pair && Dist2(dims, mid, s.at) <= da) alone = false;
          }
          if (!alone) continue;
          found++;
          EXPECT_EQ(Eval(dims, m, mid), CellValue(dims, a.at)) << cx << ", " << cy << " axis " << axis;
        }
    // Makes sure enough ties were found, as the test would otherwise pass without checking
    // anything.
    EXPECT_GE(found, 3);
  }
}

TEST(NoiseVoronoi, SeedMovesTheBordersOnly) {
  VoronoiModule a, b;
  b.setSeed(1);
  Int differ = 0;
  for (Int i = 0; i < 50; i++) {
    Dbl x = -5 + i * 0.21, y = 3 - i * 0.13;
    differ += XNTest::Eval2D(a, x, y) != XNTest::Eval2D(b, x, y);
  }
  EXPECT_GT(differ, 0);
  // Every value either seed gives is the seed-0 value of some lattice position.
  Seed s0 = SeedPoint(2, 2, -1, 0, 0), s1 = SeedPoint(2, 2, -1, 0, 1);
  EXPECT_NE(s0.at[0], s1.at[0]);
  EXPECT_EQ(XNTest::Eval2D(a, s0.at[0], s0.at[1]), CellValue(2, s0.at));
  EXPECT_EQ(XNTest::Eval2D(b, s1.at[0], s1.at[1]), CellValue(2, s1.at));
}

TEST(NoiseVoronoi, ZeroDisplacementAndZeroFrequency) {
  VoronoiModule m;
  // Distance is off by default, so the result is the cell value times 0.
  m.setDisplacement(0);
  for (Dbl x : {-3.3, 0.0, 7.25}) {
    EXPECT_EQ(XNTest::Eval2D(m, x, 1 - x), 0.0);
    EXPECT_EQ(XNTest::Eval3D(m, x, 1 - x, x * 2), 0.0);
  }
  VoronoiModule flat;
  // Each point collapses to the origin, so the whole space lies in one cell.
  flat.setFrequency(0);
  Dbl first = XNTest::Eval3D(flat, 0, 0, 0);
  for (Dbl x : {-300.0, 0.5, 1e6}) EXPECT_EQ(XNTest::Eval3D(flat, x, -x, 3), first);
}

TEST(NoiseVoronoi, PayloadRoundTrip) {
  VoronoiModule m, back;
  m.setFrequency(0.3);
  m.setSeed(-77);
  m.setDisplacement(2.5);
  m.enableDistance();
  // The five letters appear as the 5 in the size below, which totals 31 bytes.
  m.mName = "Cells";
  XNTest::RoundTrip(m, back);
  EXPECT_EQ(back.getFrequency(), XNTest::F32(0.3));
  EXPECT_EQ(back.getSeed(), -77);
  EXPECT_EQ(back.getDisplacement(), 2.5);
  EXPECT_TRUE(back.isDistanceEnabled());
  File f;
  ASSERT_TRUE(f.writeMem());
  m.write(f);
  EXPECT_EQ(f.pos(), 4 + 1 + 5 + 4 + 4 + 4 + 4 + 4 + 1);  // common part, version, f32, i32, f32, byte
}

TEST(NoiseVoronoi, GoldenGrids) {
  VoronoiModule m;
  EXPECT_EQ(XNTest::GridChecksums(m, 6), (XNTest::GridSums{0, 0x2d5718eebc298baaull, 0x8cc04c223d0919cull}));
  // The second run adds the distance term and changes every other setting.
  m.enableDistance();
  m.setSeed(9);
  m.setFrequency(1.7);
  m.setDisplacement(0.4);
  EXPECT_EQ(XNTest::GridChecksums(m, 6), (XNTest::GridSums{0, 0xbf06a593ce5f5bdbull, 0x2cc91ae4dff502fcull}));
}

using NoiseVoronoiDeathTest = ::testing::Test;

TEST(NoiseVoronoiDeathTest, NoOneDimensionalCells) {
  VoronoiModule m;
  // Creating the element is enough to stop; no evaluation is needed. The pipeline is built inside
  // the statement, so it exists just in the child process.
  EXPECT_EXIT(
      {
        Pipeline1D pipe;
        m.createElement1D(pipe);
      },
      ::testing::ExitedWithCode(255),
      XNTest::ExactText("Pipeline1D Voronoi isn't implemented\nFile: \"noise/Source/NoiseVoronoi\"\nLine: "));
}
