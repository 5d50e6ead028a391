/*
 * Draws triangles and quads, filled and as outlines, and checks the primitive, vertex count and
 * vertex order that a RecordingVtxInd receives. Float and double shapes must give the same float
 * vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Quad.h"
#include "geometry/Tri.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
using FaceCalls = std::vector<std::string>;
// A list of one entry, so comparing with it also proves that the shape went out in a single batch.
FaceCalls Batch(const std::string &primitive, Int count) { return {primitive + " " + std::to_string(count) + " 255,0,0,255"}; }
}  // namespace

TEST(FaceDraw, TrianglesFilledOrAsOutline) {
  const Tri2 flat(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1));
  RecordingVtxInd filled;
  flat.draw(RED, true);
  EXPECT_EQ(filled.batches, Batch("tris", 3));
  EXPECT_EQ(filled.drawn, (std::vector<Vec2>{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}));

  RecordingVtxInd outline;
  TriD2(flat).draw(RED, false);
  EXPECT_EQ(outline.batches, Batch("linestrip", 4));
  EXPECT_EQ(outline.drawn, (std::vector<Vec2>{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(0, 0)}));  // closed at p0

  RecordingVtxInd spatial;
  const Tri t = Tri().set(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 0));
  t.draw(RED, false);
  TriD(t).draw(RED, true);
  // Both draws land in one list: four outline vertices, closed at p[0], then the three filled
  // ones.
  EXPECT_EQ(spatial.drawn3D, (std::vector<Vec>{t.p[0], t.p[1], t.p[2], t.p[0], t.p[0], t.p[1], t.p[2]}));
}

TEST(FaceDraw, QuadsFilledAsStripOrAsOutline) {
  const Quad2 flat{{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}};
  RecordingVtxInd filled;
  flat.draw(RED, true);
  EXPECT_EQ(filled.batches, Batch("strip", 4));
  // The corners run round the quad, but a strip needs the last two swapped (0, 1, 3, 2), or its
  // two triangles would overlap.
  EXPECT_EQ(filled.drawn, (std::vector<Vec2>{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}));

  RecordingVtxInd outline;
  Quad().set(Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)).draw(RED, false);
  EXPECT_EQ(outline.batches, Batch("linestrip", 5));
  EXPECT_EQ(outline.drawn3D, (std::vector<Vec>{Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(0, 0, 0)}));
}

