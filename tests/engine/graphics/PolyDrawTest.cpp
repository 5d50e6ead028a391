#include <gtest/gtest.h>

#include "engine/graphics/ProjectedView.h"
#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Poly.h"
#include "geometry/PolyClip.h"
#include "math/Color.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
Memc<Vec> DrawnTriangle() {
  Memc<Vec> c;
  c.add(Vec(0, 0, 2)).add(Vec(1, 0, 2)).add(Vec(0, 1, 2));
  return c;
}
const Color EdgeColor(255, 0, 0, 255), VertexColor(0, 0, 255, 255), Clear(1, 2, 3, 0);
}  // namespace

TEST(PolyDraw, OutlineThenMarkers) {
  RecordingVtxInd device;
  DrawPoly2D(DrawnTriangle(), EdgeColor, VertexColor);
  EXPECT_EQ(device.batches, (std::vector<std::string>{"lines 6 255,0,0,255", "quads 12 0,0,255,255"}));
  EXPECT_NEAR(device.quads2D[0][1].x - device.quads2D[0][0].x, 0.014f, 1e-6f);  // markers of half-size 0.007
  // 0 to 2, then 2 to 1 and 1 to 0; markers from the last vertex.
  const std::vector<std::vector<Vec2>> lines = {{Vec2(0, 0), Vec2(0, 1)}, {Vec2(0, 1), Vec2(1, 0)}, {Vec2(1, 0), Vec2(0, 0)}};
  EXPECT_EQ(device.lines2D, lines);
  EXPECT_EQ(device.squares, (std::vector<Vec2>{Vec2(0, 1), Vec2(1, 0), Vec2(0, 0)}));

  // A transparent colour skips its part; one vertex draws a line to itself; nothing for none.
  RecordingVtxInd one;
  Memc<Vec> single;
  single.add(Vec(4, 5, 6));
  DrawPoly2D(single, EdgeColor, Clear);
  DrawPoly2D(Memc<Vec>(), EdgeColor, VertexColor);
  EXPECT_EQ(one.batches, (std::vector<std::string>{"lines 2 255,0,0,255"}));
  EXPECT_EQ(one.lines2D, (std::vector<std::vector<Vec2>>{{Vec2(4, 5), Vec2(4, 5)}}));
}

class PolyDraw3D : public XNTest::ProjectedView {};

TEST_F(PolyDraw3D, LinesInSpaceMarkersOnScreen) {
  RecordingVtxInd device;
  Memc<Vec> poly = DrawnTriangle();
  poly.add(Vec(0, 0, -1));  // behind the near plane: no marker
  DrawPoly(poly, EdgeColor, VertexColor);
  EXPECT_EQ(device.lines.size(), 4u);
  EXPECT_EQ(device.lines[0], (std::vector<Vec>{Vec(0, 0, 2), Vec(0, 0, -1)}));
  EXPECT_EQ(device.squares, (std::vector<Vec2>{Vec2(0, 0.5f), Vec2(0.5f, 0), Vec2(0, 0)}));

  // An index polygon: each edge and then its start corner, each its own batch.
  RecordingVtxInd indexed;
  Poly p;
  p.create(poly.data(), 0);
  p.vtxs.New() = {0, 0, 0};
  p.vtxs.New() = {1, 0, 0};
  p.draw(EdgeColor);
  p.draw2D(EdgeColor);
  EXPECT_EQ(indexed.drawn3D, (std::vector<Vec>{Vec(0, 0, 2), Vec(1, 0, 2), Vec(1, 0, 2), Vec(0, 0, 2)}));
  // 3-D markers at (0, 0) and (0.5, 0); then the 2-D lines and markers at x and y.
  ASSERT_EQ(indexed.drawn.size(), 2u * 4 + 2 * 2 + 2 * 4);
  EXPECT_EQ(indexed.drawn[8], Vec2(0, 0));
  EXPECT_EQ(indexed.drawn[9], Vec2(1, 0));
}
