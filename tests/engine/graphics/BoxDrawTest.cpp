/*
 * Checks the outlines and faces drawn for Box, OBox and OrientP against the primitives a
 * RecordingVtxInd collects. The boxes are tested for batch size, face winding and edge order, with
 * toCorners supplying the expected points. Corner numbers act as bit sums, 1 for the upper x, 2
 * for the upper y and 4 for the upper z, so two corners that differ by 4 share an edge along z.
 */
#include <gtest/gtest.h>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Box.h"
#include "math/Orient.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
// One orange batch of the primitive kind with that many vertices.
std::vector<std::string> ShapeBatch(const char *kind, Int vertices) { return {std::string(kind) + " " + std::to_string(vertices) + " 255,128,0,255"}; }
// The axis a segment runs along (0, 1, 2), or -1 when it runs along none.
Int EdgeAxis(const Vec &a, const Vec &b) {
  // Exact comparison with zero works because the ends of a box edge share their other two
  // coordinates. A diagonal has fewer than two zeros and a zero-length segment has three, so both
  // give -1.
  Vec d = b - a;
  Int zeros = (d.x == 0) + (d.y == 0) + (d.z == 0);
  return zeros != 2 ? -1 : d.x != 0 ? 0 : d.y != 0 ? 1 : 2;
}
}  // namespace

TEST(BoxDraw, FacesOutwardOrTwelveEdges) {
  const Box b(Vec(-1, 0, 2), Vec(3, 1, 5));
  const Vec center = (b.min + b.max) * 0.5f;
  {
    RecordingVtxInd device;
    b.draw(ORANGE, true);
    EXPECT_EQ(device.batches, ShapeBatch("quads", 24));
    ASSERT_EQ(device.quads.size(), 6u);
    Vec c[8];
    b.toCorners(c);
    EXPECT_EQ(device.quads[0], (std::vector<Vec>{c[7], c[6], c[4], c[5]}));  // the +z face first
    for (const auto &q : device.quads) {
      // The cross product of two consecutive edges gives the side the winding faces, and a
      // positive dot product with the offset from the box's centre means outward.
      Vec normal = Cross(q[1] - q[0], q[2] - q[1]), face_center = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
      EXPECT_GT(Dot(normal, face_center - center), 0);
    }
  }
  RecordingVtxInd device;
  b.draw(ORANGE, false);
  EXPECT_EQ(device.batches, ShapeBatch("lines", 24));
  ASSERT_EQ(device.lines.size(), 12u);
  // Edges come in groups of four, along x, then y, then z. The oriented box below uses a different
  // order.
  for (size_t i = 0; i < 12; i++) EXPECT_EQ(EdgeAxis(device.lines[i][0], device.lines[i][1]), Int(i / 4)) << i;
}

TEST(BoxDraw, OrientedBoxWorldCorners) {
  // The matrix takes the x, y and z axes and then the position, so the local corner (1, 2, 3)
  // lands at (13, 2, -1).
  OBox o{Box(Vec(0, 0, 0), Vec(1, 2, 3)), Matrix(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(10, 0, 0))};
  Vec c[8];
  o.toCorners(c);
  {
    RecordingVtxInd device;
    o.draw(ORANGE, true);
    EXPECT_EQ(device.batches, ShapeBatch("quads", 24));
    EXPECT_EQ(device.quads[5], (std::vector<Vec>{c[0], c[1], c[5], c[4]}));
  }
  // The edges along the local z, then x, then y.
  RecordingVtxInd device;
  o.draw(ORANGE, false);
  EXPECT_EQ(device.batches, ShapeBatch("lines", 24));
  EXPECT_EQ(device.lines[0], (std::vector<Vec>{c[3], c[7]}));
  EXPECT_EQ(device.lines[4], (std::vector<Vec>{c[6], c[7]}));
  EXPECT_EQ(device.lines[11], (std::vector<Vec>{c[0], c[2]}));
  const Int world_axis[3] = {0, 2, 1};  // local z is world x, local x world -z
  for (size_t i = 0; i < 12; i++) EXPECT_EQ(EdgeAxis(device.lines[i][0], device.lines[i][1]), world_axis[i / 4]) << i;
}

TEST(OrientDraw, UprightTriangleAndArrowHead) {
  RecordingVtxInd device;
  // At size 10 the upright line reaches 10 along the second vector, the triangle's base is 0.8 to
  // either side along the first, and the arrow head has its tip 3 ahead and its ends 1 to either
  // side.
  OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(1, 2, 3)).draw(ORANGE, 10);
  EXPECT_EQ(device.batches, ShapeBatch("lines", 10));
  const Vec pos(1, 2, 3), up(1, 12, 3), fwd(1, 2, 6);
  const std::vector<std::vector<Vec>> want{{pos, up}, {Vec(1, 2, 2.2f), up}, {Vec(1, 2, 3.8f), up}, {Vec(2, 2, 3), fwd}, {Vec(0, 2, 3), fwd}};
  ASSERT_EQ(device.lines.size(), want.size());
  for (size_t i = 0; i < want.size(); i++)
    for (size_t e = 0; e < 2; e++) {
      EXPECT_NEAR(device.lines[i][e].x, want[i][e].x, 1e-5f) << i;
      EXPECT_NEAR(device.lines[i][e].y, want[i][e].y, 1e-5f) << i;
      EXPECT_NEAR(device.lines[i][e].z, want[i][e].z, 1e-5f) << i;
    }
}
