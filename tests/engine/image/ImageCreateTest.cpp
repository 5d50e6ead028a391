/*
 * Exercises the whole life of an image: creation, refusal, fallback to another format, reuse,
 * swapping and deletion. Each test except the software-only one runs under a MemoryDeviceScope,
 * whose device counts its live objects and can be told to refuse a format. Images are declared
 * after the scope, so they are destroyed while it still stands. An equal request keeps the
 * existing image, so a test that changes a device setting must call del before repeating a
 * request, or it would look at the old result. The last two tests replace global hooks and end a
 * process, and each contains those effects itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "application/Application.h"
#include "services/Language.h"
#include "graphics/Display.h"
#include "image/Image.h"
#include "image/ImageBindings.h"
#include "image/ImageRT.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/SameSize.h"
#include "support/ExactText.h"

using namespace XN;
using XNTest::MemoryDeviceScope;
using XNTest::SameSize;

namespace {
// The state shared by images that were deleted, refused or asked for with sizes of 0. The mode
// reads IMAGE_MODE_TEXTURE even here, so the mode alone can't tell an empty image from a texture;
// the type can.
void ExpectEmpty(const Image &image) {
  EXPECT_EQ(image.type(), IMAGE_NONE);
  EXPECT_EQ(image.hwType(), IMAGE_NONE);
  EXPECT_EQ(image.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(image.mipMaps(), 0);
  EXPECT_TRUE(SameSize(image.size(), 0, 0, 0));
  EXPECT_TRUE(SameSize(image.hwSize(), 0, 0, 0));
  EXPECT_EQ(image.data(), nullptr);
  EXPECT_EQ(image.hw(), nullptr);
  EXPECT_EQ(image.memUsage(), 0);
}

// Runs each row against an image that already holds something, so a refusal has to clear the old
// content as well as return false. Rows come in pairs where a limit matters: 16 samples pass and
// 17 fail, depth 2 passes in a volume and fails in a 2-D texture. The size rows aim at overflow:
// 32768 x 32768 x 16 bytes is 2^34, which is 0 in 32 bits, and 32768 x 16384 x 4 is 2^31, one more
// than a signed 32-bit value holds.
TEST(ImageCreate, RequestRules) {
  MemoryDeviceScope scope;
  struct Case {
    const char *what;
    Int w, h, d, type, mode, samples;
    Bool result;
  } cases[] = {
      {"all sizes 0: empty asked", 0, 0, 0, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1, true},
      {"all sizes 0 and no type", 0, 0, 0, IMAGE_NONE, IMAGE_MODE_MEMORY, 1, true},
      {"type 0", 4, 4, 1, IMAGE_NONE, IMAGE_MODE_TEXTURE, 1, false},
      {"one size 0", 4, 0, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, false},
      {"negative size", -1, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, false},
      {"depth 2 in a 2-D texture", 4, 4, 2, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1, false},
      {"depth 2 in a volume", 4, 4, 2, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME, 1, true},
      {"depth 2 in memory", 4, 4, 2, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, true},
      {"17 samples", 4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 17, false},
      {"16 samples", 4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 16, true},
      {"samples in a texture", 4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 2, false},
      {"type 49", 4, 4, 1, 49, IMAGE_MODE_MEMORY, 1, false},
      {"type -1", 4, 4, 1, -1, IMAGE_MODE_MEMORY, 1, false},
      {"type 31", 4, 4, 1, 31, IMAGE_MODE_MEMORY, 1, false},
      {"mode 12", 4, 4, 1, IMAGE_R8G8B8A8, 12, 1, false},
      {"16 GiB face (0 in 32 bits), memory", 32768, 32768, 1, IMAGE_F32_4, IMAGE_MODE_MEMORY, 1, false},
      {"16 GiB face (0 in 32 bits), texture", 32768, 32768, 1, IMAGE_F32_4, IMAGE_MODE_TEXTURE, 1, false},
      {"2 GiB face", 32768, 16384, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1, false},
      {"2 GiB in slices", 8192, 8192, 32, IMAGE_R8, IMAGE_MODE_MEMORY, 1, false},
      {"side above 2^30", (1 << 30) + 1, 1, 1, IMAGE_R8, IMAGE_MODE_MEMORY, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
    // Counted after the first image is made, so a later difference could only come from the
    // request under test.
    Int live = scope.device.objects();
    EXPECT_EQ(image.createEx(c.w, c.h, c.d, c.type, c.mode, 0, c.samples, IMAGE_NONE), c.result);
    // A width of 0 picks out the rows with all sizes 0: they succeed, yet leave the image as empty
    // as a refusal does.
    if (!c.result || !c.w) {
      ExpectEmpty(image);
      EXPECT_EQ(scope.device.objects(), live);
    } else {
      EXPECT_EQ(image.type(), c.type);
      EXPECT_EQ(image.samples(), c.samples);
    }
  }
}

// A software image stores rows without padding, so the numbers follow from the sizes: 5 pixels x 3
// bytes is a pitch of 15, and 3 such rows make 45. Asking for 0 mip maps still gives one level.
TEST(ImageCreate, SoftwareImageIsPackedAndHasOneLevel) {
  Image image;
  ASSERT_TRUE(image.createTry(5, 3, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 0));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8);
  EXPECT_EQ(image.hwType(), IMAGE_R8G8B8);
  EXPECT_EQ(image.pitch(), 15u);
  EXPECT_EQ(image.pitch2(), 45);
  EXPECT_EQ(image.memUsage(), 45);
  EXPECT_EQ(image.mipMaps(), 1);
  EXPECT_EQ(image.samples(), 1);
  EXPECT_EQ(image.bytePP(), 3);
  EXPECT_TRUE(SameSize(image.lockedSize(), 5, 3, 1));
  EXPECT_TRUE(SameSize(image.hwSize(), 5, 3, 1));
  EXPECT_FALSE(image.partial());
  EXPECT_EQ(image.partialFraction(), Vec(1, 1, 1));
  EXPECT_NE(image.data(), nullptr);
  EXPECT_EQ(image.hw(), nullptr);
  // Always locked: lock and unlock change nothing.
  EXPECT_TRUE(image.lock(LOCK_WRITE, 3, 9));
  // Two unlocks follow a single lock, and the count must stay at 0 instead of going negative.
  image.unlock().unlock();
  EXPECT_EQ(image.lockCount(), 0);
  EXPECT_NE(image.data(), nullptr);

  Image volume;
  // A pixel of three 16-bit floats takes 6 bytes: 3 x 6 x 2 rows is 36 for a slice, and 4 slices
  // make 144.
  ASSERT_TRUE(volume.createTry(3, 2, 4, IMAGE_F16_3, IMAGE_MODE_MEMORY, 1));
  EXPECT_EQ(volume.pitch2(), 36);
  EXPECT_EQ(volume.memUsage(), 144);
  EXPECT_TRUE(SameSize(volume.lockedSize(), 3, 2, 4));
}

// The last argument of createTry allows another stored format. The image then keeps the asked type
// in type() and reports the stored one in hwType(), and bytePP() follows the stored one: 4 bytes
// here, not 3.
TEST(ImageCreate, FormatsWithoutDeviceCodeNeedTheFallback) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, true));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8);
  EXPECT_EQ(image.hwType(), IMAGE_B8G8R8A8);
  EXPECT_EQ(image.bytePP(), 4);
  EXPECT_EQ(image.mipMaps(), 3);
  // The fallback is not part of the layout: an equal request keeps the image.
  EXPECT_TRUE(image.createTry(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, false));
  // Without this del the next request would equal the current image and succeed by keeping it,
  // never reaching the device.
  image.del();
  EXPECT_FALSE(image.createTry(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, false));
  ExpectEmpty(image);
  // With the fallback format refused too, nothing is left to try, and the failed attempt must
  // leave no object behind on the device.
  scope.device.refuse(IMAGE_B8G8R8A8);
  EXPECT_FALSE(image.createTry(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, true));
  EXPECT_EQ(scope.device.objects(), 0);
}

TEST(ImageCreate, FallbackSizes) {
  MemoryDeviceScope scope;
  Image image;
  // A refused BC1 falls back at its own size, not at whole blocks.
  scope.device.refuse(IMAGE_BC1);
  // As BC1 this picture would be stored as 8 x 4, since blocks are 4 x 4 pixels. The uncompressed
  // fallback has no blocks, so it is stored at 5 x 3 and is not partial.
  ASSERT_TRUE(image.createTry(5, 3, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE));
  EXPECT_EQ(image.hwType(), IMAGE_B8G8R8A8);
  EXPECT_TRUE(SameSize(image.hwSize(), 5, 3, 1));
  EXPECT_FALSE(image.partial());
  // PVRTC4 keeps its square size when the fallback size could not hold its 8 levels.
  ASSERT_TRUE(image.createTry(100, 30, 1, IMAGE_PVRTC4, IMAGE_MODE_TEXTURE));
  EXPECT_EQ(image.hwType(), IMAGE_B8G8R8A8);
  EXPECT_TRUE(SameSize(image.hwSize(), 128, 128, 1));
  EXPECT_EQ(image.mipMaps(), 8);
  EXPECT_TRUE(image.partial());
  EXPECT_EQ(image.partialFraction(), Vec(100.0f / 128, 30.0f / 128, 1));
  // Depth modes have no fallback.
  scope.device.refuse(IMAGE_INTZ);
  EXPECT_FALSE(image.createTry(8, 8, 1, IMAGE_INTZ, IMAGE_MODE_DEPTH_TEXTURE));
  EXPECT_TRUE(image.createTry(8, 8, 1, IMAGE_RAWZ, IMAGE_MODE_DEPTH_TEXTURE));
}

// The device settings for 2-D textures, volumes and cubes are separate, and each is switched on in
// turn to show that it affects only its own kind. size() keeps the asked size while hwSize()
// grows, and partialFraction() is the first divided by the second.
TEST(ImageCreate, PowerOfTwoDevices) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(100, 60, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE));
  EXPECT_TRUE(SameSize(image.hwSize(), 100, 60, 1));
  EXPECT_FALSE(image.partial());
  EXPECT_EQ(image.partialFraction(), Vec(1, 1, 1));

  D.texPow2 = true;
  // The setting is not part of the request, so an equal request would keep the image stored at 100
  // x 60.
  image.del();
  ASSERT_TRUE(image.createTry(100, 60, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE));
  EXPECT_TRUE(SameSize(image.hwSize(), 128, 64, 1));
  EXPECT_TRUE(SameSize(image.size(), 100, 60, 1));
  EXPECT_TRUE(image.partial());
  EXPECT_EQ(image.partialFraction(), Vec(0.78125f, 0.9375f, 1));
  // The levels are counted from the asked size: 100, 50, 25, 12, 6, 3, 1 is 7, while the stored
  // 128 would give 8.
  EXPECT_EQ(image.mipMaps(), 7);
  // Only the kinds that need it are rounded.
  ASSERT_TRUE(image.createTry(5, 3, 3, IMAGE_R8, IMAGE_MODE_MEMORY));
  EXPECT_TRUE(SameSize(image.hwSize(), 5, 3, 3));
  ASSERT_TRUE(image.createTry(5, 3, 3, IMAGE_L8, IMAGE_MODE_VOLUME));
  EXPECT_TRUE(SameSize(image.hwSize(), 5, 3, 3));
  D.texPow2Volume = true;
  image.del();
  ASSERT_TRUE(image.createTry(5, 3, 3, IMAGE_L8, IMAGE_MODE_VOLUME));
  // Each side is rounded up by itself, depth included: 5 to 8, 3 to 4 and 3 to 4.
  EXPECT_TRUE(SameSize(image.hwSize(), 8, 4, 4));
  D.texPow2Cube = true;
  ASSERT_TRUE(image.createTry(6, 6, 1, IMAGE_L8, IMAGE_MODE_CUBE));
  EXPECT_TRUE(SameSize(image.hwSize(), 8, 8, 1));
}

// Keeping is proved by identity as well as by content: the data pointer or hardware object must be
// the same one, and bytes written before the second request must still be there.
TEST(ImageCreate, EqualRequestKeepsThePixels) {
  MemoryDeviceScope scope;
  Image software;
  ASSERT_TRUE(software.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  Byte *data = software.data();
  std::memset(data, 0x5A, 64);
  ASSERT_TRUE(software.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  EXPECT_EQ(software.data(), data);
  EXPECT_EQ(data[63], 0x5A);

  Image texture;
  ASSERT_TRUE(texture.createTry(8, 8, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  ImageHw *hw = texture.hw();
  ASSERT_TRUE(texture.lock(LOCK_WRITE));
  // 64 bytes cover the whole top level, 8 x 8 pixels of one byte.
  std::memset(texture.data(), 7, 64);
  // An equal request releases one level of the outstanding lock.
  ASSERT_TRUE(texture.createTry(8, 8, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  EXPECT_EQ(texture.lockMode(), 0);
  EXPECT_EQ(texture.hw(), hw);
  ASSERT_TRUE(texture.lockRead());
  EXPECT_EQ(texture.data()[63], 7);
  texture.unlock();
  // Another mip count makes it anew.
  ASSERT_TRUE(texture.createTry(8, 8, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, 2));
  EXPECT_EQ(texture.mipMaps(), 2);
  EXPECT_EQ(scope.device.objects(), 1);
}

// Usage is the sum over levels, and over faces for a cube, of the bytes stored. In the volume the
// depth halves with the other sides: 4 x 4 x 4, 2 x 2 x 2 and 1 pixel at 4 bytes give 256, 32 and
// 4. The cube target has a single level, so it is 6 faces of 8 x 8 x 4 bytes.
TEST(ImageCreate, MemoryUsage) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(16, 16, 1, IMAGE_B8G8R8A8, IMAGE_MODE_CUBE, 5));
  EXPECT_EQ(image.memUsage(), 8184);  // 6 x (1024 + 256 + 64 + 16 + 4)
  ASSERT_TRUE(image.createTry(4, 4, 4, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME, 0));
  EXPECT_EQ(image.memUsage(), 256 + 32 + 4);
  ASSERT_TRUE(image.createTry(5, 3, 1, IMAGE_BC1, IMAGE_MODE_TEXTURE, 0));
  EXPECT_EQ(image.memUsage(), 16 + 8 + 8);  // 8 x 4, 4 x 4, 4 x 4 pixels stored
  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE_RT));
  EXPECT_EQ(image.memUsage(), 6 * 256);
}

// A depth surface exposes a surface but refuses to be locked, so its pixels can't be read this
// way. A cube target is the reverse in the first respect: it has no single surface, and it gets
// one level when no count is given.
TEST(ImageCreate, ModesOnTheDevice) {
  MemoryDeviceScope scope;
  Image image;
  EXPECT_TRUE(image.createTry(8, 8, 1, IMAGE_D24S8, IMAGE_MODE_DEPTH_SURFACE));
  EXPECT_TRUE(image.hasSurface());
  EXPECT_FALSE(image.lock(LOCK_READ));
  EXPECT_FALSE(image.createTry(8, 8, 1, IMAGE_D24S8, IMAGE_MODE_TEXTURE, 0, false));  // depth formats only in depth modes
  EXPECT_FALSE(image.createTry(8, 8, 1, IMAGE_BC1, IMAGE_RT, 0, false));           // no compressed targets
  ASSERT_TRUE(image.createEx(8, 8, 1, IMAGE_D24S8, IMAGE_MODE_DEPTH_SURFACE, 1, 4, IMAGE_NONE));
  EXPECT_EQ(image.samples(), 4);
  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE_RT));
  EXPECT_EQ(image.mipMaps(), 1);
  EXPECT_FALSE(image.hasSurface());
  image.del();
  ExpectEmpty(image);
  EXPECT_EQ(scope.device.objects(), 0);

  // No device: only software images exist.
  ImageDeviceUse(nullptr);
  EXPECT_FALSE(image.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  EXPECT_TRUE(image.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
}

// The layouts compared are size and samples, not colour format: R8G8B8A8 and B8G8R8A8 match at 2
// samples each, and stop matching once one target has 1 sample.
TEST(ImageCreate, RenderTargetHelpers) {
  MemoryDeviceScope scope;
  ImageRT a, b;
  ASSERT_TRUE(a.createEx(8, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 2, IMAGE_NONE));
  ASSERT_TRUE(b.createEx(8, 4, 1, IMAGE_B8G8R8A8, IMAGE_RT, 1, 2, IMAGE_NONE));
  EXPECT_TRUE(a.sameLayout(b));
  ASSERT_TRUE(b.createEx(8, 4, 1, IMAGE_B8G8R8A8, IMAGE_RT, 1, 1, IMAGE_NONE));
  EXPECT_FALSE(a.sameLayout(b));
  EXPECT_FALSE(a.isDepthTexture());
  ASSERT_TRUE(b.createTry(8, 4, 1, IMAGE_INTZ, IMAGE_MODE_DEPTH_TEXTURE));
  EXPECT_TRUE(b.isDepthTexture());
  EXPECT_TRUE(b.depthShareable());
  // A nonzero users count must not stop del from emptying the target.
  b.users = 3;
  b.del();
  EXPECT_EQ(b.type(), IMAGE_NONE);
}

// One image is in software and the other is a locked texture, so the swap has to move the data
// pointer, the hardware object, the sizes and the lock state together.
TEST(ImageCreate, SwapExchangesEverything) {
  MemoryDeviceScope scope;
  Image a, b;
  ASSERT_TRUE(a.createTry(3, 2, 1, IMAGE_R8, IMAGE_MODE_MEMORY));
  ASSERT_TRUE(b.createTry(8, 8, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  // Locking level 1 gives a locked size of 4 x 4, different from the 8 x 8 of the image, so it is
  // visible whether the lock details moved too.
  ASSERT_TRUE(b.lock(LOCK_READ, 1));
  Byte *data = a.data();
  ImageHw *hw = b.hw();
  Swap(a, b);
  EXPECT_EQ(a.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(a.hw(), hw);
  EXPECT_EQ(a.lockCount(), 1);
  EXPECT_TRUE(SameSize(a.lockedSize(), 4, 4, 1));
  EXPECT_EQ(b.data(), data);
  EXPECT_TRUE(SameSize(b.size(), 3, 2, 1));
  // The lock now belongs to a, so it is released there and not on b, which took it.
  a.unlock();
}

struct BindingCalls {
  static inline std::string log;
  static void detach(const Image &image) { log.append("detach ").append(std::to_string(image.mode())).append(";"); }
  static void unbind(const ImageHw *texture) { log.append("unbind ").append(std::to_string(texture != nullptr)).append(";"); }
};

TEST(ImageCreate, DeleteTellsTheGraphicsLayer) {
  // The hooks are global, so the installed ones are put back at the end. The inner block ends
  // first, which means the images' destructors still run with the recording hooks in place.
  ImageBindings installed = ImageBindingHooks;
  ImageBindingHooks = {BindingCalls::detach, BindingCalls::unbind};
  {
    MemoryDeviceScope scope;
    Image texture, software, empty;
    ASSERT_TRUE(texture.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
    ASSERT_TRUE(software.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
    BindingCalls::log.clear();
    texture.del();
    // Detaching comes before unbinding. The 0 is the number of IMAGE_MODE_TEXTURE and the 1 means
    // that a hardware texture was passed.
    EXPECT_EQ(BindingCalls::log, "detach 0;unbind 1;");
    BindingCalls::log.clear();
    software.del();
    empty.del();
    // An image never created is detached too: a slot may have been pointed at it.
    EXPECT_EQ(BindingCalls::log, "detach " + std::to_string(IMAGE_MODE_MEMORY) + ";detach 0;");
    // Without a device the bindings are still detached, no texture is unbound, and the fields reset.
    ASSERT_TRUE(texture.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
    ImageDeviceUse(nullptr);
    BindingCalls::log.clear();
    texture.del();
    EXPECT_EQ(BindingCalls::log, "detach 0;");
    ExpectEmpty(texture);
  }
  ImageBindingHooks = installed;
}

// Refusing the fallback for R8G8B8 is what makes create fail, and unlike createTry it ends the
// program with code 255. Each statement runs in a child process, so the language set for the
// Polish case doesn't reach the parent or later tests.
TEST(ImageCreateDeathTest, CreationFailureStopsInEnglishAndPolish) {
  EXPECT_EXIT(
      {
        MemoryDeviceScope scope;
        Image image;
        image.create(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, false);
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Can't create texture 4x4x1, type R8G8B8, mode 0."));
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        MemoryDeviceScope scope;
        Image image;
        image.create(4, 4, 1, IMAGE_R8G8B8, IMAGE_MODE_TEXTURE, 0, false);
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Nie można utworzyć tekstury 4x4x1, typ R8G8B8, tryb 0."));
}
}  // namespace
