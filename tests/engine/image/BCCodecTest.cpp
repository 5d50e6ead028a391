/*
 * Checks the BC1, BC2 and BC3 codecs, and the reading of BC7 blocks, from single blocks up to
 * whole images. The decoders are pinned first with hand-made blocks, then the texel decoders are
 * held to the block decoders on pseudo-random bytes. Encoder tests look at the written bytes or
 * decode them again with those same decoders. The image tests cover partial blocks, created and
 * given destinations, refused calls with their lock counts, and copies between formats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/image/BlockPictures.h"
#include "engine/image/BlockTexels.h"
#include "engine/image/MemoryDeviceScope.h"
#include "image/BCCodec.h"
#include "image/Image.h"

using namespace XN;
using XNTest::BlockBytes;
using XNTest::DecodedTexels;
using XNTest::ColorIs;

namespace {
constexpr UInt BCFlags = BC_DITHER_RGB | BC_DITHER_ALPHA;

TEST(BCDecode, ColorPalettes) {
  // Texels 0 to 3 take indexes 0 to 3 (0xE4), every later one index 0; both decoders read each
  // block alike.
  struct Case {
    const char *what;
    Byte block[8];
    Color texels[4];
  };
  // Colours are little-endian 5-6-5: bytes 00 F8 are 0xF800, full red, and 1F 00 are 0x001F, full
  // blue. Index 2 of the first case has red (2 * 255 + 0 + 1) / 3 = 170. Block bytes left out are
  // zero, which gives texels 4 to 15 index 0.
  const Case cases[] = {
      // Red and blue, four colours: the thirds round as (2 c0 + c1 + 1) / 3.
      {"colour 0 > colour 1", {0x00, 0xF8, 0x1F, 0x00, 0xE4}, {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
      // Colour 0 <= colour 1: three colours, index 3 transparent black.
      {"colour 0 < colour 1", {0x1F, 0x00, 0x00, 0xF8, 0xE4}, {{0, 0, 255, 255}, {255, 0, 0, 255}, {128, 0, 128, 255}, {0, 0, 0, 0}}},
      {"equal colours", {0x00, 0xF8, 0x00, 0xF8, 0xE4}, {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 0, 0}}},
      {"equal black", {0, 0, 0, 0, 0xE4}, {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}}},
      // The 5-6-5 expansion truncates: green 32 of 63 gives 129.
      {"green 32", {0x00, 0x04}, {{0, 129, 0, 255}, {0, 129, 0, 255}, {0, 129, 0, 255}, {0, 129, 0, 255}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto t = DecodedTexels(DecodeBC1, c.block);
    for (Int i = 0; i < 16; i++) {
      const Color &want = c.texels[i < 4 ? i : 0];
      EXPECT_TRUE(ColorIs(t[size_t(i)], want.r, want.g, want.b, want.a)) << "block decoder, texel " << i;
      EXPECT_TRUE(ColorIs(DecodeBC1Texel(c.block, i & 3, i >> 2), want.r, want.g, want.b, want.a)) << "texel decoder, texel " << i;
    }
  }
  // BC2 and BC3 read their colour block as four colours even when colour 0 <= colour 1.
  Byte bc2[16] = {};
  // The colour half follows eight alpha bytes, left zero here. BC1 reads index 3 of this block as
  // clear black; as four colours it is (blue + 2 red + 1) / 3, so red 511 / 3 = 170 and blue 256 /
  // 3 = 85.
  std::memcpy(bc2 + 8, cases[1].block, 8);
  EXPECT_TRUE(ColorIs(DecodedTexels(DecodeBC2, bc2)[3], 170, 0, 85, 0));
}

TEST(BCDecode, AlphaLevels) {
  Byte bc2[16] = {};
  // One nibble per texel, the even texel in the low half: texels 2 and 3 make byte 1 0x32.
  // Decoding multiplies by 17, so 15 becomes 255.
  for (Int i = 0; i < 16; i++) bc2[i / 2] |= Byte(i << ((i & 1) * 4));
  auto t = DecodedTexels(DecodeBC2, bc2);
  for (Int i = 0; i < 16; i++) EXPECT_EQ(t[i].a, 17 * i);

  struct Case {
    Byte a0, a1;
    Byte levels[8];
  };
  // The order of the two end alphas picks the form. With 200 > 100, index 2 is (6 * 200 + 100) / 7
  // = 185.7, rounded to 186; with 100 < 200 it is (4 * 100 + 200) / 5 = 120. Equal ends take the
  // six-level form, so indexes 6 and 7 still mean 0 and 255.
  const Case cases[] = {
      {200, 100, {200, 100, 186, 171, 157, 143, 129, 114}},  // eight levels
      {100, 200, {100, 200, 120, 140, 160, 180, 0, 255}},    // six levels plus 0 and 255
      {50, 50, {50, 50, 50, 50, 50, 50, 0, 255}},
  };
  for (const Case &c : cases) {
    Byte bc3[16] = {c.a0, c.a1};
    ULong indices = 0;
    // Sixteen 3-bit indexes fill 48 bits, texel 0 lowest. The cast comes before the shift because
    // the shift reaches 45.
    for (Int i = 0; i < 16; i++) indices |= ULong(i & 7) << (3 * i);
    for (Int i = 0; i < 6; i++) bc3[2 + i] = Byte(indices >> (8 * i));
    t = DecodedTexels(DecodeBC3, bc3);
    for (Int i = 0; i < 16; i++) EXPECT_EQ(t[i].a, c.levels[i & 7]) << Int(c.a0) << " " << Int(c.a1) << " texel " << i;
  }
}

TEST(BCDecode, TexelDecodersMatchBlockDecoders) {
  UInt seed = 7;
  for (Int round = 0; round < 200; round++) {
    Byte block[16];
    // The fixed seed repeats the same blocks on every run. The top byte is taken because the low
    // bits of such a generator repeat after short periods.
    for (Byte &b : block) b = Byte((seed = seed * 1664525u + 1013904223u) >> 24);
    auto bc1 = DecodedTexels(DecodeBC1, block), bc2 = DecodedTexels(DecodeBC2, block), bc3 = DecodedTexels(DecodeBC3, block);
    Vec4 bc7[16];
    DecodeBC7(block, bc7);
    for (Int i = 0; i < 16; i++) {
      Int x = i & 3, y = i >> 2;
      Color c1 = DecodeBC1Texel(block, x, y), c2 = DecodeBC2Texel(block, x, y), c3 = DecodeBC3Texel(block, x, y), c7 = DecodeBC7Texel(block, x, y);
      EXPECT_TRUE(ColorIs(c1, bc1[i].r, bc1[i].g, bc1[i].b, bc1[i].a));
      EXPECT_TRUE(ColorIs(c2, bc2[i].r, bc2[i].g, bc2[i].b, bc2[i].a));
      EXPECT_TRUE(ColorIs(c3, bc3[i].r, bc3[i].g, bc3[i].b, bc3[i].a));
      // The BC7 block decoder gives floats, so they are rounded to the nearest byte before the
      // comparison.
      EXPECT_TRUE(ColorIs(c7, Int(bc7[i].x * 255 + 0.5f), Int(bc7[i].y * 255 + 0.5f), Int(bc7[i].z * 255 + 0.5f), Int(bc7[i].w * 255 + 0.5f)));
    }
  }
}

void FillBlock(Vec4 colors[16], const Vec4 &c) {
  for (Int i = 0; i < 16; i++) colors[i] = c;
}

TEST(BCEncode, BC1Transparency) {
  Vec4 colors[16];
  Byte block[8];
  FillBlock(colors, Vec4(0.3f, 0.6f, 0.9f, 0));
  EncodeBC1(block, colors, nullptr, BCFlags);
  // Colour 0 is 0x0000 and colour 1 is 0xFFFF, which selects the three-colour form, and all index
  // bits set means index 3, transparent, for every pixel.
  EXPECT_EQ(BlockBytes(block, 8), (std::vector<Byte>{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

  // Alphas of 0.4 round to 0 alone, but the diffused error lifts some of them to 1.
  FillBlock(colors, Vec4(0.3f, 0.6f, 0.9f, 0.4f));
  EncodeBC1(block, colors, nullptr, BCFlags);
  auto t = DecodedTexels(DecodeBC1, block);
  Int opaque = 0;
  for (const Color &c : t) opaque += c.a == 255;
  // Without diffusion sixteen equal alphas would all round the same way, so only a count strictly
  // between 0 and 16 passes.
  EXPECT_GT(opaque, 0);
  EXPECT_LT(opaque, 16);

  // Mixed transparency: three colours (colour 0 <= colour 1), index 3 for every clear pixel.
  for (Int i = 0; i < 16; i++) colors[i] = (i & 3) < 2 ? Vec4(1, 0, 0, 0) : Vec4(0.2f, 0.8f, 0.4f, 1);
  Vec4 weights(1, 1, 1, 1);
  EncodeBC1(block, colors, &weights, BCFlags);
  EXPECT_LE(block[0] | block[1] << 8, block[2] | block[3] << 8);
  UInt indices = block[4] | block[5] << 8 | block[6] << 16 | UInt(block[7]) << 24;
  // The test works both ways: the two left columns must use index 3, and no opaque pixel may,
  // since it would decode as clear.
  for (Int i = 0; i < 16; i++) EXPECT_EQ(((indices >> (2 * i)) & 3) == 3, (i & 3) < 2) << i;

  // One opaque colour that 5-6-5 holds (nothing to diffuse): equal colours and zero indices.
  FillBlock(colors, Vec4(16 / 31.0f, 16 / 63.0f, 24 / 31.0f, 1));
  EncodeBC1(block, colors, &weights, BCFlags);
  // Equal colours also mean the three-colour form, where index 3 is clear; zero indices keep the
  // block opaque.
  EXPECT_EQ(block[0] | block[1] << 8, block[2] | block[3] << 8);
  EXPECT_EQ(BlockBytes(block + 4, 4), std::vector<Byte>(4, 0));
}

TEST(BCEncode, BC2AndBC3Alpha) {
  Vec4 colors[16];
  Byte block[16];
  FillBlock(colors, Vec4(0.5f, 0.5f, 0.5f, 1));
  colors[1].w = 0.5f;
  EncodeBC2(block, colors, nullptr, BCFlags);
  EXPECT_EQ(block[0] & 15, 15);
  EXPECT_EQ(DecodedTexels(DecodeBC2, block)[0].a, 255);
  colors[0].w = 0.5f;
  EncodeBC2(block, colors, nullptr, BCFlags);
  EXPECT_EQ(block[0] & 15, 8);  // truncation of 7.5 + 0.5
  EXPECT_EQ(DecodedTexels(DecodeBC2, block)[0].a, 136);

  // Opaque: alpha bytes FF FF and zero indices.
  FillBlock(colors, Vec4(0.2f, 0.4f, 0.6f, 1));
  EncodeBC3(block, colors, nullptr, BCFlags);
  EXPECT_EQ(BlockBytes(block, 8), (std::vector<Byte>{0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));
  // Only 0 and 1: alpha 0 = 255, alpha 1 = 0, decoded exactly.
  for (Int i = 0; i < 16; i++) colors[i].w = Flt((i * 7) % 3 == 0);
  EncodeBC3(block, colors, nullptr, BCFlags);
  // 255 above 0 selects eight levels, whose indexes 0 and 1 are the two ends themselves, so both
  // alphas come back exactly.
  EXPECT_EQ(block[0], 255);
  EXPECT_EQ(block[1], 0);
  auto t = DecodedTexels(DecodeBC3, block);
  for (Int i = 0; i < 16; i++) EXPECT_EQ(t[i].a, colors[i].w ? 255 : 0) << i;
  // A ramp strictly inside 0..1 uses eight levels and stays close.
  for (Int i = 0; i < 16; i++) colors[i].w = 0.2f + 0.04f * Flt(i);
  EncodeBC3(block, colors, nullptr, BCFlags);
  // The ramp runs from 0.2 to 0.8, so the fixed 0 and 255 of the six-level form would be wasted on
  // it.
  EXPECT_GT(block[0], block[1]);
  t = DecodedTexels(DecodeBC3, block);
  for (Int i = 0; i < 16; i++) EXPECT_NEAR(t[i].a, colors[i].w * 255, 8) << i;
}

TEST(BCEncode, OutOfRangeAlphaStaysInItsNibble) {
  Vec4 colors[16];
  FillBlock(colors, Vec4(0.5f, 0.5f, 0.5f, 0));
  colors[0].w = 3;  // float sources may hold values above 1
  Byte block[16];
  EncodeBC2(block, colors, nullptr, 0);
  // Unclamped, 3 * 15 + 0.5 truncates to 45, or 0x2D, and the 2 would spill into pixel 1's nibble.
  // Pixel 0 must stop at 15 and pixel 1 stay 0; the flags are 0, so no dithering touches the
  // neighbour.
  EXPECT_EQ(block[0], 0x0F);
}

// Every class of picture survives BC1-BC3 within a PSNR floor.
TEST(BCImage, RoundTripPictures) {
  // In the order of types. 30 dB is a root mean square error of about 8 levels out of 255.
  const Dbl floors[3] = {30, 30, 30};
  const IMAGE_TYPE types[3] = {IMAGE_BC1, IMAGE_BC2, IMAGE_BC3};
  for (Int kind = 0; kind < XNTest::PICTURE_NUM; kind++) {
    if (kind == XNTest::PICTURE_NOISE) continue;  // no 4 x 4 palette holds noise
    Image picture;
    XNTest::MakeBlockPicture(picture, kind, 32);
    for (Int t = 0; t < 3; t++) {
      // The alpha mask stays in for BC1: its alphas are only 0 and 255, and its clear pixels are
      // black, as index 3 decodes.
      if (types[t] == IMAGE_BC1 && (kind == XNTest::PICTURE_ALPHA_RAMP)) continue;  // 1-bit alpha
      Image encoded, decoded;
      ASSERT_TRUE(encoded.createTry(32, 32, 1, types[t], IMAGE_MODE_MEMORY));
      ASSERT_TRUE(CompressBC(picture, encoded, false));
      ASSERT_TRUE(DecompressBC(encoded, decoded));
      EXPECT_GE(XNTest::PictureDifferencePSNR(picture, decoded), floors[t]) << XNTest::BlockPictureName(kind) << " type " << t;
    }
  }
}

TEST(BCImage, PartialBlocksRepeatTheLastRowAndColumn) {
  Image picture, corner, encoded, corner_encoded;
  picture.create(6, 6, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  corner.create(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < 6; y++)
    for (Int x = 0; x < 6; x++) picture.setColor(x, y, Color(Byte(40 * x), Byte(40 * y), Byte(20 * (x + y)), 255));
  // Builds the last block by hand: columns 4, 5, 5, 5 of the picture, and the same for rows.
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) corner.setColor(x, y, picture.color(std::min(4 + x, 5), std::min(4 + y, 5)));
  ASSERT_TRUE(encoded.createTry(6, 6, 1, IMAGE_BC1, IMAGE_MODE_MEMORY));
  ASSERT_EQ(encoded.hwSize().x, 8);
  ASSERT_TRUE(corner_encoded.createTry(4, 4, 1, IMAGE_BC1, IMAGE_MODE_MEMORY));
  for (Int flag = 0; flag < 2; flag++) {
    ASSERT_TRUE(CompressBC(picture, encoded, flag));
    ASSERT_TRUE(CompressBC(corner, corner_encoded, flag));
    // The pitch steps over one row of blocks and 8 bytes over one BC1 block, which lands on the
    // bottom right block.
    EXPECT_EQ(BlockBytes(encoded.data() + encoded.pitch() + 8, 8), BlockBytes(corner_encoded.data(), 8));
  }
}

TEST(BCImage, DecompressCreatesOrFillsTheDestination) {
  Image src;
  ASSERT_TRUE(src.createTry(5, 5, 1, IMAGE_BC1, IMAGE_MODE_MEMORY));
  // Any eight bytes form a valid BC1 block, so a byte pattern can stand in for an encoder's
  // output.
  for (Int i = 0; i < src.memUsage(); i++) src.data()[i] = Byte(i * 37 + 11);
  Image dest;
  ASSERT_TRUE(DecompressBC(src, dest));
  EXPECT_EQ(dest.hwType(), IMAGE_R8G8B8A8);
  EXPECT_EQ(dest.size().x, 5);
  EXPECT_EQ(dest.size().y, 5);
  for (Int y = 0; y < 5; y++)
    for (Int x = 0; x < 5; x++) {
      Color want = src.color(x, y), got = dest.color(x, y);
      EXPECT_TRUE(ColorIs(got, want.r, want.g, want.b, want.a)) << x << " " << y;
    }
  // Another format is written pixel by pixel in that format.
  Image bgr;
  ASSERT_TRUE(bgr.createTry(5, 5, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(DecompressBC(src, bgr));
  EXPECT_TRUE(ColorIs(bgr.color(4, 4), src.color(4, 4).r, src.color(4, 4).g, src.color(4, 4).b, src.color(4, 4).a));
  // Refused: another size, another source type.
  Image small, plain;
  ASSERT_TRUE(small.createTry(4, 5, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  EXPECT_FALSE(DecompressBC(src, small));
  ASSERT_TRUE(plain.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  EXPECT_FALSE(DecompressBC(plain, dest));
  EXPECT_FALSE(DecompressBC7(src, dest));
}

TEST(BCImage, WrongDestinationLocksNothing) {
  // Declared before the images so that it is destroyed after them.
  XNTest::MemoryDeviceScope scope;
  Image src, dest;
  ASSERT_TRUE(src.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(dest.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(dest.lock(LOCK_READ));  // a write lock would fail against this one
  EXPECT_FALSE(CompressBC(src, dest, false));
  EXPECT_FALSE(CompressBC7(src, dest));
  // The refusal has to come before any lock: the source stays at 0 and the destination keeps just
  // the lock taken above.
  EXPECT_EQ(src.lockCount(), 0);
  EXPECT_EQ(dest.lockCount(), 1);
  dest.unlock();
}

TEST(BCImage, ImageCopyAndTexelReadsUseTheCodecs) {
  Image picture, bc3, back;
  XNTest::MakeBlockPicture(picture, XNTest::PICTURE_ALPHA_RAMP, 16);
  ASSERT_TRUE(picture.copyTry(bc3, -1, -1, -1, IMAGE_BC3));
  EXPECT_EQ(bc3.hwType(), IMAGE_BC3);
  ASSERT_TRUE(bc3.copyTry(back, -1, -1, -1, IMAGE_R8G8B8A8));
  EXPECT_GE(XNTest::PictureDifferencePSNR(picture, back), 28);
  // BC3 loses detail against the picture, but reading one texel and decoding the whole image start
  // from the same block, so these two must agree exactly.
  EXPECT_TRUE(ColorIs(bc3.color(9, 3), back.color(9, 3).r, back.color(9, 3).g, back.color(9, 3).b, back.color(9, 3).a));
}
}  // namespace
