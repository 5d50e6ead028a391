#include <gtest/gtest.h>

#include <algorithm>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "support/ExactText.h"

using namespace XN;
using XNTest::MemoryDeviceScope;
using XNTest::RendererTargetsScope;

namespace {
Bool SameRectI(const RectI &a, const RectI &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

// The pool's order: width, height, type, samples.
Bool PoolSorted() {
  Memx<ImageRT> &pool = Renderer.rtPool();
  for (Int i = 1; i < pool.elms(); i++) {
    const ImageRT &a = pool[i - 1], &b = pool[i];
    Int ka[4] = {a.size().x, a.size().y, a.type(), a.samples()}, kb[4] = {b.size().x, b.size().y, b.type(), b.samples()};
    if (!std::lexicographical_compare(ka, ka + 4, kb, kb + 4) && !std::equal(ka, ka + 4, kb)) return false;
  }
  return true;
}

TEST(RenderTargetPool, HeldTargetsAreDistinctAndFreedOnesComeBack) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  ImageRTPtr a, b;
  ASSERT_TRUE(a.find(64, 32, RT_RGBA));
  ASSERT_TRUE(b.find(64, 32, RT_RGBA));
  EXPECT_NE(a.data(), b.data());
  EXPECT_EQ(a->users, 1);
  EXPECT_EQ(a->type(), IMAGE_B8G8R8A8);
  EXPECT_EQ(a->mode(), IMAGE_RT);
  ImageRT *first = a.data(), *second = b.data();
  a.clear();
  b.clear();
  EXPECT_EQ(first->users, 0);
  ImageRTPtr c;
  ASSERT_TRUE(c.find(64, 32, RT_RGBA));
  EXPECT_TRUE(c.data() == first || c.data() == second);
  EXPECT_EQ(Renderer.rtPool().elms(), 2);
  // The search hint of a reference finds its own entry again.
  ImageRTPtr hinted(c);
  EXPECT_EQ(c->users, 2);
  hinted.clear();
  c.clear();
  ASSERT_TRUE(c.find(64, 32, RT_RGBA));
  EXPECT_EQ(c->users, 1);

  // Assigning the held target changes nothing; another one moves the reference.
  ImageRTPtr d = c;
  EXPECT_EQ(c->users, 2);
  d = c;
  d = c.data();
  EXPECT_EQ(c->users, 2);
  ImageRTPtr other;
  ASSERT_TRUE(other.find(64, 32, RT_RGBA));
  d = other;
  EXPECT_EQ(c->users, 1);
  EXPECT_EQ(other->users, 2);
}

TEST(RenderTargetPool, EntriesStaySortedBySizeTypeAndSamples) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  struct Request {
    Int w, h, rt_type;
    Byte samples;
  } requests[] = {{64, 32, RT_RGBA, 1}, {16, 16, RT_F32, 1}, {64, 16, RT_RGBA, 1}, {16, 16, RT_DS, 1}, {64, 32, RT_RGBA, 4},
                  {16, 16, RT_F32, 1},  {8, 128, RT_ONE, 1}, {64, 32, RT_RGBA, 1}, {16, 16, RT_RGB, 1}};
  ImageRTPtr held[9];
  for (Int i = 0; i < 9; i++) {
    ASSERT_TRUE(held[i].find(requests[i].w, requests[i].h, requests[i].rt_type, requests[i].samples)) << i;
    EXPECT_EQ(held[i]->samples(), requests[i].samples);
  }
  EXPECT_EQ(Renderer.rtPool().elms(), 9);
  EXPECT_TRUE(PoolSorted());
  // Types: depth as a depth texture, "ONE" as A8, "RGB" as R10G10B10A2.
  EXPECT_EQ(held[3]->type(), IMAGE_INTZ);
  EXPECT_EQ(held[3]->mode(), IMAGE_MODE_DEPTH_TEXTURE);
  EXPECT_EQ(held[6]->type(), IMAGE_A8);
  EXPECT_EQ(held[8]->type(), IMAGE_R10G10B10A2);
  // A multisampled depth request takes a depth-stencil surface (depth textures have one sample).
  ImageRTPtr ds;
  ASSERT_TRUE(ds.find(16, 16, RT_DS, 4));
  EXPECT_EQ(ds->mode(), IMAGE_MODE_DEPTH_SURFACE);
}

TEST(RenderTargetPool, RefusedFormatsMoveToTheEndOfTheirList) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  scope.device.refuse(IMAGE_F16_3);
  ImageRTDesc desc(32, 32, RT_RGB_F);
  ImageRTPtr a;
  ASSERT_TRUE(a.find(desc));
  EXPECT_EQ(desc.type, IMAGE_F16_4);
  EXPECT_EQ(a->type(), IMAGE_F16_4);
  const Byte rotated[8] = {IMAGE_F16_4, IMAGE_R10G10B10A2, IMAGE_B8G8R8A8, 0, 0, 0, 0, IMAGE_F16_3};
  EXPECT_TRUE(std::equal(rotated, rotated + 8, Renderer.rtCandidates[0][RT_RGB_F]));
  EXPECT_EQ(Renderer.rtCreated[0][IMAGE_F16_3], 1);
  EXPECT_EQ(Renderer.rtCreated[0][IMAGE_F16_4], 2);
  // The multisample class has lists of its own.
  EXPECT_EQ(Renderer.rtCandidates[1][RT_RGB_F][0], IMAGE_F16_3);
  // Later requests start with the format that works, though the device would now take F16_3.
  scope.device.refuse(IMAGE_F16_3, false);
  ImageRTDesc later(8, 8, RT_RGB_F);
  ImageRTPtr b;
  ASSERT_TRUE(b.find(later));
  EXPECT_EQ(later.type, IMAGE_F16_4);

  // A format that failed for one purpose is passed over for another: "RGBA_F" starts with F16_4.
  scope.device.refuse(IMAGE_F16_3);
  scope.device.refuse(IMAGE_F16_4);
  Renderer.rtCandidatesReset();
  ImageRTDesc fresh(48, 48, RT_RGB_F);  // a size the pool has no entry of
  ASSERT_TRUE(a.find(fresh));
  EXPECT_EQ(fresh.type, IMAGE_R10G10B10A2);
  ImageRTDesc rgba_f(48, 48, RT_RGBA_F);
  ASSERT_TRUE(a.find(rgba_f));
  EXPECT_EQ(rgba_f.type, IMAGE_B8G8R8A8);
}

TEST(RenderTargetPool, RequestsNoFormatCanSatisfyFail) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  scope.device.refuse(IMAGE_B8G8R8A8);
  ImageRTPtr a;
  EXPECT_FALSE(a.find(64, 32, RT_RGBA));
  EXPECT_FALSE(a);
  EXPECT_EQ(Renderer.rtCandidates[0][RT_RGBA][0], 0);
  // Out of the enumeration, or empty.
  EXPECT_FALSE(a.find(64, 32, RT_NUM));
  EXPECT_FALSE(a.find(0, 32, RT_F32));
  EXPECT_EQ(Renderer.rtCreated[0][IMAGE_F32], 0);  // an empty request tries no format
  EXPECT_EQ(Renderer.rtPool().elms(), 0);
  EXPECT_EXIT(a.get(64, 32, RT_RGBA, 1), testing::ExitedWithCode(255),
              XNTest::ExactLine("Can't create Render Target 64x32 RGBA, samples:1"));
  EXPECT_EXIT(a.get(7, 3, RT_RGBA, 8), testing::ExitedWithCode(255),
              XNTest::ExactLine("Can't create Render Target 7x3 RGBA, samples:8"));
}

TEST(RenderTargetPool, DepthFollowsTheMainDepthWhenItFits) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  ASSERT_TRUE(Renderer.mainDepth.createEx(32, 16, 1, IMAGE_INTZ, IMAGE_MODE_DEPTH_TEXTURE, 1, 1, 0));
  ImageRTPtr ds;
  ds.getDS(32, 16);
  EXPECT_EQ(ds.data(), &Renderer.mainDepth);
  EXPECT_EQ(Renderer.mainDepth.users, 1);
  ds.getDS(32, 16, 2);  // other samples: from the pool
  EXPECT_NE(ds.data(), &Renderer.mainDepth);
  EXPECT_EQ(Renderer.mainDepth.users, 0);
  // The main-depth reference, when it fits.
  ImageRTPtr pooled;
  ASSERT_TRUE(pooled.find(8, 8, RT_DS));
  Renderer.mainDepthRef = pooled;
  ds.getDS(8, 8);
  EXPECT_EQ(ds.data(), pooled.data());
  Renderer.mainDepthRef.clear();
}

TEST(RenderTargetPool, ReleaseCleanAndDelete) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  ImageRTPtr kept;
  ASSERT_TRUE(kept.find(16, 16, RT_RGBA));
  ASSERT_TRUE(Renderer.color.find(16, 16, RT_RGBA));
  ASSERT_TRUE(Renderer.effect[0].find(16, 16, RT_RGBA));
  ASSERT_TRUE(Renderer.fade.find(32, 16, RT_RGBA));
  ImageRTPtr loose;
  ASSERT_TRUE(loose.find(8, 8, RT_F32));
  loose.clear();
  EXPECT_EQ(Renderer.rtPool().elms(), 5);
  // rtClean: the frame slots go (the fade capture and screen-effect targets stay), then every
  // entry without users.
  Renderer.rtClean();
  EXPECT_FALSE(Renderer.color);
  EXPECT_TRUE(Renderer.effect[0] && Renderer.fade);
  EXPECT_EQ(Renderer.rtPool().elms(), 3);
  EXPECT_TRUE(PoolSorted());
  kept.clear();
  Renderer.rtDel();
  EXPECT_FALSE(Renderer.effect[0] || Renderer.fade);
  EXPECT_EQ(Renderer.rtPool().elms(), 0);
}

TEST(RenderTargetPool, CreateMakesTheMainShadowAndLuminanceTargets) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  Byte model = D.shaderModel;
  D.shaderModel = SM_GL;
  scope.device.setBackBuffer(40, 30, IMAGE_R8G8B8A8);
  Renderer.shadowMapSize = 100;
  ASSERT_TRUE(Renderer.rtCreate());
  EXPECT_EQ(Renderer.mainColor.size().x, 40);
  EXPECT_EQ(Renderer.mainDepth.type(), IMAGE_INTZ);
  EXPECT_EQ(Renderer.mainDepth.mode(), IMAGE_MODE_DEPTH_TEXTURE);
  EXPECT_FALSE(Renderer.mainDepthIs16());
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  EXPECT_EQ(Renderer.curDepth, &Renderer.mainDepth);
  EXPECT_EQ(scope.device.target(0), Renderer.mainColor.hw());
  EXPECT_TRUE(Renderer.resolution.x == 40 && Renderer.resolution.y == 30);
  // Below shader model 3: an F32 cube with a D24X8 depth-stencil of its size.
  EXPECT_EQ(Renderer.shadowMap.mode(), IMAGE_MODE_CUBE_RT);
  EXPECT_EQ(Renderer.shadowMap.type(), IMAGE_F32);
  EXPECT_EQ(Renderer.shadowMap.size().x, 100);
  EXPECT_EQ(Renderer.shadowTarget.type(), IMAGE_D24X8);
  EXPECT_EQ(Renderer.shadowTarget.mode(), IMAGE_MODE_DEPTH_SURFACE);
  EXPECT_EQ(Renderer.shadowMapSizeActual, 100);
  EXPECT_EQ(Renderer.cloudShadow.type(), IMAGE_A8);
  EXPECT_EQ(Renderer.cloudShadow.mode(), IMAGE_MODE_CUBE_RT);
  EXPECT_EQ(Renderer.lum[0].type(), IMAGE_F32);
  EXPECT_EQ(Renderer.lum[1].size().x, 1);
  // The conversion seam of the render states is the renderer's.
  ASSERT_TRUE(D.screenToTargetPixels);
  EXPECT_TRUE(SameRectI(D.screenToTargetPixels(Rect({-1, -1}, {1, 1})), RectI({0, 0}, {40, 30})));

  // Shader model 3: an atlas of 2 x 3 depth maps with a NULL colour target beside it.
  D.shaderModel = SM_3;
  Renderer.shadowTargetsCreate();
  EXPECT_EQ(Renderer.shadowMap.mode(), IMAGE_MODE_DEPTH_STENCIL_TEXTURE);
  EXPECT_EQ(Renderer.shadowMap.type(), IMAGE_D32);
  EXPECT_TRUE(Renderer.shadowMap.size().x == 200 && Renderer.shadowMap.size().y == 300);
  EXPECT_EQ(Renderer.shadowTarget.type(), IMAGE_NULL);
  // No shadow map at all: shadows off.
  scope.device.refuse(IMAGE_D32);
  scope.device.refuse(IMAGE_D24X8);
  scope.device.refuse(IMAGE_D24S8);
  Renderer.shadowTargetsCreate();
  EXPECT_FALSE(Renderer.shadowMap.hw());
  EXPECT_EQ(Renderer.shadowMode, 0);
  EXPECT_EQ(Renderer.shadowMapSizeActual, 0);

  // No depth format at all: false.
  for (IMAGE_TYPE type : {IMAGE_INTZ, IMAGE_RAWZ, IMAGE_DF24}) scope.device.refuse(type);
  EXPECT_FALSE(Renderer.rtCreate());
  D.shaderModel = model;
}

TEST(RenderTargetPool, ScreenPixelConversions) {
  RendererTargetsScope targets;
  D.w = 1.5f, D.h = 1;
  Renderer.resolution = {300, 200};
  EXPECT_TRUE(SameRectI(Renderer.screenToPixel(Rect({-1.5f, -1}, {1.5f, 1})), RectI({0, 0}, {300, 200})));
  struct Case {
    Rect screen;
    RectI pixels;
    Rect pixelsF;
  } cases[] = {
      {Rect({0, 0}, {1.5f, 1}), RectI({150, 0}, {300, 100}), Rect({150, 0}, {300, 100})},
      {Rect({-1.5f, -1}, {-1.0f, -0.5f}), RectI({0, 150}, {50, 200}), Rect({0, 150}, {50, 200})},
      // Exactly half a pixel rounds down (the bias); a little more rounds up.
      {Rect({-1.495f, 0.995f}, {-1.485f, 1}), RectI({0, 0}, {1, 0}), Rect({0.5f, 0}, {1.5f, 0.5f})},
  };
  for (const Case &c : cases) {
    RectI p = Renderer.screenToPixel(c.screen);
    Rect f = Renderer.screenToPixelF(c.screen);
    EXPECT_TRUE(SameRectI(p, c.pixels)) << p.min.x << " " << p.min.y << " " << p.max.x << " " << p.max.y;
    EXPECT_NEAR(f.min.x, c.pixelsF.min.x, 1e-3f);
    EXPECT_NEAR(f.min.y, c.pixelsF.min.y, 1e-3f);
    EXPECT_NEAR(f.max.x, c.pixelsF.max.x, 1e-3f);
    EXPECT_NEAR(f.max.y, c.pixelsF.max.y, 1e-3f);
    Rect back = Renderer.pixelToScreen(c.pixels);
    Rect again = Renderer.pixelToScreen(Renderer.screenToPixel(back));
    EXPECT_NEAR(back.min.x, again.min.x, 1e-5f);
    EXPECT_NEAR(back.max.y, again.max.y, 1e-5f);
  }
  Rect quarter = Renderer.pixelToScreen(RectI({150, 0}, {300, 100}));
  EXPECT_FLOAT_EQ(quarter.min.x, 0);
  EXPECT_FLOAT_EQ(quarter.min.y, 0);
  EXPECT_FLOAT_EQ(quarter.max.x, 1.5f);
  EXPECT_FLOAT_EQ(quarter.max.y, 1);
  Vec2 size = Renderer.screenToPixelSize(Vec2(0.3f, 0.5f));
  EXPECT_FLOAT_EQ(size.x, 30);
  EXPECT_FLOAT_EQ(size.y, 50);
}
}  // namespace
