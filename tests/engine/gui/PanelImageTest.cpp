/*
 * Checks a panel image in three areas: its file form and cache loading, the arithmetic that fits
 * borders, extension and padding to small rectangles, and the mesh vertices built from its slices.
 * The file tests fill an image with MakeUnusual, turn it into bytes with Saved and read bytes back
 * with Load; equal bytes stand for equal images, and EmptyBytes is what a deleted or refused image
 * must give. The mesh tests start from BandedSlices and compare each vertex with values worked out
 * by hand.
 */
#include "gui/PanelImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <filesystem>

#include "cache/GlobalCaches.h"
#include "engine/file/FileTestSupport.h"
#include "engine/gui/PanelImageSlices.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "gui/PanelImageMesh.h"
#include "gui/PanelImagePtr.h"

using namespace XN;
using XNTest::BandedSlices;
using XNTest::Bytes;

namespace {
Bytes Saved(const PanelImage &p) { return XNTest::SavedBytes(p); }

Bool Load(PanelImage &p, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return p.load(f);
}

// Every slice field different, over a 5 x 3 software picture.
void MakeUnusual(PanelImage &p) {
  // An ASSERT here leaves only this helper, so after a failed createTry the calling test goes on
  // with the slices unset.
  ASSERT_TRUE(p.createTry(5, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 5; x++) p.setColor(x, y, Color(Byte(x * 40), Byte(y * 70), Byte(x + y), Byte(200 + x)));
  p.uniform_columns = true, p.extend = false, p.extend_x_relative = true, p.extend_y_relative = false;
  for (Int band = 0; band < 3; band++) {
    p.column_size[band] = Vec2(0.01f * (band + 1), 0.02f * (band + 1));
    p.column_u[band] = Vec2(0.1f * (band + 1), 1 - 0.1f * (band + 1));
  }
  p.row_size = Vec2(0.03f, 0.04f);
  p.row_v = Vec2(0.25f, 0.75f);
  p.min_size = Vec2(0.5f, 0.25f);
  p.extension = Vec2(-0.125f, 0.0625f);
  for (Int i = 0; i < 4; i++) p.content[i] = 0.2f * (i + 1);
}

// Copies through memcpy because the offsets used, such as 9, aren't aligned for a Flt.
Flt FloatAt(const Bytes &bytes, size_t at) {
  Flt f;
  std::memcpy(&f, bytes.data() + at, 4);
  return f;
}

// A fresh panel image's bytes: an empty picture and zero slices.
Bytes EmptyBytes() { return Saved(PanelImage()); }
}  // namespace

TEST(PanelImage, FileLayoutAndBitExactRoundTrip) {
  PanelImage p;
  MakeUnusual(p);
  const Bytes bytes = Saved(p);
  const Bytes picture = XNTest::SavedBytes(static_cast<const Image &>(p));
  // The 105 bytes are 4 of magic, 1 of version, 4 flags and 24 floats of 4 bytes. The size is
  // asserted because the reads at fixed offsets below could otherwise run past the end.
  ASSERT_EQ(bytes.size(), 105u + picture.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9), (Bytes{'P', 'I', 'M', 'G', 0, 1, 0, 1, 0}));
  // Fields at their offsets: column_size, row_size, column_u, row_v, min_size, extension, content.
  EXPECT_EQ(FloatAt(bytes, 9), p.column_size[0].x);
  EXPECT_EQ(FloatAt(bytes, 29), p.column_size[2].y);
  EXPECT_EQ(FloatAt(bytes, 33), p.row_size.x);
  EXPECT_EQ(FloatAt(bytes, 41), p.column_u[0].x);
  EXPECT_EQ(FloatAt(bytes, 65), p.row_v.x);
  EXPECT_EQ(FloatAt(bytes, 73), p.min_size.x);
  EXPECT_EQ(FloatAt(bytes, 81), p.extension.x);
  EXPECT_EQ(FloatAt(bytes, 101), p.content[3]);
  EXPECT_EQ(Bytes(bytes.begin() + 105, bytes.end()), picture);

  PanelImage back;
  ASSERT_TRUE(Load(back, bytes));
  EXPECT_EQ(back.size().x, 5);
  EXPECT_EQ(back.color(4, 2).a, 204);
  EXPECT_EQ(Saved(back), bytes);
  back.del();
  EXPECT_EQ(back.type(), IMAGE_NONE);
  // del has to clear the slice fields too, not only the pixels.
  EXPECT_EQ(Saved(back), EmptyBytes());
}

TEST(PanelImage, RefusedFilesLeaveAnEmptyImageAndZeroSlices) {
  PanelImage p;
  MakeUnusual(p);
  const Bytes good = Saved(p);
  Bytes version1 = good, magic = good, picture_magic = good, huge_picture = good;
  version1[4] = 1;
  magic[0] = 'X';
  picture_magic[105] = 'X';
  huge_picture[105 + 6] = 0x7F;  // the picture's width now far beyond the bytes left
  // column_u[2].x takes bytes 57 to 60, so keeping 60 bytes cuts inside a value; the other cut
  // lacks only the last byte of the picture.
  const Bytes cut_slices(good.begin(), good.begin() + 60), cut_picture(good.begin(), good.end() - 1);
  const Bytes *refused[] = {&version1, &magic, &picture_magic, &huge_picture, &cut_slices, &cut_picture};
  for (Int i = 0; i < Int(std::size(refused)); i++) {
    PanelImage loaded;
    // Filled first, so anything a refused load leaves behind would differ from EmptyBytes.
    MakeUnusual(loaded);
    EXPECT_FALSE(Load(loaded, *refused[i])) << i;
    EXPECT_EQ(loaded.type(), IMAGE_NONE);
    EXPECT_EQ(Saved(loaded), EmptyBytes());
  }
  PanelImage missing;
  MakeUnusual(missing);
  EXPECT_FALSE(missing.load(u"nowhere/panel.pimg"));
  EXPECT_EQ(Saved(missing), EmptyBytes());
}

TEST(PanelImage, SavesByNameOnlyWhenAllIsWrittenAndTheCacheLoads) {
  // Declared first so that it is destroyed last, after the images and the folder.
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  const Str name = XNTest::Name(dir / "a.pimg");
  PanelImage p;
  MakeUnusual(p);
  ASSERT_TRUE(p.save(name));
  EXPECT_EQ(XNTest::ReadBytes(dir / "a.pimg"), Saved(p));
  {
    // A picture the file cannot hold (a device surface) fails the save and keeps the file.
    PanelImage surface;
    ASSERT_TRUE(surface.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_SCRATCH_SURFACE));
    EXPECT_FALSE(surface.save(name));
    EXPECT_EQ(XNTest::ReadBytes(dir / "a.pimg"), Saved(p));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.pimg@new"));
  }
  EXPECT_EQ(GlobalCacheObject(CACHE_PANEL_IMAGE), &PanelImages);
  {
    PanelImagePtr cached(name);
    ASSERT_NE(cached.get(), nullptr);
    EXPECT_EQ(Saved(*cached), Saved(p));
  }
  // Runs once the block above has destroyed the PanelImagePtr, and while the device scope and the
  // folder still exist.
  PanelImages.delayRemoveNow();
}

TEST(PanelImage, ShrinkFactorTable) {
  struct Case {
    Vec2 size;
    Bool shrinks;
    Flt scale;
  };
  PanelImage p;
  p.min_size = Vec2(0.4f, 0.2f);
  // The factor is the smaller of width / min_size.x and height / min_size.y, capped at 1: (0.2,
  // 0.05) gives 0.5 and 0.25, so 0.25.
  const Case cases[] = {
      {{0.4f, 0.2f}, false, 1},     // at min_size
      {{1.0f, 1.0f}, false, 1},     // larger
      {{0.2f, 0.2f}, true, 0.5f},   // narrower
      {{0.4f, 0.05f}, true, 0.25f}, // lower
      {{0.2f, 0.05f}, true, 0.25f}, // both: the smaller factor
      {{0.1f, 0.1f}, true, 0.25f},  // both, the width's factor the smaller
  };
  for (const Case &c : cases) {
    // Starts at -1 so the check below fails unless scaleFactor writes the scale, even when it
    // returns false.
    Flt scale = -1;
    EXPECT_EQ(p.scaleFactor(c.size, scale), c.shrinks) << c.size.x << " " << c.size.y;
    EXPECT_FLOAT_EQ(scale, c.scale) << c.size.x << " " << c.size.y;
    EXPECT_EQ(p.scaleFactor(Rect(Vec2(0, 0), c.size), scale), c.shrinks);
  }
}

TEST(PanelImage, ExtensionShrinksWithTheBordersUnlessRelative) {
  struct Case {
    Bool x_relative, y_relative;
    Vec2 size, reach;
  };
  PanelImage p;
  p.extend = true;
  p.min_size = Vec2(0.4f, 0.2f);
  p.extension = Vec2(0.1f, 0.05f);
  // The width 0.2 is half of min_size.x, so the factor is 0.5 and applies to both axes. A relative
  // axis skips it: x reaches 0.1 * 0.2 = 0.02 and y 0.05 * 1 = 0.05.
  const Case cases[] = {
      {false, false, {1, 1}, {0.1f, 0.05f}},     // no shrinking: screen units
      {false, false, {0.2f, 1}, {0.05f, 0.025f}}, // half the width: both halved
      {true, false, {0.2f, 1}, {0.02f, 0.025f}},  // x a fraction of the width
      {false, true, {0.2f, 1}, {0.05f, 0.05f}},   // y a fraction of the height
  };
  for (const Case &c : cases) {
    p.extend_x_relative = c.x_relative, p.extend_y_relative = c.y_relative;
    const Rect rect(Vec2(1, 2), Vec2(1 + c.size.x, 2 + c.size.y));
    Rect out;
    ASSERT_TRUE(p.extendedRect(rect, out));
    EXPECT_NEAR(rect.min.x - out.min.x, c.reach.x, 1e-6);
    EXPECT_NEAR(out.max.x - rect.max.x, c.reach.x, 1e-6);
    EXPECT_NEAR(rect.min.y - out.min.y, c.reach.y, 1e-6);
    EXPECT_NEAR(out.max.y - rect.max.y, c.reach.y, 1e-6);
  }
  p.extend = false;
  Rect out;
  // Without extension the result is false, but out still receives the rectangle itself.
  EXPECT_FALSE(p.extendedRect(Rect(Vec2(1, 2), Vec2(3, 4)), out));
  EXPECT_EQ(out.min.x, 1);
  EXPECT_EQ(out.max.y, 4);
}

TEST(PanelImage, Padding) {
  PanelImage p;
  p.column_size[1] = Vec2(0.1f, -0.2f);
  p.row_size = Vec2(0.3f, 0.05f);
  p.min_size = Vec2(2, 0);
  Rect pad;
  p.padding(pad);
  EXPECT_EQ(pad.min.x, 0.1f);
  // row_size.x is the top border and row_size.y the bottom one, so they land in max.y and min.y;
  // left and right come from the middle band.
  EXPECT_EQ(pad.min.y, 0.05f);
  EXPECT_EQ(pad.max.x, -0.2f);
  EXPECT_EQ(pad.max.y, 0.3f);
  p.padding(Rect(Vec2(0, 0), Vec2(1, 1)), pad);  // half of min_size.x
  EXPECT_FLOAT_EQ(pad.min.x, 0.05f);
  EXPECT_FLOAT_EQ(pad.max.y, 0.15f);
  // These sizes are unshrunk. The height is 0.3 + 0.05; the width is 0.1, not the plain sum 0.1 -
  // 0.2 = -0.1, because the right side is negative.
  EXPECT_FLOAT_EQ(p.paddingSize().x, 0.1f);
  EXPECT_FLOAT_EQ(p.paddingSize().y, 0.35f);
}

namespace {
void ExpectVertex(const Vtx2DTex &v, Flt x, Flt y, Flt u, Flt tv, Int index) {
  EXPECT_NEAR(v.pos.x, x, 1e-6) << index;
  EXPECT_NEAR(v.pos.y, y, 1e-6) << index;
  EXPECT_NEAR(v.tex.x, u, 1e-6) << index;
  EXPECT_NEAR(v.tex.y, tv, 1e-6) << index;
}

struct Expected {
  Flt x, y, u, v;
};
}  // namespace

TEST(PanelImageMesh, SixteenVerticesWithUniformColumns) {
  const PanelImage p = BandedSlices(true);
  ASSERT_EQ(PanelImageVertexCount(p), 16);
  Vtx2DTex v[PanelImageVerticesMax];
  PanelImageVertices(p, Rect(Vec2(0, 0), Vec2(1, 0.5f)), v);
  // With uniform columns the top band's values serve all four rows: inner x at 0.1 and 1 - 0.2 =
  // 0.8. Rows run from the top down, so y falls from 0.5 to 0 while v grows from 0 to 1.
  const Flt xs[] = {0, 0.1f, 0.8f, 1}, us[] = {0, 0.1f, 0.8f, 1};
  const Flt ys[] = {0.5f, 0.4f, 0.125f, 0}, vs[] = {0, 0.25f, 0.5f, 1};
  for (Int row = 0; row < 4; row++)
    for (Int col = 0; col < 4; col++) ExpectVertex(v[row * 4 + col], xs[col], ys[row], us[col], vs[row], row * 4 + col);
}

TEST(PanelImageMesh, TwentyVerticesPutEachBandAtItsOwnInnerX) {
  const PanelImage p = BandedSlices(false);
  ASSERT_EQ(PanelImageVertexCount(p), 20);
  Vtx2DTex v[PanelImageVerticesMax];
  PanelImageVertices(p, Rect(Vec2(0, 0), Vec2(1, 0.5f)), v);
  // The outer rows have four vertices and the inner rows six, 4 + 6 + 6 + 4 = 20. An inner row
  // borders two bands with different inner edges, so vertices 8 and 9 repeat the y and v of 5 and
  // 6 at the middle band's x, 0.15 and 1 - 0.25 = 0.75.
  const Expected expected[20] = {
      {0, 0.5f, 0, 0},         {0.1f, 0.5f, 0.1f, 0},        {0.8f, 0.5f, 0.8f, 0},       {1, 0.5f, 1, 0},
      {0, 0.4f, 0, 0.25f},     {0.1f, 0.4f, 0.1f, 0.25f},    {0.8f, 0.4f, 0.8f, 0.25f},   {1, 0.4f, 1, 0.25f},
      {0.15f, 0.4f, 0.2f, 0.25f}, {0.75f, 0.4f, 0.7f, 0.25f},
      {0, 0.125f, 0, 0.5f},    {0.15f, 0.125f, 0.2f, 0.5f},  {0.75f, 0.125f, 0.7f, 0.5f}, {1, 0.125f, 1, 0.5f},
      {0.05f, 0.125f, 0.3f, 0.5f}, {0.7f, 0.125f, 0.6f, 0.5f},
      {0, 0, 0, 1},            {0.05f, 0, 0.3f, 1},          {0.7f, 0, 0.6f, 1},          {1, 0, 1, 1},
  };
  for (Int i = 0; i < 20; i++) ExpectVertex(v[i], expected[i].x, expected[i].y, expected[i].u, expected[i].v, i);
}

TEST(PanelImageMesh, ShrunkBordersExtensionAndPartialPictures) {
  XNTest::MemoryDeviceScope scope;
  PanelImage p = BandedSlices(true);
  p.min_size = Vec2(2, 0);  // the unit-wide rectangle halves every border
  p.extend = true;
  p.extension = Vec2(0.2f, 0.1f);  // in screen units, halved with the borders
  ASSERT_TRUE(p.createTry(6, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  p.setPartialSize(3, 1, 1);  // the picture is half the width and a quarter of the height
  Vtx2DTex v[PanelImageVerticesMax];
  PanelImageVertices(p, Rect(Vec2(0, 0), Vec2(1, 0.5f)), v);
  // Inner edges are measured from the rectangle, not from the extended one: the factor 0.5 gives x
  // 0.1 / 2 = 0.05 and 1 - 0.2 / 2 = 0.9, while the outer edges move out by 0.2 / 2 = 0.1. The
  // partial picture scales u by 3 / 6, so 0.8 becomes 0.4, and v by 1 / 4, so 0.5 becomes 0.125.
  const Flt xs[] = {-0.1f, 0.05f, 0.9f, 1.1f}, us[] = {0, 0.05f, 0.4f, 0.5f};
  const Flt ys[] = {0.55f, 0.45f, 0.0625f, -0.05f}, vs[] = {0, 0.0625f, 0.125f, 0.25f};
  for (Int row = 0; row < 4; row++)
    for (Int col = 0; col < 4; col++) ExpectVertex(v[row * 4 + col], xs[col], ys[row], us[col], vs[row], row * 4 + col);
}
