#pragma once
// Level contents for image tests: the bytes of one level and face, and levels filled with
// bytes of their own.
#include <gtest/gtest.h>

#include <vector>

#include "image/Image.h"

namespace XNTest {
inline std::vector<XN::Byte> LevelBytes(const XN::Image &image, XN::Int level, XN::Int face = 0) {
  EXPECT_TRUE(image.lockRead(level, face));
  std::vector<XN::Byte> bytes(image.data(), image.data() + XN::Long(image.pitch2()) * image.lockedSize().z);
  image.unlockRead();
  return bytes;
}
// Fills every level and face with pseudo-random bytes that follow from seed.
inline void FillLevels(XN::Image &image, XN::UInt seed) {
  for (XN::Int face = 0; face < XN::ImageModeFaces(image.mode()); face++)
    for (XN::Int level = 0; level < image.mipMaps(); level++) {
      ASSERT_TRUE(image.lock(XN::LOCK_WRITE, level, face));
      for (XN::Long i = 0; i < XN::Long(image.pitch2()) * image.lockedSize().z; i++) {
        seed = seed * 1664525u + 1013904223u;
        image.data()[i] = XN::Byte(seed >> 24);
      }
      image.unlock();
    }
}
}  // namespace XNTest
