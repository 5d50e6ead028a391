#include <gtest/gtest.h>

#include <filesystem>

#include "cache/GlobalCaches.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/math/ColorTesting.h"
#include "file/File.h"
#include "file/FileCalls.h"
#include "graphics/Display.h"
#include "gui/Font.h"
#include "gui/FontPtr.h"
#include "support/TestFont.h"

using namespace XN;
using XNTest::Bytes;

namespace {
Bytes FileBytes(File &f) {
  const Byte *data = f.memData();
  return Bytes(data, data + f.size());
}

Bytes SavedFont(const Font &font) {
  File f;
  f.writeMem();
  EXPECT_TRUE(font.save(f));
  return FileBytes(f);
}

void ExpectFontEmpty(const Font &font) {
  EXPECT_EQ(font.glyphs.elms(), 0);
  EXPECT_EQ(font.images.elms(), 0);
  EXPECT_EQ(font.height, 0);
  EXPECT_EQ(font.sub_pixel, 0);
  EXPECT_EQ(font.padding[0] | font.padding[1] | font.padding[2] | font.padding[3], 0);
  EXPECT_EQ(font.char_to_glyph['A'], 0);
}

// A font of two glyphs with padding (1, 2, 3, 4) and distinct metrics.
void MakeFileFont(Font &font) {
  XNTest::MakeTestFont(font, {{'A', 4, 0, 1}, {'?', 3, 2, 0}});
  font.padding[0] = 1, font.padding[1] = 2, font.padding[2] = 3, font.padding[3] = 4;
  font.glyphs[0].offset_y = 1, font.glyphs[0].height = 6;
  font.glyphs[0].width_padded = 8, font.glyphs[0].height_padded = 12;
  font.glyphs[1].left[3] = 255;
}

// An old-version file written from the layouts the reader knows: header, counts and glyph
// records, then whole image files. page holds the glyph in alpha and the shadow in green.
Bytes OldFontFile(UInt version, const Font &font, const Image &page) {
  File f;
  f.writeMem();
  f.putUInt(0x544E4F46).putVarUInt(version);
  if (version >= 2) f.putByte(font.sub_pixel);
  f.putByte(font.height);
  if (version == 0) f.putByte(font.padding[0]).putByte(font.padding[2]);
  else if (version == 4) f.put(font.padding);
  else f.putByte(font.padding[0]).putByte(font.padding[2]).putByte(font.padding[1]).putByte(font.padding[3]);
  if (version >= 3) f.putVarUInt(1).putVarUInt(UInt(font.glyphs.elms()));
  else f.putUInt(1).putUInt(UInt(font.glyphs.elms()));
  for (const FontGlyph &g : font.glyphs) {
    f.put(g.chr);
    f.putByte(g.image);
    if (version >= 3) f.putByte(g.offset_y).putByte(g.width).putByte(g.height);
    else f.putByte(g.width);
    for (Int i = 0; i < 8; i++) f.putByte(g.left[i]).putByte(g.right[i]);
    if (version >= 3) f.putByte(0).putByte(0);
    f.putPacked(g.tex_rect.min.x, g.tex_rect.min.y, g.tex_rect.max.x, g.tex_rect.max.y);
  }
  EXPECT_TRUE(page.save(f));
  return FileBytes(f);
}
}  // namespace

TEST(FontFile, Version5SaveLoadSaveIsByteIdentical) {
  XNTest::MemoryDeviceScope scope;
  Font font, back;
  MakeFileFont(font);
  Bytes saved = SavedFont(font);
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 11), (Bytes{'F', 'O', 'N', 'T', 5, 0, 8, 1, 2, 3, 4}));
  // The glyph records close the file, 40 bytes each, fields at their offsets.
  const Byte *last = saved.data() + saved.size() - 40;
  EXPECT_EQ(Bytes(last, last + 8), (Bytes{'?', 0, 0, 0, 3, 8, 3, 8}));
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(SavedFont(back), saved);
  EXPECT_EQ(back.glyphs[0].width_padded, 8);  // version 5 keeps the stored padded sizes
  EXPECT_EQ(back.glyphs[1].left[3], 255);
  EXPECT_EQ(back.glyphIndex(Char('Z')), 1);  // tables rebuilt, "?" the fallback
  EXPECT_EQ(back.images[0].type(), IMAGE_L8A8);
}

TEST(FontFile, OldVersionsLoadWithTheirConversions) {
  XNTest::MemoryDeviceScope scope;
  Font font;
  MakeFileFont(font);
  Image old_page;  // glyph 200 in alpha, shadow 77 in green
  ASSERT_TRUE(old_page.createTry(16, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(old_page.lock(LOCK_WRITE));
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 16; x++) old_page.setColor(x, y, Color(10, 77, 20, 200));
  old_page.unlock();
  for (UInt version = 0; version <= 4; version++) {
    SCOPED_TRACE(version);
    Bytes bytes = OldFontFile(version, font, old_page);
    File f(bytes.data(), Int(bytes.size()));
    Font back;
    ASSERT_TRUE(back.load(f));
    ASSERT_EQ(back.glyphs.elms(), 2);
    const FontGlyph &g = back.glyphs[0];
    EXPECT_EQ(g.width, 4);
    EXPECT_EQ(g.tex_rect.max.x, font.glyphs[0].tex_rect.max.x);
    EXPECT_EQ(back.glyphs[1].right[0], 0);
    EXPECT_EQ(back.glyphs[1].left[3], 255);
    // Padding: version 0 stores min and max only.
    Byte l = 1, t = version == 0 ? 1 : 2, r = 3, b = version == 0 ? 3 : 4;
    EXPECT_EQ(back.padding[0], l);
    EXPECT_EQ(back.padding[1], t);
    EXPECT_EQ(back.padding[2], r);
    EXPECT_EQ(back.padding[3], b);
    // Versions 0 to 2: offset_y 0 and the font's height; padded sizes from the padding.
    EXPECT_EQ(g.offset_y, version >= 3 ? 1 : 0);
    EXPECT_EQ(g.height, version >= 3 ? 6 : 8);
    EXPECT_EQ(g.width_padded, 4 + l + r);
    EXPECT_EQ(g.height_padded, g.height + t + b);
    // Versions 0 to 3: the glyph moves into luminance, the shadow into alpha.
    Image &page = back.images[0];
    EXPECT_EQ(page.type(), version == 4 ? IMAGE_R8G8B8A8 : IMAGE_L8A8);
    ASSERT_TRUE(page.lockRead());
    Color c = page.color(3, 5);
    page.unlockRead();
    EXPECT_TRUE(XNTest::SameColor(c, version == 4 ? Color(10, 77, 20, 200) : Color(200, 200, 200, 77)));
  }
}

TEST(FontFile, DamagedFilesLeaveTheFontEmpty) {
  XNTest::MemoryDeviceScope scope;
  Font font, back;
  MakeFileFont(font);
  Bytes good = SavedFont(font);
  Bytes v6 = good, magic = good, page_index = good, zero_height = good;
  v6[4] = 6;
  magic[0] = 'X';
  page_index[good.size() - 80 + 2] = 1;  // glyph 0 names page 1 of 1
  zero_height[good.size() - 40 + 5] = 0;  // glyph 1's height
  // Counts the bytes left cannot hold: pages, glyphs (version 5), glyphs of an old version.
  Bytes many_pages = {'F', 'O', 'N', 'T', 5, 0, 8, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  Bytes many_glyphs = {'F', 'O', 'N', 'T', 5, 0, 8, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  Bytes many_old = {'F', 'O', 'N', 'T', 1, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  std::vector<Bytes> bad = {v6, magic, page_index, zero_height, many_pages, many_glyphs, many_old};
  for (size_t cut = 1; cut < good.size(); cut += 7) bad.emplace_back(good.begin(), good.begin() + cut);
  for (const Bytes &b : bad) {
    File full(good.data(), Int(good.size()));
    ASSERT_TRUE(back.load(full));
    File f(b.data(), Int(b.size()));
    EXPECT_FALSE(back.load(f)) << b.size();
    ExpectFontEmpty(back);
  }
  // The space is never drawn: as created fonts make it, without ink or a page, it loads.
  Bytes space = good;
  space[good.size() - 40] = ' ', space[good.size() - 40 + 1] = 0;
  space[good.size() - 40 + 2] = 9;  // page 9 of 1
  space[good.size() - 40 + 5] = 0;  // height
  File f(space.data(), Int(space.size()));
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.glyphIndex(Char(' ')), 1);
}

namespace {
struct FontWritesFail : FileCalls {
  Long write(int, CPtr, Long) override { return -1; }
};
}  // namespace

TEST(FontFile, SaveByNameKeepsThePreviousFileAndTheCacheLoads) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder dir;
  Font font, back;
  MakeFileFont(font);
  Str name = XNTest::Name(dir / "a.font");
  ASSERT_TRUE(font.save(name));
  Bytes before = XNTest::ReadBytes(dir / "a.font");
  FontWritesFail calls;
  FileCallsSet(&calls);
  Font other;
  EXPECT_FALSE(other.save(name));
  FileCallsSet(nullptr);
  EXPECT_EQ(XNTest::ReadBytes(dir / "a.font"), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.font@new"));
  EXPECT_FALSE(back.load(XNTest::Name(dir / "missing.font")));
  ExpectFontEmpty(back);

  EXPECT_EQ(GlobalCacheObject(CACHE_FONT), &Fonts);
  Fonts.delayRemove(60);  // the font stays cached after its last pointer
  {
    FontPtr cached(name);
    ASSERT_NE(cached.get(), nullptr);
    EXPECT_EQ(cached->charWidth(Char('A')), 4);
  }
  // Deleting the display empties the cache: fonts hold page textures of its device.
  ASSERT_GT(Fonts.elms(), 0);
  ASSERT_TRUE(D.create());
  D.del();
  EXPECT_EQ(Fonts.elms(), 0);
  Fonts.delayRemove(0);
}

TEST(FontFileDeathTest, MustLoadStopsWithTheFontText) {
  EXPECT_EXIT(Font().mustLoad(u"nowhere/x.font"), testing::ExitedWithCode(255), "Can't load font \"nowhere/x.font\"");
}

TEST(FontFile, ImageTypeConvertsPages) {
  XNTest::MemoryDeviceScope scope;
  Font font;
  MakeFileFont(font);
  EXPECT_TRUE(font.imageType(IMAGE_R8G8B8A8));
  EXPECT_EQ(font.images[0].type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(font.images[0].mipMaps(), 1);
  EXPECT_FALSE(font.imageType(IMAGE_R8G8B8A8));  // nothing left to change
  EXPECT_EQ(font.memUsage(), font.images[0].memUsage());
  font.sub_pixel = 1;
  EXPECT_FALSE(font.imageType(IMAGE_L8A8));
  EXPECT_EQ(font.images[0].type(), IMAGE_R8G8B8A8);
}
