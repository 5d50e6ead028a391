#include "mesh/MatchPositions.h"

#include <gtest/gtest.h>

using namespace XN;

namespace {
struct MatchedPoint {
  Vec pos;
  Int rep;
  Int payload;  // further fields are neither read nor written
};

Memc<MatchedPoint> PointsAt(std::initializer_list<Vec> at) {
  Memc<MatchedPoint> points;
  for (const Vec &p : at) points.add({p, -7, 42});
  return points;
}

// Pairs of points 0.09 apart on every axis, one pair near each point of a unit lattice (pairs at
// least 0.2 apart), many straddling cell borders.
Memc<MatchedPoint> MatchPairsNearLattice() {
  Memc<MatchedPoint> points;
  UInt state = 99;
  auto next = [&]() {
    state = state * 1664525u + 1013904223u;
    return Flt(state >> 8) / Flt(1 << 24);
  };
  const Int pairs = 1000;
  for (Int i = 0; i < pairs; i++) {
    Vec p(Flt(i % 10) + 0.2f + next() * 0.6f, Flt(i / 10 % 10) + 0.2f + next() * 0.6f, Flt(i / 100) + 0.2f + next() * 0.6f);
    points.add({p, -1, 0});
    points.add({p + Vec(next() < 0.5f ? 0.09f : -0.09f, next() < 0.5f ? 0.09f : -0.09f, next() < 0.5f ? 0.09f : -0.09f), -1, 0});
  }
  return points;
}
const Box MatchPairsBox(Vec(-1, -1, -1), Vec(11, 11, 11));
}  // namespace

TEST(MatchPositions, ToleranceIsInclusive) {
  const Flt eps = 0.25f;  // exactly representable, so eps apart is exactly eps apart
  struct Case {
    const char *what;
    Vec second;
    Int reps;
  };
  const Case cases[] = {
      {"eps apart on x", Vec(1 + eps, 1, 1), 1},
      {"eps apart on every axis", Vec(1 + eps, 1 - eps, 1 + eps), 1},
      {"1.0001 eps apart", Vec(1 + eps * 1.0001f, 1, 1), 2},
      {"far", Vec(5, 5, 5), 2},
  };
  for (const Case &c : cases) {
    Memc<MatchedPoint> points = PointsAt({Vec(1, 1, 1), c.second});
    Box box(Vec(0, 0, 0), Vec(6, 6, 6));
    EXPECT_EQ(MatchPositions(Memp<MatchedPoint>(points), box, eps), c.reps) << c.what;
    EXPECT_EQ(points[0].rep, 0) << c.what;
    EXPECT_EQ(points[1].rep, c.reps == 1 ? 0 : 1) << c.what;
    EXPECT_EQ(points[1].payload, 42);
  }
}

TEST(MatchPositions, EdgeCases) {
  Memc<MatchedPoint> none;
  EXPECT_EQ(MatchPositions(Memp<MatchedPoint>(none), Box(Vec(0, 0, 0), Vec(1, 1, 1)), 0.1f), 0);

  // Three at one place: the lowest index of the cell stands for them.
  Memc<MatchedPoint> three = PointsAt({Vec(2, 2, 2), Vec(2, 2, 2), Vec(2, 2, 2)});
  EXPECT_EQ(MatchPositions(Memp<MatchedPoint>(three), Box(Vec(2, 2, 2), Vec(2, 2, 2)), 0.001f), 1);
  for (const MatchedPoint &p : three) EXPECT_EQ(p.rep, 0);

  // A point outside the box counts in the border cell and still matches there.
  Memc<MatchedPoint> outside;
  for (Int i = 0; i < 100; i++) outside.add({Vec(Flt(i), Flt(i % 10), 0), -1, 0});
  outside.add({Vec(-0.5f, 0, 0), -1, 0});
  outside.add({Vec(-0.6f, 0, 0), -1, 0});
  EXPECT_EQ(MatchPositions(Memp<MatchedPoint>(outside), Box(Vec(0, 0, 0), Vec(99, 9, 0)), 0.2f), 101);
  EXPECT_EQ(outside[101].rep, 100);
}

// A box thin on two axes gives one row of cells; the result is that of a grid over a full box.
TEST(MatchPositions, ThinBoxMatchesAsFullGrid) {
  Memc<MatchedPoint> row, full;
  for (Int i = 0; i < 400; i++) {
    Vec p(Flt(i / 2) * 0.5f + (i & 1) * 0.01f, 0, 0);  // pairs 0.01 apart, pairs 0.5 apart
    row.add({p, -1, 0});
    full.add({p, -1, 0});
  }
  Int in_row = MatchPositions(Memp<MatchedPoint>(row), Box(Vec(0, 0, 0), Vec(100, 0, 0)), 0.02f);
  Int in_full = MatchPositions(Memp<MatchedPoint>(full), Box(Vec(0, -50, -50), Vec(100, 50, 50)), 0.02f);
  EXPECT_EQ(in_row, 200);
  EXPECT_EQ(in_full, 200);
  for (Int i = 0; i < 400; i++) {
    EXPECT_EQ(row[i].rep, i & ~1) << i;
    EXPECT_EQ(full[i].rep, row[i].rep) << i;
  }
}

// Pairs of points 0.09 apart on every axis (tolerance 0.1), one pair near each point of a unit
// lattice (pairs at least 0.2 apart), many straddling cell borders: each pair is one group,
// whichever cells its members fall in.

TEST(MatchPositions, PairsAcrossCellBordersMatch) {
  Memc<MatchedPoint> points = MatchPairsNearLattice();
  const Int pairs = points.elms() / 2;
  Int groups = MatchPositions(Memp<MatchedPoint>(points), MatchPairsBox, 0.1f);
  Int together = 0;
  for (Int i = 0; i < pairs; i++) together += points[2 * i].rep == points[2 * i + 1].rep;
  EXPECT_EQ(together, pairs);
  EXPECT_EQ(groups, pairs);
}

// The records of a container in blocks are gathered and written back, and a working space kept
// from a larger match serves a smaller one: the same representatives as in one block with a
// space of its own.
TEST(MatchPositions, BlocksAndKeptSpaceGiveTheSameResult) {
  Memc<MatchedPoint> alone = MatchPairsNearLattice();
  const Int groups = MatchPositions(Memp<MatchedPoint>(alone), MatchPairsBox, 0.1f);

  Memc<MatchedPoint> larger = MatchPairsNearLattice(), kept;
  for (Int i = 0; i < 300; i++) kept.add(alone[i]);  // a prefix of the points: its own result
  Memc<MatchedPoint> prefix = kept;
  MatchPositionsSpace space;
  EXPECT_EQ(MatchPositions(Memp<MatchedPoint>(larger), MatchPairsBox, 0.1f, space), groups);
  EXPECT_EQ(MatchPositions(Memp<MatchedPoint>(kept), MatchPairsBox, 0.1f, space), MatchPositions(Memp<MatchedPoint>(prefix), MatchPairsBox, 0.1f));
  for (Int i = 0; i < kept.elms(); i++) EXPECT_EQ(kept[i].rep, prefix[i].rep) << i;

  Memb<MatchedPoint> blocks(7);
  for (const MatchedPoint &p : MatchPairsNearLattice()) blocks.add(p);
  EXPECT_EQ(MatchPositions(Memp<MatchedPoint>(blocks), MatchPairsBox, 0.1f, space), groups);
  for (Int i = 0; i < alone.elms(); i++) {
    EXPECT_EQ(blocks[i].rep, alone[i].rep) << i;
  }
}
