#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/image/BlockPictures.h"
#include "image/ETCCodec.h"
#include "image/Image.h"

using namespace XN;

// Two compressions at once, the first uses of the encoder's tables among them: both give the
// bytes of a compression on its own.
TEST(ETC1CompressThreaded, TablesBuiltOnce) {
  Image picture, picture_a, picture_b;  // a source each: locks are not shared between threads
  for (Image *p : {&picture, &picture_a, &picture_b}) XNTest::MakeBlockPicture(*p, XNTest::PICTURE_GRADIENT, 32);
  Image a, b, alone;
  for (Image *i : {&a, &b, &alone}) ASSERT_TRUE(i->createTry(32, 32, 1, IMAGE_ETC1, IMAGE_MODE_MEMORY));
  Bool ok_a = false, ok_b = false;
  std::thread first([&] { ok_a = CompressETC1(picture_a, a); });
  std::thread second([&] { ok_b = CompressETC1(picture_b, b); });
  first.join();
  second.join();
  ASSERT_TRUE(ok_a && ok_b);
  ASSERT_TRUE(CompressETC1(picture, alone));
  EXPECT_EQ(std::memcmp(a.data(), alone.data(), alone.memUsage()), 0);
  EXPECT_EQ(std::memcmp(b.data(), alone.data(), alone.memUsage()), 0);
}
