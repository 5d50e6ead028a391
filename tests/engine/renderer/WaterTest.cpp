// The global Water on the memory display: its mode, the under-water strength, the plane's grid,
// and the preparation's under-water test and reflection requests (the plane's of priority 1
// against a water mesh's of priority 0).
#include <gtest/gtest.h>

#include <memory>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "geometry/Rect.h"
#include "renderer/Water.h"
#include "renderer/WaterMesh.h"
#include "support/MemoryDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
// The water meshes the render callback holds.
WaterMesh *CallbackMesh = nullptr;
void DrawWaterMesh() {
  if (Renderer.mode == RM_WATER && CallbackMesh) CallbackMesh->draw();
}

// A square lake of side 20 around the origin with its surface at height y.
void Lake(WaterMesh &w, Flt y) {
  MeshBase shape;
  shape.create(4, 0, 0, 1, VERTEX_POSITION);
  shape.position[0] = Vec(-10, y, -10), shape.position[1] = Vec(10, y, -10), shape.position[2] = Vec(10, y, 10), shape.position[3] = Vec(-10, y, 10);
  shape.quadVertices[0] = VecI4(0, 1, 2, 3);
  ASSERT_TRUE(w.create(shape, true, 5, nullptr));
}

class WaterTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    // The view of the tests that follow (its field of view drives the display's level-of-detail
    // factors) goes back at the end.
    saved_view_ = std::make_unique<XNTest::SavedView>(128, 128);
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {128, 128}), 0.1f, 100, &fov, FOV_Y);
    Renderer.reflectionRequested = false;
  }
  void TearDown() override {
    Water.draw = false;
    Water.mode(2);
    Renderer.callback = nullptr;
    CallbackMesh = nullptr;
    Renderer.reflectionRequested = false;
    Water.underMaterial = nullptr;
    Water.underStrength = 0;
    Camera().set();
    saved_view_.reset();
    MemoryDisplay::TearDown();
  }
  static void Look(const Vec &from, const Vec &at) { Camera().setFromAt(from, at).set(); }

  std::unique_ptr<XNTest::SavedView> saved_view_;
};

TEST_F(WaterTest, ModeClampsAndRefusesZeroWithoutFourTargets) {
  EXPECT_EQ(Water.mode(), 2);
  EXPECT_EQ(Water.mode(5).mode(), 2);
  EXPECT_EQ(Water.mode(1).mode(), 1);
  Byte targets = D.maxRenderTargets;
  D.maxRenderTargets = 2;
  EXPECT_EQ(Water.mode(0).mode(), 1);
  EXPECT_EQ(Water.mode(-3).mode(), 1);
  D.maxRenderTargets = 4;
  EXPECT_EQ(Water.mode(-3).mode(), 0);
  D.maxRenderTargets = targets;
}

TEST_F(WaterTest, UnderStrengthByTheCameraAboveThePlane) {
  Look(Vec(0, 0, 0), Vec(0, 0, 1));
  struct Case {
    Flt plane_y, strength;
  } cases[] = {{-0.2f, 0}, {-0.15f, 0.5f}, {-0.1f, 1}, {0.3f, 1}};
  for (const Case &c : cases) {
    Water.underMaterial = nullptr, Water.underStrength = 0;
    Water.setUnder(Plane{Vec(0, c.plane_y, 0), Vec(0, 1, 0)}, &Water);
    EXPECT_NEAR(Water.underStrength, c.strength, 1e-5f) << c.plane_y;
    EXPECT_EQ(Water.underMaterial, c.strength > 0 ? &Water : nullptr);
  }
  EXPECT_NEAR(Water.underPlane.pos.y, 0.3f + 0.2f, 1e-6f);  // moved by the near distance + 0.1
  WaterMtrl weaker;
  Water.underStrength = 0.6f;
  Water.setUnder(Plane{Vec(0, -0.15f, 0), Vec(0, 1, 0)}, &weaker);  // 0.5: not stronger
  EXPECT_EQ(Water.underMaterial, &Water);
}

TEST_F(WaterTest, GridReachesFarBeyondItsSquare) {
  Water.create();
  EXPECT_EQ(Water.grid.vtxs(), 80 * 130);
  EXPECT_EQ(Water.grid.triCount, 79 * 129 * 2);
  Water.del();
  EXPECT_EQ(Water.grid.vtxs(), 0);
}

TEST_F(WaterTest, PlaneRequestsItsReflectionFirst) {
  Look(Vec(0, 5, 0), Vec(0, 0, 20));
  WaterMesh lake;
  Lake(lake, 2);
  CallbackMesh = &lake;
  Renderer.callback = DrawWaterMesh;

  // Without the plane, the flat lake below the camera asks with priority 0.
  Water.prepare();
  EXPECT_FALSE(Water.planeVisible);
  ASSERT_TRUE(Renderer.reflectionRequested);
  EXPECT_EQ(Renderer.reflectionPriority, 0);
  EXPECT_EQ(Renderer.reflectionPos.y, 2);
  EXPECT_EQ(Renderer.reflectionShift, Water.reflectionShift);

  // The plane's request has priority 1: the lake's later one does not replace it.
  Renderer.reflectionRequested = false;
  Water.draw = true;
  Water.plane = Plane{Vec(0, -1, 0), Vec(0, 1, 0)};
  Water.prepare();
  EXPECT_TRUE(Water.planeVisible);
  ASSERT_TRUE(Renderer.reflectionRequested);
  EXPECT_EQ(Renderer.reflectionPriority, 1);
  EXPECT_EQ(Renderer.reflectionPos.y, -1);
  EXPECT_GT(Water.yMulAdd.x, 0);  // the plane covers part of the view's rows
  EXPECT_LE(Water.yMulAdd.x + Water.yMulAdd.y, 1 + 1e-5f);

  // No reflection wanted: nothing requested.
  Renderer.reflectionRequested = false;
  Water.reflection = false;
  Water.prepare();
  EXPECT_FALSE(Renderer.reflectionRequested);
  Water.reflection = true;
  Water.plane = Plane{Vec(0, 0, 0), Vec(0, 1, 0)};
}

TEST_F(WaterTest, CameraUnderALakeHidesThePlane) {
  Look(Vec(0, 1, 0), Vec(0, 1, 20));  // under the lake's surface at 2
  WaterMesh lake;
  Lake(lake, 2);
  CallbackMesh = &lake;
  Renderer.callback = DrawWaterMesh;
  Water.draw = true;
  Water.prepare();
  EXPECT_EQ(Water.underMaterial, &Water);
  EXPECT_EQ(Water.underStrength, 1);
  EXPECT_NEAR(Water.underPlane.pos.y, 2 + 0.2f, 1e-5f);
  EXPECT_FALSE(Water.planeVisible);
  EXPECT_FALSE(Renderer.reflectionRequested);

  Look(Vec(0, 3, 0), Vec(0, 3, 20));  // above it
  Water.prepare();
  EXPECT_EQ(Water.underMaterial, nullptr);
}
}  // namespace
