/*
 * Checks Panel without drawing anything: its defaults, scaling, padding, the placement of its side
 * images, and its file format, including old versions and refused files. PictureFolder writes
 * small pictures and a panel image to a temporary folder, UnusualPanel builds a panel from them,
 * and the tests compare results through ExpectSamePanels, ExpectRect or the saved bytes. Pictures
 * are fetched by name through the shared caches, so equal names give equal pointers, and both the
 * comparisons and the upside-down rule for bottom images depend on that. Tests that use pictures
 * create a MemoryDeviceScope first and the folder second, so the folder empties the caches while
 * the scope still exists.
 */
#include "gui/Panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "cache/GlobalCaches.h"
#include "file/File.h"
#include "gui/PanelImage.h"
#include "gui/PanelPtr.h"
#include "support/StrText.h"
#include "support/TestPaths.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// Compares field by field, so a field added to Panel has to be added here too, or loading and
// resetting it go unchecked. Flags, opacity and colours go through exact or colour checks, while
// sizes and offsets allow the few last-place units of EXPECT_FLOAT_EQ.
void ExpectSamePanels(const Panel &a, const Panel &b) {
  EXPECT_EQ(a.stretch_center, b.stretch_center);
  EXPECT_EQ(a.stretch_sides, b.stretch_sides);
  EXPECT_EQ(a.shadow_shifted, b.shadow_shifted);
  EXPECT_EQ(a.shadow_opacity, b.shadow_opacity);
  EXPECT_TRUE(XNTest::SameColor(a.center_color, b.center_color));
  EXPECT_TRUE(XNTest::SameColor(a.border_color, b.border_color));
  EXPECT_TRUE(XNTest::SameColor(a.side_color, b.side_color));
  EXPECT_TRUE(XNTest::SameColor(a.blur_color, b.blur_color));
  // Pointers to members let one loop cover all the plain float fields; the Vec2 offsets below need
  // a loop of their own because each has two parts to compare.
  const Flt Panel::*floats[] = {&Panel::shadow_size, &Panel::shadow_offset, &Panel::border_size, &Panel::center_scale,
                                &Panel::top_size, &Panel::bottom_size, &Panel::left_right_size, &Panel::top_corner_size,
                                &Panel::bottom_corner_size, &Panel::top_offset, &Panel::bottom_offset};
  for (auto field : floats) EXPECT_FLOAT_EQ(a.*field, b.*field);
  for (auto field : {&Panel::left_right_offset, &Panel::top_corner_offset, &Panel::bottom_corner_offset}) {
    EXPECT_FLOAT_EQ((a.*field).x, (b.*field).x);
    EXPECT_FLOAT_EQ((a.*field).y, (b.*field).y);
  }
  // Images are compared by address, not by content: two panels match only if they hold the same
  // cached object, or both hold none.
  for (auto field : {&Panel::center_image, &Panel::border_image, &Panel::top_image, &Panel::bottom_image, &Panel::left_right_image,
                     &Panel::top_corner_image, &Panel::bottom_corner_image})
    EXPECT_EQ((a.*field).get(), (b.*field).get());
  EXPECT_EQ(a.panel_image.get(), b.panel_image.get());
}

// A folder holding small pictures: t.gfx 4 x 2, k.gfx 1 x 2, c.gfx, b.gfx, s.gfx 2 x 2, and the
// panel image p.pimg; released from the caches at the end.
struct PictureFolder : XNTest::TempFolder {
  // Uses EXPECT rather than ASSERT because a fatal googletest assertion returns from the function,
  // which a constructor does not allow. The pixels are never set, since only the sizes matter to
  // these tests: they give the aspects 2 (4 x 2), 0.5 (1 x 2) and 1 (2 x 2).
  PictureFolder() {
    const struct {
      const char *name;
      Int w, h;
    } pictures[] = {{"t.gfx", 4, 2}, {"k.gfx", 1, 2}, {"c.gfx", 2, 2}, {"b.gfx", 2, 2}, {"s.gfx", 2, 2}};
    for (const auto &picture : pictures) {
      Image image;
      EXPECT_TRUE(image.createTry(picture.w, picture.h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
      EXPECT_TRUE(image.save(XNTest::Name(*this / picture.name)));
    }
    PanelImage panel_image;
    EXPECT_TRUE(panel_image.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
    // Four different values, so that a swapped side shows up: as padding they come out as left
    // 0.01, right 0.02, top 0.03 and bottom 0.04.
    panel_image.column_size[1] = Vec2(0.01f, 0.02f), panel_image.row_size = Vec2(0.03f, 0.04f);
    EXPECT_TRUE(panel_image.save(XNTest::Name(*this / "p.pimg")));
  }
  // Panels go first because a cached panel holds references to images and to a panel image, which
  // could not be dropped while it lives. This body runs before the TempFolder base is destroyed,
  // and panels or pointers declared after the folder in a test are gone by then.
  ~PictureFolder() {
    Panels.delayRemoveNow();
    PanelImages.delayRemoveNow();
    ImageCache.delayRemoveNow();
  }
  // Two calls with the same name give pointers to one cached image, not two copies.
  ImagePtr image(const char *name) const { return ImagePtr(XNTest::Name(*this / name)); }
};

// Every field away from its default, the images of folder.
Panel UnusualPanel(const PictureFolder &folder) {
  // Almost every number is different and the offsets have mixed signs, so a load or scale that
  // swaps two fields or loses a sign is noticed. Both corner fields share k.gfx, and border_image
  // stays empty.
  Panel p;
  p.stretch_center = p.stretch_sides = p.shadow_shifted = true;
  p.shadow_opacity = 33;
  p.center_color = Color(1, 2, 3, 4), p.border_color = Color(5, 6, 7, 8), p.side_color = Color(9, 10, 11, 12), p.blur_color = Color(13, 14, 15, 16);
  p.shadow_size = 0.5f, p.shadow_offset = 0.25f, p.border_size = -0.125f, p.center_scale = 3;
  p.top_size = 0.01f, p.bottom_size = 0.02f, p.left_right_size = 0.03f, p.top_corner_size = 0.04f, p.bottom_corner_size = 0.05f;
  p.top_offset = -0.06f, p.bottom_offset = 0.07f;
  p.left_right_offset = Vec2(-0.08f, 0.09f), p.top_corner_offset = Vec2(0.1f, 0.11f), p.bottom_corner_offset = Vec2(0.12f, -0.13f);
  p.center_image = folder.image("c.gfx"), p.top_image = folder.image("t.gfx"), p.bottom_image = folder.image("b.gfx");
  p.left_right_image = folder.image("s.gfx"), p.top_corner_image = folder.image("k.gfx"), p.bottom_corner_image = folder.image("k.gfx");
  p.panel_image = XNTest::Name(folder / "p.pimg");
  return p;
}

// Saved form of an untouched panel; comparing against it checks a whole panel for defaults at
// once.
Bytes DefaultBytes() { return XNTest::SavedBytes(Panel(), Str()); }

// The File reads straight from the caller's bytes, which must stay alive during the call.
Bool LoadPanel(Panel &p, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return p.load(f, nullptr);
}

Rect PanelRect(Flt x0, Flt y0, Flt x1, Flt y1) { return Rect(Vec2(x0, y0), Vec2(x1, y1)); }

// Compares the corners as they stand, without sorting them. A mirrored or upside-down rectangle
// has min above max on that axis, so it does not pass for its unflipped twin.
void ExpectRect(const Rect &r, const Rect &expected) {
  EXPECT_FLOAT_EQ(r.min.x, expected.min.x);
  EXPECT_FLOAT_EQ(r.min.y, expected.min.y);
  EXPECT_FLOAT_EQ(r.max.x, expected.max.x);
  EXPECT_FLOAT_EQ(r.max.y, expected.max.y);
}
}  // namespace

TEST(Panel, DefaultsAndPixelBorder) {
  const Panel p;
  EXPECT_FALSE(p.stretch_center || p.stretch_sides || p.shadow_shifted);
  EXPECT_EQ(p.shadow_opacity, 170);
  for (const Color &c : {p.center_color, p.border_color, p.side_color}) EXPECT_TRUE(XNTest::SameColor(c, 255, 255, 255, 255));
  EXPECT_TRUE(XNTest::SameColor(p.blur_color, 0, 0, 0, 0));
  EXPECT_FLOAT_EQ(p.shadow_size, 0.035f);
  EXPECT_EQ(p.shadow_offset, 0);
  EXPECT_EQ(p.border_size, 0);
  EXPECT_EQ(p.center_scale, 1);
  for (Flt size : {p.top_size, p.bottom_size, p.left_right_size, p.top_corner_size, p.bottom_corner_size}) EXPECT_FLOAT_EQ(size, 0.1f);
  EXPECT_TRUE(p.pixelBorder());
  // The shadow's band around the rectangle; nothing inside.
  ExpectRect(p.extendedRect(PanelRect(-0.5f, -0.25f, 0.5f, 0.25f)), PanelRect(-0.535f, -0.285f, 0.535f, 0.285f));
  EXPECT_EQ(p.paddingSize(), Vec2(0, 0));

  Panel q;
  // The one-pixel outline needs a border_size of exactly 0 and a border colour that is not fully
  // transparent; each of the two changes here breaks one of these conditions.
  q.border_size = 0.01f;
  EXPECT_FALSE(q.pixelBorder());
  q.border_size = 0, q.border_color.a = 0;
  EXPECT_FALSE(q.pixelBorder());
  // An outer ring grows the covered area; without the shadow it alone counts.
  q.border_color.a = 1, q.border_size = -0.25f, q.shadow_opacity = 0;
  ExpectRect(q.extendedRect(PanelRect(0, 0, 1, 1)), PanelRect(-0.25f, -0.25f, 1.25f, 1.25f));
  // A positive offset moves the shadow right and down. Its band spans -0.035 to 1.035, so shifted
  // by 0.5 it covers x 0.465 to 1.535 and y -0.535 to 0.535; joined with the rectangle this gives
  // 0 to 1.535 and -0.535 to 1.
  q.shadow_offset = 0.5f, q.shadow_opacity = 1, q.border_size = 0;
  ExpectRect(q.extendedRect(PanelRect(0, 0, 1, 1)), PanelRect(0, -0.535f, 1.535f, 1));
}

TEST(Panel, ResetAndScale) {
  XNTest::MemoryDeviceScope scope;
  PictureFolder folder;
  {
    Panel p = UnusualPanel(folder);
    // Scales the border, the image sizes and the offsets, keeping their signs. The shadow's size
    // and offset and the centre scale stay as they were, as the last three checks before the reset
    // show.
    p.scale(2);
    EXPECT_FLOAT_EQ(p.border_size, -0.25f);
    EXPECT_FLOAT_EQ(p.top_size, 0.02f);
    EXPECT_FLOAT_EQ(p.bottom_corner_size, 0.1f);
    EXPECT_FLOAT_EQ(p.bottom_offset, 0.14f);
    EXPECT_EQ(p.left_right_offset, Vec2(-0.16f, 0.18f));
    EXPECT_EQ(p.bottom_corner_offset, Vec2(0.24f, -0.26f));
    EXPECT_FLOAT_EQ(p.shadow_size, 0.5f);
    EXPECT_FLOAT_EQ(p.shadow_offset, 0.25f);
    EXPECT_FLOAT_EQ(p.center_scale, 3);
    p.reset();
    ExpectSamePanels(p, Panel());
  }
  // reset released every reference: the caches hold none of them any more.
  ImageCache.delayRemoveNow(), PanelImages.delayRemoveNow();
  // The picture is still on disk, so a null result also shows that find looks in the cache and
  // does not load.
  EXPECT_EQ(ImagePtr().find(XNTest::Name(folder / "t.gfx")).get(), nullptr);
  EXPECT_EQ(PanelImagePtr().find(XNTest::Name(folder / "p.pimg")).get(), nullptr);
}

TEST(Panel, PaddingFromThePanelImageAndTheStretchedSides) {
  XNTest::MemoryDeviceScope scope;
  PictureFolder folder;
  // With stretch_sides on, the offsets push the body inwards: 0.08 at the left and right, 0.07 at
  // the bottom, 0.06 at the top. Each side takes the larger of this and the panel image's value,
  // for example max(0.04, 0.07) = 0.07 at the bottom.
  Panel p = UnusualPanel(folder);
  Rect padding;
  p.innerPadding(padding);
  // The panel image's (0.01, 0.04, 0.02, 0.03), at least the insets of top, bottom and sides.
  ExpectRect(padding, PanelRect(0.08f, 0.07f, 0.08f, 0.06f));
  EXPECT_FLOAT_EQ(p.paddingSize().x, 0.16f);
  EXPECT_FLOAT_EQ(p.paddingSize().y, 0.13f);
  // Without stretched sides the offsets no longer inset the body, so the panel image's own padding
  // remains.
  p.stretch_sides = false;
  p.innerPadding(padding);
  ExpectRect(padding, PanelRect(0.01f, 0.04f, 0.02f, 0.03f));
  // A rectangle 0.5 wide against a minimum of 1 scales all four paddings by 0.5, the vertical ones
  // too. The minimum height of 0 sets no limit.
  p.panel_image->min_size = Vec2(1, 0);
  p.innerPadding(PanelRect(0, 0, 0.5f, 1), padding);  // half the panel image's minimum width
  ExpectRect(padding, PanelRect(0.005f, 0.02f, 0.01f, 0.015f));
}

TEST(Panel, SideImagesPlacedOnTheirAnchors) {
  XNTest::MemoryDeviceScope scope;
  PictureFolder folder;
  Panel p;
  p.top_image = p.bottom_image = folder.image("t.gfx");  // aspect 2: drawn upside down at the bottom
  p.left_right_image = folder.image("s.gfx");
  p.top_corner_image = folder.image("k.gfx");               // aspect 0.5
  p.bottom_corner_image = folder.image("c.gfx");            // another image: not upside down
  p.top_offset = 0.5f, p.bottom_offset = -0.5f, p.left_right_offset = Vec2(1, 2), p.top_corner_offset = Vec2(0.25f, 0);
  p.bottom_corner_offset = Vec2(0, 1);
  p.top_size = 1, p.bottom_size = 2, p.left_right_size = 1, p.top_corner_size = 2, p.bottom_corner_size = 1;
  Panel::SideRect sides[Panel::SideRectsMax];
  ASSERT_EQ(p.sideRects(PanelRect(0, 0, 4, 2), sides), 8);
  // Without stretch_sides each image is centred on its anchor plus the offset, with width = size x
  // aspect. The top one is 1 high and 2 wide around (2, 2 + 0.5), so it covers 1 to 3 and 2 to 3.
  // The bottom one, 4 x 2 around (2, -0.5), has its y values exchanged because it reuses the top
  // image. Left-hand images have their x values exchanged, as mirror images of the right-hand
  // ones.
  const Rect expected[] = {PanelRect(1, 2, 3, 3),          PanelRect(0, 0.5f, 4, -1.5f),   PanelRect(-0.5f, 2.5f, -1.5f, 3.5f), PanelRect(4.5f, 2.5f, 5.5f, 3.5f),
                           PanelRect(0.25f, 1, -0.75f, 3),  PanelRect(3.75f, 1, 4.75f, 3), PanelRect(0.5f, 0.5f, -0.5f, 1.5f),   PanelRect(3.5f, 0.5f, 4.5f, 1.5f)};
  const Image *images[] = {p.top_image, p.top_image, p.left_right_image, p.left_right_image, p.top_corner_image, p.top_corner_image,
                           p.bottom_corner_image, p.bottom_corner_image};
  for (Int i = 0; i < 8; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sides[i].image, images[i]);
    ExpectRect(sides[i].rect, expected[i]);
  }
  // The covered area takes the whole placed rectangles.
  p.shadow_opacity = 0;
  ExpectRect(p.extendedRect(PanelRect(0, 0, 4, 2)), PanelRect(-1.5f, -1.5f, 5.5f, 3.5f));
  // The bottom image accounts for one rectangle and the left/right image for two, so 8 - 1 - 2 = 5
  // are left; empty images take no slot.
  p.bottom_image.clear(), p.left_right_image.clear();
  EXPECT_EQ(p.sideRects(PanelRect(0, 0, 4, 2), sides), 5);
}

TEST(Panel, SideImagesFramingTheStretchedBody) {
  XNTest::MemoryDeviceScope scope;
  PictureFolder folder;
  Panel p;
  p.stretch_sides = true;
  p.top_image = folder.image("s.gfx");
  p.bottom_image = folder.image("b.gfx");
  p.left_right_image = folder.image("s.gfx");
  p.top_corner_image = p.bottom_corner_image = folder.image("k.gfx");  // upside down at the bottom
  p.top_offset = -0.5f, p.bottom_offset = 0.25f, p.left_right_offset = Vec2(-1, 0);
  p.top_corner_offset = Vec2(0.5f, 0), p.bottom_corner_offset = Vec2(0.25f, 0);
  p.top_size = 1, p.bottom_size = 0.5f, p.left_right_size = 2, p.top_corner_size = 2, p.bottom_corner_size = 4;
  const Rect rect = PanelRect(0, 0, 8, 4);
  // The offsets move the body's edges: left and right come in by 1, the top goes from 4 to 3.5 and
  // the bottom from 0 to 0.25.
  ExpectRect(p.body(rect), PanelRect(1, 0.25f, 7, 3.5f));
  Panel::SideRect sides[Panel::SideRectsMax];
  ASSERT_EQ(p.sideRects(rect, sides), 8);
  // With stretch_sides the images grow outwards from the body's edges. The top strip starts at y
  // 3.5 and is 1 high; the top corner offset of 0.5 widens it to x -0.5 to 8.5, and the corners
  // start at those ends. A top corner is 2 high and 2 x 0.5 = 1 wide, so the left one runs from
  // -0.5 to -1.5. The bottom corners reuse the top corner's image, so they run downwards from 0.25
  // to -3.75.
  const Rect expected[] = {PanelRect(-0.5f, 3.5f, 8.5f, 4.5f), PanelRect(-0.25f, -0.25f, 8.25f, 0.25f), PanelRect(1, 0.25f, -1, 3.5f),     PanelRect(7, 0.25f, 9, 3.5f),
                           PanelRect(-0.5f, 3.5f, -1.5f, 5.5f), PanelRect(8.5f, 3.5f, 9.5f, 5.5f),      PanelRect(-0.25f, 0.25f, -2.25f, -3.75f), PanelRect(8.25f, 0.25f, 10.25f, -3.75f)};
  for (Int i = 0; i < 8; i++) {
    SCOPED_TRACE(i);
    ExpectRect(sides[i].rect, expected[i]);
  }
  // Only the outward sides count: x from the corners and the left/right images, y from the top
  // corners and the bottom corners.
  p.shadow_opacity = 0;
  ExpectRect(p.extendedRect(rect), PanelRect(-2.25f, -3.75f, 10.25f, 5.5f));
}

TEST(Panel, FileLayoutAndRoundTripByName) {
  XNTest::MemoryDeviceScope scope;
  PictureFolder folder;
  const Str name = XNTest::Name(folder / "a.gstl");
  {
    const Panel p = UnusualPanel(folder);
    ASSERT_TRUE(p.save(name));
    const Bytes bytes = XNTest::ReadBytes(folder / "a.gstl");
    // Magic, version 5, the 88-byte block, then the names relative to the file's folder.
    ASSERT_GT(bytes.size(), 93u);
    // The block opens with three flags, the opacity and four colours, 20 bytes in all. The 17
    // floats of the sizes and offsets take another 68, which makes the 88.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 13), (Bytes{'G', 'S', 'T', 'L', 5, 1, 1, 1, 33, 1, 2, 3, 4}));
    EXPECT_EQ(Bytes(bytes.begin() + 17, bytes.begin() + 25), (Bytes{9, 10, 11, 12, 13, 14, 15, 16}));
    File f(bytes.data(), Int(bytes.size()));
    f.pos(5 + 88);
    // The empty second name is border_image: an unset image still takes its place in the list, so
    // the order stays fixed.
    const char *names[] = {"c.gfx", "", "t.gfx", "b.gfx", "s.gfx", "k.gfx", "k.gfx", "p.pimg"};
    for (const char *expected : names) {
      Str read;
      f.getNameOrID(read);
      EXPECT_EQ(XNTest::Narrow(read), expected);
    }
    EXPECT_EQ(f.pos(), f.size());

    Panel back;
    ASSERT_TRUE(back.load(name));
    ExpectSamePanels(back, p);
    // The byte comparison is stricter than ExpectSamePanels, which lets floats differ slightly.
    EXPECT_EQ(XNTest::SavedBytes(back, XNTest::Name(folder.path)), XNTest::SavedBytes(p, XNTest::Name(folder.path)));
    EXPECT_EQ(GlobalCacheObject(CACHE_PANEL), &Panels);
    PanelPtr cached(name);
    ASSERT_NE(cached.get(), nullptr);
    ExpectSamePanels(*cached, p);
  }
  // A folder that does not exist: nothing written.
  EXPECT_FALSE(Panel().save(XNTest::Name(folder / "none/a.gstl")));
  EXPECT_FALSE(std::filesystem::exists(folder / "none"));
}

TEST(Panel, OldVersionsConvert) {
  XNTest::MemoryDeviceScope scope;
  PictureFolder folder;
  const Color center(10, 20, 30, 40), border(50, 60, 70, 80), blur(90, 100, 110, 120), clear(0, 0, 0, 0);
  struct Case {
    const char *file;
    Byte opacity;
    Bool stretch_center;
    Color blur;
    Flt shadow_size, shadow_offset, border_size, center_scale, top_size, top_corner_size;
    Vec2 top_corner_offset;
    Flt top_offset, bottom_size, left_right_size, bottom_offset;
    Vec2 left_right_offset;
    const char *images[6];  // top, center, border, top corner, bottom, left/right
  };
  // The offsets written as products are a factor times the shadow size, for example 0.5 x 0.2 =
  // 0.1. Where a row gives 0.1 for the bottom and left/right sizes and 0 for their offsets, the
  // panel's defaults are expected.
  const Case cases[] = {
      {"v0.gstl", 200, true, clear, 0.5f, 0.25f, 0.25f, 2, 0.25f, 0.25f, Vec2(0, 0), 0, 0.1f, 0.1f, 0, Vec2(0, 0), {"t.gfx", "", "", "k.gfx", "", ""}},
      {"v1.gstl", 201, false, blur, 0.25f, 0, 0.125f, 1.5f, 0.125f, 0.125f, Vec2(0, 0), 0, 0.1f, 0.1f, 0, Vec2(0, 0), {"t.gfx", "c.gfx", "", "", "", ""}},
      {"v2.gstl", 202, true, blur, 0.2f, 0.5f * 0.2f, 0.03f, 3, 0.08f, 0.07f, Vec2(0.01f, 0.02f), -0.04f, 0.1f, 0.1f, 0, Vec2(0, 0), {"", "c.gfx", "", "k.gfx", "", ""}},
      {"v3.gstl", 202, true, blur, 0.2f, 0.5f * 0.2f, 0.03f, 3, 0.08f, 0.07f, Vec2(0.01f, 0.02f), -0.04f, 0.1f, 0.1f, 0, Vec2(0, 0), {"t.gfx", "", "", "k.gfx", "", ""}},
      {"v4.gstl", 204, false, blur, 0.2f, -0.25f * 0.2f, -0.03f, 0.5f, 0.08f, 0.07f, Vec2(0.01f, 0.02f), -0.04f, 0.09f, 0.11f, 0.05f, Vec2(0.06f, -0.07f),
       {"t.gfx", "c.gfx", "", "k.gfx", "b.gfx", "s.gfx"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    // Copied next to the pictures because the names inside a panel file are relative to the file's
    // own folder.
    std::filesystem::copy_file(std::string(XNTest::TestSources) + "/engine/gui/panels/" + c.file, folder / c.file);
    Panel expected;
    expected.shadow_opacity = c.opacity, expected.stretch_center = c.stretch_center;
    expected.center_color = center, expected.border_color = expected.side_color = border, expected.blur_color = c.blur;
    expected.shadow_size = c.shadow_size, expected.shadow_offset = c.shadow_offset, expected.shadow_shifted = c.shadow_offset != 0;
    expected.border_size = c.border_size, expected.center_scale = c.center_scale;
    expected.top_size = c.top_size, expected.top_corner_size = expected.bottom_corner_size = c.top_corner_size;
    // The bottom corners are taken from the top ones with y negated, so (0.01, 0.02) becomes
    // (0.01, -0.02). Their size and image are copied unchanged, as the side colour is from the
    // border colour.
    expected.top_corner_offset = c.top_corner_offset, expected.bottom_corner_offset = Vec2(c.top_corner_offset.x, -c.top_corner_offset.y);
    expected.top_offset = c.top_offset, expected.bottom_size = c.bottom_size, expected.left_right_size = c.left_right_size;
    expected.bottom_offset = c.bottom_offset, expected.left_right_offset = c.left_right_offset;
    ImagePtr *images[] = {&expected.top_image, &expected.center_image, &expected.border_image, &expected.top_corner_image,
                          &expected.bottom_image, &expected.left_right_image};
    for (Int i = 0; i < 6; i++)
      if (*c.images[i]) *images[i] = folder.image(c.images[i]);
    expected.bottom_corner_image = expected.top_corner_image;

    Panel loaded;
    // Set beforehand to prove that loading an old file turns it off again; the expected panel has
    // it false.
    loaded.stretch_sides = true;
    ASSERT_TRUE(loaded.load(XNTest::Name(folder / c.file)));
    ExpectSamePanels(loaded, expected);
  }
}

TEST(Panel, RefusedFilesLeaveTheDefaults) {
  XNTest::MemoryDeviceScope scope;
  PictureFolder folder;
  const Bytes good = XNTest::SavedBytes(UnusualPanel(folder), XNTest::Name(folder.path));
  Bytes version6 = good, magic = good;
  version6[4] = 6;
  magic[0] = 'X';
  // In turn: an unknown version, a wrong magic, a block one byte short (92 bytes instead of 93), a
  // cut inside the last name, and no bytes at all.
  const Bytes cases[] = {version6, magic, Bytes(good.begin(), good.begin() + 5 + 87), Bytes(good.begin(), good.end() - 3), Bytes{}};
  for (const Bytes &bytes : cases) {
    // Starts from a filled panel, so a refused load has to clear the old values as well as those
    // it had already read.
    Panel p = UnusualPanel(folder);
    EXPECT_FALSE(LoadPanel(p, bytes));
    EXPECT_EQ(XNTest::SavedBytes(p, Str()), DefaultBytes());
    EXPECT_EQ(p.panel_image.get(), nullptr);
  }
  Panel p = UnusualPanel(folder);
  EXPECT_FALSE(p.load(XNTest::Name(folder / "missing.gstl")));
  EXPECT_EQ(XNTest::SavedBytes(p, Str()), DefaultBytes());
}

// mustLoad ends the process, so EXPECT_EXIT runs it in a child process and matches the pattern
// against its error output. Googletest runs suites whose names end in DeathTest before the others.
TEST(PanelDeathTest, MustLoadStopsOnAMissingPanel) {
  Panel p;
  EXPECT_EXIT(p.mustLoad(u"nowhere/p.gstl"), testing::ExitedWithCode(255), "Can't load Panel \"nowhere/p.gstl\"");
}
