// Font creation from DejaVu Sans (fonts-dejavu-core) over FreeType and fontconfig, as Debian 12
// ships them (FreeType 2.12, fontconfig 2.14): structure, packing limits, modes, shadow, raster
// properties, worker independence and the file round trip.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "services/Log.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/FontCreate.h"
#include "gui/FontRasterizer.h"
#include "gui/TextStyle.h"
#include "support/FontBytes.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
FontCreateParams DejaVu(CChar *chars, Int size = 32) {
  FontCreateParams p;
  p.face_name = u"DejaVu Sans";
  p.glyph_chars = chars;
  p.size = size;
  p.no_mip_maps = true;
  return p;
}

std::string FontChars(const Font &font) {
  std::string out;
  for (Int i = 0; i < font.glyphs.elms(); i++) out += char(font.glyphs[i].chr);
  return out;
}

const FontGlyph &GlyphOf(const Font &font, Char c) { return font.glyphs[font.glyphIndex(c)]; }

// Every page pixel's alpha is 0.
Bool AlphaZero(Font &font) {
  for (Int i = 0; i < font.images.elms(); i++) {
    Image &page = font.images[i];
    if (!page.lockRead()) return false;
    for (Int y = 0; y < page.lockedSize().y; y++)
      for (Int x = 0; x < page.lockedSize().x; x++)
        if (page.color(x, y).a) return page.unlock(), false;
    page.unlock();
  }
  return true;
}
}  // namespace

TEST(FontCreate, GlyphSetOrderAndSpace) {
  XNTest::MemoryDeviceScope scope;
  Font font;
  ASSERT_TRUE(font.create(DejaVu(u"AAB A")));
  EXPECT_EQ(FontChars(font), "AB ");
  const FontGlyph &space = font.glyphs.last();
  EXPECT_EQ(space.width, (32 + 2) / 4);
  EXPECT_EQ(space.height, 0);
  EXPECT_EQ(space.left[0], 0);
  EXPECT_EQ(font.height, 32);
  EXPECT_EQ(font.images.elms(), 1);
  EXPECT_EQ(font.images[0].mode(), IMAGE_MODE_TEXTURE);
  EXPECT_EQ(font.images[0].type(), IMAGE_L8A8);
  // No shadow: no padding, pages without alpha.
  for (Byte pad : font.padding) EXPECT_EQ(pad, 0);
  EXPECT_TRUE(AlphaZero(font));

  ASSERT_TRUE(font.create(DejaVu(u"")));
  EXPECT_EQ(FontChars(font), " ");
  EXPECT_EQ(font.images.elms(), 0);
}

TEST(FontCreate, RasterAndMetrics) {
  XNTest::MemoryDeviceScope scope;
  Font font;
  ASSERT_TRUE(font.create(DejaVu(u"mlIgx.")));
  // DejaVu Sans: Windows ascent 1901 + descent 483 units make the 32-pixel cell, so the cap
  // height of 1493 units is 20 pixels.
  EXPECT_NEAR(GlyphOf(font, 'I').height, 1493.0 * 32 / 2384, 1.0);
  EXPECT_GT(GlyphOf(font, 'm').width, GlyphOf(font, 'l').width);
  // Tops: "I" and "l" start near the top of the line, "x" lower; "g" reaches furthest down.
  EXPECT_LT(GlyphOf(font, 'l').offset_y, GlyphOf(font, 'x').offset_y);
  EXPECT_GT(GlyphOf(font, 'g').offset_y + GlyphOf(font, 'g').height, GlyphOf(font, 'x').offset_y + GlyphOf(font, 'x').height);
  // Sorted by height, the space last; every glyph on its page inside its rectangle.
  for (Int i = 1; i + 1 < font.glyphs.elms(); i++) EXPECT_LE(font.glyphs[i - 1].height, font.glyphs[i].height);
  for (Int i = 0; i + 1 < font.glyphs.elms(); i++) {
    const FontGlyph &g = font.glyphs[i];
    const Image &page = font.images[g.image];
    EXPECT_FLOAT_EQ((g.tex_rect.max.x - g.tex_rect.min.x) * page.size().x, g.width_padded);
    EXPECT_FLOAT_EQ((g.tex_rect.max.y - g.tex_rect.min.y) * page.size().y, g.height_padded);
    // "l" is a plain bar: ink from the first column on both sides in its middle bands.
    if (g.chr == 'l') {
      EXPECT_EQ(g.left[4], 0);
      EXPECT_EQ(g.right[4], 0);
    }
    if (g.chr == '.') {
      EXPECT_EQ(g.left[0], 255);  // no ink in the top band
    }
  }
}

TEST(FontCreate, PageLimits) {
  XNTest::MemoryDeviceScope scope;
  Font font;
  FontCreateParams p = DejaVu(u"AB");
  p.max_page_size = 8;
  EXPECT_FALSE(font.create(p));
  EXPECT_EQ(font.glyphs.elms(), 0);
  p.max_page_size = 16;  // "A" at 32 pixels is wider than 14
  EXPECT_FALSE(font.create(p));
  EXPECT_EQ(font.height, 0);
  p.size = 10;  // small glyphs fit pages of at most 16 pixels
  ASSERT_TRUE(font.create(p));
  ASSERT_GE(font.images.elms(), 1);
  for (const Image &page : font.images) EXPECT_TRUE(page.size().x <= 16 && page.size().y <= 16);
  // Many glyphs on small pages: several pages, each glyph inside its own.
  p = DejaVu(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20);
  p.max_page_size = 64;
  ASSERT_TRUE(font.create(p));
  EXPECT_GT(font.images.elms(), 1);
  for (Int i = 0; i + 1 < font.glyphs.elms(); i++) {
    EXPECT_LT(font.glyphs[i].image, font.images.elms());
    EXPECT_LE(font.glyphs[i].tex_rect.max.x, 1.0f);
    EXPECT_LE(font.glyphs[i].tex_rect.max.y, 1.0f);
  }
}

TEST(FontCreate, SubPixelModesAndShadow) {
  XNTest::MemoryDeviceScope scope;
  Font grey, mode1, mode2, shadowed;
  FontCreateParams p = DejaVu(u"AHo");
  ASSERT_TRUE(grey.create(p));
  p.mode = 1;
  ASSERT_TRUE(mode1.create(p));
  EXPECT_EQ(mode1.padding[2], 1);
  EXPECT_EQ(mode1.sub_pixel, 0);
  EXPECT_TRUE(AlphaZero(mode1));
  for (Int i = 0; i + 1 < mode1.glyphs.elms(); i++) EXPECT_EQ(mode1.glyphs[i].width, mode1.glyphs[i].width_padded - 1);
  p.mode = 2;
  p.shadow_strength = 1;  // forced off
  ASSERT_TRUE(mode2.create(p));
  EXPECT_EQ(mode2.sub_pixel, 1);
  EXPECT_EQ(mode2.images[0].type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(mode2.padding[0], 0);
  EXPECT_EQ(mode2.padding[2], 1);
  for (Int i = 0; i + 1 < mode2.glyphs.elms(); i++) EXPECT_EQ(mode2.glyphs[i].width, mode2.glyphs[i].width_padded - 1);

  p = DejaVu(u"AHo");
  p.shadow_strength = 0.8f;
  p.shadow_radius = 0.1f;  // 3 pixels
  p.shadow_offset = true;  // 1 pixel
  ASSERT_TRUE(shadowed.create(p));
  EXPECT_EQ(std::vector<Byte>(shadowed.padding, shadowed.padding + 4), (std::vector<Byte>{2, 2, 4, 4}));
  EXPECT_FALSE(AlphaZero(shadowed));
  const FontGlyph &a = GlyphOf(shadowed, 'A'), &plain = GlyphOf(grey, 'A');
  EXPECT_EQ(a.width, plain.width);
  EXPECT_EQ(a.width_padded, plain.width + 6);
}

TEST(FontCreate, FileRoundTripAndRefusals) {
  XNTest::MemoryDeviceScope scope;
  FontCreateParams p = EngineFontParams();
  p.glyph_chars = u"Kelvor 0123456789 \u0105\u0142\u017C";
  Font one, loaded;
  ASSERT_TRUE(one.create(p));
  const XNTest::Bytes bytes = XNTest::FontFileBytes(one);
  File f;
  f.readMem(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(loaded.load(f));
  EXPECT_EQ(XNTest::FontFileBytes(loaded), bytes);
  EXPECT_EQ(loaded.glyphIndex(Char(0x142)), one.glyphIndex(Char(0x142)));

  // Sizes past a byte are refused, the font left empty.
  for (Int size : {256, 300}) {
    p.size = size;
    EXPECT_FALSE(one.create(p)) << size;
    EXPECT_EQ(one.glyphs.elms(), 0);
  }
}

TEST(FontCreate, UnknownFacesAreSubstitutedAndLogged) {
  XNTest::TempFolder folder;
  const Str old_log = LogName();
  LogName(XNTest::Name(folder / "log.txt"));
  FontFaceMatch match;
  ASSERT_TRUE(FontFaceFind(u"No Such Face Kelvor", 400, 1, match));
  LogName(old_log);
  EXPECT_FALSE(match.family.length() == 0);
  EXPECT_NE(std::string(match.file).find(".ttf"), std::string::npos);
  std::ifstream log(folder / "log.txt", std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  std::string utf16 = text.str(), ascii;
  for (size_t i = 2; i < utf16.size(); i += 2) ascii += utf16[i];  // after the byte-order mark
  EXPECT_NE(ascii.find("No Such Face Kelvor"), std::string::npos) << ascii;
  // A bold request of a regular-only family gets the bold face of DejaVu Sans.
  ASSERT_TRUE(FontFaceFind(u"DejaVu Sans", 700, 238, match));
  EXPECT_GE(match.weight, 600);
}

TEST(FontCreate, TheBuiltEngineFontIsTheEngineFontsRendering) {
  XNTest::MemoryDeviceScope scope;
  Font built, fresh;
  ASSERT_TRUE(built.load(XNTest::Name(std::string(XNTest::DataDir) + "/Gui/Font.font")));
  EXPECT_EQ(built.height, 32);
  EXPECT_GT(built.padding[2], 0);  // the soft shadow
  ASSERT_GT(built.images.elms(), 0);
  EXPECT_EQ(built.images[0].type(), IMAGE_L8A8);
  EXPECT_GT(built.images[0].mipMaps(), 1);
  for (Char c : {Char('A'), Char('~'), Char(0xE9), Char(0x142), Char(0x17B)}) {
    ASSERT_GE(built.glyphIndex(c), 0);
    EXPECT_EQ(built.glyphs[built.glyphIndex(c)].chr, c) << Int(c);
  }
  // Rendering again gives the same bytes.
  ASSERT_TRUE(fresh.create(EngineFontParams()));
  EXPECT_EQ(XNTest::FontFileBytes(fresh), XNTest::FontFileBytes(built));
  TextStyle style;
  ASSERT_TRUE(style.load(XNTest::Name(std::string(XNTest::DataDir) + "/Gui/Text.txds")));
  ASSERT_NE(style.getFont(), nullptr);
  EXPECT_EQ(style.getFont()->glyphs.elms(), built.glyphs.elms());
  style.font = nullptr;
  Fonts.del();
}
