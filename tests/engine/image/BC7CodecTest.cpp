#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/image/BlockPictures.h"
#include "image/BC7Encoder.h"
#include "image/BC7Format.h"
#include "image/BCCodec.h"
#include "image/Image.h"

using namespace XN;

namespace {
// Builds a block field by field, lowest bit first.
struct BlockBuilder {
  Byte block[16] = {};
  Int pos = 0;
  BlockBuilder &put(Int value, Int bits) {
    for (Int i = 0; i < bits; i++, pos++) block[pos >> 3] |= Byte(((value >> i) & 1) << (pos & 7));
    return *this;
  }
  BlockBuilder &mode(Int m) { return put(1 << m, m + 1); }
  // 16 indices of bits each, the texels in anchors one bit shorter.
  BlockBuilder &indices(const std::vector<Int> &values, Int bits, std::vector<Int> anchors) {
    for (Int i = 0; i < 16; i++) {
      Bool anchor = false;
      for (Int a : anchors) anchor |= a == i;
      put(i < Int(values.size()) ? values[i] : 0, bits - anchor);
    }
    return *this;
  }
  // Each channel's end points in storage order.
  BlockBuilder &ends(const std::vector<std::vector<Int>> &channels, Int bits) {
    for (const auto &channel : channels)
      for (Int v : channel) put(v, bits);
    return *this;
  }
};

struct Texel {
  Int i, r, g, b, a;
};

void ExpectTexels(const BlockBuilder &built, const std::vector<Texel> &texels, const char *what) {
  ASSERT_EQ(built.pos, 128) << what;
  Vec4 colors[16];
  DecodeBC7(built.block, colors);
  for (const Texel &t : texels) {
    Color c(colors[t.i]);
    EXPECT_EQ(Int(c.r), t.r) << what << " texel " << t.i;
    EXPECT_EQ(Int(c.g), t.g) << what << " texel " << t.i;
    EXPECT_EQ(Int(c.b), t.b) << what << " texel " << t.i;
    EXPECT_EQ(Int(c.a), t.a) << what << " texel " << t.i;
  }
}

TEST(BC7Decode, ZeroBlockIsTransparentBlack) {
  const Byte zero[16] = {};
  Vec4 colors[16];
  DecodeBC7(zero, colors);
  for (const Vec4 &c : colors) EXPECT_TRUE(c.x == 0 && c.y == 0 && c.z == 0 && c.w == 0);
}

TEST(BC7Decode, HandBuiltBlocksOfEveryMode) {
  {  // Mode 0: three subsets (partition 0), 4-bit ends with a p-bit each, 3-bit indices.
    BlockBuilder b;
    b.mode(0).put(0, 4).ends({{15, 0, 8, 8, 0, 0}, {15, 0, 8, 8, 0, 0}, {15, 0, 8, 8, 0, 0}}, 4);
    for (Int p : {1, 0, 0, 1, 1, 0}) b.put(p, 1);
    b.indices({0, 0, 7, 3}, 3, {0, 3, 15});
    ExpectTexels(b, {{0, 255, 255, 255, 255}, {2, 140, 140, 140, 255}, {3, 135, 135, 135, 255}, {15, 8, 8, 8, 255}}, "mode 0");
  }
  {  // Mode 1: two subsets (partition 0), 6-bit ends, a shared p-bit per subset.
    BlockBuilder b;
    b.mode(1).put(0, 6).ends({{63, 0, 0, 0}, {0, 0, 63, 0}, {0, 0, 0, 63}}, 6).put(1, 1).put(0, 1);
    b.indices({0, 4, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 3, {0, 15});
    ExpectTexels(b, {{0, 255, 2, 2, 255}, {1, 109, 2, 2, 255}, {2, 0, 0, 253, 255}, {15, 0, 146, 107, 255}}, "mode 1");
  }
  {  // Mode 2: three subsets (partition 0), 5-bit ends, no p-bits, 2-bit indices.
    BlockBuilder b;
    b.mode(2).put(0, 6).ends({{31, 0, 0, 0, 0, 0}, {0, 0, 31, 0, 0, 0}, {0, 0, 0, 0, 31, 0}}, 5);
    b.indices({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 2, {0, 3, 15});
    ExpectTexels(b, {{0, 255, 0, 0, 255}, {2, 0, 255, 0, 255}, {9, 0, 0, 171, 255}, {15, 0, 0, 255, 255}}, "mode 2");
  }
  {  // Mode 3: two subsets (partition 13, the lower half), 7-bit ends with a p-bit each.
    BlockBuilder b;
    b.mode(3).put(13, 6).ends({{127, 0, 0, 127}, {127, 0, 0, 0}, {127, 0, 0, 64}}, 7);
    for (Int p : {1, 0, 1, 0}) b.put(p, 1);
    b.indices({0, 2, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1}, 2, {0, 15});
    ExpectTexels(b, {{0, 255, 255, 255, 255}, {1, 84, 84, 84, 255}, {8, 254, 0, 128, 255}, {15, 84, 1, 43, 255}}, "mode 3");
  }
  for (Int selection = 0; selection < 2; selection++) {
    // Mode 4: the selection bit gives the 3-bit indices to colour and the 2-bit ones to alpha.
    BlockBuilder b;
    b.mode(4).put(0, 2).put(selection, 1).ends({{31, 0}, {0, 31}, {31, 31}}, 5).ends({{63, 0}}, 6);
    b.indices({0, 1}, 2, {0}).indices({0, 2}, 3, {0});
    if (selection)
      ExpectTexels(b, {{0, 255, 0, 255, 255}, {1, 183, 72, 255, 171}}, "mode 4, selection 1");
    else
      ExpectTexels(b, {{0, 255, 0, 255, 255}, {1, 171, 84, 255, 183}}, "mode 4, selection 0");
  }
  {  // Mode 5: rotation 1 exchanges alpha and red after interpolation.
    BlockBuilder b;
    b.mode(5).put(1, 2).ends({{127, 0}, {0, 0}, {0, 127}}, 7).ends({{200, 100}}, 8);
    b.indices({0, 3, 1}, 2, {0}).indices({0, 1, 3}, 2, {0});
    ExpectTexels(b, {{0, 200, 0, 0, 255}, {1, 167, 0, 255, 0}, {2, 100, 0, 84, 171}}, "mode 5");
  }
  {  // Mode 6: one subset, RGBA 7-bit ends with a p-bit each, 4-bit indices.
    BlockBuilder b;
    b.mode(6).ends({{127, 0}, {0, 127}, {64, 0}, {127, 127}}, 7).put(1, 1).put(0, 1);
    std::vector<Int> ramp;
    for (Int i = 0; i < 16; i++) ramp.push_back(i);
    b.indices(ramp, 4, {0});
    ExpectTexels(b, {{0, 255, 1, 129, 255}, {5, 171, 84, 87, 255}, {15, 0, 254, 0, 254}}, "mode 6");
  }
  {  // Mode 7: two subsets (partition 1, the right column), RGBA 5-bit ends with p-bits.
    BlockBuilder b;
    b.mode(7).put(1, 6).ends({{31, 0, 0, 0}, {0, 0, 31, 0}, {0, 0, 0, 0}, {31, 0, 0, 31}}, 5);
    for (Int p : {1, 0, 0, 0}) b.put(p, 1);
    b.indices({0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 2, {0, 15});
    ExpectTexels(b, {{0, 255, 4, 4, 255}, {1, 0, 0, 0, 0}, {3, 0, 251, 0, 0}, {15, 0, 169, 0, 82}}, "mode 7");
  }
}

// Each subset's anchor texel belongs to that subset, in every partition.
TEST(BC7Decode, AnchorsLieInTheirSubsets) {
  for (Int subsets = 2; subsets <= 3; subsets++)
    for (Int p = 0; p < 64; p++)
      for (Int s = 0; s < subsets; s++) {
        EXPECT_EQ(BC7Subset(subsets, p, BC7Anchor(subsets, p, s)), s) << subsets << " subsets, partition " << p;
        EXPECT_EQ(BC7Subset(subsets, p, 0), 0);
      }
}

// Every block the encoder writes decodes to the picture within a PSNR floor per class, in every
// mode the settings can be narrowed to.
TEST(BC7Encode, PicturesRoundTrip) {
  const Dbl floors[XNTest::PICTURE_NUM] = {40, 18, 38, 30, 40, 38};
  for (Int kind = 0; kind < XNTest::PICTURE_NUM; kind++) {
    Image picture, encoded, decoded;
    XNTest::MakeBlockPicture(picture, kind, 32);
    ASSERT_TRUE(encoded.createTry(32, 32, 1, IMAGE_BC7, IMAGE_MODE_MEMORY));
    BC7CompressBlocks(BC7Surface{picture.data(), 32, 32, Int(picture.pitch())}, encoded.data(), BC7DefaultSettings);
    ASSERT_TRUE(DecompressBC7(encoded, decoded));
    EXPECT_GE(XNTest::PictureDifferencePSNR(picture, decoded), floors[kind]) << XNTest::BlockPictureName(kind);
  }
}

TEST(BC7Encode, EachModeGroupWritesValidBlocks) {
  Image picture;
  XNTest::MakeBlockPicture(picture, XNTest::PICTURE_ALPHA_MASK, 16);
  Image opaque;
  XNTest::MakeBlockPicture(opaque, XNTest::PICTURE_EDGES, 16);
  for (Int group = 0; group < 4; group++) {
    BC7Settings settings = BC7DefaultSettings;
    for (Int g = 0; g < 4; g++) settings.mode_selection[g] = g == group;
    settings.skip_mode2 = false;
    for (const Image *source : {&picture, &opaque}) {
      Image encoded, decoded;
      ASSERT_TRUE(encoded.createTry(16, 16, 1, IMAGE_BC7, IMAGE_MODE_MEMORY));
      BC7CompressBlocks(BC7Surface{source->data(), 16, 16, Int(source->pitch())}, encoded.data(), settings);
      ASSERT_TRUE(DecompressBC7(encoded, decoded));
      EXPECT_GE(XNTest::PictureDifferencePSNR(*source, decoded), 20) << "group " << group;
      for (Int i = 0; i < encoded.memUsage(); i += 16) EXPECT_NE(encoded.data()[i], 0) << "a block without a mode";
    }
  }
}

// A block of one colour is stored exactly; a block that needs alpha keeps it.
TEST(BC7Encode, ExactBlocks) {
  Byte pixels[64], block[16];
  Vec4 colors[16];
  const Byte cases[][4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {10, 200, 30, 255}, {90, 60, 30, 128}};
  for (const auto &c : cases) {
    for (Int i = 0; i < 16; i++)
      for (Int k = 0; k < 4; k++) pixels[4 * i + k] = c[k];
    BC7EncodeBlock(pixels, block, BC7DefaultSettings);
    DecodeBC7(block, colors);
    for (Int i = 0; i < 16; i++) {
      Color d(colors[i]);
      EXPECT_NEAR(d.r, c[0], 1);
      EXPECT_NEAR(d.g, c[1], 1);
      EXPECT_NEAR(d.b, c[2], 1);
      EXPECT_NEAR(d.a, c[3], 1);
    }
  }
}
}  // namespace
