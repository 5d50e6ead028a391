/*
 * Feeds DDS files to the importer and checks the format, mode, levels and pixels that come out.
 * Most files are built in memory by Dds from a few header fields and raw bytes, and DdsRead passes
 * them on; the last test reads files written by ImageMagick instead. Block data comes from
 * compressing a test pattern with the library itself, so the decoded image serves as the expected
 * result. Malformed and shortened files must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/ImageFileBytes.h"
#include "engine/image/MagickFiles.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "image/FourCC.h"
#include "image/Image.h"

using namespace XN;
using XNTest::Dds;
using XNTest::RgbaGrid;

namespace {
constexpr UInt DXT1 = FourCC('D', 'X', 'T', '1'), DXT5 = FourCC('D', 'X', 'T', '5'), DX10 = FourCC('D', 'X', '1', '0');

// The File reads straight from the vector's bytes, which outlive it here. A value of -1 leaves the
// type, mode or mip count to the importer.
Bool DdsRead(Image &image, const std::vector<Byte> &bytes, Int type = -1, Int mode = -1, Int mip_maps = -1) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportDDS(f, type, mode, mip_maps);
}

// The blocks of the pattern (resized to w x h) in a block type, and the software Image they
// decode as.
std::vector<Byte> Blocks(Int w, Int h, Int type, Image &decoded) {
  // The pattern is made at least 2 pixels on each side, then resized by copyTry, so a width of 1
  // still works.
  Image rgba = XNTest::ImageOf(XNTest::Pattern(std::max(w, 2), std::max(h, 2), true), IMAGE_R8G8B8A8);
  EXPECT_TRUE(rgba.copyTry(decoded, w, h, 1, type, IMAGE_MODE_MEMORY, 1));
  const Byte *data = decoded.data();
  // Rows here are rows of blocks, not of pixels. For 16 x 8 in BC3 that is 4 blocks x 16 bytes x 2
  // rows, 128 bytes.
  return std::vector<Byte>(data, data + decoded.pitch() * ImageRowsOfMip(w, h, 0, type));
}

TEST(ImageDDS, BlockFilesLandAsAskedFor) {
  XNTest::MemoryDeviceScope scope;
  Image decoded;
  std::vector<Byte> blocks = Blocks(16, 8, IMAGE_BC3, decoded);
  // The lower levels: 8 x 4 is two blocks, then one each down to 1 x 1.
  std::vector<Byte> chain = blocks;
  // Adds 80 bytes to the 128 of the top level. The filler value is not compared with anything; the
  // bytes only have to be present for the 5 levels.
  chain.resize(chain.size() + 16 * (2 + 1 + 1 + 1), 0x5A);
  Image image;
  ASSERT_TRUE(DdsRead(image, Dds({.height = 8, .width = 16, .mips = 5, .four_cc = DXT5}, chain)));
  EXPECT_EQ(image.type(), IMAGE_BC3);
  EXPECT_EQ(image.hwType(), IMAGE_BC3);
  EXPECT_EQ(image.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(image.mipMaps(), 5);
  ASSERT_TRUE(image.lockRead());
  EXPECT_EQ(std::vector<Byte>(image.data(), image.data() + blocks.size()), blocks);
  image.unlockRead();
  ASSERT_TRUE(DdsRead(image, Dds({.height = 8, .width = 16, .four_cc = DXT5}, blocks)));
  EXPECT_EQ(image.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(image.mipMaps(), 1);
  // Asked as R8G8B8A8: a software Image of one level holding the decoded colours.
  std::vector<Byte> bc1 = Blocks(16, 8, IMAGE_BC1, decoded);
  // BC1 blocks are 8 bytes, half of BC3, so the same five lower blocks take 40 bytes.
  bc1.resize(bc1.size() + 8 * (2 + 1 + 1 + 1), 0);
  ASSERT_TRUE(DdsRead(image, Dds({.height = 8, .width = 16, .mips = 5, .four_cc = DXT1}, bc1), IMAGE_R8G8B8A8));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(image.mode(), IMAGE_MODE_MEMORY);
  EXPECT_EQ(image.mipMaps(), 1);
  EXPECT_EQ(XNTest::PixelsOf(image).px, XNTest::PixelsOf(decoded).px);
  // A BC1 picture one pixel wide still stores whole 8-byte block rows.
  std::vector<Byte> narrow = Blocks(1, 8, IMAGE_BC1, decoded);
  // A height of 8 is 2 rows of blocks, and one pixel of width still needs a whole block: 2 x 8
  // bytes.
  ASSERT_EQ(narrow.size(), 16u);
  ASSERT_TRUE(DdsRead(image, Dds({.height = 8, .width = 1, .four_cc = DXT1}, narrow), -1, IMAGE_MODE_MEMORY));
  EXPECT_EQ(image.type(), IMAGE_BC1);
  EXPECT_EQ(XNTest::PixelsOf(image).px, XNTest::PixelsOf(decoded).px);
}

// Each file holds only a few pixels, with different values per channel, so a swapped channel or a
// wrong row length shows at once.
TEST(ImageDDS, UncompressedAndFloatLayouts) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  // 24-bit blue, green, red (B8G8R8) becomes R8G8B8A8 in software.
  ASSERT_TRUE(DdsRead(image, Dds({.height = 1, .width = 2, .bits = 24, .a = 0}, {1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(image.mode(), IMAGE_MODE_MEMORY);
  // The bytes 1, 2, 3 are blue, green and red, so red is 3. With no alpha mask in the file, alpha
  // reads 255.
  EXPECT_EQ(image.color(0, 0), Color(3, 2, 1, 255));
  EXPECT_EQ(image.color(1, 0), Color(6, 5, 4, 255));
  // The same bytes with the masks of red first are R8G8B8, kept.
  ASSERT_TRUE(DdsRead(image, Dds({.height = 1, .width = 2, .bits = 24, .r = 0xFF, .b = 0xFF0000, .a = 0}, {1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8);
  EXPECT_EQ(image.color(1, 0), Color(4, 5, 6, 255));
  // Luminance with alpha; the flag is needed.
  ASSERT_TRUE(DdsRead(image, Dds({.height = 1, .width = 1, .flags = 0x20000, .bits = 16, .r = 0xFF, .g = 0, .b = 0, .a = 0xFF00}, {9, 7})));
  EXPECT_EQ(image.type(), IMAGE_L8A8);
  EXPECT_EQ(image.color(0, 0), Color(9, 9, 9, 7));
  EXPECT_FALSE(DdsRead(image, Dds({.height = 1, .width = 1, .bits = 16, .r = 0xFF, .g = 0, .b = 0, .a = 0xFF00}, {9, 7})));
  // FourCC 111 (16-bit float red) with no bits per pixel: rows of 2 x width bytes.
  ASSERT_TRUE(DdsRead(image, Dds({.height = 2, .width = 3, .four_cc = 111, .bits = 0}, {0, 0x3C, 0, 0x38, 0, 0x40, 0, 0xC0, 0, 0, 0, 0x3C})));
  EXPECT_EQ(image.type(), IMAGE_F16);
  // Each half is stored low byte first: 0, 0x3C is 0x3C00, which is 1, and 0, 0xC0 is 0xC000,
  // which is -2.
  const Flt halves[2][3] = {{1, 0.5f, 2}, {-2, 0, 1}};
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) EXPECT_EQ(image.pixelF(x, y), halves[y][x]) << x << " " << y;
  // 32-bit float RGBA.
  const float rgba[4] = {0.25f, 0.5f, 4, 1};
  std::vector<Byte> floats(16);
  std::memcpy(floats.data(), rgba, 16);
  ASSERT_TRUE(DdsRead(image, Dds({.height = 1, .width = 1, .four_cc = 116}, floats)));
  EXPECT_EQ(image.type(), IMAGE_F32_4);
  // Blue is stored as 4, so this also shows that values above 1 are not clamped.
  EXPECT_EQ(image.colorF(0, 0).z, 4);
}

TEST(ImageDDS, RefusedFiles) {
  XNTest::MemoryDeviceScope scope;
  // Much longer than the small pictures need, so those rows are refused for their header and not
  // for missing data.
  const std::vector<Byte> data(4096, 1);
  // The row wider than allowed carries its full 16385 x 4 bytes, leaving the width as the only
  // reason to refuse it. The huge one claims 16384 x 16384 pixels at one byte each, 256 MiB, with
  // 4096 bytes behind it.
  XNTest::ExpectRefused(
      {
          {"extended header", Dds({.four_cc = DX10}, data)},
          {"cube map", Dds({.caps2 = 0xFE00}, data)},
          {"volume", Dds({.caps2 = 0x200000}, data)},
          {"unknown FourCC", Dds({.four_cc = FourCC('A', 'T', 'I', '1')}, data)},
          {"unknown masks", Dds({.bits = 32, .r = 0xFF00}, data)},
          {"header size 100", Dds({.size = 100}, data)},
          {"zero width", Dds({.width = 0}, data)},
          {"wider than the readers take", Dds({.height = 1, .width = 16385}, std::vector<Byte>(16385 * 4, 1))},
          {"more levels than a full chain", Dds({.mips = 4}, data)},
          {"levels the file lacks", Dds({.height = 16, .width = 16, .mips = 5}, std::vector<Byte>(16 * 16 * 4, 1))},
          {"huge picture", Dds({.height = 16384, .width = 16384, .four_cc = DXT5}, data)},
      },
      [](Image &image, File &f) { return image.ImportDDS(f, -1, -1, -1); });
  Image image;
  // The accepted counterpart of the refused row with 4 levels: 3 is a full chain for the default
  // size.
  EXPECT_TRUE(DdsRead(image, Dds({.size = 24, .mips = 3}, data)));
  // The same header as the refused row, now with all 341 pixels of the five levels instead of the
  // first 256.
  EXPECT_TRUE(DdsRead(image, Dds({.height = 16, .width = 16, .mips = 5}, std::vector<Byte>((256 + 64 + 16 + 4 + 1) * 4, 1))));
  // Every cut of a file with levels fails.
  Image decoded;
  // 32 x 24 is 8 x 6 blocks of 16 bytes, so there are 768 bytes of pixel data to cut short.
  std::vector<Byte> blocks = Blocks(32, 24, IMAGE_BC3, decoded);
  XNTest::ExpectCutsFail(Dds({.height = 24, .width = 32, .four_cc = DXT5}, blocks), [](Image &i, File &f) { return i.ImportDDS(f, -1, -1, -1); });
}

// Compares against an independent writer and decoder, with and without lower levels. Uncompressed
// files must match exactly; block formats may differ by up to 8 per channel, because decoders can
// round the interpolated colours differently.
TEST(ImageDDS, ReadsImageMagicksFiles) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  struct Case {
    const char *options;
    bool alpha;
    Int type;       // the file's format, asked for in software
    Int tolerance;  // the largest channel difference from ImageMagick's own decoding
  };
  const Case cases[] = {
      {"-define dds:compression=none -define dds:mipmaps=0", false, IMAGE_R8G8B8A8, 0},
      {"-define dds:compression=none", true, IMAGE_B8G8R8A8, 0},
      {"-define dds:compression=dxt1 -define dds:mipmaps=0", false, IMAGE_BC1, 8},
      {"-define dds:compression=dxt1", false, IMAGE_BC1, 8},
      {"-define dds:compression=dxt5 -define dds:mipmaps=0", true, IMAGE_BC3, 8},
      {"-define dds:compression=dxt5", true, IMAGE_BC3, 8},
  };
  for (const Case &c : cases) {
    RgbaGrid expected = XNTest::MagickWrites(folder, XNTest::Pattern(64, 48, c.alpha), c.options, "theirs.dds");
    Image theirs;
    ASSERT_TRUE(theirs.ImportDDS(XNTest::Name(folder / "theirs.dds"), c.type, IMAGE_MODE_MEMORY, -1)) << c.options;
    EXPECT_EQ(theirs.type(), c.type) << c.options;
    RgbaGrid read = XNTest::PixelsOf(theirs);
    EXPECT_LE(XNTest::MaxChannelDifference(read, expected), c.tolerance) << c.options;
    Image front;
    ASSERT_TRUE(front.ImportTry(XNTest::Name(folder / "theirs.dds"), -1, IMAGE_MODE_MEMORY)) << c.options;
    // The general import is compared with the direct one, not with ImageMagick, so equality is
    // exact even for block formats.
    EXPECT_EQ(XNTest::PixelsOf(front).px, read.px) << c.options;
  }
}
}  // namespace
