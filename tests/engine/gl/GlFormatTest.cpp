/*
 * Checks which GL format each image type maps to, and that images made from those formats store,
 * sample and attach as expected. The tests that look at stored texels take one path: create an
 * image, write its lock memory, unlock, ask the device for the texture, then read back through
 * glGetTexImage or by drawing. The reads name no texture, so they rely on device.texture leaving
 * it bound on the active unit. The other tests settle which pairs of mode and type are refused,
 * and what an image or a framebuffer does then.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlFormat.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlUploads.h"
#include "graphics/Display.h"
#include "image/Image.h"
#include "support/GlTest.h"

using namespace XN;

namespace {
// Bytes every stored value of which GL keeps as it is: finite floats and halves for the float
// formats, a counting pattern for the others.
void FillPattern(Byte *data, Long bytes, IMAGE_TYPE type, Int seed) {
  // The range test relies on the float types standing together in the enum, from IMAGE_F16 to
  // IMAGE_F32_4.
  Bool floats = type >= IMAGE_F16 && type <= IMAGE_F32_4;
  Bool halves = type == IMAGE_F16 || type == IMAGE_F16_2 || type == IMAGE_F16_4;
  for (Long i = 0; i < bytes;) {
    Int v = Int(i) * 37 + seed;
    if (floats && halves) {
      // With v from 0 up the bits run from 0x3A80 to 0x3D7F, which is 0.8125 to about 1.374. That
      // range holds no NaN, infinity or denormal, whose bits a conversion could change.
      UShort h = UShort(0x3C00 + (v % 0x300) - 0x180);  // around 1.0, finite
      std::memcpy(data + i, &h, 2);
      i += 2;
    } else if (floats) {
      // Gives -100 to 149.75 in steps of a quarter, all exact in 32 bits. This branch writes four
      // bytes at a time, so the byte count has to be a multiple of four.
      float f = Flt(v % 1000) * 0.25f - 100.0f;
      std::memcpy(data + i, &f, 4);
      i += 4;
    } else {
      data[i++] = Byte(v);
    }
  }
}

// Colour rows a texture can hold on this context.
Bool ColourRow(Int type) {
  const GlFormat &f = GlFormatOf(type);
  // The test for an internal format comes first, so types without a row never reach the question
  // to the context. Depth rows are left out because the round trip reads colour data.
  return f.internal && !f.depth && GlFormatUsable(IMAGE_MODE_TEXTURE, IMAGE_TYPE(type), 1);
}
}  // namespace

using GlFormatTest = XNTest::GlTest;

TEST(GlFormatTable, RowsOnlyForTypesWithADeviceCode) {
  for (Int t = 0; t < IMAGE_ALL_TYPES; t++) {
    const GlFormat &f = GlFormats[t];
    if (f.internal) {
      EXPECT_NE(ImageTypeRow(t).format, 0u) << "type " << t;
    }
    if (f.depth) {
      EXPECT_GT(ImageTypeRow(t).d, 0) << "type " << t;
    }
  }
  for (IMAGE_TYPE t : {IMAGE_R8G8B8, IMAGE_F16_3, IMAGE_BC7, IMAGE_ETC1, IMAGE_ETC2_A8, IMAGE_PVRTC2, IMAGE_RAWZ, IMAGE_NULL})
    EXPECT_EQ(GlFormatOf(t).internal, 0u) << t;
  // Numbers just outside the table, on both sides, must give a row without an internal format, as
  // an unsupported type does.
  EXPECT_EQ(GlFormatOf(-1).internal, 0u);
  EXPECT_EQ(GlFormatOf(IMAGE_ALL_TYPES).internal, 0u);
}

TEST_F(GlFormatTest, EveryColourRowRoundTripsByteForByte) {
  GlImageDevice device;
  Int tested = 0;
  for (Int t = 0; t < IMAGE_ALL_TYPES; t++) {
    if (!ColourRow(t)) continue;
    IMAGE_TYPE type = IMAGE_TYPE(t);
    SCOPED_TRACE("type " + std::to_string(t));
    // Two levels, 8 x 4 and 4 x 2. Even one-byte texels give rows of 8 and 4 bytes, so GL's
    // default pack alignment of 4 adds no padding that would upset the comparison.
    ImageHw *hw = device.create(IMAGE_MODE_TEXTURE, type, VecI(8, 4, 1), 2, 1);
    ASSERT_NE(hw, nullptr);
    std::vector<std::vector<Byte>> written;
    for (Int mip = 0; mip < 2; mip++) {
      ImageHwLock lock;
      ASSERT_TRUE(device.lock(*hw, mip, 0, false, lock));
      Long bytes = ImageFaceSize(8, 4, mip, type);
      // The seed differs by type and level, so data that lands in the wrong level does not compare
      // equal.
      FillPattern(lock.data, bytes, type, t + mip * 5);
      // The copy is taken before the unlock, while the lock memory may still be read.
      written.emplace_back(lock.data, lock.data + bytes);
      device.unlock(*hw, mip, 0);
    }
    UInt name = device.texture(*hw);
    ASSERT_NE(name, 0u);
    const GlFormat &f = GlFormatOf(type);
    for (Int mip = 0; mip < 2; mip++) {
      // The 16 extra bytes show an overrun: four bytes per texel make level 0 128 bytes, so
      // back[128] must still hold 0xCD after the read.
      std::vector<Byte> back(written[mip].size() + 16, 0xCD);
      if (ImageTypeRow(type).compressed)
        Gl->GetCompressedTexImage(GL_TEXTURE_2D, mip, back.data());
      else
        Gl->GetTexImage(GL_TEXTURE_2D, mip, f.format, f.type, back.data());
      EXPECT_EQ(std::vector<Byte>(back.begin(), back.begin() + written[mip].size()), written[mip]) << "level " << mip;
      EXPECT_EQ(back[written[mip].size()], 0xCD) << "wrote past the level";
    }
    device.release(hw);
    tested++;
  }
  // Without a lower bound the test would also pass if ColourRow refused every type.
  EXPECT_GE(tested, 20);
}

TEST_F(GlFormatTest, LockMemoryKeepsTheImageLayout) {
  // B8G8R8A8 lock memory holds blue first; GL reads it back as red 30, green 20, blue 10.
  GlImageDevice device;
  ImageHw *hw = device.create(IMAGE_MODE_TEXTURE, IMAGE_B8G8R8A8, VecI(1, 1, 1), 1, 1);
  ASSERT_NE(hw, nullptr);
  ImageHwLock lock;
  ASSERT_TRUE(device.lock(*hw, 0, 0, false, lock));
  const Byte bgra[4] = {10, 20, 30, 40};
  std::memcpy(lock.data, bgra, 4);
  device.unlock(*hw, 0, 0);
  device.texture(*hw);
  Byte rgba[4] = {};
  // Asking for GL_RGBA instead of the row's own format is what reveals the channel order; reading
  // in the order of writing would hide an exchange of red and blue.
  Gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ(rgba[0], 30);
  EXPECT_EQ(rgba[1], 20);
  EXPECT_EQ(rgba[2], 10);
  EXPECT_EQ(rgba[3], 40);
  device.release(hw);
}

// The swizzle acts only when a shader samples the texture and glGetTexImage ignores it, so this
// test draws the texel into a target and reads that.
TEST_F(GlFormatTest, SwizzledFormatsSampleAsLuminanceAndAlpha) {
  GlImageDevice device;
  XN::GlProgram program;
  // The local variable hides the fixture's method of the same name, hence this->.
  this->program(program,
                "#version 330 core\n"
                "uniform sampler2D image;\n"
                "in vec2 uv;\n"
                "out vec4 color;\n"
                "void main() { color = texture(image, uv); }\n");
  ImageHw *target = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(2, 2, 1), 1, 1);
  ASSERT_NE(target, nullptr);
  GlAttachments set;
  set.color[0] = device.attachment(*target);
  UInt framebuffer = GlDev.framebuffers.get(set);
  GlBuffer quad;
  ASSERT_TRUE(quad.create(GPU_BUFFER_VERTEX, sizeof(XNTest::FullQuad), XNTest::FullQuad));
  GlSamplerDesc point;
  point.minFilter = point.magFilter = GL_NEAREST;
  struct Case {
    IMAGE_TYPE type;
    Byte bytes[2];
    Byte expect[4];
  } cases[] = {
      {IMAGE_L8, {77, 0}, {77, 77, 77, 255}},
      {IMAGE_A8, {77, 0}, {0, 0, 0, 77}},
      {IMAGE_L8A8, {77, 200}, {77, 77, 77, 200}},
  };
  for (const Case &c : cases) {
    ImageHw *hw = device.create(IMAGE_MODE_TEXTURE, c.type, VecI(1, 1, 1), 1, 1);
    ASSERT_NE(hw, nullptr);
    ImageHwLock lock;
    ASSERT_TRUE(device.lock(*hw, 0, 0, false, lock));
    // bytePP limits the copy to the texel: one byte for L8 and A8, whose second byte in the table
    // is filler, and two for L8A8.
    std::memcpy(lock.data, c.bytes, ImageTypeRow(c.type).bytePP);
    device.unlock(*hw, 0, 0);
    // Texture and sampler object have to meet on unit 0; device.texture binds on whichever unit is
    // active.
    Gl->ActiveTexture(GL_TEXTURE0);
    device.texture(*hw);
    Gl->BindSampler(0, GlDev.samplers.get(point));
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, framebuffer);
    Gl->Viewport(0, 0, 2, 2);
    Gl->UseProgram(program.glName());
    drawTriangles(quad, 6);
    std::vector<Byte> pixels = readPixels(2, 2);
    // The image is a single texel, so every pixel of the target gets the same colour and the first
    // one is enough.
    for (Int i = 0; i < 4; i++) EXPECT_EQ(pixels[i], c.expect[i]) << "type " << c.type << " channel " << i;
    device.release(hw);
  }
  device.release(target);
}

TEST_F(GlFormatTest, UnsupportedFormatsGiveNullWithoutGlError) {
  GlImageDevice device;
  struct Case {
    IMAGE_MODE mode;
    IMAGE_TYPE type;
    Int samples;
    Bool made;
  } cases[] = {
      {IMAGE_MODE_TEXTURE, IMAGE_R8G8B8, 1, false},
      {IMAGE_MODE_TEXTURE, IMAGE_F16_3, 1, false},
      {IMAGE_MODE_TEXTURE, IMAGE_BC7, 1, false},
      {IMAGE_MODE_TEXTURE, IMAGE_ETC2, 1, false},
      {IMAGE_MODE_TEXTURE, IMAGE_PVRTC4, 1, false},
      {IMAGE_MODE_DEPTH_STENCIL_TEXTURE, IMAGE_RAWZ, 1, false},
      {IMAGE_MODE_TEXTURE, IMAGE_INTZ, 1, false},           // depth only in the depth modes
      {IMAGE_MODE_DEPTH_SURFACE, IMAGE_B8G8R8A8, 1, false},  // and colour only outside them
      {IMAGE_RT, IMAGE_BC1, 1, false},                       // not renderable
      {IMAGE_RT, IMAGE_L8, 1, false},
      {IMAGE_MODE_TEXTURE, IMAGE_B8G8R8A8, 2, false},        // samples only in targets
      {IMAGE_RT, IMAGE_B8G8R8A8, 1000, false},
      {IMAGE_MODE_MEMORY, IMAGE_B8G8R8A8, 1, false},
      {IMAGE_MODE_DEPTH_STENCIL_TEXTURE, IMAGE_INTZ, 1, true},
      {IMAGE_MODE_DEPTH_TEXTURE, IMAGE_DF24, 1, true},
      {IMAGE_MODE_DEPTH_TEXTURE, IMAGE_INTZ, 4, true},      // read per sample by the multi-sampled passes
      {IMAGE_MODE_DEPTH_STENCIL_TEXTURE, IMAGE_D24S8, 4, false},
      {IMAGE_MODE_DEPTH_SURFACE, IMAGE_D24S8, 4, true},
      {IMAGE_MODE_DEPTH_SURFACE, IMAGE_D24X8, 1, true},
      {IMAGE_MODE_DEPTH_SURFACE, IMAGE_D16, 1, true},
      {IMAGE_MODE_DEPTH_SURFACE, IMAGE_D32, 1, true},
      {IMAGE_RT, IMAGE_B8G8R8A8, 4, true},
      {IMAGE_RT, IMAGE_R10G10B10A2, 1, true},
      {IMAGE_RT, IMAGE_F16_4, 1, true},
      {IMAGE_MODE_CUBE_RT, IMAGE_F32, 1, true},
      {IMAGE_MODE_VOLUME, IMAGE_L8A8, 1, true},
      {IMAGE_MODE_CUBE, IMAGE_BC3, 1, GlDev.caps.s3tc},
  };
  for (const Case &c : cases) {
    ImageHw *hw = device.create(c.mode, c.type, VecI(8, 8, 1), 1, c.samples);
    EXPECT_EQ(hw != nullptr, c.made) << "mode " << c.mode << " type " << c.type << " samples " << c.samples;
    if (!hw) continue;
    // Surfaces, depth and multisampled images included, must have a texture name too.
    EXPECT_NE(device.texture(*hw), 0u);
    if (c.mode == IMAGE_RT || ImageModeDepth(c.mode)) {
      // Every target attaches to a complete framebuffer.
      GlAttachments set;
      (ImageModeDepth(c.mode) ? set.depth : set.color[0]) = device.attachment(*hw);
      // The attachment went to the depth slot for depth modes and to colour 0 for IMAGE_RT; a
      // framebuffer name of 0 would mean the set was not accepted.
      EXPECT_NE(GlDev.framebuffers.get(set), 0u) << "mode " << c.mode << " type " << c.type;
    }
    device.release(hw);
  }
  // GL keeps an error until it is asked for, so one query after the loop covers all the rows,
  // refused ones included.
  EXPECT_EQ(Gl->GetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(device.objects(), 0);
}

TEST_F(GlFormatTest, ImageFallsBackFromFormatsWithoutADeviceCode) {
  GlImageDevice device;
  ImageDeviceUse(&device);
  {
    Image image;
    // The last argument allows another hardware type. The image goes on reporting the type asked
    // for, while hwType tells what the device holds; with false the same request fails.
    ASSERT_TRUE(image.createTry(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, true));
    EXPECT_EQ(image.type(), IMAGE_R8G8B8);
    EXPECT_EQ(image.hwType(), IMAGE_B8G8R8A8);
    image.del();
    EXPECT_FALSE(image.createTry(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, false));
  }
  // The image lives in the inner block, so it is gone before the device is detached and its
  // objects are counted.
  ImageDeviceUse(nullptr);
  EXPECT_EQ(device.objects(), 0);
}

TEST_F(GlFormatTest, NullTargetsHaveNoMemoryAndDrawDepthOnly) {
  GlImageDevice device;
  for (IMAGE_MODE mode : {IMAGE_MODE_TEXTURE, IMAGE_MODE_CUBE_RT, IMAGE_MODE_SYSTEM_SURFACE, IMAGE_MODE_DEPTH_SURFACE})
    EXPECT_EQ(device.create(mode, IMAGE_NULL, VecI(8, 8, 1), 1, 1), nullptr) << mode;
  // Only IMAGE_RT accepts IMAGE_NULL. The handle is real although it has no texture, so callers
  // can tell it from a failed create.
  ImageHw *null_rt = device.create(IMAGE_RT, IMAGE_NULL, VecI(8, 8, 1), 1, 1);
  ImageHw *depth = device.create(IMAGE_MODE_DEPTH_SURFACE, IMAGE_D24S8, VecI(8, 8, 1), 1, 1);
  ASSERT_NE(null_rt, nullptr);
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(device.texture(*null_rt), 0u);
  EXPECT_EQ(device.attachment(*null_rt).texture, 0u);
  EXPECT_FALSE(device.colorFill(*null_rt, Color(1, 2, 3, 4)));
  // With the NULL target as colour 0 the framebuffer is complete and takes depth only.
  GlAttachments set;
  set.color[0] = device.attachment(*null_rt);
  set.depth = device.attachment(*depth);
  UInt framebuffer = GlDev.framebuffers.get(set);
  ASSERT_NE(framebuffer, 0u);
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, framebuffer);
  const GLfloat cleared = 0.25f;
  Gl->ClearBufferfv(GL_DEPTH, 0, &cleared);
  Flt stored[64] = {};
  Gl->ReadPixels(0, 0, 8, 8, GL_DEPTH_COMPONENT, GL_FLOAT, stored);
  // A 24-bit depth buffer cannot hold 0.25 exactly: the nearest step is 4194304 / 16777215, about
  // 1.5e-8 too high and well inside the tolerance.
  for (Flt v : stored) ASSERT_NEAR(v, 0.25f, 1e-6f);
  // The framebuffer is unbound before its attachments are released, so none of them goes away
  // while in use.
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, 0);
  device.release(null_rt);
  device.release(depth);
  GlDeleteQueued();
}
