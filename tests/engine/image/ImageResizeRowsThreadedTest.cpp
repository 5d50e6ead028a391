// Resizing on a thread pool: the same bytes as Image::resize, on the pool and without one, for
// shrinks through every kind of area kernel and for the cases that go through resize itself.
#include <gtest/gtest.h>

#include "engine/file/FileTestSupport.h"
#include "image/Image.h"
#include "image/ImageResizeRows.h"
#include "support/VecInts.h"
#include "thread/ThreadPool.h"

using namespace XN;

namespace {
struct ResizeCase {
  Int w, h, type, to_w, to_h, filter;
  Bool alpha_weight;
};

// Hashed colours with uneven alpha, so alpha weighting and every channel count.
Image ResizeSource(Int w, Int h, Int type) {
  Image image(w, h, 1, type, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      UInt v = UInt(x) * 2654435761u ^ UInt(y) * 40503u;
      image.setColor(x, y, Color(Byte(v), Byte(v >> 8), Byte(x * 7 + y), Byte(v >> 16 | 3)));
    }
  return image;
}
}  // namespace

TEST(ImageResizeRowsThreaded, PoolAndNoPoolGiveResizesBytes) {
  const ResizeCase cases[] = {
      {97, 61, IMAGE_R8G8B8A8, 13, 9, FILTER_DEFAULT, true},      // radial Catmull-Rom, many jobs of rows
      {64, 48, IMAGE_F32_4, 20, 7, FILTER_LINEAR, false},         // tent on floats
      {40, 30, IMAGE_R8G8B8A8, 9, 29, FILTER_CATMULL_ROM, true},  // separable, one axis nearly kept
      {45, 30, IMAGE_R8G8B8A8, 60, 10, FILTER_MITCHELL, true},    // wider, shorter
      {100, 3, IMAGE_R8G8B8A8, 7, 3, FILTER_SINC, false},         // one axis kept
      {50, 40, IMAGE_R8G8B8A8, 25, 20, FILTER_DEFAULT, true},     // exact halving: resize's own shortcut
      {33, 33, IMAGE_R8G8B8A8, 5, 5, FILTER_NEAREST, false},      // no area kernel
      {20, 20, IMAGE_R8G8B8A8, 40, 30, FILTER_DEFAULT, false},    // growing
  };
  ThreadPool four;
  four.create(true, 4);
  for (const ResizeCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << c.to_w << "x" << c.to_h << " filter " << c.filter);
    Image expected = ResizeSource(c.w, c.h, c.type);
    expected.resize(c.to_w, c.to_h, c.filter, true, c.alpha_weight);
    for (ThreadPool *pool : {static_cast<ThreadPool *>(nullptr), &four}) {
      Image image = ResizeSource(c.w, c.h, c.type);
      ResizeOnThreads(image, c.to_w, c.to_h, c.filter, true, c.alpha_weight, pool);
      EXPECT_EQ(XNTest::ToInts(image.size()), (XNTest::Ints{c.to_w, c.to_h, 1}));
      EXPECT_EQ(image.type(), c.type);
      EXPECT_EQ(image.mipMaps(), 1);
      EXPECT_TRUE(XNTest::SavedBytes(image) == XNTest::SavedBytes(expected));
    }
  }
}
