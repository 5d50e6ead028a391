/*
 * Checks that the memory device's colour fill stores a colour in the image's own format, by
 * reading pixels back against what that format can keep, and that it refuses block-compressed and
 * volume images.
 */
#include "image/MemoryImageDevice.h"

#include <gtest/gtest.h>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "image/Image.h"

using namespace XN;
using XNTest::MemoryDeviceScope;
using XNTest::SameColor;

namespace {
TEST(MemoryImageDevice, ColorFillEncodesInTheFormat) {
  MemoryDeviceScope scope;
  struct Case {
    Int type, mode;
    // What is left of (10, 20, 30, 40) after the format's loss: B5G6R5 gives 8, 20, 24 (10 >> 3 is
    // 1, read as 8) and no alpha; two alpha bits turn 40 into 0.
    Color read;
  } cases[] = {
      {IMAGE_B8G8R8A8, IMAGE_RT, Color(10, 20, 30, 40)},
      {IMAGE_B5G6R5, IMAGE_RT, Color(8, 20, 24, 255)},
      {IMAGE_F16_4, IMAGE_RT, Color(10, 20, 30, 40)},
      {IMAGE_L8A8, IMAGE_MODE_TEXTURE, Color(30, 30, 30, 40)},
      {IMAGE_R10G10B10A2, IMAGE_MODE_DEVICE_SURFACE, Color(10, 20, 30, 0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    Image image, read;
    ASSERT_TRUE(image.createTry(4, 2, 1, c.type, c.mode, 1, false));
    ASSERT_TRUE(scope.device.colorFill(*image.hw(), Color(10, 20, 30, 40)));
    // A render target is read through a capture, the other modes directly; both branches are
    // lvalues, so source binds without copying an Image.
    const Image &source = c.mode == IMAGE_RT ? (read.capture(image), read) : image;
    ASSERT_TRUE(source.lockRead());
    EXPECT_TRUE(SameColor(source.color(0, 0), c.read));
    // The far corner of the 4 x 2 image, so a fill that stops after the first pixel or row fails.
    EXPECT_TRUE(SameColor(source.color(3, 1), c.read));
    source.unlockRead();
  }
  Image blocks, volume;
  ASSERT_TRUE(blocks.createTry(4, 4, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE, 1, false));
  EXPECT_FALSE(scope.device.colorFill(*blocks.hw(), Color(1, 2, 3, 4)));
  ASSERT_TRUE(volume.createTry(4, 4, 2, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME));
  EXPECT_FALSE(scope.device.colorFill(*volume.hw(), Color(1, 2, 3, 4)));
}
}  // namespace
