/*
 * Checks whole-image copies that may change size, type, mode and level count in one call, across
 * textures, cube maps, software images and block formats. An argument of -1 lets the copy derive
 * that property from the source. Contents are compared level by level and face by face, which
 * shows whether stored levels were reused or rebuilt. Failing copies are covered too: copyTry
 * returns false and leaves an in-place source as it was, while copy ends the program with a
 * message. The codec test replaces hooks in the global ImageCodecs and resets them at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "application/Application.h"
#include "services/Language.h"
#include "engine/image/ImageLevels.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/SameSize.h"
#include "engine/math/ColorTesting.h"
#include "image/FilterType.h"
#include "image/Image.h"
#include "image/ImageCodecs.h"
#include "support/ExactText.h"

using namespace XN;
using XNTest::FillLevels;
using XNTest::LevelBytes;
using XNTest::MemoryDeviceScope;
using XNTest::SameColor;
using XNTest::SameSize;

namespace {
// Writes the top level of one face only, so lower levels need updateMipMaps afterwards. A failed
// lock leaves just this helper, since a gtest ASSERT returns from the function it stands in.
void FillColor(Image &image, const Color &c, Int face = 0) {
  ASSERT_TRUE(image.lock(LOCK_WRITE, 0, face));
  for (Int y = 0; y < image.lockedSize().y; y++)
    for (Int x = 0; x < image.lockedSize().x; x++) image.setColor(x, y, c);
  image.unlock();
}

TEST(ImageCopy, KeepAndSelf) {
  MemoryDeviceScope scope;
  Image empty, dest;
  ASSERT_TRUE(dest.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  // Copying an empty image counts as success and empties the destination, which held L8 pixels
  // before.
  EXPECT_TRUE(empty.copyTry(dest));
  EXPECT_EQ(dest.type(), IMAGE_NONE);

  Image src;
  ASSERT_TRUE(src.createTry(16, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  FillLevels(src, 7);
  ASSERT_TRUE(src.copyTry(dest));
  EXPECT_EQ(dest.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(dest.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(dest.mipMaps(), src.mipMaps());
  EXPECT_TRUE(SameSize(dest.size(), 16, 8, 1));
  for (Int level = 0; level < src.mipMaps(); level++) EXPECT_EQ(LevelBytes(dest, level), LevelBytes(src, level)) << level;

  ImageHw *hw = src.hw();
  EXPECT_TRUE(src.copyTry(src));
  // The same device object shows that a copy into itself with nothing to change recreates nothing.
  EXPECT_EQ(src.hw(), hw);

  Image copied(src);  // the copy constructor keeps every property
  EXPECT_EQ(copied.mipMaps(), src.mipMaps());
  EXPECT_EQ(LevelBytes(copied, 1), LevelBytes(src, 1));
  dest = src;
  EXPECT_EQ(LevelBytes(dest, 2), LevelBytes(src, 2));
}

TEST(ImageCopy, SmallerCopiesReuseLevels) {
  MemoryDeviceScope scope;
  Image src, dest;
  ASSERT_TRUE(src.createTry(256, 256, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  ASSERT_EQ(src.mipMaps(), 9);
  FillLevels(src, 3);  // every level unrelated to the one above it
  ASSERT_TRUE(src.copyTry(dest, 64, 64, 1, -1, -1, -1, FILTER_DEFAULT));
  ASSERT_EQ(dest.mipMaps(), 7);
  // 256 to 64 is two halvings, so source levels 2 to 8 serve as levels 0 to 6. Fresh resampling
  // could not match them, as the levels are unrelated.
  for (Int level = 0; level < 7; level++) EXPECT_EQ(LevelBytes(dest, level), LevelBytes(src, level + 2)) << level;

  // With keep_edges the top level is resampled from the source's top level and the rest rebuilt.
  ASSERT_TRUE(src.copyTry(dest, 64, 64, 1, -1, -1, -1, FILTER_DEFAULT, true, false, true));
  ASSERT_EQ(dest.mipMaps(), 7);
  EXPECT_NE(LevelBytes(dest, 0), LevelBytes(src, 2));
  Image rebuilt;
  // Takes the copy's top level into a software image and halves it once, which must reproduce the
  // copy's level 1.
  ASSERT_TRUE(dest.extractMipMap(rebuilt, -1, IMAGE_MODE_MEMORY, 0, 0));
  rebuilt.downSample(FILTER_DEFAULT, true, false);
  EXPECT_EQ(LevelBytes(dest, 1), LevelBytes(rebuilt, 0));
}

TEST(ImageCopy, MipCountRules) {
  MemoryDeviceScope scope;
  struct Case {
    // Asking for 0 levels gives the full chain and too large a number is cut to it: 64 x 64 has
    // 64, 32, 16, 8, 4, 2, 1, so 20 becomes 7. The 128 x 128 source has a full chain of 8.
    Int source_levels, asked, dest_size, result;
  } cases[] = {
      {1, -1, 64, 1},   // a single level stays single
      {8, -1, 64, 7},   // a full chain stays full
      {3, -1, 64, 3},   // a partial chain keeps its count
      {8, -1, 128, 8},  // same size: the count kept
      {8, 0, 64, 7},    {8, 2, 64, 2},  {1, 20, 64, 7},
  };
  for (const Case &c : cases) {
    Image src, dest;
    ASSERT_TRUE(src.createTry(128, 128, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, c.source_levels));
    FillLevels(src, 1);
    ASSERT_TRUE(src.copyTry(dest, c.dest_size, c.dest_size, 1, -1, -1, c.asked));
    EXPECT_EQ(dest.mipMaps(), c.result) << c.source_levels << " " << c.asked << " " << c.dest_size;
  }
  // Software images have one level.
  Image src, dest;
  ASSERT_TRUE(src.createTry(16, 16, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  // Asks for a full chain with 0, which a software image still answers with one level.
  ASSERT_TRUE(src.copyTry(dest, -1, -1, -1, -1, IMAGE_MODE_MEMORY, 0));
  EXPECT_EQ(dest.mipMaps(), 1);
}

TEST(ImageCopy, CubesAndStrips) {
  MemoryDeviceScope scope;
  const Color faces[6] = {Color(255, 0, 0, 255), Color(0, 255, 0, 255), Color(0, 0, 255, 255),
                          Color(255, 255, 0, 255), Color(0, 255, 255, 255), Color(255, 0, 255, 255)};
  Image cube, strip, back;
  ASSERT_TRUE(cube.createTry(32, 32, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE));
  for (Int face = 0; face < 6; face++) FillColor(cube, faces[face], face);
  cube.updateMipMaps();
  ASSERT_TRUE(cube.copyTry(strip, -1, -1, -1, -1, IMAGE_MODE_TEXTURE));
  // Six faces of 32 columns side by side: 6 x 32 = 192.
  EXPECT_TRUE(SameSize(strip.size(), 192, 32, 1));
  EXPECT_EQ(strip.mode(), IMAGE_MODE_TEXTURE);
  // The face shown in each column of the strip, from left to right: column 0 holds face 1 and
  // column 2 holds face 0.
  const Int order[6] = {1, 4, 0, 5, 3, 2};
  ASSERT_TRUE(strip.lockRead());
  for (Int n = 0; n < 6; n++) {
    // The first and the last pixel of each column are checked, so a column shifted by even one
    // pixel is noticed.
    EXPECT_TRUE(SameColor(strip.color(n * 32, 0), faces[order[n]])) << n;
    EXPECT_TRUE(SameColor(strip.color(n * 32 + 31, 31), faces[order[n]])) << n;
  }
  strip.unlock();

  ASSERT_TRUE(strip.copyTry(back, -1, -1, -1, -1, IMAGE_MODE_CUBE, 3));
  EXPECT_EQ(back.mode(), IMAGE_MODE_CUBE);
  EXPECT_TRUE(SameSize(back.size(), 32, 32, 1));
  EXPECT_EQ(back.mipMaps(), 3);
  for (Int face = 0; face < 6; face++) {
    EXPECT_EQ(LevelBytes(back, 0, face), LevelBytes(cube, 0, face)) << face;
    // Level 2 was built separately in each cube; the faces have one colour each, so both ways must
    // agree.
    EXPECT_EQ(LevelBytes(back, 2, face), LevelBytes(cube, 2, face)) << face;
  }

  // A picture of ratio below 3.5 goes into every face; a strip is cut into six columns.
  Image picture, sides;
  ASSERT_TRUE(picture.createTry(64, 64, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  for (Int y = 0; y < 64; y++)
    for (Int x = 0; x < 64; x++) picture.setColor(x, y, Color(Byte(x * 4), Byte(y * 4), 9, 255));
  ASSERT_TRUE(picture.copyTry(sides, -1, -1, -1, -1, IMAGE_MODE_CUBE));
  EXPECT_TRUE(SameSize(sides.size(), 64, 64, 1));
  for (Int face = 0; face < 6; face++) EXPECT_EQ(LevelBytes(sides, 0, face), LevelBytes(picture, 0)) << face;

  for (Int width : {384, 224}) {  // ratio 6, and exactly 3.5
    SCOPED_TRACE(width);
    Image row;
    ASSERT_TRUE(row.createTry(width, 64, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
    for (Int y = 0; y < 64; y++)
      for (Int x = 0; x < width; x++) row.setColor(x, y, faces[order[x * 6 / width]]);
    ASSERT_TRUE(sides.stripToCube(row, 64, -1, 1, FILTER_DEFAULT));
    for (Int face = 0; face < 6; face++) {
      ASSERT_TRUE(sides.lockRead(0, face));
      // Only the centre is compared. At width 224 a column is 37.33 pixels wide, so its edges fall
      // between pixels and may mix with the neighbour when stretched to 64.
      EXPECT_TRUE(SameColor(sides.color(32, 32), faces[face])) << face;
      sides.unlock();
    }
  }
}

TEST(ImageCopy, FailedInPlaceConversionLeavesTheSource) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  std::memset(image.data(), 0x33, image.memUsage());
  Byte *data = image.data();
  EXPECT_FALSE(image.copyTry(image, -1, -1, -1, IMAGE_PVRTC4));  // no PVRTC encoder
  // The same pointer means that the pixels were neither freed nor moved by the attempt.
  EXPECT_EQ(image.data(), data);
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(image.data()[63], 0x33);
  // This time the failure comes from the device, which is told to refuse L8, and not from an
  // absent encoder.
  scope.device.refuse(IMAGE_L8);
  EXPECT_FALSE(image.copyTry(image, -1, -1, -1, IMAGE_L8, IMAGE_MODE_TEXTURE, 0, FILTER_DEFAULT, true, false, false, false, false));
  EXPECT_EQ(image.data(), data);
}

// Codecs that record their calls: BC1 blocks whose first byte is their texels' red.
std::string CodecLog;
// Creates the destination only if it has no type yet, so a target prepared by the caller is filled
// in place. Blocks cover 4 x 4 texels and take 8 bytes: texel (7, 7) reads the byte at 1 x pitch +
// 1 x 8, where pitch spans a row of blocks.
Bool FakeDecode(const Image &src, Image &dest) {
  CodecLog += "decode;";
  if (!dest.type() && !dest.createTry(src.size().x, src.size().y, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY)) return false;
  if (!src.lockRead() || !dest.lock(LOCK_WRITE)) return false;
  for (Int y = 0; y < dest.size().y; y++)
    for (Int x = 0; x < dest.size().x; x++) dest.setColor(x, y, Color(src.data()[(y / 4) * src.pitch() + (x / 4) * 8], 0, 0, 255));
  dest.unlock();
  src.unlockRead();
  return true;
}
// Reports success without writing pixels, so a copy through it can be judged by the log and the
// resulting type but not by its colours.
Bool FakeEncode(const Image &src, Image &, Bool) {
  CodecLog.append("encode ").append(std::to_string(src.size().x)).append("x").append(std::to_string(src.size().y)).append(";");
  return true;
}

TEST(ImageCopy, BlockFormatsGoThroughTheCodecs) {
  Image bc1, out;
  ASSERT_TRUE(bc1.createTry(8, 8, 1, IMAGE_BC1, IMAGE_MODE_MEMORY));
  // Every byte is 77, so each block's first byte is too, and all decoded texels should have red
  // 77.
  std::memset(bc1.data(), 77, bc1.memUsage());
  ImageCodecs.decompressBC = nullptr;
  EXPECT_FALSE(bc1.copyTry(out, -1, -1, -1, IMAGE_R8G8B8A8));  // without a decoder

  ImageCodecs.decompressBC = FakeDecode;
  ImageCodecs.compressBC = FakeEncode;
  CodecLog.clear();
  ASSERT_TRUE(bc1.copyTry(out, -1, -1, -1, IMAGE_R8G8B8A8));
  EXPECT_EQ(CodecLog, "decode;");  // straight into the target
  EXPECT_TRUE(SameColor(out.color(7, 7), 77, 0, 0, 255));
  // The log is shared and only grows, so it is emptied before each copy whose calls are compared.
  CodecLog.clear();
  ASSERT_TRUE(bc1.copyTry(out, 4, 4, 1, IMAGE_BC3));
  EXPECT_EQ(CodecLog, "decode;encode 4x4;");  // decoded, resampled, encoded
  EXPECT_EQ(out.hwType(), IMAGE_BC3);
  // The hooks are global; left in place, later tests would run the fakes.
  ImageCodecs = {};
}

TEST(ImageCopyDeathTest, FailedCopyStopsInEnglishAndPolish) {
  // Uses the same impossible conversion as the in-place test above, but through copy, which ends
  // the program instead of returning false.
  auto fail = [] {
    Image image;
    image.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
    image.copy(image, -1, -1, -1, IMAGE_PVRTC4);
  };
  EXPECT_EXIT(fail(), testing::ExitedWithCode(255), XNTest::ExactLine("Can't copy texture"));
  // gtest runs the statement in a child process, so the changed language does not reach the other
  // tests.
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        fail();
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Nie można skopiować tekstury"));
}
}  // namespace
