/*
 * Tests taking single mip levels out of an image and putting them in, halving an image, rebuilding
 * its chain of levels and cutting out boxes. Each test writes known pixels, runs the operation and
 * compares the result with values worked out by hand or by another route through Image. Textures
 * and cubes are locked before their pixels are touched, while images in IMAGE_MODE_MEMORY are used
 * directly. Some cases make the source its own destination, or reuse a destination that already
 * holds a picture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/image/ImageLevels.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/SameSize.h"
#include "engine/math/ColorTesting.h"
#include "image/FilterType.h"
#include "image/Image.h"

using namespace XN;
using XNTest::LevelBytes;
using XNTest::MemoryDeviceScope;
using XNTest::SameColor;
using XNTest::SameSize;

namespace {
TEST(ImageMip, Extract) {
  MemoryDeviceScope scope;
  Image image, level;
  ASSERT_TRUE(image.createTry(16, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  // 16 x 4, 8 x 2, 4 x 1, 2 x 1 and 1 x 1: a side that has reached 1 stays there while the other
  // goes on halving.
  ASSERT_EQ(image.mipMaps(), 5);
  ASSERT_TRUE(image.lock(LOCK_WRITE, 3));
  image.setColor(1, 0, Color(1, 2, 3, 4));
  image.unlock();
  // The mode -1 keeps the source's, so a texture gives a texture, here with one level. A cube is
  // different: its face comes out in IMAGE_MODE_MEMORY, as checked below.
  ASSERT_TRUE(image.extractMipMap(level, -1, -1, 3, 0));
  EXPECT_TRUE(SameSize(level.size(), 2, 1, 1));
  EXPECT_EQ(level.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(level.mipMaps(), 1);
  ASSERT_TRUE(level.lockRead());
  EXPECT_TRUE(SameColor(level.color(1, 0), 1, 2, 3, 4));
  level.unlock();

  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, 4));
  // Four levels are numbered 0 to 3. The refusal also empties level, which held the picture
  // extracted before.
  EXPECT_FALSE(image.extractMipMap(level, -1, -1, 4, 0));
  EXPECT_EQ(level.type(), IMAGE_NONE);
  EXPECT_FALSE(image.extractMipMap(level, -1, -1, -1, 0));

  // A cube face is a plain picture; a type asks for a conversion.
  ASSERT_TRUE(image.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE));
  ASSERT_TRUE(image.lock(LOCK_WRITE, 0, 5));
  image.setColor(3, 3, Color(200, 100, 0, 255));
  image.unlock();
  ASSERT_TRUE(image.extractMipMap(level, IMAGE_L8, -1, 0, 5));
  EXPECT_EQ(level.mode(), IMAGE_MODE_MEMORY);
  EXPECT_EQ(level.type(), IMAGE_L8);
  // The grey value is 200, the red and largest channel, and not a weighted mean of (200, 100, 0).
  EXPECT_EQ(level.pixel(3, 3), 200u);

  // Block levels move as raw blocks.
  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE));
  ASSERT_TRUE(image.lock(LOCK_WRITE, 1));
  // Level 1 is 4 x 4 pixels, one BC1 block of 8 bytes, so the bytes written are 0, 3, 6 and so on
  // up to 21. Decoding and encoding again could change them, so the exact comparison below shows a
  // plain copy.
  for (Int i = 0; i < image.pitch2(); i++) image.data()[i] = Byte(i * 3);
  std::vector<Byte> blocks(image.data(), image.data() + image.pitch2());
  image.unlock();
  ASSERT_TRUE(image.extractMipMap(level, 0, IMAGE_MODE_MEMORY, 1, 0));
  EXPECT_EQ(level.type(), IMAGE_BC1);
  EXPECT_EQ(std::vector<Byte>(level.data(), level.data() + level.pitch2()), blocks);
}

TEST(ImageMip, Inject) {
  MemoryDeviceScope scope;
  Image image, src;
  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  ASSERT_TRUE(src.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  // The same byte in all four channels makes every pixel (0x44, 0x44, 0x44, 0x44).
  std::memset(src.data(), 0x44, src.memUsage());
  EXPECT_FALSE(image.injectMipMap(src, 4, 0, FILTER_DEFAULT, true, false));  // past the levels
  ASSERT_TRUE(image.injectMipMap(src, 1, 0, FILTER_DEFAULT, true, false));
  ASSERT_TRUE(image.lockRead(1));
  EXPECT_TRUE(SameColor(image.color(3, 3), 0x44, 0x44, 0x44, 0x44));
  image.unlock();
  // Another size is resampled first (a constant stays constant), another format converted.
  ASSERT_TRUE(image.injectMipMap(src, 0, 0, FILTER_DEFAULT, true, false));
  ASSERT_TRUE(image.lockRead(0));
  EXPECT_TRUE(SameColor(image.color(7, 0), 0x44, 0x44, 0x44, 0x44));
  image.unlock();
  Image l8;
  ASSERT_TRUE(l8.createTry(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  std::memset(l8.data(), 9, 4);
  ASSERT_TRUE(image.injectMipMap(l8, 2, 0, FILTER_DEFAULT, true, false));
  ASSERT_TRUE(image.lockRead(2));
  // Grey 9 spreads to red, green and blue, and the missing alpha becomes 255.
  EXPECT_TRUE(SameColor(image.color(1, 1), 9, 9, 9, 255));
  image.unlock();
  // Injecting level 1 of an image into itself goes through a converted copy.
  ASSERT_TRUE(image.injectMipMap(image, 1, 0, FILTER_DEFAULT, true, false));
  ASSERT_TRUE(image.lockRead(1));
  // The source was level 0, filled with 0x44 above, so shrinking it to 4 x 4 gives the same
  // colour.
  EXPECT_TRUE(SameColor(image.color(0, 0), 0x44, 0x44, 0x44, 0x44));
  image.unlock();
}

TEST(ImageMip, DownSample) {
  Image image;
  ASSERT_TRUE(image.createTry(5, 1, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  image.downSample(FILTER_LINEAR, true, false);
  // Halving rounds down, 5 to 2, and a side of 1 stays 1.
  EXPECT_TRUE(SameSize(image.size(), 2, 1, 1));
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  Byte *data = image.data();
  image.downSample(FILTER_LINEAR, true, false);
  // A single pixel cannot shrink, so the call leaves even the memory block in place.
  EXPECT_EQ(image.data(), data);
  ASSERT_TRUE(image.createTry(1, 1, 4, IMAGE_L8, IMAGE_MODE_MEMORY));
  image.downSample(FILTER_LINEAR, true, false);
  // The depth halves like the other sides, from 4 to 2, even when width and height are already 1.
  EXPECT_TRUE(SameSize(image.size(), 1, 1, 2));
}

TEST(ImageMip, UpdateMipMaps) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  ASSERT_TRUE(image.lock(LOCK_WRITE));
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 8; x++) image.setColor(x, y, Color(Byte(x * 30), Byte(y * 30), 60, 255));
  image.unlock();
  image.updateMipMaps(FILTER_LINEAR, true, false, false, 0, 256);
  ASSERT_TRUE(image.lockRead(1));
  // Red is (60 + 90) / 2 = 75 and green (120 + 150) / 2 = 135.
  EXPECT_TRUE(SameColor(image.color(1, 2), 75, 135, 60, 255));  // the 2 x 2 average of columns 2-3, rows 4-5
  image.unlock();
  ASSERT_TRUE(image.lockRead(3));
  // The last level is the mean of the whole picture: 0 to 210 in steps of 30 averages 105.
  EXPECT_TRUE(SameColor(image.color(0, 0), 105, 105, 60, 255));
  image.unlock();

  // Levels up to the size limit are blurred (wrapping), larger ones are not.
  std::vector<Byte> level1 = LevelBytes(image, 1), level2 = LevelBytes(image, 2);
  // With the size limit 2, level 1 at 4 x 4 is too large and keeps its bytes, while level 2 at 2 x
  // 2 is blurred.
  image.updateMipMaps(FILTER_LINEAR, true, false, false, 1, 2);
  EXPECT_EQ(LevelBytes(image, 1), level1);
  Image halved;
  // Builds the expected level 2 by hand. Level 1 did not change, so it is still the right source
  // to halve and blur.
  ASSERT_TRUE(image.extractMipMap(halved, -1, IMAGE_MODE_MEMORY, 1));
  halved.downSample(FILTER_LINEAR, true, false).blur(1, false);
  // Shows that the blur altered the level; without this, the next comparison could pass with no
  // blur on either side.
  EXPECT_NE(LevelBytes(image, 2), level2);
  EXPECT_EQ(LevelBytes(image, 2), LevelBytes(halved, 0));
  Image single;
  ASSERT_TRUE(single.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  single.updateMipMaps();  // one level: nothing to do
}

TEST(ImageCrop, BoxesAndTheSourceItself) {
  Image image, part;
  ASSERT_TRUE(image.createTry(4, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 4; x++) image.setColor(x, y, Color(Byte(x), Byte(y), 7, 255));
  // The box starts at (2, 1) and is 3 x 3, so part (1, 1) is source (3, 2). Its last column would
  // be x = 4 and its last row y = 3, both just outside the 4 x 3 source.
  image.crop(part, 2, 1, 0, 3, 3, 1);
  EXPECT_TRUE(SameSize(part.size(), 3, 3, 1));
  EXPECT_TRUE(SameColor(part.color(0, 0), 2, 1, 7, 255));
  EXPECT_TRUE(SameColor(part.color(1, 1), 3, 2, 7, 255));
  EXPECT_TRUE(SameColor(part.color(2, 0), 0, 0, 0, 0));  // outside the source: zero
  EXPECT_TRUE(SameColor(part.color(0, 2), 0, 0, 0, 0));
  image.crop(image, 1, 1, 0, 2, 2, 1);
  EXPECT_TRUE(SameSize(image.size(), 2, 2, 1));
  // Each pixel holds its old coordinates, so (2, 2, 7) at (1, 1) proves that the box was read
  // before the image was replaced.
  EXPECT_TRUE(SameColor(image.color(1, 1), 2, 2, 7, 255));
  // A box without width gives an empty destination, even though part held a picture.
  image.crop(part, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(part.type(), IMAGE_NONE);

  Image floats;  // wider pixels move as colours
  ASSERT_TRUE(floats.createTry(2, 1, 1, IMAGE_F32_4, IMAGE_MODE_MEMORY));
  // Values below 0 and above 1 would not survive a detour through 8-bit colours.
  floats.setColorF(1, 0, Vec4(-2, 3, 4, 5));
  floats.crop(part, 1, 0, 0, 1, 1, 1);
  EXPECT_EQ(part.colorF(0, 0).x, -2);
  EXPECT_EQ(part.colorF(0, 0).w, 5);
}
}  // namespace
