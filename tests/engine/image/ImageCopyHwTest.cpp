/*
 * Checks how screen rectangles become pixels and texture coordinates, and how the renderer binds
 * targets, clears viewports and draws one image into another. The tests work on the globals D and
 * Renderer, so each opens a RendererTargetsScope before touching them. Those that create device
 * images open a MemoryDeviceScope before that; as locals are destroyed in reverse order, the
 * images go while the device still exists. Results are read from the device's bindings, from
 * locked pixels or from the recorded vertices.
 */
#include <gtest/gtest.h>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "support/ColorWord.h"

using namespace XN;
using XNTest::Rgba;
using XNTest::MemoryDeviceScope;
using XNTest::RendererTargetsScope;

namespace {
Bool SameRect(const RectI &r, Int x0, Int y0, Int x1, Int y1) { return r.min.x == x0 && r.min.y == y0 && r.max.x == x1 && r.max.y == y1; }

TEST(ImageCopyHw, FitRectsFallOnPixelsOfTheSmallerImage) {
  RendererTargetsScope targets;
  Image wide, narrow;
  wide.create(1024, 512, 1, IMAGE_R8, IMAGE_MODE_MEMORY);
  narrow.create(256, 1024, 1, IMAGE_R8, IMAGE_MODE_MEMORY);
  RectI src, dest;
  // The left half of the screen: x 0..0.5, y 0..1 of the target.
  ImageFitRects(wide, narrow, src, dest, Rect({-1, -1}, {0, 1}));
  // Half of 256 columns is 128 and half of 1024 is 512; both heights are taken whole.
  EXPECT_TRUE(SameRect(dest, 0, 0, 128, 1024));
  EXPECT_TRUE(SameRect(src, 0, 0, 512, 512));
  // The top third: rounded on the smaller height (512), scaled to the larger one.
  ImageFitRects(wide, narrow, src, dest, Rect({-1, 1.0f / 3}, {1, 1}));
  EXPECT_EQ(src.min.y, 0);
  // The top third of 512 rows is 170.67, rounded to 171, and 171 x 1024 / 512 = 342. Rounding on
  // the larger height would give 341, which matches no whole row of the smaller image.
  EXPECT_EQ(src.max.y, 171);
  EXPECT_EQ(dest.max.y, 342);
}

TEST(ImageCopyHw, ScreenToUVAndToPixels) {
  RendererTargetsScope targets;
  // The screen now spans x -2..2 and y -1..1, so x = 1 lies at (1 + 2) / 4 = 0.75 and y = 0
  // halfway down.
  D.w = 2, D.h = 1;
  Rect uv = D.screenToUV(Rect({-2, 0}, {1, 1}));
  EXPECT_FLOAT_EQ(uv.min.x, 0);
  EXPECT_FLOAT_EQ(uv.max.x, 0.75f);
  EXPECT_FLOAT_EQ(uv.min.y, 0);  // the top edge (y = 1) first
  EXPECT_FLOAT_EQ(uv.max.y, 0.5f);
  Renderer.resolution = {400, 200};
  // The same rectangle in pixels: 0.75 x 400 = 300 and 0.5 x 200 = 100.
  EXPECT_TRUE(SameRect(Renderer.screenToPixel(Rect({-2, 0}, {1, 1})), 0, 0, 300, 100));
  // Half a pixel rounds down by the bias: 0.5 of a pixel minus 0.0001.
  EXPECT_TRUE(SameRect(Renderer.screenToPixel(Rect({-2 + 0.005f, -1}, {2, 1})), 0, 0, 400, 200));
}

TEST(ImageCopyHw, SetBindsOnChangeAndSetsTheViewport) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  Image a, b, texture;
  ImageRT depth;
  ASSERT_TRUE(a.createTry(8, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(b.createTry(8, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(depth.createTry(8, 4, 1, IMAGE_D24S8, IMAGE_MODE_DEPTH_SURFACE, 1, false));
  ASSERT_TRUE(texture.createTry(8, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));

  // With false as the last argument the viewport covers the whole target, whatever the view's
  // rectangle is; with true, further down, it follows that rectangle.
  Renderer.set(&a, &b, nullptr, nullptr, &depth, false);
  EXPECT_EQ(scope.device.target(0), a.hw());
  EXPECT_EQ(scope.device.target(1), b.hw());
  EXPECT_EQ(scope.device.depthTarget(), depth.hw());
  EXPECT_TRUE(Renderer.resolution.x == 8 && Renderer.resolution.y == 4);
  EXPECT_TRUE(SameRect(D.viewport, 0, 0, 8, 4));
  EXPECT_TRUE(Renderer.viewportFull);

  // The view's rectangle: the right half of the screen.
  D.view.full = false;
  D.viewRectScreen = Rect({0, -1}, {1, 1});
  Renderer.set(&a, &b, nullptr, nullptr, &depth, true);
  // Screen x 0..1 is the right half of 8 columns, 4..8.
  EXPECT_TRUE(SameRect(D.viewport, 4, 0, 8, 4));
  EXPECT_FALSE(Renderer.viewportFull);

  // A texture is no target: nothing changes.
  Renderer.set(&texture, nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(Renderer.curColor[0], &a);
  EXPECT_EQ(scope.device.target(0), a.hw());
  // Deleting a bound image unbinds its object from the device.
  b.del();
  EXPECT_EQ(scope.device.target(1), nullptr);
}

TEST(ImageCopyHw, ClearViewportOfThePartialViewKeepsTheRest) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  Image first, target;
  ASSERT_TRUE(first.createTry(4, 2, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(target.createTry(4, 2, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  Renderer.set(&first, nullptr, nullptr, nullptr, nullptr, false);
  D.view.full = false;
  D.viewRectScreen = Rect({-1, -1}, {0, 1});  // the left half
  // Another image is bound here, so the clear has to bind this one for a while and then put the
  // old one back.
  target.clearViewport(Vec4(1, 0, 0, 1), true);
  ASSERT_TRUE(target.lockRead());
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 4; x++) EXPECT_EQ(Rgba(target.color(x, y)), Rgba(x < 2 ? Color(255, 0, 0, 255) : Color(0, 0, 0, 0))) << x << "," << y;
  target.unlockRead();
  // The targets and the viewport choice of before are bound again.
  EXPECT_EQ(Renderer.curColor[0], &first);
  EXPECT_EQ(scope.device.target(0), first.hw());
  // The view is still partial, so a full viewport here means the earlier choice was restored and
  // not worked out again from the view.
  EXPECT_TRUE(Renderer.viewportFull);
  EXPECT_TRUE(SameRect(D.viewport, 0, 0, 4, 2));

  // A whole view clears the whole Image through the device's fill, binding nothing.
  D.view.full = true;
  target.clearViewport(Vec4(0, 0, 1, 1), false);
  ASSERT_TRUE(target.lockRead());
  EXPECT_EQ(Rgba(target.color(3, 1)), Rgba(Color(0, 0, 255, 255)));
  target.unlockRead();
  EXPECT_EQ(Renderer.curColor[0], &first);
}

TEST(ImageCopyHw, QuadCopyDrawsThePartsVerticesAndRestoresTheTargets) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  // Has to exist before the copy, since it records the vertices as they are drawn.
  XNTest::RecordingVtxInd layer;
  Image first, src, dest;
  ASSERT_TRUE(first.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(src.createTry(512, 256, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(dest.createTry(256, 128, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  Renderer.set(&first, nullptr, nullptr, nullptr, nullptr, false);
  // A mode set on purpose, so that a copy which changes blending and forgets to restore it shows
  // up below.
  D.alpha(ALPHA_ADD);

  const RectI part({0, 0}, {100, 50});
  src.copyHw(dest, true, &part, &part);
  // Corners in strip order: top left, top right, bottom left, bottom right. Positions are scaled
  // by the 256 x 128 target, 100 x 2 / 256 - 1 = -0.21875, with y pointing up; texture coordinates
  // are scaled by the 512 x 256 source, 100 / 512 = 0.1953125.
  struct Vertex {
    Flt x, y, u, v;
  } expected[4] = {{-1, 1, 0, 0},
                   {100 * 2.0f / 256 - 1, 1, 100.0f / 512, 0},
                   {-1, 1 - 50 * 2.0f / 128, 0, 50.0f / 256},
                   {100 * 2.0f / 256 - 1, 1 - 50 * 2.0f / 128, 100.0f / 512, 50.0f / 256}};
  // The counts are asserted first because the loop indexes four entries of both lists.
  ASSERT_EQ(layer.drawn.size(), 4u);
  ASSERT_EQ(layer.texCoords.size(), 4u);
  for (Int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(layer.drawn[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(layer.drawn[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(layer.texCoords[i].x, expected[i].u) << i;
    EXPECT_FLOAT_EQ(layer.texCoords[i].y, expected[i].v) << i;
  }
  ASSERT_EQ(layer.batches.size(), 1u);
  // Only the primitive and the vertex count are compared; the rest of the record is left open.
  EXPECT_EQ(layer.batches[0].substr(0, 8), "strip 4 ");
  // The targets, the viewport choice and the blend mode of before.
  EXPECT_EQ(Renderer.curColor[0], &first);
  EXPECT_EQ(scope.device.target(0), first.hw());
  EXPECT_EQ(D.alphaMode, ALPHA_ADD);

  // Without rectangles: the whole target and the whole texture. Without restore_targets dest
  // stays bound.
  layer.drawn.clear();
  layer.texCoords.clear();
  src.copyHw(dest, false);
  const Flt corners[4][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}};
  ASSERT_EQ(layer.drawn.size(), 4u);
  for (Int i = 0; i < 4; i++) {
    EXPECT_EQ(layer.drawn[i].x, corners[i][0]);
    EXPECT_EQ(layer.drawn[i].y, corners[i][1]);
    EXPECT_EQ(layer.texCoords[i].x, corners[i][2]);
    EXPECT_EQ(layer.texCoords[i].y, corners[i][3]);
  }
  EXPECT_EQ(Renderer.curColor[0], &dest);
  // D outlives the test, so ALPHA_ADD must not reach the tests that follow.
  D.alpha(ALPHA_BLEND);
}

TEST(ImageCopyHw, NothingHappensWithoutASurfaceOrIntoItself) {
  MemoryDeviceScope scope;
  RendererTargetsScope targets;
  Image empty, volume, target;
  ASSERT_TRUE(volume.createTry(4, 4, 4, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME, 1));
  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  // A known colour to find again: the copy of the image into itself below must not disturb it.
  target.hwColorFill(Color(1, 2, 3, 4));
  ASSERT_TRUE(volume.lock(LOCK_WRITE));
  volume.setColor(0, 0, Color(5, 6, 7, 8));
  volume.unlock();
  empty.hwColorFill(Color(9, 9, 9, 9));
  volume.hwColorFill(Color(9, 9, 9, 9));  // no surface
  empty.clearHw(Vec4(1, 1, 1, 1), true);
  // Starts as true, so false afterwards proves that the call reports back even when it draws
  // nothing.
  Bool flag = true;
  target.copyHw(target, true, nullptr, nullptr, &flag);
  EXPECT_FALSE(flag);
  ASSERT_TRUE(target.lockRead());
  EXPECT_EQ(Rgba(target.color(0, 0)), Rgba(Color(1, 2, 3, 4)));
  target.unlockRead();
  ASSERT_TRUE(volume.lockRead());
  EXPECT_EQ(Rgba(volume.color(0, 0)), Rgba(Color(5, 6, 7, 8)));
  volume.unlockRead();
}
}  // namespace
