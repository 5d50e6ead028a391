#include "graphics/ShaderImage.h"

#include <gtest/gtest.h>

#include "engine/image/MemoryDeviceScope.h"
#include "image/Image.h"

using namespace XN;

TEST(ShaderImage, DeletingAnImageDetachesItsSlotsAndStages) {
  XNTest::MemoryDeviceScope scope;
  Image texture, other;
  ASSERT_TRUE(texture.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  ASSERT_TRUE(other.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  ShaderImage &a = *ShaderImages.get(Str8("SiA")), &b = *ShaderImages.get(Str8("SiB"));
  EXPECT_STREQ(static_cast<CChar8 *>(a.name), "SiA");
  a.image = &texture;
  b.image = &other;
  StageTextures[3] = StageTextures[258] = texture.hw();
  StageTextures[4] = other.hw();
  texture.del();
  EXPECT_EQ(a.image, nullptr);
  EXPECT_EQ(b.image, &other);
  EXPECT_EQ(StageTextures[3], nullptr);
  EXPECT_EQ(StageTextures[258], nullptr);
  EXPECT_EQ(StageTextures[4], other.hw());
  b.image = nullptr;
  InvalidateTextureBindings();
  ShaderImages.removeKey(Str8("SiA"));
  ShaderImages.removeKey(Str8("SiB"));
}

// A slot may be given a memory image (drawing through a recording device does) or an image never
// created (an empty picture), and an image may outlive the device that drew it: a later technique
// must never read any of them through its slot.
TEST(ShaderImage, MemoryImagesAndImagesDeletedWithoutADeviceLeaveNoSlotBehind) {
  ShaderImage &slot = *ShaderImages.get(Str8("SiMemory"));
  {
    Image memory;
    ASSERT_TRUE(memory.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
    slot.image = &memory;
  }
  EXPECT_EQ(slot.image, nullptr);
  Image texture;
  {
    XNTest::MemoryDeviceScope scope;
    ASSERT_TRUE(texture.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
    slot.image = &texture;
  }
  texture.del();
  EXPECT_EQ(slot.image, nullptr);
  {
    Image never_created;
    slot.image = &never_created;
  }
  EXPECT_EQ(slot.image, nullptr);
  ShaderImages.removeKey(Str8("SiMemory"));
}
