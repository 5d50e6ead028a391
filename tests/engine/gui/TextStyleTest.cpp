/*
 * Checks how a text style is filled, saved and read back. A new style takes its fields from the
 * style of the skin in GUI.skin, or the built-in defaults without one, and a refused load falls
 * back the same way. GUI.skin is therefore shared state: the tests that set it point it at a local
 * skin and clear it before that skin goes away. The file tests compare saved bytes and hand-built
 * older layouts with what load returns, while a missing font or style ends the process.
 */
#include "gui/TextStyle.h"

#include <gtest/gtest.h>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextStylePtr.h"
#include "support/TestFont.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// Fonts are compared by pointer, so two styles match only when they share one font object, not
// equal copies. snap_to_pixels is not compared.
void ExpectSameFields(const TextStyle &a, const TextStyle &b) {
  EXPECT_EQ(a.spacing_mode, b.spacing_mode);
  EXPECT_EQ(a.shadow, b.shadow);
  EXPECT_EQ(a.shade, b.shade);
  EXPECT_TRUE(XNTest::SameColor(a.color, b.color));
  EXPECT_TRUE(XNTest::SameColor(a.selection_color, b.selection_color));
  EXPECT_EQ(a.alignment, b.alignment);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.char_gap, b.char_gap);
  EXPECT_EQ(a.line_height, b.line_height);
  EXPECT_EQ(a.font.get(), b.font.get());
}

// A style whose every field differs from the defaults.
TextStyle Unusual() {
  TextStyle s;
  s.spacing_mode = SPACING_WIDTH;
  s.shadow = 11, s.shade = 22;
  s.color = Color(1, 2, 3, 4);
  s.selection_color = Color(5, 6, 7, 8);
  s.alignment = Vec2(1, -1);
  s.size = Vec2(0.25f, 0.5f);
  s.char_gap = 0.125f, s.line_height = 1.5f;
  return s;
}

// An old file: the block of the version, then the font name (empty).
Bytes OldStyleFile(UInt version, const TextStyle &s) {
  File f;
  f.writeMem();
  // The number is stored low byte first, so the file begins with the letters TXDS.
  f.putUInt(0x53445854).putVarUInt(version).putByte(Byte(s.spacing_mode)).putByte(s.shadow);
  if (version >= 1) f.putByte(s.shade);
  if (version == 0) f.putByte(0).putByte(0);
  if (version == 1 || version == 2) f.putByte(0);
  if (version <= 1) f.putByte(s.color.b).putByte(s.color.g).putByte(s.color.r).putByte(s.color.a);
  else f.put(s.color);
  f.putPacked(s.alignment.x, s.alignment.y, s.size.x, s.size.y, s.char_gap, s.line_height);
  if (version >= 1) f.putUInt(0);
  else f.putUInt(0).putByte(0);
  // The bytes are copied out while f still exists, because data points into its memory.
  const Byte *data = f.memData();
  return Bytes(data, data + f.size());
}
}  // namespace

TEST(TextStyle, DefaultsAndTheSkinsStyle) {
  TextStyle plain;
  EXPECT_EQ(plain.spacing_mode, SPACING_KERNED);
  EXPECT_TRUE(plain.snap_to_pixels);
  EXPECT_EQ(plain.shadow, 255);
  EXPECT_EQ(plain.shade, 230);
  EXPECT_TRUE(XNTest::SameColor(plain.selection_color, Color(51, 153, 255, 64)));
  EXPECT_EQ(plain.size, Vec2(0.08f, 0.08f));
  EXPECT_EQ(plain.getFont(), nullptr);
  EXPECT_EQ(plain.lineTop(0.5f), 0.5f);

  XNTest::MemoryDeviceScope scope;
  Font skin_font;
  XNTest::MakeTestFont(skin_font, {{'A', 4, 0, 0}});
  skin_font.padding[1] = 2;
  TextStyle skin_style = Unusual();
  GuiSkin skin;
  skin.font = &skin_font;
  skin.text_style = &skin_style;
  // From here a newly built style copies skin.text_style, so plain had to be built earlier to hold
  // the built-in defaults.
  GUI.skin = &skin;
  TextStyle copied;
  ExpectSameFields(copied, skin_style);
  EXPECT_EQ(copied.getFont(), &skin_font);  // the skin's font stands in
  // Line top: y + size.y (alignment.y + 1) / 2 + padding top in screen units.
  EXPECT_FLOAT_EQ(copied.lineTop(1), 1 + 0 + 2 * 0.5f / 8);
  // Going from -1 to 1 moves the line top by one whole size.y: 1.125 becomes 1.625, of which 0.125
  // is the font's padding.
  copied.alignment.y = 1;
  EXPECT_FLOAT_EQ(copied.lineTop(1), 1 + 0.5f + 2 * 0.5f / 8);
  copied.color = Color(9, 9, 9, 9);
  // With false the colours come from skin.text_style, so 9, 9, 9, 9 returns to 1, 2, 3, 4;
  // reset(true) below reads skin.text.text_style instead.
  copied.resetColors(false);
  EXPECT_TRUE(XNTest::SameColor(copied.color, skin_style.color));
  copied.reset(true);  // the skin's text record has no style: the defaults
  ExpectSameFields(copied, plain);
  skin.text.text_style = &skin_style;
  copied.reset(true);
  ExpectSameFields(copied, skin_style);
  GUI.skin = nullptr;

  // sizeFromFont: h x h pixels in screen units.
  const Int old_w = D.windowW, old_h = D.windowH;
  // The screen size of a pixel depends on the window, and D is shared with other tests, so the old
  // size is put back afterwards.
  D.windowW = 200, D.windowH = 100;
  copied.setFont(&skin_font).sizeFromFont();
  EXPECT_EQ(copied.size, D.pixelToScreenSize(VecI2(8, 8)));
  D.windowW = old_w, D.windowH = old_h;
}

TEST(TextStyle, FileVersionsRoundTripAndConversions) {
  const TextStyle s = Unusual();
  Bytes v4 = XNTest::SavedBytes(s, Str());
  // 8 bytes up to the shade, 4 for each of two colours, 24 for six floats and 1 for the font make
  // 41.
  ASSERT_EQ(v4.size(), 41u);
  EXPECT_EQ(Bytes(v4.begin(), v4.begin() + 8), (Bytes{'T', 'X', 'D', 'S', 4, 1, 11, 22}));
  EXPECT_EQ(v4.back(), 0);  // no font: the single byte 0
  TextStyle back;
  File f(v4.data(), Int(v4.size()));
  ASSERT_TRUE(back.load(f, Str()));
  ExpectSameFields(back, s);
  EXPECT_EQ(XNTest::SavedBytes(back, Str()), v4);

  for (UInt version = 0; version <= 3; version++) {
    SCOPED_TRACE(version);
    Bytes old = OldStyleFile(version, s);
    File o(old.data(), Int(old.size()));
    TextStyle read;
    ASSERT_TRUE(read.load(o, Str()));
    EXPECT_TRUE(XNTest::SameColor(read.color, s.color));  // versions 0 and 1 stored b, g, r, a
    // Versions 0 to 3 hold no selection colour, so the default remains rather than the 5, 6, 7, 8
    // of s; likewise version 0 holds no shade and gives 230.
    EXPECT_TRUE(XNTest::SameColor(read.selection_color, Color(51, 153, 255, 64)));
    EXPECT_EQ(read.shade, version == 0 ? 230 : 22);
    EXPECT_EQ(read.size, s.size);
    EXPECT_EQ(read.line_height, s.line_height);
  }
}

TEST(TextStyle, RefusedFilesResetToTheSkinsStyle) {
  const TextStyle s = Unusual();
  // Both copies are taken before the version byte is changed, so each buffer is wrong in one way
  // only. The cut one loses the font byte and the four bytes before it.
  Bytes v5 = XNTest::SavedBytes(s, Str()), cut(v5.begin(), v5.end() - 5), magic = v5;
  v5[4] = 5;
  magic[1] = 'Y';
  TextStyle skin_style;
  skin_style.shade = 7;
  GuiSkin skin;
  skin.text_style = &skin_style;
  for (Bool with_skin : {false, true}) {
    GUI.skin = with_skin ? &skin : nullptr;
    for (const Bytes *bad : {&v5, &cut, &magic}) {
      // Starting from shade 22 shows that a failed load replaces the old fields: the result is 7
      // with the skin and 230 without.
      TextStyle style = s;
      File f(bad->data(), Int(bad->size()));
      EXPECT_FALSE(style.load(f, Str()));
      EXPECT_EQ(style.shade, with_skin ? 7 : 230);
      EXPECT_EQ(style.spacing_mode, SPACING_KERNED);
      EXPECT_EQ(style.font.get(), nullptr);
    }
  }
  GUI.skin = nullptr;
}

TEST(TextStyle, FontsByNameRelativeToTheStyleFile) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  std::filesystem::create_directories(dir / "fonts");
  Font font;
  XNTest::MakeTestFont(font, {{'A', 4, 0, 0}});
  ASSERT_TRUE(font.save(XNTest::Name(dir / "fonts/a.font")));
  {
    TextStyle style = Unusual();
    style.font = XNTest::Name(dir / "fonts/a.font");
    ASSERT_NE(style.font.get(), nullptr);
    const Str name = XNTest::Name(dir / "b.txds");
    ASSERT_TRUE(style.save(name));
    Bytes bytes = XNTest::ReadBytes(dir / "b.txds");
    // 40 bytes precede the font reference, which leaves under 30 for it; fonts/a.font takes 12
    // characters.
    EXPECT_LT(bytes.size(), 40u + 30u);  // the name relative to the style's folder
    TextStyle back;
    ASSERT_TRUE(back.load(name));
    ExpectSameFields(back, style);  // the same cached font
    TextStylePtr cached(name);
    ASSERT_NE(cached.get(), nullptr);
    EXPECT_EQ(cached->font.get(), style.font.get());
  }
  // The block has closed, so the styles and the cached pointer no longer hold the font or the
  // style when the caches are told to remove entries.
  TextStyles.delayRemoveNow();
  Fonts.delayRemoveNow();
}

TEST(TextStyleDeathTest, AMissingFontOrStyleStops) {
  TextStyle style;
  Bytes bytes = XNTest::SavedBytes(style, Str());
  File f;
  f.writeMem();
  // Dropping the final 0 lets the name written next take the place of the font reference; the file
  // is then rewound so that load starts at its first byte.
  f.put(bytes.data(), Int(bytes.size()) - 1);  // all but the empty font reference
  f.putNameOrID(u"x.fn");
  f.pos(0);
  // EXPECT_EXIT runs the load in a child process, so the test carries on to the second check after
  // the exit.
  EXPECT_EXIT(style.load(f, Str()), testing::ExitedWithCode(255), "Can't load Font \"x.fn\"");
  EXPECT_EXIT(style.mustLoad(u"nowhere/s.txds"), testing::ExitedWithCode(255), "Can't load Text Style \"nowhere/s.txds\"");
}
