// The image writers and the level reader in both programs' variants: the PNG layouts by type
// (checked through libpng's own reader), the zlib levels, cube strips, render targets refused
// without a file, and the level reader given a decoded header dropping levels for the device's
// largest texture but never for a software picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "image/Image.h"
#include "image/ImageHeader.h"

using namespace XN;

namespace {
std::vector<Byte> WriterVariantsPng(const Image &image, Flt level = -1) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportPNG(f, level));
  return std::vector<Byte>(f.memData(), f.memData() + f.size());
}

TEST(ImageWriterVariants, PngLayoutByType) {
  struct LayoutCase {
    IMAGE_TYPE type;
    png_uint_32 format;  // libpng's simplified format: colour, alpha, 16-bit linear
  } cases[] = {
      {IMAGE_L8, PNG_FORMAT_GRAY},         {IMAGE_A8, PNG_FORMAT_GRAY},      {IMAGE_I16, PNG_FORMAT_LINEAR_Y},
      {IMAGE_L8A8, PNG_FORMAT_GA},         {IMAGE_R8G8B8, PNG_FORMAT_RGB},   {IMAGE_R8G8B8A8, PNG_FORMAT_RGBA},
      {IMAGE_B8G8R8A8, PNG_FORMAT_RGBA},   {IMAGE_F32, PNG_FORMAT_RGBA},
  };
  for (const LayoutCase &c : cases) {
    SCOPED_TRACE(int(c.type));
    Image image;
    ASSERT_TRUE(image.createTry(5, 3, 1, c.type, IMAGE_MODE_MEMORY));
    for (UInt i = 0; i < image.pitch() * 3; i++) image.data()[i] = Byte(i * 37 + 11);
    const std::vector<Byte> png = WriterVariantsPng(image);
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, png.data(), png.size()));
    EXPECT_EQ(read.format, c.format);
    EXPECT_EQ(read.width, 5u);
    if (c.type == IMAGE_I16) {
      // libpng reads the samples big-endian: the values come back as the Image holds them.
      std::vector<png_uint_16> samples(15);
      ASSERT_TRUE(png_image_finish_read(&read, nullptr, samples.data(), 0, nullptr));
      for (Int i = 0; i < 15; i++) {
        UShort v;
        std::memcpy(&v, image.data() + (i / 5) * image.pitch() + (i % 5) * 2, 2);
        EXPECT_EQ(samples[i], v) << i;
      }
    }
    png_image_free(&read);
  }
}

TEST(ImageWriterVariants, CompressionLevelsAndCubes) {
  Image noise;
  ASSERT_TRUE(noise.createTry(64, 64, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  for (Int i = 0; i < 64 * 64; i++) noise.data()[i] = Byte((i * 7919) % 251 / 16 * 16);
  // 0.5 x 9 + 0.5 = 5; 2 x 9 + 0.5 is 9 after the clamp, as 1 gives.
  EXPECT_EQ(WriterVariantsPng(noise, 0.5f), WriterVariantsPng(noise, 5.0f / 9));
  EXPECT_NE(WriterVariantsPng(noise, 0.5f), WriterVariantsPng(noise, 4.0f / 9));
  EXPECT_EQ(WriterVariantsPng(noise, 2), WriterVariantsPng(noise, 1));
  EXPECT_NE(WriterVariantsPng(noise, 2), WriterVariantsPng(noise, -1));

  XNTest::MemoryDeviceScope scope;
  Image cube;
  ASSERT_TRUE(cube.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE, 1));
  const std::vector<Byte> strip = WriterVariantsPng(cube);
  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&read, strip.data(), strip.size()));
  EXPECT_EQ(read.width, 24u);
  EXPECT_EQ(read.height, 4u);
  png_image_free(&read);
}

TEST(ImageWriterVariants, ARenderTargetLeavesNoFile) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  Image target;
  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_B8G8R8A8, IMAGE_RT, 1));
  EXPECT_FALSE(target.save(XNTest::Name(dir / "t.gfx")));
  EXPECT_FALSE(std::filesystem::exists(dir / "t.gfx"));
  EXPECT_FALSE(std::filesystem::exists(dir / "t.gfx@new"));
  File f;
  f.writeMem();
  EXPECT_FALSE(target.saveData(f));
}

// The level reader with a header decoded by the caller: a texture too large for the device
// loses top levels, a software picture keeps its size; a header out of range or a body the
// file does not hold is refused before anything is made.
TEST(ImageWriterVariants, LevelReaderShrinksOnlyDeviceImages) {
  XNTest::MemoryDeviceScope scope;
  const Int max_size = D.maxTexSize;
  struct ShrinkCase {
    Int mode, mips;
    Int side, levels;  // loaded
  } cases[] = {{IMAGE_MODE_TEXTURE, 7, 16, 5}, {IMAGE_MODE_MEMORY, 1, 64, 1}};
  for (const ShrinkCase &c : cases) {
    SCOPED_TRACE(c.mode);
    Image source;
    ASSERT_TRUE(source.createTry(64, 64, 1, IMAGE_L8, c.mode, c.mips));
    for (Int l = 0; l < source.mipMaps(); l++) {
      ASSERT_TRUE(source.lock(LOCK_WRITE, l));
      std::memset(source.data(), 100 + l, size_t(source.pitch()) * source.lockedSize().y);
      source.unlock();
    }
    File f;
    f.writeMem();
    ASSERT_TRUE(source.save(f));
    ImageHeader header;
    f.pos(0);
    ASSERT_TRUE(ImageLoadHeader(f, header));
    D.maxTexSize = 16;
    f.pos(20);
    Image loaded;
    ASSERT_TRUE(loaded.loadLevels(f, header));
    D.maxTexSize = max_size;
    EXPECT_EQ(loaded.size().x, c.side);
    EXPECT_EQ(loaded.mipMaps(), c.levels);
    ASSERT_TRUE(loaded.lockRead());
    EXPECT_EQ(loaded.data()[0], c.mode == IMAGE_MODE_TEXTURE ? 102 : 100);
    loaded.unlockRead();

    ImageHeader wide = header, no_mode = header, tall = header;
    wide.width = 100000;
    no_mode.mode = 9;
    tall.height = 4096;  // a body far beyond the file
    for (const ImageHeader &bad : {wide, no_mode, tall}) {
      f.pos(20);
      EXPECT_FALSE(loaded.loadLevels(f, bad));
      EXPECT_EQ(loaded.type(), IMAGE_NONE);
    }
  }
}
}  // namespace
