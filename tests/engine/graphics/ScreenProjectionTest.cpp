#include "graphics/ScreenProjection.h"

#include <gtest/gtest.h>

#include "graphics/ActiveCamera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "math/Vec.h"
#include "math/Vec2.h"

using namespace XN;

namespace {
class FixedProjector : public ScreenProjector {
 public:
  Bool posToScreen(const Vec &pos, Vec2 &screen) const override {
    screen = Vec2(pos.x + 100, pos.y + 200);
    return pos.z > 1;
  }
};

Bool IsIdentity(const Matrix &m) {
  return m.x == Vec(1, 0, 0) && m.y == Vec(0, 1, 0) && m.z == Vec(0, 0, 1) && m.pos == Vec(0, 0, 0);
}
}  // namespace

TEST(ScreenProjection, UsesTheInstalledProjector) {
  FixedProjector projector;
  UseScreenProjector(&projector);
  Vec2 screen(0, 0);
  EXPECT_TRUE(PosToScreen(Vec(1, 2, 3), screen));
  EXPECT_EQ(screen, Vec2(101, 202));
  EXPECT_FALSE(PosToScreen(Vec(5, 6, 0.5f), screen));
  EXPECT_EQ(screen, Vec2(105, 206));  // written also for a point behind
  UseScreenProjector(nullptr);
}

TEST(ScreenProjection, WithoutProjectorNoPointIsOnScreen) {
  UseScreenProjector(nullptr);
  Vec2 screen(7, 8);
  EXPECT_FALSE(PosToScreen(Vec(0, 0, 10), screen));
  EXPECT_EQ(screen, Vec2(0, 0));
}

TEST(ScreenProjection, CameraAndDrawingMatricesStartAsIdentity) {
  EXPECT_TRUE(IsIdentity(ActiveCamera));
  EXPECT_TRUE(IsIdentity(ObjMatrix));
  EXPECT_TRUE(IsIdentity(D.viewMatrix));
}
