#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/image/BlockTexels.h"
#include "engine/image/SameSize.h"
#include "image/ByteOrder.h"
#include "image/Image.h"
#include "image/ImageCodecs.h"
#include "image/PVRTCCodec.h"

using namespace XN;
using XNTest::ColorIs;
using XNTest::SameSize;

namespace {
// Opaque end points: colour A of 5, 5, 4 bits in the low half, B of 5, 5, 5 in the high half.
constexpr UInt PvrOpaqueA(UInt r, UInt g, UInt b) { return 0x8000 | r << 10 | g << 5 | b << 1; }
constexpr UInt PvrOpaqueB(UInt r, UInt g, UInt b) { return (0x8000 | r << 10 | g << 5 | b) << 16; }

// n words of the same modulation and colour data.
std::vector<Byte> PvrWords(Int n, UInt modulation, UInt colors) {
  std::vector<Byte> words(size_t(n) * 8);
  for (Int i = 0; i < n; i++) {
    PutLE32(&words[size_t(i) * 8], modulation);
    PutLE32(&words[size_t(i) * 8 + 4], colors);
  }
  return words;
}
Color PvrPixel(const std::vector<Byte> &pixels, Int w, Int x, Int y) {
  const Byte *p = &pixels[size_t(y * w + x) * 4];
  return Color(p[0], p[1], p[2], p[3]);
}

TEST(PVRTCDecode, FourBitModulation) {
  constexpr UInt red_blue = PvrOpaqueA(31, 0, 0) | PvrOpaqueB(0, 0, 31);
  struct Case {
    UInt modulation, colors;
    Color expected;
  };
  const Case cases[] = {
      {0x00000000, red_blue, Color(255, 0, 0, 255)},      // weight 0: colour A
      {0xFFFFFFFF, red_blue, Color(0, 0, 255, 255)},      // weight 8: colour B
      {0x55555555, red_blue, Color(159, 0, 96, 255)},     // weight 3: (A x 5 + B x 3) / 8
      {0xAAAAAAAA, red_blue, Color(96, 0, 159, 255)},     // weight 5
      {0x55555555, red_blue | 1, Color(128, 0, 128, 255)},  // punch-through mode: weight 4
      {0xAAAAAAAA, red_blue | 1, Color(128, 0, 128, 0)},    // ... and transparent
      // Translucent colours: A, R, G, B of 3, 4, 4, 3 bits (A) and 3, 4, 4, 4 (B).
      {0x00000000, 0x3FFE, Color(255, 255, 255, 109)},
      {0xFFFFFFFF, (0x7000u | 0x0F0Fu) << 16, Color(255, 0, 255, 255)},
  };
  for (const Case &c : cases) {
    std::vector<Byte> words = PvrWords(4, c.modulation, c.colors), pixels(8 * 8 * 4);
    DecompressPVRTCSlice(words.data(), pixels.data(), 8, 8, 4);
    for (Int i = 0; i < 64; i++) EXPECT_TRUE(ColorIs(PvrPixel(pixels, 8, i % 8, i / 8), c.expected.r, c.expected.g, c.expected.b, c.expected.a)) << i;
  }
}

TEST(PVRTCDecode, BilinearColoursAndMortonOrder) {
  // 2-bit words of a 32 x 32 slice: 4 x 8 words. All black but word (3, 5), Morton index
  // 0b1011 (interleaved rows and columns of the 4 x 4 part) + 4 << 2 (the rest of the row) = 27.
  std::vector<Byte> words = PvrWords(32, 0, PvrOpaqueA(0, 0, 0) | PvrOpaqueB(0, 0, 0)), pixels(32 * 32 * 4);
  PutLE32(&words[27 * 8 + 4], PvrOpaqueA(31, 31, 15) | PvrOpaqueB(0, 0, 0));
  DecompressPVRTCSlice(words.data(), pixels.data(), 32, 32, 2);
  EXPECT_TRUE(ColorIs(PvrPixel(pixels, 32, 3 * 8 + 4, 5 * 4 + 2), 255, 255, 255, 255));  // the word's centre
  EXPECT_TRUE(ColorIs(PvrPixel(pixels, 32, 3 * 8, 5 * 4 + 2), 128, 128, 128, 255));  // halfway to the next centre
  EXPECT_TRUE(ColorIs(PvrPixel(pixels, 32, 3 * 8 + 4, 5 * 4), 128, 128, 128, 255));
  EXPECT_TRUE(ColorIs(PvrPixel(pixels, 32, 3 * 8 - 4, 5 * 4 + 2), 0, 0, 0, 255));

  // Wrap-around: the colour of the last word reaches the first pixels.
  words = PvrWords(4, 0, PvrOpaqueA(0, 0, 0));
  PutLE32(&words[3 * 8 + 4], PvrOpaqueA(31, 0, 0));  // word (1, 1)
  pixels.assign(8 * 8 * 4, 0);
  DecompressPVRTCSlice(words.data(), pixels.data(), 8, 8, 4);
  EXPECT_TRUE(ColorIs(PvrPixel(pixels, 8, 0, 0), 64, 0, 0, 255));  // a quarter of (1, 1) from each side
  EXPECT_TRUE(ColorIs(PvrPixel(pixels, 8, 6, 6), 255, 0, 0, 255));
}

TEST(PVRTCDecode, TwoBitModes) {
  constexpr UInt black_white = PvrOpaqueA(0, 0, 0) | PvrOpaqueB(31, 31, 31);
  std::vector<Byte> pixels(16 * 8 * 4);
  auto grey = [&](Int x, Int y) { return PvrPixel(pixels, 16, x, y).r; };
  // Direct mode: one bit per pixel, row by row.
  std::vector<Byte> words = PvrWords(4, 0x00000102, black_white);
  DecompressPVRTCSlice(words.data(), pixels.data(), 16, 8, 2);
  EXPECT_EQ(grey(1, 0), 255);
  EXPECT_EQ(grey(0, 1), 255);
  EXPECT_EQ(grey(0, 0), 0);
  EXPECT_EQ(grey(2, 0), 0);

  // Interpolated modes: the even pixels (checkerboard) store 2-bit values, the odd ones take
  // the mean of their neighbours. All stored values 3 (weight 8) but the first: all four
  // neighbours, the mean of 8, 8, 8, 8.
  words = PvrWords(4, 0xFFFFFFFC, black_white | 1);
  DecompressPVRTCSlice(words.data(), pixels.data(), 16, 8, 2);
  EXPECT_EQ(grey(0, 0), 0);    // stored 0
  EXPECT_EQ(grey(2, 0), 255);  // stored 3
  EXPECT_EQ(grey(1, 0), 191);  // (0 + 8 + 8 + 8 + 2) / 4 = 6
  EXPECT_EQ(grey(3, 0), 255);
  // Bit 0 set chooses the one-axis modes (bit 20 clear: left and right); the flag bits read as
  // copies of their values' high bits.
  words = PvrWords(4, 0x00000001 | 0xAAAAAAA8, black_white | 1);
  DecompressPVRTCSlice(words.data(), pixels.data(), 16, 8, 2);
  EXPECT_EQ(grey(0, 0), 0);    // value 0b00: the flag bit copies bit 1 (clear)
  EXPECT_EQ(grey(2, 0), 159);  // value 0b10: weight 5
  EXPECT_EQ(grey(1, 0), 96);   // (0 + 5 + 1) / 2 = 3
}

TEST(PVRTCDecode, WholeImages) {
  Image src, dest;
  ASSERT_TRUE(src.createTry(5, 3, 2, IMAGE_PVRTC4, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(SameSize(src.hwSize(), 8, 8, 2));
  std::vector<Byte> first = PvrWords(4, 0, PvrOpaqueA(31, 0, 0)), second = PvrWords(4, 0xFFFFFFFF, PvrOpaqueB(0, 31, 0));
  std::copy(first.begin(), first.end(), src.data());
  std::copy(second.begin(), second.end(), src.data() + src.pitch2());
  ASSERT_TRUE(DecompressPVRTC(src, dest));
  EXPECT_TRUE(SameSize(dest.hwSize(), 8, 8, 2));
  EXPECT_TRUE(SameSize(dest.size(), 5, 3, 2));
  EXPECT_TRUE(dest.partial());
  EXPECT_TRUE(ColorIs(dest.color3D(4, 2, 0), 255, 0, 0, 255));
  EXPECT_TRUE(ColorIs(dest.color3D(4, 2, 1), 0, 255, 0, 255));
  // Through a copy, at the source's size.
  Image copy;
  ASSERT_TRUE(src.copyTry(copy, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  EXPECT_TRUE(SameSize(copy.size(), 5, 3, 2));
  EXPECT_TRUE(ColorIs(copy.color3D(0, 0, 1), 0, 255, 0, 255));

  Image untouched(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
  EXPECT_FALSE(DecompressPVRTC(dest, untouched));
  EXPECT_EQ(untouched.type(), IMAGE_L8);
}
}  // namespace
