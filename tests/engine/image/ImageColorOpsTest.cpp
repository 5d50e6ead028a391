/*
 * Checks the colour operations an Image applies to its own pixels: dividing by alpha, colour keys,
 * alpha from brightness, hue conversion, multiply-add, noise, statistics and normalizing. Most
 * tests build one-row software images, run operations on them and compare the pixels with worked
 * numbers or with the colours they began with. Calls run one after another on the same image, so a
 * later expectation builds on what the earlier calls left behind. The noise test also saves and
 * restores GlobalRandom, which noise draws from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image/ImageLevels.h"
#include "engine/math/ColorTesting.h"
#include "image/Image.h"
#include "math/Random.h"

using namespace XN;
using XNTest::LevelBytes;
using XNTest::SameColor;

namespace {
// A software image of one row of colours.
Image ColorRow(IMAGE_TYPE type, std::vector<Color> colors) {
  Image row(Int(colors.size()), 1, 1, type, IMAGE_MODE_MEMORY);
  for (Int x = 0; x < Int(colors.size()); x++) row.setColor(x, 0, colors[x]);
  return row;
}

TEST(ImageColorOps, AlphaOperations) {
  Image image = ColorRow(IMAGE_R8G8B8A8, {Color(64, 32, 200, 128), Color(9, 8, 7, 0), Color(255, 0, 255, 100)});
  image.divRgbByAlpha();
  // 64 x 255 / 128 = 127.5 and 32 x 255 / 128 = 63.75 lose their fractions, and 200 x 255 / 128 =
  // 398 is capped at 255.
  EXPECT_TRUE(SameColor(image.color(0, 0), 127, 63, 255, 128));
  EXPECT_TRUE(SameColor(image.color(1, 0), 9, 8, 7, 0));  // alpha 0 stays as it is

  // The key must match all four bytes; the rest becomes opaque.
  image.colorKey(Color(255, 0, 255, 100));
  EXPECT_TRUE(SameColor(image.color(2, 0), 0, 0, 0, 0));
  EXPECT_TRUE(SameColor(image.color(1, 0), 9, 8, 7, 255));

  Image rgb = ColorRow(IMAGE_R8G8B8, {Color(255, 0, 255, 255), Color(255, 0, 254, 255)});
  rgb.divRgbByAlpha();  // no alpha: nothing
  EXPECT_EQ(rgb.type(), IMAGE_R8G8B8);
  rgb.colorKey(Color(255, 0, 255, 255));
  // Keyed pixels need an alpha of 0, so an image without alpha changes its type to one that has
  // it.
  EXPECT_EQ(rgb.type(), IMAGE_R8G8B8A8);
  EXPECT_TRUE(SameColor(rgb.color(0, 0), 0, 0, 0, 0));
  EXPECT_TRUE(SameColor(rgb.color(1, 0), 255, 0, 254, 255));

  Image bright = ColorRow(IMAGE_R8G8B8, {Color(10, 200, 30, 255), Color(0, 0, 0, 255)});
  bright.alphaFromBrightness();
  EXPECT_EQ(bright.type(), IMAGE_R8G8B8A8);
  // Alpha takes the largest channel, 200 of (10, 200, 30), and the colour itself stays.
  EXPECT_TRUE(SameColor(bright.color(0, 0), 10, 200, 30, 200));
  EXPECT_TRUE(SameColor(bright.color(1, 0), 0, 0, 0, 0));
}

TEST(ImageColorOps, HsbMulAddAndNoise) {
  std::vector<Color> colors;
  // The casts wrap at 256, so i = 7 gives red 259 - 256 = 3; alpha runs from 0 to 63.
  for (Int i = 0; i < 64; i++) colors.push_back(Color(Byte(i * 37), Byte(i * 91 + 5), Byte(255 - i * 3), Byte(i)));
  Image image = ColorRow(IMAGE_R8G8B8A8, colors);
  Image floats(64, 1, 1, IMAGE_F32_4, IMAGE_MODE_MEMORY);
  for (Int i = 0; i < 64; i++) floats.setColorF(i, 0, image.colorF(i, 0));
  // Stored in bytes, a hue step of 1/255 turn moves a channel by up to 6 x 255 / 255 / 2 = 3;
  // in floats the way back is exact within float rounding.
  image.rgbToHsb().hsbToRgb();
  floats.rgbToHsb().hsbToRgb();
  for (Int i = 0; i < 64; i++) {
    Color c = image.color(i, 0);
    EXPECT_NEAR(c.r, colors[i].r, 3);
    EXPECT_NEAR(c.g, colors[i].g, 3);
    EXPECT_NEAR(c.b, colors[i].b, 3);
    EXPECT_EQ(c.a, colors[i].a);
    Vec4 f = floats.colorF(i, 0);
    EXPECT_NEAR(f.x * 255, colors[i].r, 1e-3);
    EXPECT_NEAR(f.y * 255, colors[i].g, 1e-3);
    EXPECT_NEAR(f.z * 255, colors[i].b, 1e-3);
    EXPECT_NEAR(f.w * 255, colors[i].a, 1e-3);
  }

  floats.setColorF(0, 0, Vec4(1, 2, 3, 4));
  floats.mulAdd(Vec4(2, 0.5f, -1, 1), Vec4(0.5f, 0, 0, -4));
  // Per channel: 1 x 2 + 0.5, 2 x 0.5 + 0, 3 x -1 + 0 and 4 x 1 - 4. Floats keep results outside
  // 0..1.
  EXPECT_EQ(floats.colorF(0, 0), Vec4(2.5f, 1, -3, 0));

  // Noise in alpha only, repeated from the same generator state.
  Image first = ColorRow(IMAGE_R8G8B8A8, colors), second = ColorRow(IMAGE_R8G8B8A8, colors);
  Random saved = GlobalRandom;
  first.noise(0, 0, 0, 10);
  GlobalRandom = saved;
  second.noise(0, 0, 0, 10);
  EXPECT_EQ(LevelBytes(first, 0), LevelBytes(second, 0));
  Int changed = 0;
  for (Int i = 0; i < 64; i++) {
    Color c = first.color(i, 0);
    EXPECT_TRUE(c.r == colors[i].r && c.g == colors[i].g && c.b == colors[i].b);
    EXPECT_LE(std::abs(c.a - colors[i].a), 10);
    changed += c.a != colors[i].a;
  }
  // Some alphas may come out unchanged, so more than half is asked for and not all 64.
  EXPECT_GT(changed, 32);
  // Grey images move their three channels together.
  Image grey(16, 1, 1, IMAGE_L8, IMAGE_MODE_MEMORY);
  for (Int x = 0; x < 16; x++) grey.setPixel(x, 0, 128);
  // The red amount is 0, so any movement shows that grey noise does not go by red alone.
  grey.noise(0, 20, 5, 0);
  Int moved = 0;
  for (Int x = 0; x < 16; x++) moved += grey.pixel(x, 0) != 128;
  EXPECT_GT(moved, 8);
  Image untouched(first);
  first.noise(0, 0, 0, 0);
  EXPECT_EQ(LevelBytes(first, 0), LevelBytes(untouched, 0));
}

TEST(ImageColorOps, StatsAndNormalize) {
  Image image(2, 1, 1, IMAGE_F32_4, IMAGE_MODE_MEMORY);
  image.setColorF(0, 0, Vec4(0.2f, 1, 0, 0.5f));
  image.setColorF(1, 0, Vec4(0.6f, 1, 3, 0.5f));
  Vec4 min, max, avg;
  ASSERT_TRUE(image.stats(&min, &max, &avg));
  EXPECT_FLOAT_EQ(min.x, 0.2f);
  EXPECT_FLOAT_EQ(max.x, 0.6f);
  EXPECT_FLOAT_EQ(avg.x, 0.4f);
  EXPECT_EQ(max.z, 3);
  // Each output is optional; with none asked for, the call still reports that there were pixels.
  EXPECT_TRUE(image.stats(nullptr, nullptr, nullptr));
  Image empty;
  // Filled with 5 first, so the zeros expected below must have been written by the failing call.
  avg = Vec4(5, 5, 5, 5);
  EXPECT_FALSE(empty.stats(&min, nullptr, &avg));
  EXPECT_EQ(avg, Vec4(0, 0, 0, 0));
  EXPECT_EQ(min, Vec4(0, 0, 0, 0));

  // Red spans 0.25..0.75 and becomes 0..1; green is left out; alpha is uniform.
  Image stretch(3, 1, 1, IMAGE_F32_4, IMAGE_MODE_MEMORY);
  for (Int x = 0; x < 3; x++) stretch.setColorF(x, 0, Vec4(0.25f + 0.25f * x, 0.1f * x, 0.5f, 0.3f));
  stretch.normalize(true, false, false, true);
  // Red gives (0.5 - 0.25) / (0.75 - 0.25) = 0.5 in the middle. Alpha is switched on but has
  // minimum equal to maximum, a range of 0 that cannot be divided by, so it keeps 0.3.
  for (Int x = 0; x < 3; x++) EXPECT_EQ(stretch.colorF(x, 0), Vec4(0.5f * x, 0.1f * x, 0.5f, 0.3f));

  // Empty images are left alone.
  empty.hsbToRgb().rgbToHsb().alphaFromBrightness().colorKey(Color(0, 0, 0, 0)).divRgbByAlpha().mulAdd(Vec4(1, 1, 1, 1), Vec4(0, 0, 0, 0));
  empty.normalize(true, true, true, true).noise(1, 1, 1, 1);
  EXPECT_EQ(empty.type(), IMAGE_NONE);
}
}  // namespace
