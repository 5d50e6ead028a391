// Image drawing into the renderer's main colour on llvmpipe with the built main shader: the
// pictures land on the pixels the display coordinates predict (8 x 8 target, screen units are
// clip coordinates, y down in the read-back).
#include <gtest/gtest.h>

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
};

TEST_F(ImageDrawPixelsGl, DrawFillsThePredictedRectangleWithItsCornersInPlace) {
  Image picture;
  Quadrants(picture, 4, 4);  // one texel a pixel
  picture.draw(Rect({-1, -1}, {0, 0}));  // the bottom-left quarter: columns 0-3, rows 4-7
  std::vector<Color> pixels = mainPixels();
  ASSERT_EQ(pixels.size(), size_t(W * H));
  EXPECT_EQ(At(pixels, 0, 4), Rgba(RED));
  EXPECT_EQ(At(pixels, 3, 4), Rgba(GREEN));
  EXPECT_EQ(At(pixels, 0, 7), Rgba(BLUE));
  EXPECT_EQ(At(pixels, 3, 7), Rgba(YELLOW));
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
    for (Int x = 0; x < W; x++) EXPECT_EQ(At(pixels, x, y), Rgba(YELLOW)) << x << " " << y;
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
  EXPECT_EQ(At(pixels, 0, 0), Rgba(RED));
  EXPECT_EQ(At(pixels, W - 1, H - 1), Rgba(YELLOW));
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
    EXPECT_EQ(At(pixels, 1, 1), Rgba(faces[f])) << f;
    EXPECT_EQ(At(pixels, 6, 6), Rgba(faces[f])) << f;
  }
}
}  // namespace
