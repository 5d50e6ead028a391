// The cascade split, the cascade count per shader model and pipeline, the cube's face table,
// and the shadow mode without shadow targets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/Shadow.h"
#include "renderer/ShadowCube.h"

using namespace XN;

namespace {
TEST(ShadowSplit, CascadeSplitEndsAndFormula) {
  EXPECT_NEAR(CascadeSplit(1, 2), std::pow(0.5, 3.3) - 0.035 * 0.25 + 0.0175, 1e-6);
  EXPECT_NEAR(CascadeSplit(1, 2), 0.1103, 1e-4);
  for (Int n = 1; n <= 6; n++) {
    EXPECT_EQ(CascadeSplit(0, n), 0);
    EXPECT_EQ(CascadeSplit(n, n), 1);
  }
  // Six cascades: ends strictly increasing inside 0..1; out-of-range indices clamp.
  for (Int i = 1; i <= 6; i++) EXPECT_LT(CascadeSplit(i - 1, 6), CascadeSplit(i, 6)) << i;
  EXPECT_EQ(CascadeSplit(-3, 6), 0);
  EXPECT_EQ(CascadeSplit(9, 6), 1);
  EXPECT_EQ(CascadeSplit(1, 0), 1);
  // The application's split replaces the inner ones only.
  CascadeSplitOverride = [](Int i, Int n) { return Flt(i) / Flt(n); };
  EXPECT_FLOAT_EQ(CascadeSplit(1, 4), 0.25f);
  EXPECT_EQ(CascadeSplit(0, 4), 0);
  EXPECT_EQ(CascadeSplit(4, 4), 1);
  CascadeSplitOverride = nullptr;
}

TEST(ShadowSplit, MapCountByShaderModelAndPipeline) {
  Byte model = D.shaderModel;
  RENDER_PATH phase = Renderer.phase;
  struct Case {
    Byte model;
    RENDER_PATH phase;
    Int requested, count;
  };
  const Case cases[] = {
      {SM_GL, RT_DEFERRED, 6, 6}, {SM_GL, RT_FORWARD, 6, 6}, {SM_GL, RT_DEFERRED, 3, 3}, {SM_GL, RT_FORWARD, 3, 4},
      {SM_GL, RT_FORWARD, 1, 2},  {SM_GL, RT_FORWARD, 5, 6}, {SM_GL, RT_SIMPLE, 5, 5},   {SM_2, RT_DEFERRED, 6, 4},
      {SM_2, RT_FORWARD, 3, 4},   {SM_3, RT_DEFERRED, 6, 6}, {SM_GL, RT_DEFERRED, 0, 1},
  };
  for (const Case &c : cases) {
    D.shaderModel = c.model;
    Renderer.phase = c.phase;
    D.shadowMapNum(c.requested);
    EXPECT_EQ(ShadowMapCount(), c.count) << Int(c.model) << " " << Int(c.phase) << " " << c.requested;
  }
  D.shadowMapNum(6);
  D.shaderModel = model;
  Renderer.phase = phase;
}

// Each face is an orthonormal left-handed frame (right x up = forward) looking along its own
// axis; the cascades use every face once.
TEST(ShadowSplit, CubeFacesAreOrthonormalFramesAlongTheirAxes) {
  const Vec axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  Int used = 0;
  for (Int f = 0; f < 6; f++) {
    const ShadowCubeFace &c = ShadowCubeFaces[f];
    EXPECT_EQ(Dist(c.forward, axes[f]), 0) << f;
    EXPECT_EQ(Dist(Cross(c.right, c.up), c.forward), 0) << f;
    EXPECT_EQ(Dot(c.right, c.forward), 0) << f;
    used |= 1 << ShadowCascadeFaces[f];
    // A point of the face's view maps to the direction of its own pixel: forward at the centre,
    // right at clip x = 1, up at clip y = 1.
    Matrix4 t = ShadowFaceTransform(f, Vec2(2, 4), 0.5f);
    Vec4 p = t.x * 2 + t.y * 4 + t.z * 7 + t.pos;
    EXPECT_EQ(Dist(Vec(p.x, p.y, p.z), c.forward + c.right + c.up), 0) << f;
    EXPECT_FLOAT_EQ(p.w, 6.5f) << f;
  }
  EXPECT_EQ(used, 63);
}

TEST(ShadowSplit, NoShadowTargetMakesTheShadowModeReadZero) {
  XNTest::MemoryDeviceScope scope;
  XNTest::RendererTargetsScope targets;
  Byte model = D.shaderModel;
  D.shaderModel = SM_GL;
  scope.device.setBackBuffer(40, 30, IMAGE_R8G8B8A8);
  Renderer.shadowMapSize = 64;
  ASSERT_TRUE(Renderer.rtCreate());
  EXPECT_EQ(D.shadowMode(), 1);
  scope.device.refuse(IMAGE_F32);
  Renderer.shadowTargetsCreate();
  EXPECT_FALSE(Renderer.shadowMap.hw());
  EXPECT_EQ(D.shadowMode(), 0);
  D.shadowMode(2);
  EXPECT_EQ(D.shadowMode(), 0);
  // Every shadow builder then does nothing.
  Int cascades = -1;
  EXPECT_EQ(ShadowDir(Vec(0, -1, 0), true, &cascades), 0u);
  EXPECT_EQ(cascades, 0);
  EXPECT_EQ(ShadowPoint(5, Vec(0, 0, 0), true), 0u);
  Renderer.rtDel();
  EXPECT_EQ(D.shadowMode(), 2);
  D.shadowMode(1);
  D.shaderModel = model;
}
}  // namespace
