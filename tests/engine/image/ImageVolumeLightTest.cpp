#include <gtest/gtest.h>

#include <vector>

#include "engine/image/MemoryDeviceScope.h"
#include "image/Image.h"
#include "math/Random.h"
#include "math/Rounding.h"

using namespace XN;

namespace {
// An L8A8 volume whose texels' alpha is alpha(x, y, z) and L 77.
template <typename Alpha> Image Volume(Int w, Int h, Int d, Alpha alpha, IMAGE_MODE mode = IMAGE_MODE_MEMORY) {
  Image image(w, h, d, IMAGE_L8A8, mode, 1);
  if (!image.lock(LOCK_WRITE)) return image;
  for (Int z = 0; z < d; z++)
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) image.setColor3D(x, y, z, Color(77, 77, 77, Byte(alpha(x, y, z))));
  image.unlock();
  return image;
}
// The L values of a 2-D image, row by row.
std::vector<Int> Light(const Image &image) {
  std::vector<Int> out;
  image.lockRead();
  for (Int y = 0; y < image.size().y; y++)
    for (Int x = 0; x < image.size().x; x++) out.push_back(image.color(x, y).r);
  image.unlockRead();
  return out;
}

TEST(ImageVolumeLight, WorkedExampleAndSpecialSets) {
  const Byte alphas[5] = {0, 255, 0, 128, 0};
  Image row = Volume(5, 1, 1, [&](Int x, Int, Int) { return alphas[x]; });
  row.volumeLight(1, 1);
  EXPECT_EQ(Light(row), (std::vector<Int>{255, 255, 0, 0, 0}));
  row.volumeLight(2, 1);  // from the right: the 128 texel halves what passes it
  EXPECT_EQ(Light(row), (std::vector<Int>{0, 127, 127, 255, 255}));

  // 0 and 63 on an RGBA picture: L8A8 with the old alpha.
  for (Int set : {0, 63}) {
    Image rgba(2, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
    rgba.setColor(0, 0, Color(10, 20, 30, 40));
    rgba.setColor(1, 0, Color(50, 60, 70, 80));
    rgba.volumeLight(set, 1);
    ASSERT_EQ(rgba.type(), IMAGE_L8A8);
    EXPECT_EQ(rgba.color(0, 0).a, 40);
    EXPECT_EQ(rgba.color(1, 0).a, 80);
    EXPECT_EQ(Light(rgba), (std::vector<Int>(2, set ? 255 : 0)));
  }

  // Sets that change nothing: z alone, both bits of an axis, values out of range.
  for (Int set : {16, 32, 3, 12, 48, 43, 62, -1, 64}) {
    Image same = Volume(3, 3, 1, [](Int, Int, Int) { return 255; });
    same.volumeLight(set, 1);
    EXPECT_EQ(Light(same), (std::vector<Int>(9, 77))) << set;
  }
}

TEST(ImageVolumeLight, RaysWrapAndDensity) {
  // +x and +y on 4 x 4: the ray entering at column 3 of row 0 goes on at column 0 of row 1.
  Image image = Volume(4, 4, 1, [](Int x, Int y, Int) { return x == 3 && y == 0 ? 255 : 0; });
  image.volumeLight(5, 1);
  std::vector<Int> l = Light(image);
  EXPECT_EQ(l[0 * 4 + 3], 255);
  EXPECT_EQ(l[1 * 4 + 0], 0);
  EXPECT_EQ(l[2 * 4 + 1], 0);
  EXPECT_EQ(l[3 * 4 + 2], 0);
  EXPECT_EQ(l[1 * 4 + 1], 255);

  // Opaque with density 1: light only on the entry row or column; transparent, density 0 or a
  // negative density: light everywhere.
  for (Int set : {1, 2, 4, 8, 5, 6, 9, 10, 1 | 16, 8 | 32}) {
    Image opaque = Volume(3, 4, 1, [](Int, Int, Int) { return 255; });
    opaque.volumeLight(set, 1);
    std::vector<Int> lit = Light(opaque);
    Bool along_y = set & 12;
    for (Int y = 0; y < 4; y++)
      for (Int x = 0; x < 3; x++) {
        Int entry = along_y ? (set & 4 ? y == 0 : y == 3) : (set & 1 ? x == 0 : x == 2);
        EXPECT_EQ(lit[y * 3 + x], entry ? 255 : 0) << set << ": " << x << ", " << y;
      }
    for (Flt density : {0.0f, -2.0f}) {
      Image dense = Volume(3, 4, 1, [](Int, Int, Int) { return 255; });
      dense.volumeLight(set, density);
      EXPECT_EQ(Light(dense), (std::vector<Int>(12, 255)));
    }
    Image clear = Volume(3, 4, 1, [](Int, Int, Int) { return 0; });
    clear.volumeLight(set, 1);
    EXPECT_EQ(Light(clear), (std::vector<Int>(12, 255)));
  }
}

TEST(ImageVolumeLight, VolumesOfAnySizeAgreeAlongARay) {
  // +x and +z from (0, 1, z0): the power-of-two volume wraps with masks, the other with the
  // modulo; the three texels both rays cross hold the same alphas.
  Random random(7, 8);
  const Byte along[3] = {100, 30, 200};
  Image odd = Volume(3, 5, 7, [&](Int, Int, Int) { return random.below(256); });
  Image even = Volume(4, 4, 4, [&](Int, Int, Int) { return random.below(256); });
  auto put = [&](Image &v, Int z0) {
    v.lock(LOCK_READ_WRITE);
    for (Int s = 0; s < 3; s++) v.setColor3D(s, 1, (z0 + s) % v.size().z, Color(0, 0, 0, along[s]));
    v.unlock();
  };
  put(odd, 6);
  put(even, 3);
  odd.volumeLight(1 | 16, 0.8f);
  even.volumeLight(1 | 16, 0.8f);
  for (Int s = 0; s < 3; s++) EXPECT_EQ(odd.color3D(s, 1, (6 + s) % 7).r, even.color3D(s, 1, (3 + s) % 4).r) << s;
  EXPECT_EQ(odd.color3D(1, 1, 0).r, RoundInt(255 * (1 - 100 * 0.8f / 255)));
}

TEST(ImageVolumeLight, DeviceRefusingL8A8) {
  XNTest::MemoryDeviceScope scope;
  scope.device.refuse(IMAGE_L8A8);
  // Lit in software; back in the texture mode through the B8G8R8A8 fallback, or left in
  // software when the device refuses that too.
  for (Bool fallback : {true, false}) {
    scope.device.refuse(IMAGE_B8G8R8A8, !fallback);
    Image texture(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1);
    ASSERT_TRUE(texture.lock(LOCK_WRITE));
    for (Int i = 0; i < 4; i++) texture.setColor(i % 2, i / 2, Color(0, 0, 0, 255));
    texture.unlock();
    texture.volumeLight(4, 1);
    EXPECT_EQ(texture.type(), IMAGE_L8A8);
    EXPECT_EQ(texture.hwType(), fallback ? IMAGE_B8G8R8A8 : IMAGE_L8A8);
    EXPECT_EQ(texture.mode(), fallback ? IMAGE_MODE_TEXTURE : IMAGE_MODE_MEMORY);
    EXPECT_EQ(Light(texture), (std::vector<Int>{255, 255, 0, 0}));
  }

  scope.device.refuse(IMAGE_L8A8, false);
  Image back(2, 2, 1, IMAGE_L8A8, IMAGE_MODE_TEXTURE, 0);
  back.volumeLight(63, 1);
  EXPECT_EQ(back.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(Light(back), (std::vector<Int>(4, 255)));
}
}  // namespace
