// Panel images and font pages whose pictures are in a block format the device cannot hold
// (BC7, ETC, PVRTC: the GL device has none of them, nor has the memory device) load decoded on the CPU into the device's
// fallback format, with the pixels the block decoder gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "file/File.h"
#include "gui/Font.h"
#include "gui/PanelImage.h"
#include "support/TestFont.h"

using namespace XN;

namespace {
constexpr IMAGE_TYPE BlockTypes[] = {IMAGE_BC7, IMAGE_ETC1, IMAGE_ETC2, IMAGE_ETC2_A8, IMAGE_PVRTC2, IMAGE_PVRTC4};

// An 8 x 8 software picture of type filled with varied block bytes.
void MakeBlockPicture(Image &image, IMAGE_TYPE type) {
  ASSERT_TRUE(image.createTry(8, 8, 1, type, IMAGE_MODE_MEMORY, 1));
  UInt seed = 12345 + UInt(type);
  for (Long i = 0; i < image.memUsage(); i++) {
    seed = seed * 1664525u + 1013904223u;
    image.data()[i] = Byte(seed >> 24);
  }
}

// The picture's header in saved bytes (its size 8 x 8 x 1, its type, the memory mode) turned
// into a texture's, as a file made for the GPU has it.
void MarkTexture(std::vector<Byte> &bytes, IMAGE_TYPE type) {
  const std::vector<Byte> header = {8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, Byte(type), Byte(IMAGE_MODE_MEMORY)};
  auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
  ASSERT_NE(at, bytes.end());
  at[13] = Byte(IMAGE_MODE_TEXTURE);
}

template <typename T> std::vector<Byte> SavedAsTexture(const T &object, IMAGE_TYPE type) {
  File f;
  f.writeMem();
  EXPECT_TRUE(object.save(f));
  std::vector<Byte> bytes(f.memData(), f.memData() + f.size());
  MarkTexture(bytes, type);
  return bytes;
}

// The picture decoded by the block codecs into a software R8G8B8A8 image.
void Decoded(const Image &image, Image &out) { ASSERT_TRUE(image.copyTry(out, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)); }

void ExpectSamePixels(const Image &loaded, const Image &expected) {
  ASSERT_TRUE(loaded.lockRead());
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 8; x++) EXPECT_TRUE(XNTest::SameColor(loaded.color(x, y), expected.color(x, y))) << x << ", " << y;
  loaded.unlockRead();
}
}  // namespace

TEST(BlockPictures, PanelImageOnADeviceWithoutTheFormat) {
  for (IMAGE_TYPE type : BlockTypes) {
    SCOPED_TRACE(Int(type));
    XNTest::MemoryDeviceScope scope;
    PanelImage panel_image;
    Image expected;
    MakeBlockPicture(panel_image, type);
    panel_image.row_size = Vec2(0.25f, 0.5f);
    Decoded(panel_image, expected);
    const std::vector<Byte> bytes = SavedAsTexture(panel_image, type);
    File f(bytes.data(), Int(bytes.size()));
    PanelImage loaded;
    ASSERT_TRUE(loaded.load(f));
    EXPECT_EQ(loaded.type(), type);
    EXPECT_EQ(loaded.hwType(), IMAGE_B8G8R8A8);
    EXPECT_EQ(loaded.row_size, Vec2(0.25f, 0.5f));
    ExpectSamePixels(loaded, expected);
  }
}

TEST(BlockPictures, FontPageOnADeviceWithoutTheFormat) {
  for (IMAGE_TYPE type : BlockTypes) {
    SCOPED_TRACE(Int(type));
    XNTest::MemoryDeviceScope scope;
    Font font;
    XNTest::MakeTestFont(font, {{'A', 4, 0, 0}});
    MakeBlockPicture(font.images[0], type);
    Image expected;
    Decoded(font.images[0], expected);
    const std::vector<Byte> bytes = SavedAsTexture(font, type);
    File f(bytes.data(), Int(bytes.size()));
    Font loaded;
    ASSERT_TRUE(loaded.load(f));
    ASSERT_EQ(loaded.images.elms(), 1);
    EXPECT_EQ(loaded.images[0].hwType(), IMAGE_B8G8R8A8);
    ExpectSamePixels(loaded.images[0], expected);
  }
}
