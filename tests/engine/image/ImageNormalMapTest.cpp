#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "image/Image.h"
#include "math/Rounding.h"
#include "math/VecOps.h"

using namespace XN;
using XNTest::MemoryDeviceScope;
using XNTest::SameColor;

namespace {
// The R8G8B8A8 encoding of normalise(x, y, 2) with alpha a.
Color Encoded(Flt x, Flt y, Byte a) {
  Vec n(x, y, 2);
  n.normalize();
  return Color(Byte(128 + RoundInt(n.x * 127)), Byte(128 + RoundInt(n.y * 127)), Byte(128 + RoundInt(n.z * 127)), a);
}
Vec4 FloatPixel(const Image &image, Int x, Int y) {
  Vec4 v;
  std::memcpy(&v, image.data() + Long(y) * image.pitch() + Long(x) * 16, 16);
  return v;
}

TEST(ImageNormalMap, FlatRampAndWrapAround) {
  MemoryDeviceScope scope;
  Image flat(4, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE), map;
  ASSERT_TRUE(flat.lock(LOCK_WRITE));
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 4; x++) flat.setColor(x, y, Color(100, 7, 9, 255));
  flat.unlock();
  flat.bumpToNormal(map, 2, false);
  EXPECT_EQ(map.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(map.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(map.mipMaps(), 3);
  ASSERT_TRUE(map.lockRead());
  EXPECT_TRUE(SameColor(map.color(3, 2), 128, 128, 255, 200));  // alpha RoundInt(100 x 2 / 255 x 255)
  map.unlockRead();

  Image one(1, 1, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
  one.setPixel(0, 0, 40);
  one.bumpToNormal(map, 100, false);  // its own neighbour every way
  EXPECT_TRUE(SameColor(map.color(0, 0), 128, 128, 255, 255));

  // A grey ramp rising to the right by one step per pixel; the last column's right neighbour is
  // the first column.
  Image ramp(8, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 8; x++) ramp.setPixel(x, y, UInt(x));
  ramp.bumpToNormal(map, 8, false);
  Flt s = 8.0f / 255;
  EXPECT_TRUE(SameColor(map.color(3, 1), Encoded(-2 * s, 0, Byte(RoundInt(3 * s * 255)))));
  EXPECT_TRUE(SameColor(map.color(3, 1), 124, 128, 255, 24));
  EXPECT_TRUE(SameColor(map.color(7, 0), Encoded(6 * s, 0, 56)));
  EXPECT_TRUE(SameColor(map.color(0, 0), Encoded(6 * s, 0, 0)));  // left neighbour 7, right 1
  EXPECT_EQ(map.mode(), IMAGE_MODE_MEMORY);

  // Rows: the height falling from the row above to the row below tilts y.
  Image rows(1, 3, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < 3; y++) rows.setPixel(0, y, UInt(30 - 10 * y));
  rows.bumpToNormal(map, 255, false);
  EXPECT_TRUE(SameColor(map.color(0, 1), Encoded(0, 20, 255)));
}

TEST(ImageNormalMap, FloatHeightsAndItself) {
  Image heights(2, 1, 1, IMAGE_F32, IMAGE_MODE_MEMORY), map;
  heights.setPixelF(0, 0, 0.25f);
  heights.setPixelF(1, 0, 0.75f);
  heights.bumpToNormal(map, 4, true);
  ASSERT_EQ(map.hwType(), IMAGE_F32_4);
  Vec n(0, 0, 2);
  n.normalize();
  Vec4 p = FloatPixel(map, 0, 0);
  EXPECT_FLOAT_EQ(p.w, 0.25f);  // the height itself, not scaled
  EXPECT_FLOAT_EQ(p.z, n.z);    // left and right neighbour are the same pixel
  EXPECT_FLOAT_EQ(p.x, 0);

  // From 8 bits the fourth float is height x scale / 255.
  Image bytes(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
  for (Int i = 0; i < 4; i++) bytes.setPixel(i & 1, i >> 1, 51);
  bytes.bumpToNormal(map, 2, true);
  EXPECT_FLOAT_EQ(FloatPixel(map, 1, 1).w, 51 * (2.0f / 255));
  EXPECT_FLOAT_EQ(FloatPixel(map, 1, 1).z, 1);

  // dest may be the image itself.
  bytes.bumpToNormal(bytes, 1, false);
  EXPECT_EQ(bytes.type(), IMAGE_R8G8B8A8);
  EXPECT_TRUE(SameColor(bytes.color(0, 1), 128, 128, 255, 51));

  Image empty;
  empty.bumpToNormal(map, 1, false);
  EXPECT_EQ(map.type(), IMAGE_F32_4);  // dest is left as it was
}
}  // namespace
