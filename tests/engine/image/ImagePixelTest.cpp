/*
 * Checks how Image stores and reads single pixels through its raw, byte-colour and float
 * accessors, format by format. A test creates a small memory image, writes through one accessor,
 * then compares the raw bytes or reads back through another, so that a wrong channel order,
 * rounding or clamp shows up. Comparisons are exact, with expected values put through the same
 * rounding as the format. The block test also swaps an entry of the global BlockTexels table and
 * has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/ColorTesting.h"
#include "image/BlockTexel.h"
#include "image/Image.h"
#include "math/HalfConvert.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::NaN;
using XNTest::SameColor;

namespace {
// Turns a stored byte into the float expected from a read. Writing 0.5 gives 0.5 * 255 = 127.5,
// stored as 128, so the table expects 128 * K and not 0.5.
constexpr Flt K = Color::byteToUnit;

// 1.2 and -0.1 have no exact half, so expected values need the same rounding; 0.5 is exact and is
// written plainly.
Flt H(Flt v) { return F32From16(F16From32(v)); }  // v through a half

// Copies bytePP() bytes from the start of the data, which is the first pixel only; enough for the
// 1 x 1 images it is used on.
std::vector<Byte> Bytes(const Image &image) { return std::vector<Byte>(image.data(), image.data() + image.bytePP()); }

// Exact comparison without tolerance: a NaN component fails, while -0 equals 0.
testing::AssertionResult SameVec4(const Vec4 &v, const Vec4 &e) {
  if (v.x == e.x && v.y == e.y && v.z == e.z && v.w == e.w) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ") instead of (" << e.x << ", " << e.y << ", "
                                     << e.z << ", " << e.w << ")";
}

// One 1 x 1 software image per format: setColorF of (1.2, -0.1, 0.5, 1), then what is stored
// (for the byte formats), read back with colorF and pixelF; and what setPixelF of 0.5 stores
// into a zeroed pixel.
struct FloatCase {
  Int type;
  std::vector<Byte> stored;  // empty: not checked byte by byte
  Vec4 read;
  // The single value pixelF returns: red for the colour formats, but alpha for A8, whose red reads
  // 0.
  Flt first;
  std::vector<Byte> half_stored;  // after setPixelF(0.5)
};

TEST(ImagePixel, FloatAccessTable) {
  const Vec4 zero(0, 0, 0, 0);
  // Multi-byte values are listed low byte first. For R10G10B10A2 the bytes FF 03 00 E0 are
  // 0xE00003FF: red 1023 in bits 0-9, green 0, blue 512 in bits 20-29 and alpha 3 on top. The F32
  // formats keep 1.2 and -0.1 unclamped, unlike the byte formats, where they become 255 and 0. The
  // 4- and 5-bit formats and D24S8 expect the write to change nothing and the read to give zeros.
  const FloatCase cases[] = {
      {IMAGE_B8G8R8A8, {128, 0, 255, 255}, {255 * K, 0, 128 * K, 255 * K}, 255 * K, {128, 128, 128, 128}},
      {IMAGE_R8G8B8A8, {255, 0, 128, 255}, {255 * K, 0, 128 * K, 255 * K}, 255 * K, {128, 128, 128, 128}},
      {IMAGE_R8G8B8, {255, 0, 128}, {255 * K, 0, 128 * K, 1}, 255 * K, {128, 128, 128}},
      {IMAGE_R8G8, {255, 0}, {255 * K, 0, 0, 1}, 255 * K, {128, 128}},
      {IMAGE_R8, {255}, {255 * K, 0, 0, 1}, 255 * K, {128}},
      {IMAGE_A8, {255}, {0, 0, 0, 255 * K}, 255 * K, {128}},
      {IMAGE_L8, {255}, {255 * K, 255 * K, 255 * K, 1}, 255 * K, {128}},
      {IMAGE_L8A8, {255, 255}, {255 * K, 255 * K, 255 * K, 255 * K}, 255 * K, {0, 0}},
      {IMAGE_I8, {255}, {255 * K, 255 * K, 255 * K, 1}, 255 * K, {128}},
      {IMAGE_I16, {255, 255}, {1, 1, 1, 1}, 1, {0x00, 0x80}},
      {IMAGE_I24, {255, 255, 255}, {1, 1, 1, 1}, 1, {0x00, 0x00, 0x80}},
      {IMAGE_I32, {255, 255, 255, 255}, {1, 1, 1, 1}, 1, {0, 0, 0, 0x80}},
      {IMAGE_F16, {}, {H(1.2f), 0, 0, 1}, H(1.2f), {0x00, 0x38}},
      {IMAGE_F32, {}, {1.2f, 0, 0, 1}, 1.2f, {0x00, 0x00, 0x00, 0x3F}},
      {IMAGE_F16_2, {}, {H(1.2f), H(-0.1f), 0, 1}, H(1.2f), {0x00, 0x38, 0x00, 0x38}},
      {IMAGE_F32_2, {}, {1.2f, -0.1f, 0, 1}, 1.2f, {}},
      {IMAGE_F16_3, {}, {H(1.2f), H(-0.1f), 0.5f, 1}, H(1.2f), {}},
      {IMAGE_F32_3, {}, {1.2f, -0.1f, 0.5f, 1}, 1.2f, {}},
      {IMAGE_F16_4, {}, {H(1.2f), H(-0.1f), 0.5f, 1}, H(1.2f), {}},
      {IMAGE_F32_4, {}, {1.2f, -0.1f, 0.5f, 1}, 1.2f, {}},
      {IMAGE_B4G4R4X4, {0, 0}, zero, 0, {0, 0}},
      {IMAGE_B4G4R4A4, {0, 0}, zero, 0, {0, 0}},
      {IMAGE_B5G5R5X1, {0, 0}, zero, 0, {0, 0}},
      {IMAGE_B5G5R5A1, {0, 0}, zero, 0, {0, 0}},
      {IMAGE_B5G6R5, {0, 0}, zero, 0, {0, 0}},
      {IMAGE_B8G8R8, {128, 0, 255}, {255 * K, 0, 128 * K, 1}, 255 * K, {128, 128, 128}},
      {IMAGE_B8G8R8X8, {128, 0, 255, 255}, {255 * K, 0, 128 * K, 1}, 255 * K, {128, 128, 128, 128}},
      {IMAGE_R8G8B8X8, {255, 0, 128, 255}, {255 * K, 0, 128 * K, 1}, 255 * K, {128, 128, 128, 128}},
      {IMAGE_R10G10B10A2, {0xFF, 0x03, 0x00, 0xE0}, {1, 0, 512 / 1023.0f, 1}, 1, {0x00, 0x02, 0x08, 0xE0}},
      {IMAGE_D24S8, {0, 0, 0, 0}, zero, 0, {0, 0, 0, 0}},
      {IMAGE_BC1, {}, {0, 0, 0, 1}, 0, {}},  // a zero block: three colours, index 0 is black
      {IMAGE_BC3, {}, zero, 0, {}},
      {IMAGE_ETC1, {}, zero, 0, {}},
  };
  for (const FloatCase &c : cases) {
    SCOPED_TRACE(c.type);
    Image image;
    ASSERT_TRUE(image.createTry(1, 1, 1, c.type, IMAGE_MODE_MEMORY));
    // Formats that ignore the write must read back known zeros, so the memory is cleared first.
    std::memset(image.data(), 0, image.memUsage());
    image.setColorF(0, 0, Vec4(1.2f, -0.1f, 0.5f, 1));
    if (!c.stored.empty()) {
      EXPECT_EQ(Bytes(image), c.stored);
    }
    EXPECT_TRUE(SameVec4(image.colorF(0, 0), c.read));
    EXPECT_EQ(image.pixelF(0, 0), c.first);
    if (ImageTypeRow(c.type).compressed) {  // block formats are never written
      for (Int i = 0; i < image.memUsage(); i++) {
        EXPECT_EQ(image.data()[i], 0);
      }
    }
    // Cleared again so that bytes setPixelF leaves alone show as 0: L8A8 holds 255, 255 from
    // setColorF and expects 0, 0 here.
    std::memset(image.data(), 0, image.memUsage());
    image.setPixelF(0, 0, 0.5f);
    if (!c.half_stored.empty()) {
      EXPECT_EQ(Bytes(image), c.half_stored);
    }
  }
}

TEST(ImagePixel, OutOfRangeAndNaNWrites) {
  Image image;
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  // NaN must become 0, and values beyond the range, infinity included, must clamp to the nearer
  // end.
  image.setColorF(0, 0, Vec4(NaN, 1e30f, -1e30f, std::numeric_limits<Flt>::infinity()));
  EXPECT_EQ(Bytes(image), (std::vector<Byte>{0, 255, 0, 255}));
  // setPixelF writes its value to the four channels alike, so NaN also clears the two bytes that
  // were 255.
  image.setPixelF(0, 0, NaN);
  EXPECT_EQ(Bytes(image), (std::vector<Byte>{0, 0, 0, 0}));

  struct Case {
    Int type;
    Flt value;
    std::vector<Byte> stored;
  } cases[] = {
      {IMAGE_I16, NaN, {0, 0}},           {IMAGE_I16, 1e30f, {255, 255}},       {IMAGE_I24, -1e30f, {0, 0, 0}},
      {IMAGE_I32, NaN, {0, 0, 0, 0}},     {IMAGE_I32, 1e30f, {255, 255, 255, 255}},
      {IMAGE_L8, NaN, {0}},               {IMAGE_A8, 1e30f, {255}},
      {IMAGE_R10G10B10A2, NaN, {0, 0, 0, 0xC0}},  // both alpha bits stay set by setPixelF
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(image.createTry(1, 1, 1, c.type, IMAGE_MODE_MEMORY));
    image.setPixelF(0, 0, c.value);
    EXPECT_EQ(Bytes(image), c.stored);
  }
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_R10G10B10A2, IMAGE_MODE_MEMORY));
  image.setColorF(0, 0, Vec4(NaN, 1e30f, 0, NaN));
  // Green 1023 in bits 10-19 is 0xFFC00, hence 00 FC 0F 00. Here alpha comes from the colour, so
  // its NaN clears the bits that setPixelF would set.
  EXPECT_EQ(Bytes(image), (std::vector<Byte>{0x00, 0xFC, 0x0F, 0x00}));  // only green, no alpha
}

TEST(ImagePixel, SpecialValues) {
  Image image;
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_I32, IMAGE_MODE_MEMORY));
  image.setColorF(0, 0, Vec4(1, 0, 0, 0));
  // A 32-bit float cannot hold 4294967295 and rounds it to 2^32, so full scale must saturate here
  // and not wrap to 0.
  EXPECT_EQ(image.pixel(0, 0), 4294967295u);
  image.setColorF(0, 0, Vec4(0.5f, 0, 0, 0));
  // Half of 4294967295 is 2147483647.5, which is stored rounded up to 2^31.
  EXPECT_EQ(image.pixel(0, 0), 2147483648u);

  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_R10G10B10A2, IMAGE_MODE_MEMORY));
  image.setColorF(0, 0, Vec4(1, 0, 0, 1));
  EXPECT_EQ(image.pixel(0, 0), 0xC00003FFu);  // bits 0-9 and the two alpha bits
  image.setPixelF(0, 0, 0);
  EXPECT_EQ(image.pixel(0, 0), 0xC0000000u);

  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_I8, IMAGE_MODE_MEMORY));
  image.setPixel(0, 0, 255);
  EXPECT_TRUE(SameVec4(image.colorF(0, 0), Vec4(1, 1, 1, 1)));
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_A8, IMAGE_MODE_MEMORY));
  image.setPixel(0, 0, 255);
  EXPECT_TRUE(SameVec4(image.colorF(0, 0), Vec4(0, 0, 0, 1)));
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_F32, IMAGE_MODE_MEMORY));
  image.setPixelF32(0, 0, 3.5f);
  EXPECT_TRUE(SameVec4(image.colorF(0, 0), Vec4(3.5f, 0, 0, 1)));
  EXPECT_EQ(image.pixelF32(0, 0), 3.5f);

  // setColor of a high-precision format goes through the float colour: r / 255 as a half.
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_F16, IMAGE_MODE_MEMORY));
  image.setColor(0, 0, Color(51, 0, 0, 255));
  // 51 / 255 is 0.2, which a half only approximates; the error is small enough for color to round
  // back to 51.
  EXPECT_EQ(image.pixel(0, 0), F16From32(51 * K).data);
  EXPECT_TRUE(SameColor(image.color(0, 0), 51, 0, 0, 255));
}

TEST(ImagePixel, RawPixelsAndColours) {
  Image image;
  ASSERT_TRUE(image.createTry(3, 2, 2, IMAGE_B8G8R8, IMAGE_MODE_MEMORY));
  // The value is wider than the pixel: its top byte 0xAA is dropped and must not spill into a
  // neighbour.
  image.setPixel3D(2, 1, 1, 0xAABBCCDD);
  EXPECT_EQ(image.pixel3D(2, 1, 1), 0xBBCCDDu);  // three bytes kept
  // One slice, one row and two pixels of three bytes (6) lead to (2, 1, 1). Blue, the low byte, is
  // stored first.
  const Byte *p = image.data() + image.pitch2() + image.pitch() + 6;
  EXPECT_EQ(p[0], 0xDD);
  EXPECT_EQ(p[2], 0xBB);
  EXPECT_TRUE(SameColor(image.color3D(2, 1, 1), 0xBB, 0xCC, 0xDD, 255));
  image.setColor(0, 0, Color(1, 2, 3, 4));
  EXPECT_EQ(image.pixel(0, 0), 0x010203u);

  // Outside: zeros as the format decodes them; writes are dropped.
  for (Int x : {-1, 3}) {
    EXPECT_EQ(image.pixel(x, 0), 0u);
    // Alpha is 255 because this format has none; colorF differs and gives 0 for alpha outside.
    EXPECT_TRUE(SameColor(image.color(x, 0), 0, 0, 0, 255));
    EXPECT_TRUE(SameVec4(image.colorF(x, 0), Vec4(0, 0, 0, 0)));
    EXPECT_EQ(image.pixelF(x, 0), 0);
    image.setPixel(x, 0, 0x123456);
    image.setColorF(x, 0, Vec4(1, 1, 1, 1));
    image.setPixelF(x, 0, 1);
  }
  EXPECT_EQ(image.pixel3D(0, 0, 2), 0u);
  EXPECT_EQ(image.pixel3D(0, -1, 0), 0u);
  ASSERT_TRUE(image.createTry(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  // With a stored alpha channel the outside colour is transparent, unlike the 255 of B8G8R8 above.
  EXPECT_TRUE(SameColor(image.color(1, 0), 0, 0, 0, 0));
  // F32 direct access is bounded by the size.
  ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_F32, IMAGE_MODE_MEMORY));
  image.setPixelF32(2, 0, 9);
  EXPECT_EQ(image.pixelF32(0, 2), 0);
  Image empty;
  EXPECT_EQ(empty.pixelF32(0, 0), 0);
  EXPECT_EQ(empty.pixel(0, 0), 0u);
  EXPECT_TRUE(SameColor(empty.color(0, 0), 0, 0, 0, 0));
}

Color FakeTexel(const Byte *block, Int x, Int y) { return Color(block[0], Byte(x), Byte(y), 255); }

TEST(ImagePixel, BlockTexelsAddressTheirBlock) {
  Image image;
  ASSERT_TRUE(image.createTry(9, 6, 1, IMAGE_BC1, IMAGE_MODE_MEMORY));
  ASSERT_EQ(image.pitch(), 24u);  // three blocks of 8 bytes
  // Each byte holds its own offset, so a block's first byte tells where the block starts; the two
  // rows of 24 bytes stay below 256.
  for (Int i = 0; i < image.memUsage(); i++) image.data()[i] = Byte(i);
  // Block texels are never written.
  image.setColor(5, 5, Color(1, 2, 3, 4));
  EXPECT_EQ(image.data()[8], 8);

  BlockTexels.bc1 = FakeTexel;
  // 5 / 4 = 1 with remainder 1 on both axes: one block row of 24 bytes plus one block of 8 gives
  // 32, texel (1, 1).
  EXPECT_TRUE(SameColor(image.compressedColor(5, 5), 24 + 8, 1, 1, 255));  // block (1, 1)
  EXPECT_TRUE(SameColor(image.color(8, 0), 16, 0, 0, 255));                // block (2, 0)
  EXPECT_EQ(image.pixelF(8, 0), 16 * K);
  // Column 9 lies within the third block, which spans columns 8 to 11, so the bound must be the
  // image size and not the block grid.
  EXPECT_TRUE(SameColor(image.color(9, 0), 0, 0, 0, 0));  // outside the 9 x 6 level
  BlockTexels.bc1 = nullptr;  // without a decoder every texel reads transparent black
  EXPECT_TRUE(SameColor(image.color(5, 5), 0, 0, 0, 0));
  // The table is global, so it goes back to its default state before other code decodes blocks.
  BlockTexels = {};

  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY));
  // Non-zero data shows that the zeros read below do not come from the block's contents.
  std::memset(image.data(), 0xFF, image.memUsage());
  EXPECT_TRUE(SameColor(image.color(1, 1), 0, 0, 0, 0));
}
}  // namespace
