#pragma once
// A screen projector for tests: a perspective camera looking along z through the drawing
// matrices. The screen point is (x/z, y/z) of the point in view space, in front beyond the
// display's near distance.
#include <gtest/gtest.h>

#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/ScreenProjection.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XNTest {
class PerspectiveProjector : public XN::ScreenProjector {
 public:
  XN::Bool posToScreen(const XN::Vec &pos, XN::Vec2 &screen) const override {
    XN::Vec v = pos * XN::ObjMatrix * XN::D.viewMatrix;
    screen = XN::Vec2(v.x / v.z, v.y / v.z);
    return v.z > XN::D.view.from;
  }
};

// A test fixture that draws through the perspective projector with the near plane at depth 1.
class PerspectiveView : public testing::Test {
 protected:
  void SetUp() override {
    XN::UseScreenProjector(&projector);
    XN::D.view.from = 1;
  }
  void TearDown() override {
    XN::UseScreenProjector(nullptr);
    XN::D.view.from = 0.05f;
  }

  PerspectiveProjector projector;
};
}  // namespace XNTest
