// The panel image parameter record: its defaults, its file form byte for byte and bit for bit,
// and the records it refuses (another version in any record, a record cut short), which leave
// the defaults and the caller's image pointers.
#include <gtest/gtest.h>

#include <cstring>

#include "file/File.h"
#include "gui/PanelImageParams.h"
#include "image/Image.h"
#include "support/Bytes.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// The bytes are copied out while the file still exists. A failed save is reported with EXPECT,
// because ASSERT needs a function returning void, so the caller still gets a result.
Bytes SavedParams(const PanelImageParams &p) {
  File f;
  f.writeMem();
  EXPECT_TRUE(p.save(f));
  return Bytes(f.memData(), f.memData() + f.size());
}

Bool LoadParams(PanelImageParams &p, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return p.load(f);
}

// Every stored field a value of its own.
PanelImageParams UnusualParams() {
  PanelImageParams p;
  Flt next = 0.125f;
  // Yields 0.375, 0.625, 0.875 and so on. Multiples of 1/8 this small are exact in a Flt, so
  // rounding can't make two fields equal.
  auto f = [&]() { return next += 0.25f; };
  p.open_right = p.cut_enabled[3] = p.relative_y = true;
  p.resolution = 48, p.size[0] = 3, p.size[1] = 2;
  for (Flt *v : {&p.corner_radius, &p.cut_slope, &p.cut_size, &p.slant_left, &p.slant_right, &p.line_width, &p.glow_softness, &p.glow_size,
                 &p.inner_shadow_size, &p.ambient, &p.bevel_height, &p.bevel_roundness, &p.bevel_size, &p.shadow_size, &p.shadow_opacity,
                 &p.shadow_softness, &p.screen_scale, &p.images_border, &p.images_top, &p.images_bottom, &p.images_side,
                 &p.images_top_corner, &p.images_bottom_corner})
    *v = f();
  // The compiler chooses the order in which the two arguments are evaluated, so which of x and y
  // gets the earlier value can differ between builds. Compare with the record itself, not with
  // numbers written out by hand.
  p.bulge = Vec2(f(), f()), p.extension = Vec2(f(), -f());
  Byte b = 1;
  // Colours count on from b: the first is (1, 2, 3, 4), the next (5, 6, 7, 8). The 27 colours here
  // and in the sections end at 108, so no Byte wraps and no component repeats.
  for (Color *c : {&p.base_color, &p.top_color, &p.bottom_color, &p.left_color, &p.right_color, &p.glow_color, &p.inner_shadow_color})
    *c = Color(b, Byte(b + 1), Byte(b + 2), Byte(b + 3)), b = Byte(b + 4);
  for (PanelImageParams::Light &l : p.lights) {
    // Inverts the defaults, light 0 on and light 1 off, so a flag that isn't loaded shows.
    l.enabled = !l.enabled;
    for (Flt *v : {&l.diffuse, &l.back, &l.band, &l.band_threshold, &l.specular, &l.back_specular, &l.power, &l.specular_band,
                   &l.specular_band_threshold})
      *v = f();
    l.direction = Vec2(f(), -f());
  }
  for (PanelImageParams::Section &s : p.sections) {
    for (Flt *v : {&s.width, &s.offset, &s.roundness, &s.start_height, &s.end_height, &s.rise, &s.specular, &s.reflection}) *v = f();
    s.bulge = Vec2(f(), f());
    for (Color *c : {&s.color, &s.band_start_color, &s.band_end_color, &s.top_color, &s.bottom_color, &s.left_color, &s.right_color,
                     &s.outer_line_color, &s.inner_line_color, &s.band_line_color})
      *c = Color(b, Byte(b + 1), Byte(b + 2), Byte(b + 3)), b = Byte(b + 4);
    Int i = 0;
    for (PanelImageParams::Layer *l : {&s.bump_texture_layer, &s.color_texture_layer, &s.bump_noise_layer, &s.color_noise_layer}) {
      // The commas run left to right and i grows only in the last part, so the four layers get
      // clamp true, false, true, false, blur 3 to 6 and mode 0 to 3.
      l->clamp = i % 2 == 0, l->blur = 3 + i, l->mode = i++;
      l->scale = f(), l->refraction = f(), l->strength = f(), l->offset = Vec2(f(), f());
    }
  }
  return p;
}

// A version byte, the clamp flag, five 4-byte values and the 8-byte offset: 30 bytes.
constexpr size_t ParamsLayerBytes = 1 + 1 + 4 * 4 + 8 + 4;
constexpr size_t ParamsSectionBytes = 1 + 8 * 4 + 8 + 40 + 4 * ParamsLayerBytes;
constexpr size_t ParamsLightBytes = 1 + 1 + 9 * 4 + 8;
// With 46 bytes per light and 201 per section the record is 653 bytes. A field added to the file
// form changes these sums and the offsets below.
constexpr size_t ParamsRecordBytes = 1 + 10 + 20 * 4 + 16 + 13 * 4 + 2 * ParamsLightBytes + 2 * ParamsSectionBytes;
constexpr size_t ParamsFirstLight = 1 + 10 + 20 * 4 + 16 + 13 * 4, ParamsFirstSection = ParamsFirstLight + 2 * ParamsLightBytes;
}  // namespace

TEST(PanelImageParams, ConstructorDefaults) {
  const PanelImageParams p;
  EXPECT_EQ(p.resolution, 64);
  EXPECT_EQ(p.size[0], 1);
  EXPECT_FLOAT_EQ(p.line_width, 0.03125f);
  EXPECT_TRUE(p.lights[0].enabled);
  EXPECT_FALSE(p.lights[1].enabled);
  EXPECT_FLOAT_EQ(p.lights[0].direction.y, 0.4f);
  EXPECT_EQ(p.sections[0].rise, 1);
  EXPECT_EQ(p.sections[1].rise, 0.5f);
  for (const PanelImageParams::Section &s : p.sections) {
    EXPECT_EQ(s.bump_texture_layer.strength, 1);
    EXPECT_EQ(s.color_texture_layer.strength, 1);
    EXPECT_EQ(s.bump_noise_layer.strength, 0);
    EXPECT_EQ(s.color_noise_layer.refraction, 1);
    EXPECT_EQ(s.outer_line_color, Color(0, 0, 0, 128));
    EXPECT_EQ(s.inner_line_color, Color(255, 255, 255, 64));
  }
  EXPECT_EQ(p.glow_color, Color(0, 0, 0, 0));
  EXPECT_EQ(p.images[8], nullptr);
}

TEST(PanelImageParams, FileLayoutAndBitExactRoundTrip) {
  const PanelImageParams p = UnusualParams();
  const Bytes bytes = SavedParams(p);
  ASSERT_EQ(bytes.size(), ParamsRecordBytes);
  // Version 0, then ten flag bytes; the ones at 2, 8 and 10 are the three flags UnusualParams
  // sets.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 11), (Bytes{0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1}));
  Int resolution;
  std::memcpy(&resolution, bytes.data() + 11, 4);
  EXPECT_EQ(resolution, 48);
  EXPECT_EQ(bytes[ParamsFirstLight], 0);
  EXPECT_EQ(bytes[ParamsFirstLight + 1], 0);  // light 0 off, light 1 on
  EXPECT_EQ(bytes[ParamsFirstLight + ParamsLightBytes + 1], 1);
  EXPECT_EQ(bytes[ParamsFirstSection], 0);
  PanelImageParams loaded;
  ASSERT_TRUE(LoadParams(loaded, bytes));
  // Saving again compares the stored fields bit by bit without needing an equality operator on the
  // record.
  EXPECT_EQ(SavedParams(loaded), bytes);
  EXPECT_EQ(loaded.sections[1].color_noise_layer.mode, 3);
  EXPECT_EQ(loaded.extension, p.extension);
  EXPECT_EQ(SavedParams(PanelImageParams()).size(), ParamsRecordBytes);
}

TEST(PanelImageParams, OtherVersionsAndCutRecordsLeaveTheDefaults) {
  const Bytes good = SavedParams(UnusualParams()), defaults = SavedParams(PanelImageParams());
  Image image;
  // Good records carry version 0, so a 1 is another version. The four version offsets come to 0,
  // 205, 251 and 623; the cuts keep 0, 5, 455 and 652 bytes.
  const struct {
    const char *what;
    size_t version_at;  // the version byte set to 1, or the length the record is cut to
    Bool cut;
  } cases[] = {{"record", 0, false},
               {"light 1", ParamsFirstLight + ParamsLightBytes, false},
               {"section 0", ParamsFirstSection, false},
               {"layer 3 of section 1", ParamsFirstSection + ParamsSectionBytes + ParamsSectionBytes - ParamsLayerBytes, false},
               {"empty", 0, true},
               {"flags", 5, true},
               {"second section", ParamsFirstSection + ParamsSectionBytes + 3, true},
               {"last byte", ParamsRecordBytes - 1, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = good;
    if (c.cut)
      bytes.resize(c.version_at);
    else
      bytes[c.version_at] = 1;
    PanelImageParams p;
    p.images[4] = &image;
    p.sections[1].environment = &image;
    EXPECT_FALSE(LoadParams(p, bytes));
    // The image pointers are not part of the saved bytes, so this covers the stored fields and the
    // two checks below cover the pointers.
    EXPECT_EQ(SavedParams(p), defaults);
    EXPECT_EQ(p.images[4], &image);
    EXPECT_EQ(p.sections[1].environment, &image);
  }
}
