// Panel images drawn from parameter records: the default rounded square with its lines and
// slice data, open sides, relative axes, the supersample range, cuts and slants that change only
// their part, the outer shadows' growth, the height map handed out, and records refused before
// anything is allocated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "memory/OutOfMemory.h"
#include "support/Bytes.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Bytes;

namespace {
Bytes PanelPixelBytes(const Image &image) {
  Bytes out;
  for (Int y = 0; y < image.size().y; y++) {
    const Byte *row = image.data() + size_t(y) * image.pitch();
    out.insert(out.end(), row, row + image.size().x * 4);
  }
  return out;
}

PanelImage CreatedPanel(const PanelImageParams &params, Int supersample = 1, Image *bump = nullptr) {
  PanelImage p;
  EXPECT_TRUE(p.create(params, bump, supersample));
  return p;
}

Int PanelBrightness(const Color &c) { return c.r + c.g + c.b; }

// The pixels at which a and b (of one size) differ.
template <typename Check> void ForEachChangedPixel(const Image &a, const Image &b, Check check) {
  ASSERT_EQ(XNTest::ToInts(a.size()), XNTest::ToInts(b.size()));
  for (Int y = 0; y < a.size().y; y++)
    for (Int x = 0; x < a.size().x; x++)
      if (a.color(x, y) != b.color(x, y)) check(x, y);
}
}  // namespace

TEST(PanelImageCreate, DefaultsGiveARoundedSquareWithOnePixelLines) {
  const PanelImageParams params;
  PanelImage p = CreatedPanel(params);
  ASSERT_EQ(XNTest::ToInts(p.size()), (XNTest::Ints{64, 64, 1}));
  EXPECT_EQ(p.type(), IMAGE_R8G8B8A8);
  // Corners rounded with radius 16: the first visible pixel of the first row and column is 16.
  for (Int i = 0; i < 16; i++) {
    EXPECT_EQ(p.color(i, 0).a, 0) << i;
    EXPECT_EQ(p.color(0, i).a, 0) << i;
    EXPECT_EQ(p.color(63 - i, 63).a, 0) << i;
  }
  EXPECT_EQ(p.color(16, 0).a, 255);
  EXPECT_EQ(p.color(0, 16).a, 255);
  EXPECT_EQ(p.color(4, 4).a, 0);
  EXPECT_EQ(p.color(6, 6).a, 255);
  // The centre: ambient 0.5 plus diffuse 0.5 x cos 36 degrees.
  const Color centre = p.color(32, 32);
  EXPECT_NEAR(centre.r, 231, 1);
  EXPECT_EQ(centre, Color(centre.r, centre.r, centre.r, 255));

  // Without the line colours only the two outermost pixels of the boundary change: the outer
  // line darker, the inner one lighter, all around.
  PanelImageParams plain;
  plain.sections[0].outer_line_color.a = plain.sections[0].inner_line_color.a = 0;
  PanelImage q = CreatedPanel(plain);
  const struct {
    Int x, y, dx, dy;  // a boundary pixel and the step inwards
  } edges[] = {{32, 0, 0, 1}, {32, 63, 0, -1}, {0, 32, 1, 0}, {63, 32, -1, 0}, {5, 5, 1, 1}};
  for (const auto &e : edges) {
    SCOPED_TRACE(testing::Message() << e.x << ", " << e.y);
    EXPECT_LT(PanelBrightness(p.color(e.x, e.y)), PanelBrightness(q.color(e.x, e.y)));
    EXPECT_GT(PanelBrightness(p.color(e.x + e.dx, e.y + e.dy)), PanelBrightness(q.color(e.x + e.dx, e.y + e.dy)));
    EXPECT_EQ(p.color(e.x + 2 * e.dx, e.y + 2 * e.dy), q.color(e.x + 2 * e.dx, e.y + 2 * e.dy));
  }
  EXPECT_EQ(p.color(32, 32), q.color(32, 32));

  // Slices: the fixed border is the corner radius, half a pixel inside; no extension.
  for (Int band = 0; band < 3; band++) {
    EXPECT_FLOAT_EQ(p.column_u[band].x, 16.5f / 64);
    EXPECT_FLOAT_EQ(p.column_u[band].y, 47.5f / 64);
    EXPECT_FLOAT_EQ(p.column_size[band].x, 16.5f / 64 * 0.2f);
  }
  EXPECT_FLOAT_EQ(p.row_v.x, 16.5f / 64);
  EXPECT_FLOAT_EQ(p.row_v.y, 47.5f / 64);
  EXPECT_TRUE(p.uniform_columns);
  EXPECT_FLOAT_EQ(p.min_size.x, 2 * 16.5f / 64 * 0.2f);
  EXPECT_FALSE(p.extend);
  EXPECT_EQ(p.extension, Vec2(0, 0));
  EXPECT_EQ(p.content[2], 1);
}

TEST(PanelImageCreate, AllSidesOpenHaveNoBoundary) {
  PanelImageParams params;
  params.open_left = params.open_right = params.open_top = params.open_bottom = true;
  PanelImage p = CreatedPanel(params);
  const Color centre = p.color(32, 32);
  EXPECT_EQ(centre.a, 255);
  for (Int y = 0; y < 64; y++)
    for (Int x = 0; x < 64; x++) ASSERT_EQ(p.color(x, y), centre) << x << ", " << y;
}

TEST(PanelImageCreate, RelativeAxisSpansThePictureWithARelativeExtension) {
  PanelImageParams params;
  params.relative_x = true;
  params.glow_color = Color(0, 0, 0, 255);  // a glow of radius round(0.375 x 32) = 12
  PanelImage p = CreatedPanel(params);
  ASSERT_EQ(XNTest::ToInts(p.size()), (XNTest::Ints{88, 88, 1}));
  const Flt k = 64.0f / 88;
  for (Int band = 0; band < 3; band++) {
    EXPECT_FLOAT_EQ(p.column_u[band].x, -0.5f * k + 0.5f);
    EXPECT_FLOAT_EQ(p.column_u[band].y, 0.5f * k + 0.5f);
  }
  EXPECT_FLOAT_EQ(p.row_v.x, (16.5f / 64 - 0.5f) * k + 0.5f);
  EXPECT_TRUE(p.extend);
  EXPECT_TRUE(p.extend_x_relative);
  EXPECT_FALSE(p.extend_y_relative);
  EXPECT_FLOAT_EQ(p.extension.x, (88.0f / 64 - 1) * 0.5f);         // a fraction of the width
  EXPECT_FLOAT_EQ(p.extension.y, (88.0f / 64 - 1) * 0.5f * 0.2f);  // screen units
}

TEST(PanelImageCreate, SupersampleIsClampedTo1To16) {
  PanelImageParams params;
  params.resolution = 16;
  const struct {
    Int asked, meant;
  } cases[] = {{0, 1}, {-3, 1}, {17, 16}, {100, 16}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.asked);
    Image bump_asked, bump_meant;
    PanelImage asked = CreatedPanel(params, c.asked, &bump_asked), meant = CreatedPanel(params, c.meant, &bump_meant);
    EXPECT_EQ(XNTest::ToInts(asked.size()), (XNTest::Ints{16, 16, 1}));
    EXPECT_EQ(PanelPixelBytes(asked), PanelPixelBytes(meant));
    EXPECT_EQ(XNTest::ToInts(bump_asked.size()), (XNTest::Ints{16 * c.meant, 16 * c.meant, 1}));
  }
}

TEST(PanelImageCreate, CutsAndSlantsChangeOnlyTheirCornersAndSides) {
  const PanelImageParams plain;
  const PanelImage base = CreatedPanel(plain);
  PanelImageParams cut;
  cut.cut_enabled[0] = true;  // top-left, 32 pixels down and across
  cut.cut_size = 0.5f;        // 16 pixels
  Int changed = 0;
  ForEachChangedPixel(CreatedPanel(cut), base, [&](Int x, Int y) {
    EXPECT_LT(x + y, 40) << x << ", " << y;
    changed++;
  });
  EXPECT_GT(changed, 50);
  EXPECT_EQ(base.color(6, 6).a, 255);
  EXPECT_EQ(CreatedPanel(cut).color(6, 6).a, 0);

  PanelImageParams slant;
  slant.slant_right = 0.25f;  // the right side's top end 16 pixels inwards
  changed = 0;
  ForEachChangedPixel(CreatedPanel(slant), base, [&](Int x, Int y) {
    EXPECT_GE(x, 24) << x << ", " << y;
    changed++;
  });
  EXPECT_GT(changed, 100);
  EXPECT_EQ(CreatedPanel(slant).color(60, 20).a, 0);
  EXPECT_EQ(CreatedPanel(slant).color(58, 50).a, 255);
}

TEST(PanelImageCreate, SecondOuterShadowGrowsTheExtension) {
  PanelImageParams params;
  params.shadow_size = 0.25f;  // radius 8
  PanelImage p = CreatedPanel(params);
  ASSERT_EQ(XNTest::ToInts(p.size()), (XNTest::Ints{80, 80, 1}));
  EXPECT_GT(p.color(4, 40).a, 0);  // the shadow left of the picture
  EXPECT_LT(p.color(4, 40).a, 128);
  EXPECT_EQ(p.color(40, 40).a, 255);
  EXPECT_TRUE(p.extend);
  EXPECT_FLOAT_EQ(p.extension.x, (80.0f / 64 - 1) * 0.5f * 0.2f);
  EXPECT_FLOAT_EQ(p.extension.y, p.extension.x);
  EXPECT_FLOAT_EQ(p.column_u[1].x, (16.5f / 64 - 0.5f) * 0.8f + 0.5f);
  // A caller's extension adds in units.
  params.extension = Vec2(0.5f, 0);
  PanelImage q = CreatedPanel(params);
  EXPECT_FLOAT_EQ(q.extension.x, ((80.0f / 64 - 1) + 0.5f) * 0.5f * 0.2f);
}

TEST(PanelImageCreate, BumpReceivesTheHeightMapAtTheWorkingResolution) {
  Image bump(3, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  PanelImage p = CreatedPanel(PanelImageParams(), 2, &bump);
  ASSERT_EQ(XNTest::ToInts(bump.size()), (XNTest::Ints{128, 128, 1}));
  ASSERT_EQ(bump.type(), IMAGE_F32);
  EXPECT_EQ(bump.pixelF32(0, 0), 0);      // outside the corner
  EXPECT_FLOAT_EQ(bump.pixelF32(64, 64), 1);
  EXPECT_LT(bump.pixelF32(64, 1), 0.5f);  // rising along the bevel
  EXPECT_GT(bump.pixelF32(64, 1), 0);
}

TEST(PanelImageCreate, RecordsBeyondTheImageLimitAreRefusedBeforeAllocating) {
  const struct {
    Int resolution, w, h, supersample;
  } cases[] = {{16385, 1, 1, 1}, {2048, 1, 1, 16}, {1025, 1, 1, 17}, {64, 0, 1, 1}, {64, 1, -2, 1}, {0, 1, 1, 1}, {-64, -1, -1, 1},
               {8192, 3, 1, 1}, {2147483647, 2, 2, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.resolution << " " << c.w << "x" << c.h << " @" << c.supersample);
    PanelImage p = CreatedPanel(PanelImageParams(), 1);
    PanelImageParams params;
    params.resolution = c.resolution, params.size[0] = c.w, params.size[1] = c.h;
    Image bump(3, 3, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
    const Long before = ThreadAllocCount();
    EXPECT_FALSE(p.create(params, &bump, c.supersample));
    EXPECT_EQ(ThreadAllocCount(), before);
    EXPECT_EQ(bump.type(), IMAGE_NONE);
    EXPECT_EQ(p.type(), IMAGE_NONE);
    EXPECT_FALSE(p.uniform_columns);
    EXPECT_EQ(p.column_u[0], Vec2(0, 0));
    EXPECT_EQ(p.content[2], 0);
  }
}
