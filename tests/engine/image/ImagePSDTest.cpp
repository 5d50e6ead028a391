#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MagickFiles.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/ImageFileBytes.h"
#include "file/File.h"
#include "image/Image.h"
#include "image/PSDColor.h"

using namespace XN;
using XNTest::Psd;
using XNTest::PsdFields;
using XNTest::PutBig;
using XNTest::RgbaGrid;

namespace {
Bool PsdRead(Image &image, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportPSD(f);
}

std::vector<Byte> Floats(std::initializer_list<float> values) {
  std::vector<Byte> out;
  for (float v : values) {
    UInt bits;
    std::memcpy(&bits, &v, 4);
    PutBig(out, bits, 4);
  }
  return out;
}

TEST(ImagePSD, RefusedDocuments) {
  XNTest::MemoryDeviceScope scope;
  const std::vector<Byte> data(64, 9);
  XNTest::ExpectRefused(
      {
          {"version 2", Psd({.version = 2}, data)},
          {"reserved bytes", Psd({.reserved = 1}, data)},
          {"bitmap", Psd({.channels = 1, .depth = 1, .mode = 0}, data)},
          {"bitmap at 8 bits", Psd({.channels = 1, .mode = 0}, data)},
          {"indexed", Psd({.channels = 1, .mode = 2}, data)},
          {"multichannel", Psd({.mode = 7}, data)},
          {"24 bits", Psd({.depth = 24}, data)},
          {"RGB of two channels", Psd({.channels = 2}, data)},
          {"CMYK of three channels", Psd({.mode = 4}, data)},
          {"57 channels", Psd({.channels = 57}, std::vector<Byte>(57, 1))},
          {"wider than the readers take", Psd({.channels = 1, .width = 16385, .mode = 1}, std::vector<Byte>(16385, 1))},
          {"taller than a version-1 document", Psd({.channels = 1, .height = 30001, .mode = 1}, std::vector<Byte>(30001, 1))},
          {"raw data short of one channel", Psd({.width = 22}, data)},
          {"compression 2", Psd({.compression = 2}, data)},
          {"row counts past the file", Psd({.height = 4, .width = 4, .compression = 1}, {0, 2, 0, 2})},
          {"rows that do not fill their channel", Psd({.channels = 1, .width = 4, .mode = 1, .compression = 1}, {0, 2, 1, 5, 6})},
          {"huge raw header", Psd({.channels = 56, .height = 16384, .width = 16384, .depth = 32}, data)},
      },
      [](Image &image, File &f) { return image.ImportPSD(f); });
  Image image;
  EXPECT_TRUE(PsdRead(image, Psd({.channels = 1, .width = 16384, .mode = 1}, std::vector<Byte>(16384, 1))));
}

TEST(ImagePSD, ChannelsDepthsAndModes) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  // Three channels, planes of two pixels: red 10 20, green 30 40, blue 50 60.
  ASSERT_TRUE(PsdRead(image, Psd({.width = 2}, {10, 20, 30, 40, 50, 60})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8);
  EXPECT_EQ(image.color(0, 0), Color(10, 30, 50, 255));
  EXPECT_EQ(image.color(1, 0), Color(20, 40, 60, 255));
  // Four channels, no merged transparency: the fourth is alpha as it is.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 4}, {255, 128, 128, 128})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(image.color(0, 0), Color(255, 128, 128, 128));
  // 16-bit RGB keeps each sample's high byte; 16-bit grey is I16 of the whole samples.
  ASSERT_TRUE(PsdRead(image, Psd({.depth = 16}, {0x12, 0x34, 0xAB, 0xFF, 0x01, 0x99})));
  EXPECT_EQ(image.color(0, 0), Color(0x12, 0xAB, 0x01, 255));
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 2, .width = 2, .depth = 16, .mode = 1}, {0xAB, 0xCD, 0x00, 0x07, 1, 1, 1, 1})));
  EXPECT_EQ(image.type(), IMAGE_I16);
  EXPECT_EQ(image.pixel(0, 0), 0xABCDu);
  EXPECT_EQ(image.pixel(1, 0), 7u);
  // Duotone reads as grey.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 1, .mode = 8}, {77})));
  EXPECT_EQ(image.type(), IMAGE_L8);
  EXPECT_EQ(image.pixel(0, 0), 77u);
  // CMYK: no ink is white, full cyan takes the red, full black everything.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 4, .width = 3, .mode = 4}, {255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8);
  EXPECT_EQ(image.color(0, 0), Color(255, 255, 255, 255));
  EXPECT_EQ(image.color(1, 0), Color(0, 255, 255, 255));
  EXPECT_EQ(image.color(2, 0), Color(0, 0, 0, 255));
  // Lab: a and b stored as 128 are 0.5 off the neutral axis; with a fourth channel alpha
  // follows the colour.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 4, .width = 2, .mode = 9}, {255, 0, 128, 128, 128, 128, 200, 201})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(image.color(0, 0), Color(255, 255, 254, 200));
  EXPECT_EQ(image.color(1, 0), Color(2, 0, 0, 201));
  // 32-bit floats: colour through the 2.12 gamma, alpha linear, grey through 1.75 into I32.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 4, .depth = 32}, Floats({1.0f, 0.25f, NAN, 0.5f}))));
  EXPECT_EQ(image.color(0, 0), Color(255, Byte(std::lround(std::pow(0.25, 1 / 2.12) * 255)), 0, 128));
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 1, .width = 3, .depth = 32, .mode = 1}, Floats({1.0f, 0.0f, 2.0f}))));
  EXPECT_EQ(image.type(), IMAGE_I32);
  EXPECT_EQ(image.pixel(0, 0), 4294967295u);
  EXPECT_EQ(image.pixel(1, 0), 0u);
  EXPECT_EQ(image.pixel(2, 0), 4294967295u);
}

TEST(ImagePSD, MergedTransparencyIsUnmatted) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  // Two pixels: (255, 128, 128) at alpha 128, and a fully transparent one.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 4, .width = 2, .layers = -1}, {255, 9, 128, 9, 128, 9, 128, 0})));
  EXPECT_EQ(image.color(0, 0), Color(255, 2, 2, 128));
  EXPECT_EQ(image.color(1, 0), Color(255, 2, 2, 0));  // its neighbour's colour
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 4, .width = 2, .layers = 1}, {255, 9, 128, 9, 128, 9, 128, 0})));
  EXPECT_EQ(image.color(0, 0), Color(255, 128, 128, 128));
  EXPECT_EQ(PSDUnmatteWhite(Color(10, 20, 30, 0)), Color(10, 20, 30, 0));
  EXPECT_EQ(PSDUnmatteWhite(Color(0, 255, 200, 100)), Color(0, 255, 115, 100));
}

TEST(ImagePSD, PackBitsOfEveryDepth) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  // One row of 4 grey bytes: 128 does nothing, 255 repeats the next byte twice, 1 copies two.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 1, .width = 4, .mode = 1, .compression = 1}, {0, 6, 128, 255, 7, 1, 8, 9})));
  const UInt grey[4] = {7, 7, 8, 9};
  for (Int x = 0; x < 4; x++) EXPECT_EQ(image.pixel(x, 0), grey[x]) << x;
  // 16-bit grey, 2 x 2: each row 4 bytes, a literal row then a run of one byte value.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 1, .height = 2, .width = 2, .depth = 16, .mode = 1, .compression = 1},
                                 {0, 5, 0, 2, 3, 0x12, 0x34, 0x56, 0x78, 253, 0xAB})));
  EXPECT_EQ(image.type(), IMAGE_I16);
  EXPECT_EQ(image.pixel(0, 0), 0x1234u);
  EXPECT_EQ(image.pixel(1, 0), 0x5678u);
  EXPECT_EQ(image.pixel(0, 1), 0xABABu);
  EXPECT_EQ(image.pixel(1, 1), 0xABABu);
  // 16-bit RGB, one pixel: each channel's row of two bytes.
  ASSERT_TRUE(PsdRead(image, Psd({.depth = 16, .compression = 1}, {0, 3, 0, 3, 0, 2, 1, 0x11, 0x22, 1, 0x33, 0x44, 255, 0x55})));
  EXPECT_EQ(image.color(0, 0), Color(0x11, 0x33, 0x55, 255));
  // 32-bit float grey: the row's four bytes of 1.0 as a literal.
  ASSERT_TRUE(PsdRead(image, Psd({.channels = 1, .depth = 32, .mode = 1, .compression = 1}, {0, 5, 3, 0x3F, 0x80, 0, 0})));
  EXPECT_EQ(image.pixel(0, 0), 4294967295u);
}

TEST(ImagePSD, ColourConversions) {
  EXPECT_EQ(PSDCMYKToRGB(0, 0, 0, 0), Color(255, 255, 255, 255));
  EXPECT_EQ(PSDCMYKToRGB(0.5f, 0, 1, 0.5f), Color(64, 128, 0, 255));
  EXPECT_EQ(PSDLabToRGB(100, 0, 0), Color(255, 255, 255, 255));
  EXPECT_EQ(PSDLabToRGB(0, 0, 0), Color(0, 0, 0, 255));
  EXPECT_EQ(PSDLabToRGB(50, 0, 0), Color(119, 119, 119, 255));
  EXPECT_EQ(PSDLabToRGB(53.24f, 80.09f, 67.2f), Color(255, 0, 0, 255));
  EXPECT_EQ(PSDXYZToRGB(95.047f, 100, 108.883f), Color(255, 255, 255, 255));
  EXPECT_EQ(PSDGammaByte(0.5f, 1), 128);
  EXPECT_EQ(PSDGammaByte(-1, 1 / 2.12f), 0);
  const Byte be[4] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(ReadBigEndian(be, 2), 0x1234u);
  EXPECT_EQ(ReadBigEndian(be, 4), 0x12345678u);
}

TEST(ImagePSD, ReadsImageMagicksDocuments) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  struct Case {
    const char *options;
    bool alpha;
    Int type;
    Int tolerance;  // the largest channel difference from ImageMagick's own reading
  };
  const Case cases[] = {
      {"-depth 8 -compress None", false, IMAGE_R8G8B8, 0},
      {"-depth 8 -compress RLE", false, IMAGE_R8G8B8, 0},
      {"-depth 8 -compress RLE", true, IMAGE_R8G8B8A8, 0},
      {"-depth 16 -compress None", true, IMAGE_R8G8B8A8, 1},
      {"-depth 16 -compress RLE", false, IMAGE_R8G8B8, 1},
      {"-colorspace Gray -depth 8 -compress None", false, IMAGE_L8, 0},
      {"-colorspace Gray -depth 8 -compress RLE", false, IMAGE_L8, 0},
      {"-colorspace Gray -depth 16 -compress RLE", false, IMAGE_I16, 1},
      {"-colorspace CMYK -depth 8 -compress None", false, IMAGE_R8G8B8, 1},
      {"-colorspace CMYK -depth 8 -compress RLE", false, IMAGE_R8G8B8, 1},
      {"-colorspace CMYK -depth 16 -compress RLE", false, IMAGE_R8G8B8, 1},
  };
  for (const Case &c : cases) {
    RgbaGrid expected = XNTest::MagickWrites(folder, XNTest::Pattern(67, 41, c.alpha), c.options, "theirs.psd");
    // ImageMagick marks the fourth channel as the merged transparency (a negative layer count)
    // but stores the colours as they are, not matted with white (and reads them back as
    // premultiplied): the reader's answer is the pattern un-matted from white.
    if (c.alpha) {
      expected = XNTest::Pattern(67, 41, true);
      for (Int i = 0; i < 67 * 41; i++) {
        Byte *p = &expected.px[size_t(i * 4)];
        const Color u = PSDUnmatteWhite(Color(p[0], p[1], p[2], p[3]));
        p[0] = u.r, p[1] = u.g, p[2] = u.b;
      }
    }
    Image theirs;
    ASSERT_TRUE(theirs.ImportPSD(XNTest::Name(folder / "theirs.psd"))) << c.options;
    EXPECT_EQ(theirs.type(), c.type) << c.options;
    EXPECT_LE(XNTest::MaxChannelDifference(XNTest::PixelsOf(theirs), expected), c.tolerance) << c.options;
    // The front-end reaches the reader, and every cut of the file fails.
    Image front;
    EXPECT_TRUE(front.ImportTry(XNTest::Name(folder / "theirs.psd"))) << c.options;
    File f;
    ASSERT_TRUE(f.read(XNTest::Name(folder / "theirs.psd")));
    XNTest::ExpectCutsFail(XNTest::FileBytes(f), [](Image &i, File &file) { return i.ImportPSD(file); });
  }
}
}  // namespace
