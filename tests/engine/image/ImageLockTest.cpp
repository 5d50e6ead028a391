/*
 * Tests the locks on images: which modes join, how nested locks are counted, what size and pitches
 * a lock reports, and which images refuse one. Most tests run on the device in a
 * MemoryDeviceScope, whose object count and dirty marks show effects that the Image alone does
 * not. The scope is declared before the images, so they are destroyed before it. The last tests
 * cover render targets, which are read through a copy, and the device's back buffer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "services/Time.h"
#include "image/Image.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/SameSize.h"

using namespace XN;
using XNTest::MemoryDeviceScope;
using XNTest::SameSize;

namespace {
TEST(ImageLock, CompatibleLock) {
  // Rows: the held mode 0 to 4; columns: the asked mode 0 to 4.
  const Bool joins[5][5] = {
      {false, false, false, false, false},
      {false, true, false, false, false},
      {false, false, true, false, true},
      {false, true, true, true, true},
      {false, false, true, false, true},
  };
  for (Int held = 0; held < 5; held++)
    for (Int asked = 0; asked < 5; asked++) EXPECT_EQ(CompatibleLock(held, asked), joins[held][asked]) << held << " " << asked;
  EXPECT_FALSE(CompatibleLock(LOCK_READ_WRITE, 5));
}

TEST(ImageLock, NestingAndRefusals) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(8, 6, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE));
  // The sizes are 8 x 6, 4 x 3, 2 x 1 and 1 x 1, so the valid levels are 0 to 3 and level 4 below
  // is the first one refused.
  ASSERT_EQ(image.mipMaps(), 4);

  struct Refused {
    const char *what;
    Int lock_mode, mip, face;
  } refused[] = {
      {"lock mode 0", 0, 0, 0}, {"lock mode 5", 5, 0, 0}, {"level = mipMaps", LOCK_READ, 4, 0},
      {"level -1", LOCK_READ, -1, 0}, {"face 6", LOCK_READ, 0, 6}, {"face -1", LOCK_READ, 0, -1},
  };
  for (const Refused &r : refused) {
    EXPECT_FALSE(image.lock(r.lock_mode, r.mip, r.face)) << r.what;
    // A refused lock must not leave a mode behind, or the image would count as locked with nobody
    // to release it.
    EXPECT_EQ(image.lockMode(), 0) << r.what;
  }

  ASSERT_TRUE(image.lock(LOCK_READ, 1));
  EXPECT_EQ(image.lockCount(), 1);
  EXPECT_TRUE(SameSize(image.lockedSize(), 4, 3, 1));
  // Level 1 is 4 x 3 pixels of 4 bytes: 16 bytes a row and 16 x 3 = 48 for the whole slice.
  EXPECT_EQ(image.pitch(), 16u);
  EXPECT_EQ(image.pitch2(), 48);
  Byte *data = image.data();
  ASSERT_TRUE(image.lock(LOCK_READ, 1));
  EXPECT_EQ(image.lockCount(), 2);
  // A nested lock only raises the count and hands out the same memory, so pointers from the first
  // lock stay valid.
  EXPECT_EQ(image.data(), data);
  EXPECT_FALSE(image.lock(LOCK_WRITE, 1));       // incompatible
  EXPECT_FALSE(image.lock(LOCK_READ, 0));        // another level
  EXPECT_FALSE(image.lock(LOCK_READ_WRITE, 1));  // a read lock takes only reads
  // The three refusals did not count, so exactly two unlocks are due.
  EXPECT_EQ(image.lockCount(), 2);
  image.unlock();
  EXPECT_EQ(image.lockCount(), 1);
  // The inner unlock only lowers the count. Mode, data and pitch are cleared when the last lock
  // goes.
  EXPECT_EQ(image.lockMode(), LOCK_READ);
  image.unlock();
  EXPECT_EQ(image.lockMode(), 0);
  EXPECT_EQ(image.data(), nullptr);
  EXPECT_EQ(image.pitch(), 0u);
  image.unlock();  // nothing left to release
  EXPECT_EQ(image.lockCount(), 0);

  ASSERT_TRUE(image.lock(LOCK_READ_WRITE, 1));
  EXPECT_TRUE(image.lock(LOCK_READ, 1));
  EXPECT_TRUE(image.lock(LOCK_APPEND, 1));
  EXPECT_EQ(image.lockCount(), 3);
  // Every joined lock needs its own unlock, whatever mode it asked for.
  image.unlock().unlock().unlock();
  EXPECT_EQ(image.lockCount(), 0);

  Image empty;
  EXPECT_FALSE(empty.lock(LOCK_READ));
}

TEST(ImageLock, WritesBelowTheTopMarkTheTexture) {
  MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(8, 8, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  struct Step {
    // marks is the running total of dirty marks after the step. Level 0 adds none and neither does
    // a read, while each lock for writing, reading and writing, or appending on a lower level adds
    // one: 0, 0, 1, 2, 3.
    Int lock_mode, mip, marks;
  } steps[] = {{LOCK_WRITE, 0, 0}, {LOCK_READ, 1, 0}, {LOCK_WRITE, 1, 1}, {LOCK_READ_WRITE, 2, 2}, {LOCK_APPEND, 3, 3}};
  for (const Step &s : steps) {
    ASSERT_TRUE(image.lock(s.lock_mode, s.mip));
    image.unlock();
    EXPECT_EQ(scope.device.dirtyMarks(*image.hw()), s.marks) << s.lock_mode << " " << s.mip;
  }
}

TEST(ImageLock, VolumesCubesAndSurfaces) {
  MemoryDeviceScope scope;
  Image volume;
  ASSERT_TRUE(volume.createTry(4, 4, 4, IMAGE_R8G8B8A8, IMAGE_MODE_VOLUME));
  ASSERT_TRUE(volume.lock(LOCK_WRITE, 1));
  // A volume halves in depth too, so level 1 is 2 x 2 x 2. pitch2 covers one slice, 2 rows of 8
  // bytes; the whole level takes pitch2 x 2 = 32.
  EXPECT_TRUE(SameSize(volume.lockedSize(), 2, 2, 2));
  EXPECT_EQ(volume.pitch(), 8u);
  EXPECT_EQ(volume.pitch2(), 16);
  volume.unlock();

  Image cube;
  ASSERT_TRUE(cube.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_CUBE));
  ASSERT_TRUE(cube.lock(LOCK_WRITE, 0, 3));
  EXPECT_EQ(cube.lockedFace(), 3);
  // 16 bytes fill the whole 4 x 4 face of one-byte pixels, so byte 15, checked below, is its last
  // pixel.
  std::memset(cube.data(), 3, 16);
  EXPECT_FALSE(cube.lock(LOCK_WRITE, 0, 2));  // another face
  cube.unlock();
  ASSERT_TRUE(cube.lock(LOCK_READ, 0, 2));
  Byte *face2 = cube.data();
  cube.unlock();
  ASSERT_TRUE(cube.lock(LOCK_READ, 0, 3));
  EXPECT_NE(cube.data(), face2);
  EXPECT_EQ(cube.data()[15], 3);
  cube.unlock();

  // A 2-D texture has one face, whatever face is asked.
  Image texture;
  ASSERT_TRUE(texture.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_TEXTURE));
  ASSERT_TRUE(texture.lock(LOCK_READ, 0, 4));
  EXPECT_EQ(texture.lockedFace(), 0);
  texture.unlock();

  Image surface;
  ASSERT_TRUE(surface.createTry(5, 3, 1, IMAGE_BC1, IMAGE_MODE_SCRATCH_SURFACE));
  ASSERT_TRUE(surface.lock(LOCK_READ_WRITE));
  EXPECT_TRUE(SameSize(surface.lockedSize(), 5, 3, 1));
  // BC1 stores blocks of 4 x 4 pixels in 8 bytes. 5 x 3 pixels need 2 x 1 blocks, so a row of
  // blocks takes 16 bytes and is also the whole slice, while lockedSize stays in pixels.
  EXPECT_EQ(surface.pitch(), 16u);
  EXPECT_EQ(surface.pitch2(), 16);
  surface.unlock();

  // These modes can be created but refuse even a read lock. The depth modes are created with a
  // depth format.
  for (Int mode : {IMAGE_MODE_CUBE_RT, IMAGE_MODE_DEPTH_SURFACE, IMAGE_MODE_DEPTH_TEXTURE, IMAGE_MODE_DEPTH_STENCIL_TEXTURE}) {
    Image image;
    Int type = mode == IMAGE_MODE_CUBE_RT ? IMAGE_R8G8B8A8 : IMAGE_D24S8;
    ASSERT_TRUE(image.createTry(4, 4, 1, type, mode)) << mode;
    EXPECT_FALSE(image.lock(LOCK_READ)) << mode;
  }
}

TEST(ImageLock, RenderTargetsReadThroughACopy) {
  MemoryDeviceScope scope;
  Image target;
  ASSERT_TRUE(target.createTry(4, 2, 1, IMAGE_R8G8B8A8, IMAGE_RT));
  EXPECT_FALSE(target.lock(LOCK_WRITE));
  EXPECT_FALSE(target.lock(LOCK_READ_WRITE));
  // Cleared first so that the change made by the read lock shows.
  Time.skip = 0;
  ASSERT_TRUE(target.lock(LOCK_READ));
  EXPECT_EQ(Time.skip, 1);
  EXPECT_TRUE(SameSize(target.lockedSize(), 4, 2, 1));
  EXPECT_EQ(target.pitch(), 16u);
  EXPECT_EQ(target.pitch2(), 32);
  // A new render target reads (0, 0, 0, 0).
  for (Int i = 0; i < 32; i++) EXPECT_EQ(target.data()[i], 0) << i;
  // These bytes go into the copy behind the read lock. Once both locks are released the copy is
  // gone, and the next lockRead fetches the target's own zeros again.
  std::memset(target.data(), 0xEE, 32);
  ASSERT_TRUE(target.lock(LOCK_READ));
  target.unlock().unlock();
  EXPECT_EQ(target.data(), nullptr);
  ASSERT_TRUE(target.lockRead());
  EXPECT_EQ(target.data()[31], 0);  // the writes stayed in the copy
  target.unlock();

  // Deleting with two levels still held frees the copy too.
  ASSERT_TRUE(target.lockRead());
  ASSERT_TRUE(target.lockRead());
  target.del();
  EXPECT_EQ(target.data(), nullptr);
  // Neither the target nor its copy is left on the device, although two locks were never released.
  EXPECT_EQ(scope.device.objects(), 0);
}

TEST(ImageLock, Capture) {
  MemoryDeviceScope scope;
  Image target, copy, texture;
  ASSERT_TRUE(target.createTry(4, 2, 1, IMAGE_B8G8R8A8, IMAGE_RT));
  ASSERT_TRUE(copy.capture(target));
  EXPECT_EQ(copy.mode(), IMAGE_MODE_SYSTEM_SURFACE);
  EXPECT_TRUE(SameSize(copy.size(), 4, 2, 1));
  EXPECT_EQ(copy.hwType(), IMAGE_B8G8R8A8);
  ImageHw *hw = copy.hw();
  ASSERT_TRUE(copy.capture(target));  // the surface is reused
  // Size and type still match, so the second capture keeps the same hardware object.
  EXPECT_EQ(copy.hw(), hw);
  // Only render targets read back; images without a surface fail.
  ASSERT_TRUE(texture.createTry(4, 2, 1, IMAGE_B8G8R8A8, IMAGE_MODE_TEXTURE));
  EXPECT_FALSE(copy.capture(texture));
  Image empty;
  EXPECT_FALSE(copy.capture(empty));
  // After the refusals the copy no longer holds the surface it had captured before.
  EXPECT_EQ(copy.type(), IMAGE_NONE);
}

TEST(ImageLock, BackBuffer) {
  MemoryDeviceScope scope;
  Image image;
  // Without a back buffer on the device there is nothing to take, so this fails until
  // setBackBuffer is called.
  EXPECT_FALSE(image.createFromBackBuffer());
  scope.device.setBackBuffer(8, 6, IMAGE_B8G8R8A8);
  ASSERT_TRUE(image.createFromBackBuffer());
  EXPECT_EQ(image.mode(), IMAGE_MODE_DEVICE_SURFACE);
  EXPECT_TRUE(SameSize(image.size(), 8, 6, 1));
  EXPECT_EQ(image.type(), IMAGE_B8G8R8A8);
  EXPECT_EQ(image.mipMaps(), 1);
  EXPECT_TRUE(image.hasSurface());
  EXPECT_FALSE(image.lock(LOCK_READ));  // the device's back buffer is not lockable
  image.del();
  // Deleting the image gives up only its own reference to the surface.
  EXPECT_EQ(scope.device.objects(), 1);  // the device's own reference remains
  ASSERT_TRUE(image.createFromBackBuffer());
  // Now the device drops its reference instead, and the surface lives on until the image is
  // deleted.
  scope.device.setBackBuffer(0, 0, IMAGE_NONE);
  EXPECT_EQ(scope.device.objects(), 1);  // kept by the image
  image.del();
  EXPECT_EQ(scope.device.objects(), 0);
}
}  // namespace
