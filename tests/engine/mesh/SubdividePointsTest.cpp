#include <gtest/gtest.h>

#include <vector>

#include "memory/Memc.h"
#include "memory/Meml.h"
#include "mesh/SubdividePoints.h"

using namespace XN;

namespace {
std::vector<Vec> Subdivided(const std::vector<Vec> &src) {
  Memc<Vec> dest;
  dest.New() = Vec(9, 9, 9);  // replaced whole
  SubdividePoints(Memp<Vec>(src.data(), Int(src.size())), Memp<Vec>(dest));
  return std::vector<Vec>(dest.data(), dest.data() + dest.elms());
}
}  // namespace

// Midpoints between the points, inner points (P[i-1] + 6 P[i] + P[i+1]) / 8, ends kept; none,
// one and two points.
TEST(SubdividePoints, MidpointsAndSmoothedInnerPoints) {
  struct Case {
    std::vector<Vec> src, dest;
  };
  const Case cases[] = {
      {{Vec(0, 0, 0), Vec(2, 0, 0), Vec(4, 4, 0)}, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0.5f, 0), Vec(3, 2, 0), Vec(4, 4, 0)}},
      {{}, {}},
      {{Vec(1, 2, 3)}, {Vec(1, 2, 3)}},
      {{Vec(1, 2, 3), Vec(3, 2, -1)}, {Vec(1, 2, 3), Vec(2, 2, 1), Vec(3, 2, -1)}},
      {{Vec(0, 0, 0), Vec(0, 8, 0), Vec(0, 0, 0), Vec(8, 0, 8)},
       {Vec(0, 0, 0), Vec(0, 4, 0), Vec(0, 6, 0), Vec(0, 4, 0), Vec(1, 1, 1), Vec(4, 0, 4), Vec(8, 0, 8)}},
  };
  for (const Case &c : cases) EXPECT_EQ(Subdivided(c.src), c.dest) << c.src.size();
  // Evenly spaced points on a line: the same line at half the spacing.
  std::vector<Vec> line, half;
  for (Int i = 0; i < 6; i++) line.push_back(Vec(-3, 1, 2) + Vec(2, -1, 4) * Flt(i));
  for (Int i = 0; i < 11; i++) half.push_back(Vec(-3, 1, 2) + Vec(1, -0.5f, 2) * Flt(i));
  EXPECT_EQ(Subdivided(line), half);
}

// Vertex records: every component blended as MeshVertex::avg does, the inner mid formed first;
// a list container as the destination.
TEST(SubdividePoints, VertexRecordsAverageEveryComponent) {
  MeshVertex src[3];
  for (Int i = 0; i < 3; i++) {
    src[i].position = Vec(Flt(4 * i), Flt(i * i * 4), 0);
    src[i].uv0 = Vec2(Flt(i), Flt(8 * i));
    src[i].size = Flt(16 * i);
    src[i].color = Color(Byte(40 * i), 200, Byte(100 - 20 * i), 255);
    src[i].normal = Vec(0, 0, 1);
  }
  Meml<MeshVertex> dest;
  SubdividePoints(Memp<MeshVertex>(src, 3), Memp<MeshVertex>(dest));
  ASSERT_EQ(dest.elms(), 5);
  MeshVertex mid01, mid12, inner;
  mid01.avg(src[0], src[1]);
  mid12.avg(src[1], src[2]);
  inner.avg(mid01, mid12);
  inner.avg(src[1], inner);
  const MeshVertex *want[5] = {&src[0], &mid01, &inner, &mid12, &src[2]};
  for (Int i = 0; i < 5; i++) {
    const MeshVertex &d = dest[i], &w = *want[i];
    EXPECT_EQ(d.position, w.position) << i;
    EXPECT_EQ(d.uv0, w.uv0) << i;
    EXPECT_EQ(d.size, w.size) << i;
    EXPECT_EQ(d.normal, w.normal) << i;
    EXPECT_EQ(d.color.r, w.color.r) << i;
    EXPECT_EQ(d.color.b, w.color.b) << i;
  }
  EXPECT_EQ(dest[2].position, Vec(4, 5, 0));  // (0 + 6*4 + 16) / 8 in y
  EXPECT_EQ(dest[2].uv0, Vec2(1, 8));
  EXPECT_EQ(dest[2].size, 16);
  EXPECT_EQ(dest[1].color.r, 20);
}
