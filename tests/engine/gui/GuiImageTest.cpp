// The image object: the fitted and stretched drawing and the outline on the memory device's
// recorded draws, and its file forms of every version.
#include "gui/GuiImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "graphics/Display.h"
#include "image/Image.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;

namespace {
GuiPC WholeScreen() {
  GuiPC gpc;
  gpc.visible = gpc.enabled = true;
  gpc.clip = gpc.client_rect = Rect(Vec2(-2, -2), Vec2(2, 2));
  return gpc;
}

Rect Bounds(const std::vector<Vec2> &points) {
  Rect r(points[0], points[0]);
  for (const Vec2 &p : points) r.include(p);
  return r;
}
}  // namespace

// A picture twice as wide as high, fitted in a square, spans the square's width and half its
// height, centred; stretched it covers the square. The outline is drawn only when rect_color
// has alpha, however opaque the picture's colour.
TEST(GuiImage, FitStretchAndOutline) {
  XNTest::RecordingVtxInd rec;
  Image picture;
  ASSERT_TRUE(picture.createTry(8, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  GuiImage obj;
  obj.create(&picture);
  obj.rect = Rect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f));
  Rect square = obj.rect;
  D.screenAlignToPixel(square);
  struct Case {
    Byte fit;
    Byte outline_alpha;
    Flt height;  // of the drawn picture, in parts of the square's
    size_t batches;
  };
  const Case cases[] = {{1, 0, 0.5f, 1}, {0, 0, 1, 1}, {1, 255, 0.5f, 2}, {0, 112, 1, 2}};
  for (const Case &c : cases) {
    rec.batches.clear(), rec.drawn.clear();
    obj.fit = c.fit;
    obj.rect_color = Color(0, 255, 0, c.outline_alpha);
    obj.draw(WholeScreen());
    ASSERT_EQ(rec.batches.size(), c.batches) << int(c.fit) << " " << int(c.outline_alpha);
    const std::vector<Vec2> picture_points(rec.drawn.begin(), rec.drawn.begin() + 4);
    const Rect drawn = Bounds(picture_points);
    const Flt h = (square.max.y - square.min.y) * c.height;
    EXPECT_NEAR(drawn.min.x, square.min.x, 1e-5f);
    EXPECT_NEAR(drawn.max.x, square.max.x, 1e-5f);
    EXPECT_NEAR(drawn.max.y - drawn.min.y, h, 1e-5f);
    EXPECT_NEAR(drawn.min.y + drawn.max.y, square.min.y + square.max.y, 1e-5f);
    if (c.batches == 2) {
      EXPECT_NE(rec.batches[1].find("0,255,0," + std::to_string(c.outline_alpha)), std::string::npos) << rec.batches[1];
    }
  }
  // No picture: only the outline.
  rec.batches.clear();
  obj.set(ImagePtr());
  obj.draw(WholeScreen());
  EXPECT_EQ(rec.batches.size(), 1u);
  D.clip(nullptr);
}

namespace {
ByteWriter Record(UInt version) {
  ByteWriter w = XNTest::GuiObjBlockBytes();
  w.varuint(version);
  return w;
}

ByteWriter &Colors(ByteWriter &w, Int count) {
  const Byte c[3][4] = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}};
  for (Int i = 0; i < count; i++) w.raw(c[i], 4);
  return w;
}
}  // namespace

// Every version's field order: v4 alpha_mode before fit, v5 fit first; v0-2 colours b, g, r, a;
// v0 only the outline colour; v0-3 leave fit 0 even in an object that had it set.
TEST(GuiImage, LoadsEveryVersion) {
  struct Case {
    UInt version;
    Byte fit, alpha_mode;
    Color rect_color, color, color_add;
  };
  const Color white(255, 255, 255, 255), none(0, 0, 0, 0);
  const Color rgb[3] = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}};
  const Color bgr[3] = {{30, 20, 10, 40}, {70, 60, 50, 80}, {110, 100, 90, 120}};
  const Case cases[] = {
      {5, 1, 0, rgb[0], rgb[1], rgb[2]}, {4, 0, 1, rgb[0], rgb[1], rgb[2]}, {3, 0, 1, rgb[0], rgb[1], rgb[2]},
      {2, 0, 1, bgr[0], bgr[1], bgr[2]}, {1, 0, 1, bgr[0], bgr[1], bgr[2]}, {0, 0, 1, bgr[0], white, none},
  };
  for (const Case &c : cases) {
    ByteWriter w = Record(c.version);
    if (c.version == 5) w.byte(1).byte(0);
    else if (c.version == 4) w.byte(1).byte(0);
    else w.byte(1);
    Colors(w, c.version == 0 ? 1 : 3);
    if (c.version == 5) w.byte(0);                  // no picture
    else if (c.version >= 2) w.u32(0);              // an empty 32-bit name
    else w.u32(0).byte(0);                          // an empty terminated 8-bit name
    GuiImage obj;
    obj.create();
    obj.fit = 1;
    ASSERT_TRUE(XNTest::LoadWidget(obj, w.b)) << c.version;
    EXPECT_EQ(obj.type, GO_IMAGE);
    EXPECT_EQ(obj.fit, c.fit) << c.version;
    EXPECT_EQ(obj.alpha_mode, c.alpha_mode) << c.version;
    EXPECT_EQ(obj.rect_color, c.rect_color) << c.version;
    EXPECT_EQ(obj.color, c.color) << c.version;
    EXPECT_EQ(obj.color_add, c.color_add) << c.version;
    EXPECT_EQ(obj.image.get(), nullptr);
    EXPECT_EQ(XNTest::CutFilesAccepted(w.b, [](File &f) { return GuiImage().load(f, Str()); }), 0) << c.version;
  }
}

// Without a picture the record is 16 bytes after the GuiObj block, ending in the single byte 0;
// it loads back field for field; version 6 leaves the object deleted.
TEST(GuiImage, SavedForm) {
  GuiImage saved, loaded;
  saved.create();
  saved.fit = 1, saved.alpha_mode = 3;
  saved.rect_color = Color(1, 2, 3, 4), saved.color = Color(5, 6, 7, 8), saved.color_add = Color(9, 10, 11, 12);
  const XNTest::Bytes bytes = XNTest::Written([&](File &f) { return saved.save(f, Str()); });
  const size_t block = XNTest::GuiObjBlockBytes().b.size();
  ASSERT_EQ(bytes.size(), block + 16);
  EXPECT_EQ(bytes[block], 5);
  EXPECT_EQ(bytes.back(), 0);
  XNTest::CheckSavedForm(saved, loaded, 6);
  EXPECT_EQ(loaded.fit, 1);
  EXPECT_EQ(loaded.alpha_mode, 3);
  EXPECT_EQ(loaded.rect_color, saved.rect_color);
  EXPECT_EQ(loaded.color, saved.color);
  EXPECT_EQ(loaded.color_add, saved.color_add);
  EXPECT_EQ(loaded.image.get(), nullptr);
}
