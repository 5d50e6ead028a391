// Image drawing into the renderer's main colour on llvmpipe with the built main shader: the
// pictures land on the pixels the display coordinates predict (8 x 8 target, screen units are
// clip coordinates, y down in the read-back).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "math/ColorConstants.h"
#include "support/ColorWord.h"
#include "support/RendererGlTargets.h"

using namespace XN;
using XNTest::Rgba;

namespace {
class ImageDrawPixelsGl : public XNTest::RendererGlTargets {
 protected:
  void SetUp() override {
    RendererGlTargets::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(D.create());
  }
  void TearDown() override {
    if (!IsSkipped()) D.del();
    RendererGlTargets::TearDown();
  }
  // A w x h texture whose quadrants are top-left red, top-right green, bottom-left blue and
  // bottom-right yellow, all opaque.
  static void Quadrants(Image &image, Int w, Int h) {
    ASSERT_TRUE(image.createTry(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    ASSERT_TRUE(image.lock(LOCK_WRITE));
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) image.setColor(x, y, y < h / 2 ? (x < w / 2 ? RED : GREEN) : (x < w / 2 ? BLUE : YELLOW));
    image.unlock();
  }
  static UInt At(const std::vector<Color> &pixels, Int x, Int y) { return Rgba(pixels[size_t(y) * W + x]); }
  // The largest channel difference: the filtered sampling may blend a few units in from a
  // neighbouring texel, a misplaced picture differs by a whole channel.
  static Int Off(const std::vector<Color> &pixels, Int x, Int y, const Color &c) {
    const Color &p = pixels[size_t(y) * W + x];
    return std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b), std::abs(p.a - c.a)});
  }
};

TEST_F(ImageDrawPixelsGl, DrawFillsThePredictedRectangleWithItsCornersInPlace) {
  Image picture;
  Quadrants(picture, 4, 4);  // one texel a pixel
  picture.draw(Rect({-1, -1}, {0, 0}));  // the bottom-left quarter: columns 0-3, rows 4-7
  std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), size_t(W * H));
  EXPECT_LE(Off(pixels, 0, 4, RED), 4);
  EXPECT_LE(Off(pixels, 3, 4, GREEN), 4);
  EXPECT_LE(Off(pixels, 0, 7, BLUE), 4);
  EXPECT_LE(Off(pixels, 3, 7, YELLOW), 4);
  for (Int y = 0; y < H; y++)
    for (Int x = 0; x < W; x++)
      if (x > 3 || y < 4) {
        EXPECT_EQ(At(pixels, x, y), 0u) << x << " " << y;
      }
}

TEST_F(ImageDrawPixelsGl, DrawPartOfAQuadrantFillsTheTarget) {
  Image picture;
  Quadrants(picture, 16, 16);  // one texel a pixel over the whole target
  picture.drawPart(Rect({-1, -1}, {1, 1}), Rect({0.5f, 0.5f}, {1, 1}));
  std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), size_t(W * H));
  for (Int y = 0; y < H; y++)
    for (Int x = 0; x < W; x++) EXPECT_LE(Off(pixels, x, y, YELLOW), 4) << x << " " << y;
}

TEST_F(ImageDrawPixelsGl, Draw3x3FrameLeavesTheCentre) {
  Image picture;
  Quadrants(picture, 4, 4);  // the corner cells take one texel each
  // A border of one pixel (0.25 units) around the whole target.
  picture.draw3x3Frame(WHITE, Color(0, 0, 0, 0), Rect({-1, -1}, {1, 1}), 0.25f, 0.25f);
  std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), size_t(W * H));
  for (Int y = 0; y < H; y++)
    for (Int x = 0; x < W; x++) {
      Bool ring = x == 0 || y == 0 || x == W - 1 || y == H - 1;
      EXPECT_EQ(pixels[size_t(y) * W + x].a, ring ? 255 : 0) << x << " " << y;
    }
  EXPECT_LE(Off(pixels, 0, 0, RED), 4);
  EXPECT_LE(Off(pixels, W - 1, H - 1, YELLOW), 4);
}

TEST_F(ImageDrawPixelsGl, CubeFacesShowTheirOwnColours) {
  const Color faces[6] = {RED, GREEN, BLUE, YELLOW, Color(0, 255, 255, 255), Color(255, 0, 255, 255)};
  Image cube;
  ASSERT_TRUE(cube.createTry(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE, 1));
  for (Int f = 0; f < 6; f++) {
    ASSERT_TRUE(cube.lock(LOCK_WRITE, 0, f));
    cube.setColor(0, 0, faces[f]);
    cube.unlock();
  }
  for (Int f = 0; f < 6; f++) {
    cube.drawCubeFace(WHITE, Color(0, 0, 0, 0), Rect({-1, -1}, {1, 1}), f);
    std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(W * H));
    EXPECT_LE(Off(pixels, 1, 1, faces[f]), 4) << f;
    EXPECT_LE(Off(pixels, 6, 6, faces[f]), 4) << f;
  }
}
}  // namespace
