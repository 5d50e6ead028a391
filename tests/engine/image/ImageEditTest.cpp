/*
 * Checks the edits that change an image in place: tile, resize, resize3D, partial size, mirroring
 * and clear. A test fills an image with known pixels, keeps a copy of its bytes or colours, runs
 * the edit and compares, often together with the type, mode or level count that must survive.
 * Tests that use textures, cubes or render targets declare a MemoryDeviceScope ahead of the
 * images, so that it is destroyed after them. Texture pixels are read between lockRead and
 * unlockRead or through the level helpers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image/ImageLevels.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/SameSize.h"
#include "engine/math/ColorTesting.h"
#include "image/Image.h"
#include "image/ImageCodecs.h"

using namespace XN;
using XNTest::FillLevels;
using XNTest::LevelBytes;
using XNTest::MemoryDeviceScope;
using XNTest::SameColor;
using XNTest::SameSize;

namespace {
// Left half red, right half blue, encoded as a BC3 texture with a full chain.
void RedBlueBC3(Image &image) {
  Image picture(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 8; x++) picture.setColor(x, y, x < 4 ? Color(255, 0, 0, 255) : Color(0, 0, 255, 255));
  ASSERT_TRUE(picture.copyTry(image, -1, -1, -1, IMAGE_BC3, IMAGE_MODE_TEXTURE, 0));
}
Color LevelColor(const Image &image, Int level, Int x, Int y) {
  Image part;
  // Extracting to R8G8B8A8 in memory decodes the level, so color reads plain pixels even from a
  // BC3 source. EXPECT is used because ASSERT needs a function that returns void.
  EXPECT_TRUE(image.extractMipMap(part, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, level));
  return part.color(x, y);
}

TEST(ImageEdit, BlockImageComesBackEncodedWithItsLevels) {
  MemoryDeviceScope scope;
  Image image;
  RedBlueBC3(image);
  ASSERT_EQ(image.mipMaps(), 4);
  // Column 3 of the 4 x 4 level covers columns 6 and 7 of level 0, both blue; the margin of 10
  // allows for lossy block coding.
  EXPECT_LT(LevelColor(image, 1, 3, 0).r, 10);
  image.tile(1, true, false);  // the last column becomes half red
  EXPECT_EQ(image.hwType(), IMAGE_BC3);
  EXPECT_EQ(image.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(image.mipMaps(), 4);
  EXPECT_GT(LevelColor(image, 0, 7, 0).r, 100);
  // Column 7 now has about 128 red and column 6 none, so their average is near 64; a bound of 30
  // leaves room for coding loss.
  EXPECT_GT(LevelColor(image, 1, 3, 0).r, 30);  // level 1 was rebuilt from the edit

  // A decoding that fails leaves the image as it was.
  std::vector<Byte> before = LevelBytes(image, 0);
  ImageCodecs.decompressBC = [](const Image &, Image &) { return false; };
  image.tile(2, true, true);
  // The codec table is global, so the failing decoder is taken out before the image is examined
  // and before other tests run.
  ImageCodecs = {};
  EXPECT_EQ(image.hwType(), IMAGE_BC3);
  EXPECT_EQ(LevelBytes(image, 0), before);
}

TEST(ImageEdit, EmptyImagesAreLeftAlone) {
  Image image;
  image.clear().resize(4, 4).resize3D(2, 2, 2).setPartialSize(1, 1, 1).mirrorX().mirrorY().tile(2);
  EXPECT_EQ(image.type(), IMAGE_NONE);
  EXPECT_TRUE(SameSize(image.size(), 0, 0, 0));
}

TEST(ImageResize, SameSizeZeroSizeAndDepth) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(8, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  FillLevels(image, 5);
  std::vector<Byte> top = LevelBytes(image, 0), level2 = LevelBytes(image, 2);
  image.resize(8, 4, FILTER_LINEAR);  // no resampling and no rebuilt levels
  EXPECT_EQ(LevelBytes(image, 0), top);
  EXPECT_EQ(LevelBytes(image, 2), level2);

  // Sizes below 1 become 1, while mode and type are kept.
  image.resize(0, 0);
  EXPECT_TRUE(SameSize(image.size(), 1, 1, 1));
  EXPECT_EQ(image.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);

  Image volume(2, 2, 4, IMAGE_L8, IMAGE_MODE_MEMORY);
  // resize takes a width and a height and keeps the depth of 4.
  volume.resize(4, 4);
  EXPECT_TRUE(SameSize(volume.size(), 4, 4, 4));
  volume.resize3D(1, 1, -3);
  EXPECT_TRUE(SameSize(volume.size(), 1, 1, 1));
}

TEST(ImagePartialSize, OneLevelOnly) {
  MemoryDeviceScope scope;
  Image image(16, 16, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  Byte *data = image.data();
  // The request is clamped to the 16 x 16 memory, so 1000 becomes 16. The height fraction is then
  // 1 / 16 = 0.0625.
  image.setPartialSize(1000, 1, 1);
  EXPECT_TRUE(SameSize(image.size(), 16, 1, 1));
  EXPECT_TRUE(SameSize(image.hwSize(), 16, 16, 1));
  EXPECT_TRUE(image.partial());
  EXPECT_EQ(image.partialFraction(), Vec(1, 0.0625f, 1));
  EXPECT_EQ(image.data(), data);                            // no pixel moved
  EXPECT_TRUE(SameSize(image.lockedSize(), 16, 1, 1));      // pixel access follows the size
  image.setPartialSize(0, -5, 7);
  EXPECT_TRUE(SameSize(image.size(), 1, 1, 1));
  image.setPartialSize(16, 16, 1);
  EXPECT_FALSE(image.partial());
  EXPECT_EQ(image.partialFraction(), Vec(1, 1, 1));

  Image levels(16, 16, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE);
  // An image with several levels ignores a partial size and keeps its full one.
  levels.setPartialSize(4, 4, 1);
  EXPECT_TRUE(SameSize(levels.size(), 16, 16, 1));
  EXPECT_FALSE(levels.partial());
}

TEST(ImageMirror, FlipsAndTwiceRestores) {
  MemoryDeviceScope scope;
  struct Case {
    IMAGE_TYPE type;
    IMAGE_MODE mode;
  };
  for (Case c : {Case{IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY}, Case{IMAGE_F32_4, IMAGE_MODE_MEMORY}, Case{IMAGE_R8G8B8, IMAGE_MODE_TEXTURE}}) {
    // Odd sizes leave a middle column and row that map onto themselves. Corner (0, 0) must reach
    // (4, 0) by mirrorX, return with the second flip, and reach (0, 2) by mirrorY.
    Image image(5, 3, 1, c.type, c.mode);
    FillLevels(image, 9);
    std::vector<Byte> top = LevelBytes(image, 0);
    ASSERT_TRUE(image.lockRead());
    Vec4 corner = image.colorF(0, 0);
    image.unlockRead();
    image.mirrorX();
    EXPECT_EQ(image.type(), c.type);
    EXPECT_EQ(image.mode(), c.mode);
    ASSERT_TRUE(image.lockRead());
    EXPECT_EQ(image.colorF(4, 0), corner);
    image.unlockRead();
    image.mirrorX();
    EXPECT_EQ(LevelBytes(image, 0), top) << c.type;
    image.mirrorY();
    ASSERT_TRUE(image.lockRead());
    EXPECT_EQ(image.colorF(0, 2), corner);
    image.unlockRead();
    image.mirrorY();
    EXPECT_EQ(LevelBytes(image, 0), top) << c.type;
  }
}

TEST(ImageTile, BlendsTheLastColumnsTowardsTheFirst) {
  Image image(8, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 8; x++) image.setColor(x, y, Color(Byte(10 * x), Byte(200 - 20 * x), Byte(y), 255));
  Image copy(image);
  image.tile(3, true, false);  // n = min(3, 2) = 2: 2n is not above the width
  for (Int y = 0; y < 2; y++) {
    for (Int x = 0; x < 6; x++) EXPECT_TRUE(SameColor(image.color(x, y), copy.color(x, y)));
    Color first = copy.color(0, y), last = copy.color(7, y), second = copy.color(1, y), before = copy.color(6, y);
    // The weights sum to n + 1 = 3 and the + 2 rounds up. Red in column 7, from 0 and 70, is (0 *
    // 2 + 70 * 1 + 2) / 3 = 24; in column 6, from 10 and 60, it is (10 * 1 + 60 * 2 + 2) / 3 = 44.
    auto mix = [](Int a, Int b, Int weight_a, Int weight_b) { return (a * weight_a + b * weight_b + 2) / 3; };
    EXPECT_TRUE(SameColor(image.color(7, y), mix(first.r, last.r, 2, 1), mix(first.g, last.g, 2, 1), mix(first.b, last.b, 2, 1), 255));
    EXPECT_TRUE(SameColor(image.color(6, y), mix(second.r, before.r, 1, 2), mix(second.g, before.g, 1, 2), mix(second.b, before.b, 1, 2), 255));
  }
  // Vertically the last row takes the first; nothing for a negative range or no direction.
  image.tile(1, false, true);
  EXPECT_TRUE(SameColor(image.color(3, 1), 30, 140, 1, 255));  // (row 0 + row 1 + 1) / 2 with n = 1
  Image same(image);
  image.tile(-1).tile(4, false, false);
  for (Int x = 0; x < 8; x++) EXPECT_TRUE(SameColor(image.color(x, 1), same.color(x, 1)));
}

TEST(ImageClear, LevelsFacesAndRenderTargets) {
  MemoryDeviceScope scope;
  Image image(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE), cube(4, 4, 1, IMAGE_F32, IMAGE_MODE_CUBE), target;
  FillLevels(image, 3);
  FillLevels(cube, 4);
  image.clear();
  cube.clear();
  for (Int level = 0; level < 3; level++) EXPECT_EQ(LevelBytes(image, level), std::vector<Byte>(LevelBytes(image, level).size(), 0));
  // Level 1 of the cube is checked on six faces, so a clear that stopped at the largest level or
  // the first face would show.
  for (Int face = 0; face < 6; face++) EXPECT_EQ(LevelBytes(cube, 1, face), std::vector<Byte>(LevelBytes(cube, 1, face).size(), 0));

  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT));
  // The target is filled through the device to give it known content; clear leaves a render
  // target's pixels as they are.
  ASSERT_TRUE(scope.device.colorFill(*target.hw(), Color(10, 20, 30, 40)));
  target.clear();
  ASSERT_TRUE(target.lockRead());
  EXPECT_TRUE(SameColor(target.color(2, 2), 10, 20, 30, 40));
  target.unlockRead();
}
}  // namespace
