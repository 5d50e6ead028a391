#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/image/BlockPictures.h"
#include "engine/image/BlockTexels.h"
#include "engine/image/SameSize.h"
#include "image/ETC1Encoder.h"
#include "image/ETCCodec.h"
#include "image/ETCFormat.h"
#include "image/Image.h"
#include "image/ImageCodecs.h"
#include "math/Random.h"

using namespace XN;
using XNTest::BlockBytes;
using XNTest::DecodedTexels;
using XNTest::ColorIs;
using XNTest::SameSize;

namespace {
// The squared RGB error of a written block against its pixels, through the decoder.
ULong DecodedError(const Byte block[8], const Color pixels[16]) {
  std::vector<Color> t = DecodedTexels(UnpackETC1Block, block);
  ULong err = 0;
  for (Int i = 0; i < 16; i++) {
    Int d[3] = {t[i].r - pixels[i].r, t[i].g - pixels[i].g, t[i].b - pixels[i].b};
    for (Int c : d) err += ULong(c * c);
  }
  return err;
}

// A 64-bit block word written big-endian.
void EtcWord(Byte block[8], ULong w) {
  for (Int i = 0; i < 8; i++) block[i] = Byte(w >> (56 - 8 * i));
}
// All sixteen pixel indices set to idx.
ULong EtcAllIndices(Int idx) { return (idx & 2 ? 0xFFFF0000ull : 0) | (idx & 1 ? 0xFFFFull : 0); }
}  // namespace

TEST(ETC1Encode, SolidBlocks) {
  struct Case {
    const char *what;
    Color color;
    std::vector<Byte> bytes;
  };
  const Case cases[] = {
      {"black", Color(0, 0, 0, 255), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"white", Color(255, 255, 255, 255), {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    Color pixels[16];
    for (Color &p : pixels) p = c.color;
    Byte block[8];
    EXPECT_EQ(PackETC1Block(pixels, block), 0u) << c.what;
    EXPECT_EQ(BlockBytes(block, 8), c.bytes) << c.what;
  }
  // Differing only in alpha: not one colour, so the searched trials run; every trial is exact,
  // and the first (flip 0, differential) stays.
  Color pixels[16];
  for (Int i = 0; i < 16; i++) pixels[i] = Color(0, 0, 0, Byte(i * 16));
  Byte block[8];
  EXPECT_EQ(PackETC1Block(pixels, block), 0u);
  EXPECT_EQ(block[3] & 3, 2);  // differential bit set, flip bit clear

  // A solid colour that no configuration reaches exactly: the nearest, its error per pixel.
  const std::vector<Color> odd(16, Color(1, 130, 77, 255));
  ULong per_pixel = PackETC1SolidColor(odd[0], block);
  EXPECT_EQ(per_pixel, 3u);
  EXPECT_EQ(per_pixel * 16, DecodedError(block, odd.data()));
}

TEST(ETC1Encode, TrialsAndTheirRules) {
  Byte block[8];
  Color pixels[16];
  // Top and bottom far apart: the rows split (flip 1) wins; the colours are too far apart for a
  // differential pair, so the individual mode supplies the block.
  for (Int i = 0; i < 16; i++) pixels[i] = i < 8 ? Color(250, 10, 10, 255) : Color(10, 10, 250, 255);
  PackETC1Block(pixels, block);
  EXPECT_EQ(block[3] & 3, 1);
  // Left and right near each other, each exact with table 0 in differential mode: flip 0,
  // differential, error 0.
  for (Int i = 0; i < 16; i++) pixels[i] = (i & 3) < 2 ? Color(134, 134, 134, 255) : Color(150, 150, 150, 255);
  EXPECT_EQ(PackETC1Block(pixels, block), 0u);
  EXPECT_EQ(block[3] & 3, 2);

  // Random blocks: the error returned is the error of the bytes written, so no base left the
  // differential window (a wrapped difference would decode elsewhere).
  Random rnd(5, 9);
  Int differential = 0;
  for (Int n = 0; n < 400; n++) {
    Color base(Byte(rnd.next()), Byte(rnd.next()), Byte(rnd.next()), 255);
    Int spread = 1 + Int(rnd.next() % 64);
    for (Color &p : pixels) {
      auto jitter = [&](Byte v) { return Byte(std::min(255, std::max(0, Int(v) + Int(rnd.next() % (2 * spread)) - spread))); };
      p = Color(jitter(base.r), jitter(base.g), jitter(base.b), 255);
    }
    ULong err = PackETC1Block(pixels, block);
    ASSERT_EQ(err, DecodedError(block, pixels)) << n;
    differential += (block[3] >> 1) & 1;
  }
  EXPECT_GT(differential, 0);
}

TEST(ETC1Encode, ImagesRepeatTheirLastColumnAndRow) {
  // 5 x 3 into 2 x 1 blocks: the same bytes as the 8 x 4 source padded by hand.
  Image src, padded;
  src.create(5, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  padded.create(8, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  ASSERT_TRUE(src.lock() && padded.lock());
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 5; x++) src.setColor(x, y, Color(Byte(40 * x), Byte(70 * y), Byte(20 * x + 30 * y), 255));
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 8; x++) padded.setColor(x, y, src.color(x < 5 ? x : 4, y < 3 ? y : 2));
  src.unlock();
  padded.unlock();
  Image a, b;
  ASSERT_TRUE(a.createTry(5, 3, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(b.createTry(8, 4, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(CompressETC1(src, a));
  ASSERT_TRUE(CompressETC1(padded, b));
  ASSERT_TRUE(a.lockRead() && b.lockRead());
  EXPECT_EQ(BlockBytes(a.data(), 16), BlockBytes(b.data(), 16));
  a.unlockRead();
  b.unlockRead();

  // Through the copy dispatch as well; into the types without an encoder nothing happens.
  Image c;
  ASSERT_TRUE(c.createTry(5, 3, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY));
  EXPECT_TRUE(ImageCompress(src, c, false));
  EXPECT_FALSE(CompressETC1(src, padded));  // not an ETC1 destination
  Image empty;
  EXPECT_FALSE(CompressETC1(empty, c));
  for (Int type : {IMAGE_ETC2, IMAGE_ETC2_A1, IMAGE_ETC2_A8, IMAGE_PVRTC2, IMAGE_PVRTC4}) {
    Image d;
    ASSERT_TRUE(d.createTry(8, 8, 1, type, IMAGE_MODE_MEMORY)) << type;
    EXPECT_FALSE(ImageCompress(src, d, false)) << type;
  }
}

TEST(ETCDecode, ETC1Modes) {
  Byte block[8];
  // Individual: left half (R, G, B) = (1, 2, 3) * 17, right (4, 5, 6) * 17, tables 1 and 2,
  // index codes 0, 1, 2, 3 by row.
  ULong indices = 0;
  for (Int x = 0; x < 4; x++)
    for (Int y = 0; y < 4; y++) {
      Int i = 4 * x + y;
      indices |= ULong(y >> 1) << (16 + i) | ULong(y & 1) << i;
    }
  EtcWord(block, 0x142536ull << 40 | ULong(1 << 5 | 2 << 2) << 32 | indices);
  std::vector<Color> t = DecodedTexels(UnpackETC1Block, block);
  EXPECT_TRUE(ColorIs(t[0], 17 + 5, 34 + 5, 51 + 5, 255));       // (0, 0): +small of table 1
  EXPECT_TRUE(ColorIs(t[4], 17 + 17, 34 + 17, 51 + 17, 255));    // (0, 1): +large
  EXPECT_TRUE(ColorIs(t[8], 17 - 5, 34 - 5, 51 - 5, 255));       // (0, 2): -small
  EXPECT_TRUE(ColorIs(t[12], 0, 34 - 17, 51 - 17, 255));         // (0, 3): -large, clamped
  EXPECT_TRUE(ColorIs(t[2], 68 + 9, 85 + 9, 102 + 9, 255));      // (2, 0): right half, table 2
  // Flip: the halves are the top and bottom rows.
  EtcWord(block, 0x142536ull << 40 | ULong(1 << 5 | 2 << 2 | 1) << 32 | indices);
  t = DecodedTexels(UnpackETC1Block, block);
  EXPECT_TRUE(ColorIs(t[3], 17 + 5, 34 + 5, 51 + 5, 255));
  EXPECT_TRUE(ColorIs(t[8], 68 - 9, 85 - 9, 102 - 9, 255));

  // Differential: first (16, 8, 4), second (16 + 3, 8 - 4, 4 + 0), table 0, every index 0.
  EtcWord(block, (ULong(16 << 3 | 3) << 56) | (ULong(8 << 3 | 4) << 48) | (ULong(4 << 3) << 40) | (2ull << 32) | EtcAllIndices(0));
  t = DecodedTexels(UnpackETC1Block, block);
  EXPECT_TRUE(ColorIs(t[0], 132 + 2, 66 + 2, 33 + 2, 255));
  EXPECT_TRUE(ColorIs(t[3], 156 + 2, 33 + 2, 33 + 2, 255));
  // Red 30 + 3 leaves the range: ETC1 clamps it to 31; ETC2 reads a T block.
  EtcWord(block, (ULong(30 << 3 | 3) << 56) | (2ull << 32) | EtcAllIndices(0));
  t = DecodedTexels(UnpackETC1Block, block);
  EXPECT_TRUE(ColorIs(t[3], 255, 2, 2, 255));
}

TEST(ETCDecode, ETC2Modes) {
  Byte block[8];
  // T: the differential red 30 + 2 overflows. Colour 1 from bits 60..59, 57..56 (red), 55..52,
  // 51..48; colour 2 from 47..36; distance index from 35..34 and 32. Colour 1 (0xA, 0x3, 0xC),
  // colour 2 (0x2, 0x4, 0x6), distance index 5 (32).
  ULong w = (0x7ull << 61) | (0x2ull << 59) | (0x2ull << 56);
  w |= 0x3ull << 52 | 0xCull << 48 | 0x2ull << 44 | 0x4ull << 40 | 0x6ull << 36 | 0x2ull << 34 | 1ull << 33 | 1ull << 32;
  ULong idx = 0;
  for (Int x = 0; x < 4; x++) idx |= ULong(x >> 1) << (16 + 4 * x) | ULong(x & 1) << (4 * x);  // row 0: indices 0..3
  EtcWord(block, w | idx);
  std::vector<Color> t = DecodedTexels(DecodeETC2Block, block);
  EXPECT_TRUE(ColorIs(t[0], 170, 51, 204, 255));
  EXPECT_TRUE(ColorIs(t[1], 34 + 32, 68 + 32, 102 + 32, 255));
  EXPECT_TRUE(ColorIs(t[2], 34, 68, 102, 255));
  EXPECT_TRUE(ColorIs(t[3], 2, 68 - 32, 102 - 32, 255));

  // H: the differential green 30 + 2 overflows (bits 55..53 set), red 4 - 4 fits. Colour 1
  // (0x4, 0x9, 0x5); colour 2 from bits 46..35. The distance index is (da << 2 | db << 1 | order),
  // order 1 when colour 1 is at least colour 2 (as 12-bit numbers): with da 0, db 1, 16 or 11.
  struct HCase {
    const char *what;
    Int c2[3], d;
  };
  const HCase h_cases[] = {
      {"colour 1 larger", {0x1, 0x2, 0x3}, 16},
      {"equal colours", {0x4, 0x9, 0x5}, 16},
      {"colour 2 larger", {0x5, 0x1, 0x1}, 11},
  };
  for (const HCase &c : h_cases) {
    SCOPED_TRACE(c.what);
    w = (0x4ull << 59) | (0x4ull << 56) | (0x7ull << 53) | (1ull << 52) | (0x5ull << 47) | (ULong(c.c2[0]) << 43) |
        (ULong(c.c2[1]) << 39) | (ULong(c.c2[2]) << 35) | (1ull << 33) | (1ull << 32);
    EtcWord(block, w | idx);
    t = DecodedTexels(DecodeETC2Block, block);
    const Int c1[3] = {68, 153, 85};
    EXPECT_TRUE(ColorIs(t[0], c1[0] + c.d, c1[1] + c.d, c1[2] + c.d, 255));
    EXPECT_TRUE(ColorIs(t[1], c1[0] - c.d, c1[1] - c.d, c1[2] - c.d, 255));
    EXPECT_TRUE(ColorIs(t[2], 17 * c.c2[0] + c.d, 17 * c.c2[1] + c.d, 17 * c.c2[2] + c.d, 255));
    EXPECT_TRUE(ColorIs(t[3], std::max(17 * c.c2[0] - c.d, 0), 17 * c.c2[1] - c.d, 17 * c.c2[2] - c.d, 255));
  }

  // Planar: blue overflows. Origin, horizontal and vertical colours all (32, 64, 32) of 6, 7, 6
  // bits: every pixel (130, 129, 130).
  w = (32ull << 57) | (1ull << 56) | (0ull << 49) | (1ull << 48) | (0ull << 43) | (0ull << 39);
  w |= (16ull << 34) | (64ull << 25) | (32ull << 19) | (32ull << 13) | (64ull << 6) | 32ull;
  w |= 1ull << 33;
  w |= 1ull << 42;  // the differential blue 0 - 4 overflows
  EtcWord(block, w);
  t = DecodedTexels(DecodeETC2Block, block);
  for (Int i = 0; i < 16; i++) EXPECT_TRUE(ColorIs(t[i], 130, 129, 130, 255)) << i;
}

TEST(ETCDecode, PunchThroughAndAlpha) {
  Byte block[8];
  // Differential, opaque flag clear: index 2 transparent, index 0 unmodified, 1 and 3 the
  // large modifiers of table 0.
  ULong idx = 0;
  for (Int x = 0; x < 4; x++) idx |= ULong(x >> 1) << (16 + 4 * x) | ULong(x & 1) << (4 * x);
  EtcWord(block, (ULong(16 << 3) << 56) | (ULong(16 << 3) << 48) | (ULong(16 << 3) << 40) | idx);
  std::vector<Color> t = DecodedTexels(DecodeETC2PunchBlock, block);
  EXPECT_TRUE(ColorIs(t[0], 132, 132, 132, 255));
  EXPECT_TRUE(ColorIs(t[1], 140, 140, 140, 255));
  EXPECT_TRUE(ColorIs(t[2], 0, 0, 0, 0));
  EXPECT_TRUE(ColorIs(t[3], 124, 124, 124, 255));
  // The opaque flag set: ETC1's modifiers, nothing transparent.
  EtcWord(block, (ULong(16 << 3) << 56) | (ULong(16 << 3) << 48) | (ULong(16 << 3) << 40) | (2ull << 32) | idx);
  t = DecodedTexels(DecodeETC2PunchBlock, block);
  EXPECT_TRUE(ColorIs(t[0], 134, 134, 134, 255));
  EXPECT_TRUE(ColorIs(t[2], 130, 130, 130, 255));

  // EAC: base 100, multiplier 3, table 13 ({-1, -2, -3, -10, 0, 1, 2, 9}); index k at pixel k
  // in column order.
  Byte rgba[16] = {};
  ULong eac = 100ull << 56 | 3ull << 52 | 13ull << 48;
  for (Int k = 0; k < 16; k++) eac |= ULong(k & 7) << (45 - 3 * k);
  EtcWord(rgba, eac);
  EtcWord(rgba + 8, EtcAllIndices(0));
  t = DecodedTexels(DecodeETC2A8Block, rgba);
  const Int mods[8] = {-1, -2, -3, -10, 0, 1, 2, 9};
  for (Int k = 0; k < 16; k++) EXPECT_EQ(t[(k >> 2) + 4 * (k & 3)].a, 100 + 3 * mods[k & 7]) << k;
  // Clamped at both ends.
  EtcWord(rgba, 250ull << 56 | 15ull << 52 | 13ull << 48 | (7ull << 45) | (3ull << 42));
  t = DecodedTexels(DecodeETC2A8Block, rgba);
  EXPECT_EQ(t[0].a, 255);
  EXPECT_EQ(t[4].a, 100);  // 250 - 150
}

TEST(ETCDecode, WholeImages) {
  Image src;
  ASSERT_TRUE(src.createTry(6, 6, 1, IMAGE_ETC2, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(src.lock(LOCK_WRITE));
  Byte *data = src.data();
  for (Int by = 0; by < 2; by++)
    for (Int bx = 0; bx < 2; bx++) EtcWord(data + by * src.pitch() + bx * 8, (ULong((8 * (bx + 2 * by)) << 3) << 56) | (2ull << 32));
  src.unlock();

  Image plain;
  ASSERT_TRUE(DecompressETC2(src, plain));
  EXPECT_EQ(plain.hwType(), IMAGE_R8G8B8A8);
  EXPECT_EQ(plain.size().x, 6);
  Image bgra;
  ASSERT_TRUE(bgra.createTry(6, 6, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(ImageDecompress(src, bgra));
  ASSERT_TRUE(plain.lockRead() && bgra.lockRead());
  for (Int y = 0; y < 6; y++)
    for (Int x = 0; x < 6; x++) {
      Color a = plain.color(x, y), b = bgra.color(x, y);
      EXPECT_TRUE(ColorIs(b, a.r, a.g, a.b, a.a)) << x << " " << y;
    }
  EXPECT_TRUE(ColorIs(plain.color(5, 5), 198 + 2, 2, 2, 255));
  plain.unlockRead();
  bgra.unlockRead();

  // Another size: false, nothing written; wrong source types: false.
  Image other;
  ASSERT_TRUE(other.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(other.lock());
  other.setColor(0, 0, Color(1, 2, 3, 4));
  other.unlock();
  EXPECT_FALSE(DecompressETC2(src, other));
  ASSERT_TRUE(other.lockRead());
  EXPECT_TRUE(ColorIs(other.color(0, 0), 1, 2, 3, 4));
  other.unlockRead();
  Image wrong;
  EXPECT_FALSE(DecompressETC2(other, wrong));
  EXPECT_EQ(wrong.type(), 0);
}

TEST(ETCDecode, ETC1ImagesShowTheirSize) {
  // A 6 x 6 ETC1 image decodes into an 8 x 8 software image whose size is then 6 x 6.
  Image picture(6, 6, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY), src;
  for (Int y = 0; y < 6; y++)
    for (Int x = 0; x < 6; x++) picture.setColor(x, y, Color(Byte(40 * x), Byte(40 * y), 90, 255));
  ASSERT_TRUE(src.createTry(6, 6, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(CompressETC1(picture, src));
  Image plain;
  ASSERT_TRUE(DecompressETC1(src, plain));
  EXPECT_EQ(plain.hwType(), IMAGE_R8G8B8A8);
  EXPECT_EQ(plain.mode(), IMAGE_MODE_MEMORY);
  EXPECT_TRUE(SameSize(plain.hwSize(), 8, 8, 1));
  EXPECT_TRUE(SameSize(plain.size(), 6, 6, 1));
  EXPECT_EQ(plain.partialFraction(), Vec(0.75f, 0.75f, 1));
  for (Int by = 0; by < 2; by++)
    for (Int bx = 0; bx < 2; bx++) {
      std::vector<Color> t = DecodedTexels(UnpackETC1Block, src.data() + by * src.pitch() + bx * 8);
      for (Int i = 0; i < 16; i++) {
        Int x = 4 * bx + i % 4, y = 4 * by + i / 4;
        if (x < 6 && y < 6) {
          EXPECT_TRUE(ColorIs(plain.color(x, y), t[i].r, t[i].g, t[i].b, 255)) << x << " " << y;
        }
      }
    }
  // Copies decode ETC1 now, to the source's size.
  Image copy;
  ASSERT_TRUE(src.copyTry(copy, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  EXPECT_TRUE(SameSize(copy.size(), 6, 6, 1));
  EXPECT_TRUE(ColorIs(copy.color(5, 5), plain.color(5, 5).r, plain.color(5, 5).g, plain.color(5, 5).b, 255));

  Image untouched(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
  EXPECT_FALSE(DecompressETC1(picture, untouched));
  EXPECT_EQ(untouched.type(), IMAGE_L8);
}
