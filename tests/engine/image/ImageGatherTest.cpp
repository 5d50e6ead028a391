/*
 * Fills an image of each type below IMAGE_ALL_TYPES with pseudo-random bytes and compares the bulk
 * gather calls with single-pixel reads at the same coordinates. Types that can't be created in
 * memory are skipped.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "image/Image.h"

using namespace XN;

namespace {
// Random bytes can form NaN floats, which == reports as unequal even to themselves, so the
// comparison is of raw bits.
template <typename T> bool SameBits(const T &a, const T &b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// The direct paths of the gathers read exactly what the per-pixel reads give, for every format.
TEST(ImageGather, EqualsPerPixelReads) {
  // The lists are out of order, repeat x = 3 and include both ends of each axis, so a gather can't
  // pass by assuming consecutive coordinates.
  const Int xs[] = {6, 0, 3, 3, 1}, ys[] = {4, 0, 2}, zs[] = {2, 0};
  UInt state = 12345;
  for (Int type = 1; type < IMAGE_ALL_TYPES; type++) {
    Image image;
    if (!image.createTry(7, 5, 3, type, IMAGE_MODE_MEMORY) || !image.data()) continue;  // row 31, NULL
    SCOPED_TRACE(type);
    for (Long i = 0; i < image.memUsage(); i++) {
      state = state * 1664525u + 1013904223u;
      image.data()[i] = Byte(state >> 24);
    }
    Flt f[15];
    // Room for the largest gather, 5 x 3 x 2 = 30 results.
    Color c[30];
    Vec4 v[30];
    image.gatherF(f, xs, 5, ys, 3);
    for (Int j = 0, n = 0; j < 3; j++)
      for (Int i = 0; i < 5; i++, n++) EXPECT_TRUE(SameBits(f[n], image.pixelF(xs[i], ys[j])));
    image.gatherColor(c, xs, 5, ys, 3);
    image.gatherColorF(v, xs, 5, ys, 3);
    for (Int j = 0, n = 0; j < 3; j++)
      for (Int i = 0; i < 5; i++, n++) {
        EXPECT_TRUE(SameBits(c[n], image.color(xs[i], ys[j])));
        EXPECT_TRUE(SameBits(v[n], image.colorF(xs[i], ys[j])));
      }
    image.gatherColor3D(c, xs, 5, ys, 3, zs, 2);
    image.gatherColorF3D(v, xs, 5, ys, 3, zs, 2);
    for (Int k = 0, n = 0; k < 2; k++)
      for (Int j = 0; j < 3; j++)
        for (Int i = 0; i < 5; i++, n++) {
          EXPECT_TRUE(SameBits(c[n], image.color3D(xs[i], ys[j], zs[k])));
          EXPECT_TRUE(SameBits(v[n], image.colorF3D(xs[i], ys[j], zs[k])));
        }
  }
}
}  // namespace
