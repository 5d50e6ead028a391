/*
 * Checks whether segments meet a box, and where a moving point first meets one. Each table row is
 * written in the unit box's frame and run twice, first as it stands and then carried by a matrix
 * to an oriented box. The matrix turns and shifts without scaling, so hits and fractions stay the
 * same and just the positions need converting.
 */
#include "geometry/BoxSweep.h"

#include <gtest/gtest.h>

#include "engine/geometry/SweepTesting.h"

using namespace XN;

namespace {
const Box UnitCube(Vec(0, 0, 0), Vec(1, 1, 1));
// The unit box turned a quarter about y and moved: local p lies at p*matrix.
const OBox TurnedUnitCube{UnitCube, Matrix(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(5, 1, 2))};
}  // namespace

TEST(BoxSweep, SegmentsAgainstBoxes) {
  struct Case {
    const char *name;
    Edge edge;
    Bool cuts;
  };
  // The segment past a corner keeps x + z at 2.5 while the box reaches 2, so it misses although
  // its range overlaps the box on each axis alone.
  for (const Case &k : {
           Case{"inside", Edge{{Vec(0.2f, 0.2f, 0.2f), Vec(0.8f, 0.8f, 0.8f)}}, true},
           Case{"ending on a face", Edge{{Vec(-1, 0.5f, 0.5f), Vec(0, 0.5f, 0.5f)}}, true},
           Case{"through two x faces", Edge{{Vec(-1, 0.5f, 0.5f), Vec(2, 0.5f, 0.5f)}}, true},
           Case{"through two z faces", Edge{{Vec(0.5f, 0.5f, 3), Vec(0.5f, 0.5f, -1)}}, true},
           Case{"slanted in through a y face", Edge{{Vec(-0.2f, 2, 0.5f), Vec(1.8f, -2, 0.5f)}}, true},
           Case{"along an edge of the box", Edge{{Vec(-1, 1, 1), Vec(2, 1, 1)}}, true},
           Case{"beside it", Edge{{Vec(-1, 1.5f, 0.5f), Vec(2, 1.5f, 0.5f)}}, false},
           Case{"short of it on its line", Edge{{Vec(-3, 0.5f, 0.5f), Vec(-1, 0.5f, 0.5f)}}, false},
           Case{"past a corner", Edge{{Vec(-1, 0.5f, 3.5f), Vec(3.5f, 0.5f, -1)}}, false},
       }) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Cuts(k.edge, UnitCube), k.cuts);
    const Matrix &m = TurnedUnitCube.matrix;
    EXPECT_EQ(Cuts(Edge{{k.edge.p[0] * m, k.edge.p[1] * m}}, TurnedUnitCube), k.cuts);
  }
}

TEST(BoxSweep, PointsAgainstBoxes) {
  struct Case {
    const char *name;
    // The point travels from start to start + move; frac is the share of move covered at the first
    // contact.
    Vec start, move;
    Bool hit;
    Flt frac;
    Vec pos;
  };
  // In the row that misses the x face, x reaches 0 at fraction 0.2, but y is still 1.6 there; y
  // reaches 1 at 0.5, where x is 0.3.
  for (const Case &k : {
           Case{"from inside", Vec(0.5f, 0.25f, 0.5f), Vec(3, 0, 0), true, 0, Vec(0.5f, 0.25f, 0.5f)},
           Case{"stopping short", Vec(-3, 0.5f, 0.5f), Vec(1, 0, 0), false, 0, Vec()},
           Case{"reaching the face exactly", Vec(-1, 0.5f, 0.5f), Vec(1, 0, 0), true, 1, Vec(0, 0.5f, 0.5f)},
           Case{"moving away", Vec(-1, 0.5f, 0.5f), Vec(-1, 0, 0), false, 0, Vec()},
           Case{"halfway", Vec(-1, 0.5f, 0.5f), Vec(2, 0, 0), true, 0.5f, Vec(0, 0.5f, 0.5f)},
           Case{"from above", Vec(0.5f, 3, 0.5f), Vec(0, -4, 0), true, 0.5f, Vec(0.5f, 1, 0.5f)},
           Case{"the x face missed, the y face met", Vec(-0.2f, 2, 0.5f), Vec(1, -2, 0), true, 0.5f, Vec(0.3f, 1, 0.5f)},
           Case{"beside it", Vec(-1, 1.5f, 0.5f), Vec(3, 0, 0), false, 0, Vec()},
           Case{"not moving outside", Vec(-1, 0.5f, 0.5f), Vec(0, 0, 0), false, 0, Vec()},
       }) {
    SCOPED_TRACE(k.name);
    XNTest::ExpectSweep([&](Flt *frac, Vec *pos) { return Sweep(k.start, k.move, UnitCube, frac, pos); }, k.hit, k.frac, k.pos, Vec(9, 9, 9));
    const Matrix &m = TurnedUnitCube.matrix;
    // A move is a direction, so it takes the axes alone; the full matrix would add its position to
    // it.
    const Matrix3 &axes = m;
    XNTest::ExpectSweep([&](Flt *frac, Vec *pos) { return Sweep(k.start * m, k.move * axes, TurnedUnitCube, frac, pos); }, k.hit, k.frac,
                        k.pos * m, Vec(9, 9, 9), 1e-5);
  }
}
