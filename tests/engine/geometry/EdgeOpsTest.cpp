#include "geometry/EdgeOps.h"

#include <gtest/gtest.h>

#include "math/Matrix.h"
#include "math/MatrixD.h"

using namespace XN;

TEST(EdgeOps, TransformsApplyToBothEnds) {
  const Matrix m(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(10, 20, 30));  // a quarter turn about z, moved
  const Edge e{{Vec(1, 0, 0), Vec(0, 2, 3)}};
  Edge t = e * m;
  EXPECT_EQ(t.p[0], Vec(10, 21, 30));
  EXPECT_EQ(t.p[1], Vec(8, 20, 33));
  Edge in_place = e;
  in_place *= static_cast<const Matrix3 &>(m);
  EXPECT_EQ(in_place.p[1], Vec(-2, 0, 3));
  // 2-D segments use the x and y parts of the axes and the position.
  Edge2 flat = Edge2{{Vec2(1, 0), Vec2(0, 2)}} * m;
  EXPECT_EQ(flat.p[0], Vec2(10, 21));
  EXPECT_EQ(flat.p[1], Vec2(8, 20));
  EdgeD twin{{VecD(1, 0, 0), VecD(0, 2, 3)}};
  twin *= MatrixD(m);
  EXPECT_EQ(twin.p[1], VecD(8, 20, 33));
}

TEST(EdgeOps, ScalingAndTranslation) {
  const Edge e{{Vec(1, 2, 4), Vec(-2, 0, 8)}};
  Edge s = e * 2.0f;
  EXPECT_EQ(s.p[1], Vec(-4, 0, 16));
  s = e * Vec(1, 2, 0.5f);
  EXPECT_EQ(s.p[0], Vec(1, 4, 2));
  s = e / Vec(1, 2, 4);
  EXPECT_EQ(s.p[1], Vec(-2, 0, 2));
  s = e / 4.0f;
  EXPECT_EQ(s.p[0], Vec(0.25f, 0.5f, 1));
  s = e + Vec(1, 1, 1);
  EXPECT_EQ(s.p[1], Vec(-1, 1, 9));
  s = e - Vec(1, 2, 4);
  EXPECT_EQ(s.p[0], Vec(0, 0, 0));
  EdgeD2 d = EdgeD2{{VecD2(3, 6), VecD2(9, 12)}} / 3.0;
  EXPECT_EQ(d.p[1], VecD2(3, 4));
  d = d * 0.5 - VecD2(1, 1);
  EXPECT_EQ(d.p[0], VecD2(-0.5, 0));
}

TEST(EdgeOps, DivExpressesTheSegmentInTheFramesSpace) {
  const Matrix m(Vec(2, 0, 0), Vec(0, 0, 4), Vec(0, -1, 0), Vec(1, 1, 1));  // scaled axes
  const Edge local{{Vec(1, 2, 3), Vec(-1, 0, 0.5f)}};
  Edge e = local * m;
  e.div(m, false);
  EXPECT_EQ(e.p[0], local.p[0]);
  EXPECT_EQ(e.p[1], local.p[1]);
  // normalized: only the dot products with the axes.
  e = local * m;
  e.div(m, true);
  EXPECT_EQ(e.p[0], Vec(4, 32, 3));
  // The Matrix3 form leaves the position out.
  Edge r{{Vec(2, 0, 0), Vec(0, 0, 8)}};
  r.div(static_cast<const Matrix3 &>(m), false);
  EXPECT_EQ(r.p[0], Vec(1, 0, 0));
  EXPECT_EQ(r.p[1], Vec(0, 2, 0));
}
