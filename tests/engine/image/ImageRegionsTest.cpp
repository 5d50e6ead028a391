#include <gtest/gtest.h>

#include <vector>

#include "engine/math/ColorTesting.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"
#include "math/Matrix.h"
#include "math/Vec2.h"
#include "memory/Memc.h"
#include "memory/Memp.h"

using namespace XN;
using XNTest::SameColor;

namespace {
const Color Red(255, 0, 0, 255), Blue(0, 0, 255, 255), Green(0, 255, 0, 255);

// A software picture whose pixel (x, y) is pick(x, y).
template <typename Pick> Image Picture(Int w, Int h, Pick pick) {
  Image image(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, pick(x, y));
  return image;
}
Image Checkerboard(Int side) {
  return Picture(side, side, [](Int x, Int y) { return (x + y) % 2 ? Blue : Red; });
}
Int CountColor(const Image &image, const Color &c) {
  Int n = 0;
  for (Int y = 0; y < image.size().y; y++)
    for (Int x = 0; x < image.size().x; x++) n += SameColor(image.color(x, y), c) ? 1 : 0;
  return n;
}

TEST(ImageRegions, FloodFill) {
  Image uniform = Picture(5, 4, [](Int, Int) { return Red; });
  uniform.floodFill(2, 1, Green, false);
  EXPECT_EQ(CountColor(uniform, Green), 20);

  struct Case {
    Bool diagonal;
    Int filled;
  } cases[] = {{false, 1}, {true, 13}};  // the start alone, or its whole colour class of a 5 x 5 board
  for (const Case &c : cases) {
    Image board = Checkerboard(5);
    board.floodFill(2, 2, Green, c.diagonal);
    EXPECT_EQ(CountColor(board, Green), c.filled) << c.diagonal;
    EXPECT_EQ(CountColor(board, Blue), 12);
  }

  // A region bounded by another colour, and a start outside, which does nothing.
  Image walled = Picture(6, 3, [](Int x, Int) { return x == 3 ? Blue : Red; });
  walled.floodFill(0, 0, Green, true);
  EXPECT_EQ(CountColor(walled, Green), 9);
  EXPECT_TRUE(SameColor(walled.color(4, 1), Red));
  for (VecI2 outside : {VecI2(-1, 0), VecI2(0, -1), VecI2(6, 0), VecI2(0, 3)}) {
    walled.floodFill(outside.x, outside.y, Blue, true);
    EXPECT_EQ(CountColor(walled, Blue), 3);
  }

  // The start pixel is recoloured even with its own colour; a block-compressed picture is
  // edited through its decoding and keeps its type.
  Image bc = Picture(8, 8, [](Int x, Int) { return x < 4 ? Red : Blue; });
  ASSERT_TRUE(bc.copyTry(bc, -1, -1, -1, IMAGE_BC1, IMAGE_MODE_MEMORY, 1));
  bc.floodFill(0, 0, Green, false);
  EXPECT_EQ(bc.hwType(), IMAGE_BC1);
  EXPECT_TRUE(SameColor(bc.color(3, 7), Green));
  EXPECT_TRUE(SameColor(bc.color(4, 0), Blue));
}

TEST(ImageRegions, SameColorNeighborsBreadthFirst) {
  Image image = Picture(4, 3, [](Int x, Int y) { return y == 2 && x > 0 ? Blue : Red; });
  Memc<VecI2> pixels;
  ASSERT_TRUE(image.getSameColorNeighbors(1, 1, pixels, false));
  // From (1, 1): the row and column neighbours in the order (-1, 0), (1, 0), (0, -1), (0, 1),
  // then theirs.
  std::vector<std::pair<Int, Int>> got;
  for (const VecI2 &p : pixels) got.push_back({p.x, p.y});
  std::vector<std::pair<Int, Int>> expected = {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {0, 0}, {0, 2}, {3, 1}, {2, 0}, {3, 0}};
  EXPECT_EQ(got, expected);

  Memc<VecI2> blue;
  ASSERT_TRUE(image.getSameColorNeighbors(3, 2, blue, true));
  EXPECT_EQ(blue.elms(), 3);
  EXPECT_EQ(blue[0].x, 3);

  // The list is emptied first, also when the start is outside.
  EXPECT_FALSE(image.getSameColorNeighbors(4, 0, pixels, true));
  EXPECT_EQ(pixels.elms(), 0);
  Image board = Checkerboard(4);
  ASSERT_TRUE(board.getSameColorNeighbors(0, 0, Memp<VecI2>(pixels), false));
  EXPECT_EQ(pixels.elms(), 1);
  ASSERT_TRUE(board.getSameColorNeighbors(0, 0, pixels, true));
  EXPECT_EQ(pixels.elms(), 8);
}

// A memory device that counts the locks it gives.
struct CountingDevice : MemoryImageDevice {
  Int locks = 0;
  Bool lock(ImageHw &hw, Int mip, Int face, Bool read_only, ImageHwLock &lock) override {
    locks++;
    return MemoryImageDevice::lock(hw, mip, face, read_only, lock);
  }
};

TEST(ImageRaycast, HeightField) {
  CountingDevice device;
  ImageDeviceUse(&device);
  {
    Image flat(4, 4, 1, IMAGE_F32, IMAGE_MODE_TEXTURE, 1);
    ASSERT_TRUE(flat.lock(LOCK_WRITE));
    for (Int y = 0; y < 4; y++)
      for (Int x = 0; x < 4; x++) flat.setPixelF(x, y, 0.5f);
    flat.unlock();
    device.locks = 0;

    // Beside the square: no hit, and the image is never locked.
    EXPECT_FALSE(flat.raycast(Vec(2, 0.5f, 1), Vec(0, 0, -1)));
    EXPECT_FALSE(flat.raycast(Vec(-1, 0.5f, 1), Vec(0.5f, 0, -1)));
    EXPECT_EQ(device.locks, 0);

    struct Case {
      Vec start, move;
      Flt frac;
    } cases[] = {
        {{0.5f, 0.5f, 1}, {0, 0, -1}, 0.5f},      // straight down
        {{0.5f, 0.5f, 0}, {0, 0, 1}, 0.5f},       // rising from below the surface
        {{-1, 0.5f, 1.25f}, {4, 0, -2}, 0.375f},  // slanting in from outside the square
    };
    for (const Case &c : cases) {
      Flt frac = -1;
      Vec pos(-1, -1, -1);
      ASSERT_TRUE(flat.raycast(c.start, c.move, nullptr, &frac, &pos, 4));
      EXPECT_NEAR(frac, c.frac, 1e-5);
      EXPECT_NEAR(pos.z, 0.5f, 1e-5);
      EXPECT_NEAR(pos.x, c.start.x + c.move.x * c.frac, 1e-5);
    }
    EXPECT_FALSE(flat.raycast(Vec(0.5f, 0.5f, 1), Vec(0, 0, -0.25f)));  // ends above the surface

    // Through a matrix that scales the square to 10 x 10 and lifts it by 3.
    Matrix m(Vec(10, 0, 0), Vec(0, 10, 0), Vec(0, 0, 1), Vec(0, 0, 3));
    Flt frac = -1;
    Vec pos;
    ASSERT_TRUE(flat.raycast(Vec(5, 5, 10), Vec(0, 0, -10), &m, &frac, &pos));
    EXPECT_NEAR(frac, 0.65f, 1e-5);
    EXPECT_NEAR(pos.z, 3.5f, 1e-5);
  }
  ImageDeviceUse(nullptr);
}
}  // namespace
