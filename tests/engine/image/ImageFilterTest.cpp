#include <gtest/gtest.h>

#include <vector>

#include "engine/image/ImageLevels.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "image/Image.h"

using namespace XN;
using XNTest::LevelBytes;
using XNTest::MemoryDeviceScope;
using XNTest::SameColor;

namespace {
// A software R8G8B8A8 row of grey values (alpha 255).
Image GreyRow(std::vector<Int> values) {
  Image row(Int(values.size()), 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  for (Int x = 0; x < Int(values.size()); x++) row.setColor(x, 0, Color(Byte(values[x]), Byte(values[x]), Byte(values[x]), 255));
  return row;
}
std::vector<Int> Reds(const Image &image) {
  std::vector<Int> reds;
  for (Int x = 0; x < image.size().x; x++) reds.push_back(image.color(x, 0).r);
  return reds;
}

TEST(ImageBlur, PassesWeightsAndBorders) {
  struct Case {
    const char *what;
    std::vector<Int> row;
    bool average, clamp;
    Byte range;
    std::vector<Int> expected;
  };
  const Case cases[] = {
      // Byte weights 128, 255, 128: (255 x 255 + 511 / 2) / 511, at the ends (255 x 128 + 383 / 2) / 383.
      {"blur weights", {0, 255, 0}, false, true, 1, {85, 127, 85}},
      {"blur wraps", {0, 255, 0}, false, false, 1, {64, 127, 64}},
      {"uniform", {77, 77, 77, 77}, false, true, 3, {77, 77, 77, 77}},
      {"range 0", {0, 255, 0}, false, true, 0, {0, 255, 0}},
      // The average with clamp divides by r + 1 at the first pixel, and wrapping gives every
      // pixel of a 3-pixel row the rounded mean of all three.
      {"average clamps", {10, 20, 40, 90}, true, true, 1, {15, 23, 50, 65}},
      {"average wraps", {10, 20, 40}, true, false, 1, {23, 23, 23}},
      {"average range 2", {10, 20, 40, 90}, true, true, 2, {23, 40, 40, 50}},
  };
  for (const Case &c : cases) {
    Image row = GreyRow(c.row);
    if (c.average)
      row.averageX(c.range, c.clamp);
    else
      row.blurX(c.range, c.clamp);
    EXPECT_EQ(Reds(row), c.expected) << c.what;
    EXPECT_EQ(row.color(0, 0).a, 255) << c.what;
  }
}

TEST(ImageBlur, AxesOfOnePixelAndFloats) {
  // A 1-pixel-wide image is unchanged by the X pass, and a single pixel by every pass.
  Image column(1, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < 3; y++) column.setColor(0, y, Color(Byte(100 * y), 0, 0, 255));
  column.blurX(2, true).averageX(2, false);
  EXPECT_EQ(column.color(0, 0).r, 0);
  EXPECT_EQ(column.color(0, 2).r, 200);
  column.blurY(1, true);
  EXPECT_EQ(column.color(0, 1).r, 100);
  EXPECT_EQ(column.color(0, 0).r, 33);  // (0 x 255 + 100 x 128 + 191) / 383

  Image single(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  single.setColor(0, 0, Color(1, 2, 3, 4));
  single.blur(5, false).average(5, true).blurZ(1, false).sharpen(2, 1, true);
  EXPECT_TRUE(SameColor(single.color(0, 0), 1, 2, 3, 4));

  // Floats: weights 0.5, 1, 0.5, divided by the weights used; the Z pass runs along slices.
  Image volume(1, 1, 3, IMAGE_F32, IMAGE_MODE_MEMORY);
  for (Int z = 0; z < 3; z++) volume.setPixelF3D(0, 0, z, z == 1 ? 1.0f : 0.0f);
  volume.blurZ(1, true);
  EXPECT_FLOAT_EQ(volume.pixelF3D(0, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(volume.pixelF3D(0, 0, 0), 0.5f / 1.5f);
  volume.averageZ(1, false);
  EXPECT_FLOAT_EQ(volume.pixelF3D(0, 0, 2), (0.5f + 2 * 0.5f / 1.5f) / 3);
}

TEST(ImageBlur, BlockImageComesBackEncoded) {
  MemoryDeviceScope scope;
  Image picture(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY), image;
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 8; x++) picture.setColor(x, y, x < 4 ? Color(255, 255, 255, 255) : Color(0, 0, 0, 255));
  ASSERT_TRUE(picture.copyTry(image, -1, -1, -1, IMAGE_BC3, IMAGE_MODE_TEXTURE, 0));
  std::vector<Byte> level1 = LevelBytes(image, 1);
  image.blur(2, true);
  EXPECT_EQ(image.hwType(), IMAGE_BC3);
  EXPECT_EQ(image.mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(image.mipMaps(), 4);
  EXPECT_NE(LevelBytes(image, 1), level1);
  Image decoded;
  ASSERT_TRUE(image.copyTry(decoded, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  EXPECT_GT(decoded.color(4, 4).r, 40);  // the edge is soft now
  EXPECT_LT(decoded.color(3, 4).r, 215);
}

TEST(ImageSharpen, PowerZeroUniformAndEdges) {
  Image row = GreyRow({50, 50, 50, 200, 200, 200});
  Image copy(row);
  row.sharpen(0, 2, true);
  EXPECT_EQ(Reds(row), Reds(copy));
  Image uniform = GreyRow({90, 90, 90, 90});
  uniform.sharpen(3, 1, false, false);
  EXPECT_EQ(Reds(uniform), (std::vector<Int>{90, 90, 90, 90}));
  // An edge gets steeper, limited to 0..255; alpha (uniform) stays.
  row.sharpen(4, 1, true, false);
  std::vector<Int> reds = Reds(row);
  EXPECT_EQ(reds[0], 50);
  EXPECT_EQ(reds[2], 0);    // 50 + RoundInt((50 - 100) x 4) below 0
  EXPECT_EQ(reds[3], 255);  // 200 + RoundInt((200 - 150) x 4) above 255
  EXPECT_EQ(row.color(3, 0).a, 255);
}

TEST(ImageExtremes, OneWhitePixel) {
  auto dot = [](const Color &background, const Color &spot) {
    Image image(5, 5, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
    for (Int y = 0; y < 5; y++)
      for (Int x = 0; x < 5; x++) image.setColor(x, y, x == 2 && y == 2 ? spot : background);
    return image;
  };
  Color black(0, 0, 0, 255), white(255, 255, 255, 255);
  Image image = dot(black, white);
  image.maximum(0.0001f);
  EXPECT_TRUE(SameColor(image.color(2, 1), black));
  image.maximum(5);  // taken as 1
  for (Int i = 0; i < 4; i++) {
    static const Int Direct[4][2] = {{1, 2}, {3, 2}, {2, 1}, {2, 3}}, Diagonal[4][2] = {{1, 1}, {3, 1}, {1, 3}, {3, 3}};
    EXPECT_TRUE(SameColor(image.color(Direct[i][0], Direct[i][1]), white));
    EXPECT_TRUE(SameColor(image.color(Diagonal[i][0], Diagonal[i][1]), 128, 128, 128, 255));
  }
  EXPECT_TRUE(SameColor(image.color(2, 2), white));
  EXPECT_TRUE(SameColor(image.color(0, 0), black));

  // The minimum darkens the neighbours of a black pixel and leaves distant pixels alone.
  image = dot(white, black);
  image.minimum(1);
  EXPECT_LT(image.color(2, 1).r, 255);
  EXPECT_LT(image.color(1, 1).r, 255);
  EXPECT_TRUE(SameColor(image.color(0, 4), white));
  EXPECT_TRUE(SameColor(image.color(2, 2), black));

  // A volume comes back with depth 1.
  Image volume(2, 2, 3, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  volume.maximum(0.5f);
  EXPECT_EQ(volume.size().z, 1);
}

TEST(ImageExtremes, ErodeTakesTheSquareMinimum) {
  // Distinct greys: each pixel's 3 x 3 minimum differs from its own value somewhere.
  Image image(4, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  Int grey[3][4] = {{200, 90, 250, 240}, {180, 230, 60, 220}, {210, 170, 190, 30}};
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 4; x++) image.setColor(x, y, Color(Byte(grey[y][x]), Byte(grey[y][x]), Byte(grey[y][x]), 255));
  Image same(image);
  same.erode(0.0002f);
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 4; x++) EXPECT_EQ(same.color(x, y).r, grey[y][x]) << x << "," << y;
  image.erode(3);  // taken as 1
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 4; x++) {
      Int least = 255;
      for (Int i = std::max(y - 1, 0); i <= std::min(y + 1, 2); i++)
        for (Int j = std::max(x - 1, 0); j <= std::min(x + 1, 3); j++) least = std::min(least, grey[i][j]);
      EXPECT_EQ(image.color(x, y).r, least) << x << "," << y;
      EXPECT_EQ(image.color(x, y).a, 255);
    }
  // Half a pixel: the neighbours' values blended halfway toward the pixel.
  Image half(2, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  half.setColor(0, 0, Color(0, 0, 0, 255));
  half.setColor(1, 0, Color(200, 200, 200, 255));
  half.erode(0.5f);
  EXPECT_NEAR(half.color(1, 0).r, 100, 1);
  EXPECT_EQ(half.color(0, 0).r, 0);
}
}  // namespace
