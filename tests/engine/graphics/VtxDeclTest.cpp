/*
 * Checks how vertex component flags become sizes, elements and attribute locations, and how
 * normals and tangents are packed into four bytes. Flags and compression bits decide the layout,
 * which the vertex buffer and the declaration have to agree on; the map hands out one declaration
 * for each such pair. The packing tests need no display and compare with exact bytes, then unpack
 * again within a tolerance.
 */
#include "graphics/VtxDecl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/VertexBuffer.h"
#include "graphics/VtxPack.h"
#include "support/MemoryDisplay.h"

using namespace XN;

class VtxDeclTest : public XNTest::MemoryDisplay {};

TEST_F(VtxDeclTest, VertexSizesAndElementsFollowTheComponentTable) {
  // The first case is 12 + 12 + 8 + 4 = 36 bytes; compressing normal and texture coordinates to 4
  // bytes each makes it 24. A compressed tangent and binormal share 4 bytes, hence 12 + 4 = 16.
  const struct {
    UInt flags, compress;
    Int size;
  } cases[] = {
      {VTX_POS | VTX_NRM | VTX_TEX0 | VTX_COLOR, 0, 36},
      {VTX_POS | VTX_NRM | VTX_TEX0 | VTX_COLOR, VTX_COMPRESS_NRM | VTX_COMPRESS_TEX, 24},
      {VTX_POS | VTX_TAN | VTX_BIN, VTX_COMPRESS_TAN_BIN, 16},
      {VTX_POS | VTX_TAN | VTX_BIN, 0, 36},
      {VTX_TEX0 | VTX_TEX1 | VTX_TEX2, VTX_COMPRESS_TEX | VTX_COMPRESS_TEX_8, 12},
      {VTX_MATRIX | VTX_BLEND | VTX_SIZE | VTX_MATERIAL | VTX_HLP, 0, 28},
      {1u << 9 | 1u << 30, 0, 0},  // bits without a component
  };
  for (const auto &c : cases) {
    EXPECT_EQ(VtxSizeForFlags(c.flags, c.compress), c.size) << c.flags;
    VertexBuffer vb;
    // With no known component there is no vertex to make, so either result is accepted for size 0.
    ASSERT_TRUE(vb.createForFlags(3, c.flags, c.compress, false) || c.size == 0);
    EXPECT_EQ(vb.vtxSize, c.size);
  }
  VtxDecl decl;
  ASSERT_TRUE(decl.createForFlags(VTX_POS | VTX_NRM | VTX_TEX0 | VTX_COLOR | VTX_HLP, VTX_COMPRESS_NRM | VTX_COMPRESS_TEX_8));
  ASSERT_EQ(decl.count, 5);
  // Elements follow the component table, not the order in which the flags are written: VTX_HLP is
  // named last but lies at 16, before the texture coordinates. Each offset is the sum of the sizes
  // before it.
  const VtxElement expected[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0},
                                 {DECL_UBYTE4N, USAGE_NORMAL, 0, 12},
                                 {DECL_FLOAT3, USAGE_POSITION, 1, 16},
                                 {DECL_UBYTE4N, USAGE_TEXCOORD, 0, 28},
                                 {DECL_UBYTE4N, USAGE_COLOR, 1, 32}};
  for (Int i = 0; i < 5; i++) {
    EXPECT_EQ(decl.elements[i].type, expected[i].type) << i;
    EXPECT_EQ(decl.elements[i].usage, expected[i].usage) << i;
    EXPECT_EQ(decl.elements[i].usageIndex, expected[i].usageIndex) << i;
    EXPECT_EQ(decl.elements[i].offset, expected[i].offset) << i;
  }
  EXPECT_EQ(decl.stride, 36);
  VtxElement out[VtxDeclMaxElements];
  // The start value -1 shows that the count is really set, also to 0 when there is no declaration.
  Int n = -1;
  EXPECT_TRUE(VtxDeclElements(&decl, out, n));
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(VtxDeclElements(nullptr, out, n));
  EXPECT_EQ(n, 0);
}

TEST_F(VtxDeclTest, LocationsCurrentDeclarationAndTheMap) {
  EXPECT_EQ(VtxAttribLocation(USAGE_POSITION, 1), 4);
  EXPECT_EQ(VtxAttribLocation(USAGE_TEXCOORD, 2), 7);
  EXPECT_EQ(VtxAttribLocation(USAGE_COLOR, 1), 12);
  EXPECT_EQ(VtxAttribLocation(USAGE_TEXCOORD, 3), -1);
  VtxDecl decl;
  const VtxElement unknown[] = {{DECL_FLOAT2, USAGE_TEXCOORD, 3, 0}};
  // Texture coordinate 3 has no attribute location, so a declaration using it is refused.
  EXPECT_FALSE(decl.create(unknown, 1));
  const VtxElement pos[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}};
  ASSERT_TRUE(decl.create(pos, 1));
  D.vtxDecl(&decl);
  decl.del();
  EXPECT_EQ(D.vtxDeclCurrent, nullptr);  // deleting the current one unsets it

  VtxDecl *a = VtxDeclMap.get(VtxFormatKey{VTX_POS | VTX_NRM, 0});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->stride, 24);
  // The same key gives the same pointer, while other compression bits alone make a different key.
  EXPECT_EQ(VtxDeclMap.get(VtxFormatKey{VTX_POS | VTX_NRM, 0}), a);
  EXPECT_NE(VtxDeclMap.get(VtxFormatKey{VTX_POS | VTX_NRM, VTX_COMPRESS_NRM}), a);
  VtxDeclMap.del();
}

TEST(VtxPack, PackingTable) {
  // Signed -1 gives -127.5, rounded to -128 (0x80), while 1 gives 128 and is limited to 127. The
  // unsigned form adds 128: 0.5 gives 63.75, then 64, then 192. The W variants differ in the
  // fourth byte only.
  const struct {
    VecB4 (*pack)(const Vec &);
    Vec n;
    VecB4 packed;
  } cases[] = {
      {PackNormalSigned, Vec(0, 0, -1), VecB4(0, 0, 0x80, 0)},
      {PackNormalSignedW, Vec(1, 0, 0), VecB4(127, 0, 0, 127)},
      {PackNormalSigned, Vec(0.5f, -0.5f, 0), VecB4(64, Byte(-64), 0, 0)},
      {PackNormalUnsigned, Vec(1, 0, 0), VecB4(255, 128, 128, 128)},
      {PackNormalUnsignedW, Vec(0, -1, 0), VecB4(128, 0, 128, 255)},
      {PackNormalUnsigned, Vec(0.5f, -0.5f, 2), VecB4(192, 64, 255, 128)},
  };
  for (const auto &c : cases) {
    VecB4 p = c.pack(c.n);
    EXPECT_TRUE(p.x == c.packed.x && p.y == c.packed.y && p.z == c.packed.z && p.w == c.packed.w)
        << Int(p.x) << " " << Int(p.y) << " " << Int(p.z) << " " << Int(p.w);
  }
  // Every step of 1/255 from -1.2 to 1.2 (at and beside the byte halves) and -0: x 127.5,
  // rounded halves away from zero, limited to the byte's range.
  auto round = [](Flt v) {
    // The cast to Int cuts towards zero, so the half is added with the sign of the value.
    const Flt r = v * 127.5f;
    return r < 0 ? Int(r - 0.5f) : Int(r + 0.5f);
  };
  for (Int i = -306; i <= 306; i++)
    for (Flt v : {Flt(i) / 255, std::nextafter(Flt(i) / 255, 2.0f), std::nextafter(Flt(i) / 255, -2.0f), -0.0f}) {
      // The y component gets -v, so one call tests both signs.
      const VecB4 p = PackNormalUnsigned(Vec(v, -v, 0)), q = PackNormalSigned(Vec(v, 0, 0));
      EXPECT_EQ(p.x, std::clamp(round(v) + 128, 0, 255)) << v;
      EXPECT_EQ(p.y, std::clamp(round(-v) + 128, 0, 255)) << v;
      EXPECT_EQ(q.x, Byte(SByte(std::clamp(round(v), -128, 127)))) << v;
    }
  Vec t(1, 0, 0), b(0, 1, 0), n(0, 0, 1);  // Cross(b, n) = t: positive
  // With the binormal turned, Cross(b, n) is -t, and the fourth byte records this as 0x80 in the
  // signed form and 0 in the unsigned.
  Vec flipped(0, -1, 0);
  VecB4 s = PackTangentSigned(&t, &b, &n), sf = PackTangentSigned(&t, &flipped, &n);
  EXPECT_EQ(s.w, 127);
  EXPECT_EQ(sf.w, 0x80);
  VecB4 u = PackTangentUnsigned(&t, &flipped, &n);
  EXPECT_EQ(u.x, 255);
  EXPECT_EQ(u.w, 0);
  // With neither tangent nor normal the direction packs as zero, 128 in each byte, and the sign
  // counts as positive.
  VecB4 zero = PackTangentUnsigned(nullptr, &b, nullptr);
  EXPECT_TRUE(zero.x == 128 && zero.y == 128 && zero.z == 128 && zero.w == 255);
  // A missing tangent is made from the other two: Cross(b, n) is (1, 0, 0), so x is 127.
  VecB4 crossed = PackTangentSigned(nullptr, &b, &n);
  EXPECT_EQ(crossed.x, 127);

  Vec tan, bin;
  // The binormal is not stored; it is rebuilt from the tangent, the normal and the sign byte.
  UnpackTangentSigned(sf, &tan, &bin, &n);
  EXPECT_NEAR(tan.x, 1, 1e-4f);
  EXPECT_NEAR(bin.y, -1, 1e-4f);
  UnpackTangentUnsigned(PackTangentUnsigned(&t, &b, &n), &tan, &bin, &n);
  EXPECT_NEAR(bin.y, 1, 1e-4f);
  // Without a normal the direction around the tangent is open, so the test asks only for a unit
  // vector at right angles to it.
  UnpackTangentSigned(s, &tan, &bin, nullptr);
  EXPECT_NEAR(bin.length(), 1, 1e-6f);
  EXPECT_NEAR(Dot(bin, tan), 0, 1e-6f);
  Vec back = UnpackNormalUnsigned(PackNormalUnsigned(Vec(0.6f, 0.8f, 0)));
  // One byte step is 1/127.5, about 0.008, which sets the tolerance; the length is far closer to 1
  // because the result is normalised.
  EXPECT_NEAR(back.x, 0.6f, 0.01f);
  EXPECT_NEAR(back.length(), 1, 1e-6f);
}
