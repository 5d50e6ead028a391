/*
 * Stresses texture locking from several threads: four workers run 50 rounds each, filling and
 * checking every mip level of a new texture and then reading one texel of the shared one. Workers
 * only count failures in an atomic; the main thread judges the total, the lock count and the
 * device's objects after joining them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "image/Image.h"
#include "engine/image/MemoryDeviceScope.h"

using namespace XN;
using XNTest::MemoryDeviceScope;

namespace {
constexpr Int Workers = 4;

// Workers create, fill and read back device textures of their own, and read one shared texture
// under nested read locks, while the display lock orders every device call.
TEST(ImageDeviceThreaded, WorkersLockDeviceImages) {
  MemoryDeviceScope scope;
  Image shared;
  ASSERT_TRUE(shared.createTry(16, 16, 1, IMAGE_L8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(shared.lock(LOCK_WRITE));
  for (Int i = 0; i < 256; i++) shared.data()[i] = Byte(i);
  shared.unlock();

  std::atomic<Int> failures{0};
  std::vector<std::thread> threads;
  for (Int t = 0; t < Workers; t++)
    threads.emplace_back([&, t] {
      for (Int round = 0; round < 50; round++) {
        Image own;
        if (!own.createTry(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE)) failures++;
        for (Int mip = 0; mip < own.mipMaps(); mip++) {
          if (!own.lock(LOCK_WRITE, mip)) {
            failures++;
            continue;
          }
          // The value differs for each worker and level, as an 8 x 8 chain ends at level 3: worker
          // 2 writes 35 there.
          for (Int i = 0; i < own.pitch2(); i++) own.data()[i] = Byte(t * 16 + mip);
          own.unlock();
        }
        for (Int mip = 0; mip < own.mipMaps(); mip++) {
          if (!own.lockRead(mip)) {
            failures++;
            continue;
          }
          if (own.data()[own.pitch2() - 1] != Byte(t * 16 + mip)) failures++;
          own.unlock();
        }
        if (!shared.lockRead()) {
          failures++;
          continue;
        }
        if (shared.data()[round] != Byte(round)) failures++;
        shared.unlockRead();
      }
    });
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(shared.lockCount(), 0);
  // Each worker's texture is destroyed at the end of its round, so only the shared one may remain.
  EXPECT_EQ(scope.device.objects(), 1);
}
}  // namespace
