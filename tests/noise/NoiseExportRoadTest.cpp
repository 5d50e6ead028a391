// The road of one height export of the editor, from end to end: a Perlin plane rendered through
// a height gradient, turned to grey, written as a PNG file and read back by libpng itself.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <vector>

#include "NoiseBuilders.h"
#include "NoiseGradientRender.h"
#include "NoisePerlin.h"
#include "engine/file/FileTestSupport.h"
#include "image/Image.h"

using namespace XN;
using namespace noise;

namespace {
// The grey of a colour as the editor's height export forms it.
Byte HeightGrey(const Color &c) { return Byte(std::clamp(Int(0.299 * c.r + 0.587 * c.g + 0.114 * c.b + 0.5), 0, 255)); }

TEST(NoiseExportRoad, PlaneThroughGradientToGreyPngReadBackEqual) {
  const Int w = 64, h = 48;
  PerlinModule perlin;
  std::vector<Dbl> values(size_t(w) * h);
  PlaneBuilder2D builder;
  builder.mDest = values.data();
  builder.mSize = VecI(w, h, 1);
  builder.setBounds(Rect{{2, 1}, {6, 4}});
  builder.mModule = &perlin;
  builder.build();

  GradientRenderer gradient;
  const Gradient points[] = {{-1, Color(0, 0, 128, 255)},     {-0.25, Color(0, 0, 255, 255)}, {0, Color(0, 128, 255, 255)},
                             {0.0625, Color(240, 240, 64, 255)}, {0.125, Color(32, 160, 0, 255)}, {0.375, Color(224, 224, 0, 255)},
                             {0.75, Color(128, 128, 128, 255)}, {1, Color(255, 255, 255, 255)}};
  for (const Gradient &p : points) gradient.addGradientPoint(p.position, p.color);
  Image colours;
  colours.create(w, h, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1);
  gradient.render(colours, values.data());

  Image grey;
  grey.create(w, h, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1);
  std::vector<Byte> expect;
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      Byte g = HeightGrey(colours.color(x, y));
      grey.setColor(x, y, Color(g, g, g, 255));
      expect.push_back(g);
    }
  ASSERT_GT(*std::max_element(expect.begin(), expect.end()) - *std::min_element(expect.begin(), expect.end()), 60);  // terrain, not flat

  XNTest::TempFolder dir;
  ASSERT_TRUE(grey.Export(XNTest::Name(dir / "0,0.png")));
  std::vector<Byte> file = XNTest::ReadBytes(dir / "0,0.png");
  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&read, file.data(), file.size()));
  EXPECT_EQ(read.format, PNG_FORMAT_GRAY);
  EXPECT_EQ(read.width, png_uint_32(w));
  EXPECT_EQ(read.height, png_uint_32(h));
  std::vector<Byte> pixels(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(pixels, expect);
}
}  // namespace
