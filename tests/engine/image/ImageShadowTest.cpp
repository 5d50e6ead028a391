#include <gtest/gtest.h>

#include "engine/image/SameSize.h"
#include "engine/math/ColorTesting.h"
#include "image/Image.h"
#include "math/ColorConstants.h"
#include "math/Vec2.h"

using namespace XN;
using XNTest::SameColor;
using XNTest::SameSize;

namespace {
// A software picture of w x h filled with one colour.
Image Filled(Int w, Int h, IMAGE_TYPE type, const Color &c) {
  Image image(w, h, 1, type, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, c);
  return image;
}
UInt MaskMax(const Image &mask) {
  UInt m = 0;
  for (Int y = 0; y < mask.size().y; y++)
    for (Int x = 0; x < mask.size().x; x++) m = std::max(m, mask.pixel(x, y));
  return m;
}

TEST(ImageShadow, MaskSizeAndValues) {
  Image opaque = Filled(4, 4, IMAGE_R8G8B8A8, Color(10, 20, 30, 255)), mask;
  mask.createShadow(opaque, 0, 1, 0, 0);
  ASSERT_EQ(mask.type(), IMAGE_A8);
  ASSERT_TRUE(SameSize(mask.size(), 4, 4, 1));
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) EXPECT_EQ(mask.pixel(x, y), 255u);

  // Range 2 and border 1 make a margin of 3: a single opaque pixel at (0, 0) lands at (3, 3).
  Image dot = Filled(5, 2, IMAGE_R8G8B8A8, TRANSPARENT);
  dot.setColor(0, 0, Color(1, 2, 3, 255));
  mask.createShadow(dot, 2, 1, 0, 1);
  ASSERT_TRUE(SameSize(mask.size(), 11, 8, 1));
  EXPECT_EQ(mask.pixel(3, 3), 255u);  // the centre of the blur is the largest value
  EXPECT_LT(mask.pixel(4, 3), 255u);
  EXPECT_GT(mask.pixel(4, 3), 0u);
  EXPECT_EQ(mask.pixel(6, 3), 0u);  // beyond the blur range

  // Opacity caps every value at RoundInt(0.5 x 255) = 128; spread 1 turns every non-zero value
  // into the opacity.
  mask.createShadow(dot, 2, 0.5f, 0, 1);
  EXPECT_EQ(MaskMax(mask), 128u);
  mask.createShadow(dot, 2, 0.5f, 1, 1);
  EXPECT_EQ(mask.pixel(4, 3), 128u);
  EXPECT_EQ(mask.pixel(5, 4), 128u);
  EXPECT_EQ(mask.pixel(6, 3), 0u);

  // In place: the picture becomes its own mask.
  dot.createShadow(dot, 0, 1, 0, 2);
  EXPECT_EQ(dot.type(), IMAGE_A8);
  EXPECT_TRUE(SameSize(dot.size(), 9, 6, 1));
  EXPECT_EQ(dot.pixel(2, 2), 255u);
  EXPECT_EQ(dot.pixel(3, 2), 0u);
}

TEST(ImageShadow, EmptySourceWithoutMargin) {
  // No pixels and no margin: nothing to make, and the program goes on.
  Image empty, mask = Filled(2, 2, IMAGE_A8, Color(0, 0, 0, 7));
  mask.createShadow(empty, 0, 1, 0, 0);
  EXPECT_TRUE(SameSize(mask.size(), 2, 2, 1));
  EXPECT_EQ(mask.pixel(0, 0), 7u);
  empty.createShadow(empty, -3, 1, 0, 0);
  EXPECT_EQ(empty.type(), IMAGE_NONE);
}

TEST(ImageShadow, ApplyMaskGrowsAndBlends) {
  Image image = Filled(4, 4, IMAGE_R8G8B8A8, Color(200, 100, 50, 255));
  image.setColor(0, 0, Color(1, 2, 3, 255));
  Image mask = Filled(2, 2, IMAGE_A8, Color(0, 0, 0, 255));
  image.applyMask(mask, Color(0, 0, 255, 255), VecI2(-2, -3), -1, true);
  ASSERT_TRUE(SameSize(image.size(), 6, 7, 1));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);
  EXPECT_TRUE(SameColor(image.color(2, 3), 1, 2, 3, 255));      // the old (0, 0)
  EXPECT_TRUE(SameColor(image.color(0, 0), 0, 0, 255, 255));    // the mask alone
  EXPECT_TRUE(SameColor(image.color(5, 0), 0, 0, 0, 0));        // neither
  EXPECT_TRUE(SameColor(image.color(5, 6), 200, 100, 50, 255)); // the image over no mask

  // Without blend the image keeps its colours and takes the mask's coverage as alpha.
  Image plain = Filled(2, 1, IMAGE_R8G8B8A8, Color(9, 8, 7, 255));
  Image half = Filled(1, 1, IMAGE_A8, Color(0, 0, 0, 255));
  plain.applyMask(half, Color(0, 0, 0, 128), VecI2(1, 0), 0, false);
  ASSERT_TRUE(SameSize(plain.size(), 2, 1, 1));
  EXPECT_TRUE(SameColor(plain.color(0, 0), 9, 8, 7, 0));
  EXPECT_TRUE(SameColor(plain.color(1, 0), 9, 8, 7, 128));  // (255 x 128 + 128) / 255

  // Type 0 picks L8A8 for grey pictures.
  Image grey = Filled(1, 1, IMAGE_L8, Color(50, 50, 50, 255));
  grey.applyMask(half, BLACK, VecI2(0, 0), 0, false);
  EXPECT_EQ(grey.type(), IMAGE_L8A8);
  EXPECT_TRUE(SameColor(grey.color(0, 0), 50, 50, 50, 255));

  // A colour of alpha 0, or a result type without alpha, changes nothing.
  struct Case {
    Color color;
    Int type;
  } unchanged[] = {{Color(255, 0, 0, 0), -1}, {BLACK, IMAGE_R8G8B8}};
  for (const Case &c : unchanged) {
    Image same = Filled(3, 3, IMAGE_R8G8B8A8, Color(4, 5, 6, 7));
    same.applyMask(mask, c.color, VecI2(-1, -1), c.type, true);
    EXPECT_TRUE(SameSize(same.size(), 3, 3, 1));
    EXPECT_EQ(same.type(), IMAGE_R8G8B8A8);
    EXPECT_TRUE(SameColor(same.color(0, 0), 4, 5, 6, 7));
  }
}

TEST(ImageShadow, ApplyShadowCentresUnderTheImage) {
  Image image = Filled(2, 2, IMAGE_R8G8B8A8, Color(255, 255, 255, 255));
  image.applyShadow(1, 1, 0, 1, VecI2(0, 0), -1, true);
  ASSERT_TRUE(SameSize(image.size(), 6, 6, 1));  // a margin of 2 on every side
  EXPECT_TRUE(SameColor(image.color(2, 2), 255, 255, 255, 255));
  Color shadow = image.color(1, 2);
  EXPECT_TRUE(SameColor(shadow, 0, 0, 0, shadow.a));
  EXPECT_GT(shadow.a, 0);
  EXPECT_TRUE(SameColor(image.color(0, 0), 0, 0, 0, 0));

  Image none = Filled(2, 2, IMAGE_R8G8B8A8, Color(1, 1, 1, 255));
  none.applyShadow(1, 0, 0, 1, VecI2(3, 3), -1, true);  // opacity 0: nothing
  EXPECT_TRUE(SameSize(none.size(), 2, 2, 1));
}

TEST(ImageShadow, DropShadowOfAGlyphGoesToAlpha) {
  // An L8A8 glyph, coverage in luminance and alpha: radius 2, offset 1 grows it by 1 on the left
  // and top and 3 on the right and bottom (4 more with extra); luminance stays, alpha becomes the
  // shadow.
  Image glyph = Filled(3, 2, IMAGE_L8A8, Color(200, 200, 200, 200));
  glyph.dropShadow(2, 1, 0, false, VecI2(1, 1), -1, false);
  ASSERT_TRUE(SameSize(glyph.size(), 3 + 1 + 3, 2 + 1 + 3, 1));
  EXPECT_EQ(glyph.hwType(), IMAGE_L8A8);
  EXPECT_EQ(glyph.color(1, 1).r, 200);
  EXPECT_EQ(glyph.color(0, 0).r, 0);
  EXPECT_GT(glyph.color(4, 3).a, glyph.color(0, 0).a);  // the shadow lies right and below
  Image extra = Filled(3, 2, IMAGE_L8A8, Color(200, 200, 200, 200));
  extra.dropShadow(2, 1, 0, true, VecI2(1, 1), -1, false);
  EXPECT_TRUE(SameSize(extra.size(), 3 + 2 + 4, 2 + 2 + 4, 1));
  Image none = Filled(3, 2, IMAGE_L8A8, Color(200, 200, 200, 200));
  none.dropShadow(2, 0, 0, false, VecI2(1, 1), -1, false);
  EXPECT_TRUE(SameSize(none.size(), 3, 2, 1));
}

TEST(ImageNeighborFill, TransparentPixelsTakeNeighbourColours) {
  Image image = Filled(3, 3, IMAGE_R8G8B8A8, TRANSPARENT);
  image.setColor(1, 1, Color(255, 0, 0, 255));
  image.transparentToNeighbor();
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 3; x++) EXPECT_TRUE(SameColor(image.color(x, y), 255, 0, 0, x == 1 && y == 1 ? 255 : 0)) << x << ", " << y;

  // Weights: alpha + 1, doubled along the row and column: pixel (1, 0) takes red from below
  // with 2 x 256 and blue from its diagonal with 256.
  Image two = Filled(3, 2, IMAGE_R8G8B8A8, TRANSPARENT);
  two.setColor(0, 1, Color(0, 0, 255, 255));   // diagonal of (1, 0): weight 256
  two.setColor(1, 1, Color(255, 0, 0, 255));   // below (1, 0): weight 512
  two.transparentToNeighbor();
  EXPECT_TRUE(SameColor(two.color(1, 0), (255 * 512 + 384) / 768, 0, (255 * 256 + 384) / 768, 0));

  // Opaque and fully transparent pictures keep every colour.
  Image opaque = Filled(4, 4, IMAGE_R8G8B8A8, Color(7, 8, 9, 255)), clear = Filled(4, 4, IMAGE_R8G8B8A8, Color(7, 8, 9, 0));
  opaque.transparentToNeighbor();
  clear.transparentToNeighbor();
  EXPECT_TRUE(SameColor(opaque.color(3, 3), 7, 8, 9, 255));
  EXPECT_TRUE(SameColor(clear.color(3, 3), 7, 8, 9, 0));
}

TEST(ImageNeighborFill, RingsBeyondMarker255) {
  // 600 rings: the markers wrap from 255 to 1 twice; every pixel is reached and coloured from
  // its ring before, so the two colours meet in the middle and nothing turns black.
  Image image = Filled(601, 2, IMAGE_R8G8B8A8, TRANSPARENT);
  image.setColor(0, 0, Color(255, 0, 0, 255));
  image.setColor(0, 1, Color(255, 0, 0, 255));
  image.transparentToNeighbor();
  for (Int x = 1; x < 601; x++) {
    ASSERT_TRUE(SameColor(image.color(x, 0), 255, 0, 0, 0)) << x;
    ASSERT_TRUE(SameColor(image.color(x, 1), 255, 0, 0, 0)) << x;
  }
  Image split = Filled(700, 1, IMAGE_R8G8B8A8, TRANSPARENT);
  split.setColor(0, 0, Color(0, 0, 255, 255));
  split.setColor(699, 0, Color(0, 255, 0, 255));
  split.transparentToNeighbor();
  EXPECT_TRUE(SameColor(split.color(300, 0), 0, 0, 255, 0));
  EXPECT_TRUE(SameColor(split.color(400, 0), 0, 255, 0, 0));
}
}  // namespace
