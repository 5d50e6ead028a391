// The "FONT" file: version 5 written, versions 0 to 5 read. Little-endian:
//   "FONT" (the u32 0x544E4F46), version (variable-length unsigned; written as the byte 5), then
//   5 and 4: sub_pixel, height, padding left, top, right, bottom (bytes)
//   3 and 2: sub_pixel, height, padding left, right, top, bottom
//   1:       height, padding left, right, top, bottom (sub_pixel 0)
//   0:       height, padding min (left and top), padding max (right and bottom)
// Version 5: var-uint page count, each page as an engine image body (no magic), var-uint glyph
// count, the 40-byte records of FontGlyph field by field. Versions 0 to 4: the page count
// (var-uint from version 3, else u32), the glyph count (the same) and its records, then each
// page as a whole engine image file. Old records: versions 3 and 4 take 40 bytes (character,
// page, offset_y, width, height, 8 pairs of left and right profile bytes, 2 unused bytes, the
// texture rectangle), versions 0 to 2 take 36 (character, page, width, the 8 pairs, the
// rectangle; offset_y 0 and the glyph height the font's). Old records get their padded sizes
// from the padding. Pages of versions 0 to 3 kept the glyph in alpha and the shadow in green:
// they are turned into luminance and alpha after loading.
#include "services/ErrorExit.h"
#include "services/Language.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "gui/Font.h"
#include "image/ImageFileFormat.h"

namespace XN {
namespace {
constexpr UInt FontMagic = 0x544E4F46;  // "FONT"
constexpr UInt FontVersion = 5;
// The fewest bytes a page takes (an image body's version and header; a whole image file also
// has its magic) and a glyph record of each layout.
constexpr Long FontPageMinBytes = 10, FontGlyphBytes = 40, FontOldGlyphBytes = 36;

Bool CountFits(const File &f, ULong count, Long min_bytes) {
  return count <= 0x7FFFFFFF && count <= ULong(f.left() > 0 ? f.left() : 0) / ULong(min_bytes);
}

ULong ReadCount(File &f, UInt version) { return version >= 3 ? ULong(f.getVarUInt()) : ULong(f.getUInt()); }

void ReadProfilePairs(File &f, FontGlyph &g) {
  for (Int i = 0; i < 8; i++) g.left[i] = f.getByte(), g.right[i] = f.getByte();
}

void ReadRect(File &f, Rect &r) { f.get(r.min.x), f.get(r.min.y), f.get(r.max.x), f.get(r.max.y); }

void ReadGlyph(File &f, FontGlyph &g, UInt version, Byte font_height) {
  f.get(g.chr);
  g.image = f.getByte();
  if (version == 5) {
    g.offset_y = f.getByte(), g.width = f.getByte(), g.height = f.getByte();
    g.width_padded = f.getByte(), g.height_padded = f.getByte();
    f.get(g.left), f.get(g.right);
  } else if (version >= 3) {
    g.offset_y = f.getByte(), g.width = f.getByte(), g.height = f.getByte();
    ReadProfilePairs(f, g);
    UShort unused;
    f.get(unused);
  } else {
    g.offset_y = 0;
    g.width = f.getByte();
    g.height = font_height;
    ReadProfilePairs(f, g);
  }
  ReadRect(f, g.tex_rect);
}

Byte Capped(Int v) { return Byte(v < 255 ? v : 255); }

// Old pages: the glyph was in alpha and the shadow in green; now luminance and alpha. Size, mode
// and level count kept, lower levels rebuilt from the top one.
Bool GlyphToLuminance(Image &page) {
  Image soft;
  if (!soft.createTry(page.size().x, page.size().y, 1, IMAGE_L8A8, IMAGE_MODE_MEMORY, 1)) return false;
  if (!page.lockRead()) return false;
  for (Int y = 0; y < page.size().y; y++)
    for (Int x = 0; x < page.size().x; x++) {
      Color c = page.color(x, y);
      soft.setColor(x, y, Color(c.a, c.a, c.a, c.g));
    }
  page.unlockRead();
  return soft.copyTry(page, -1, -1, -1, IMAGE_L8A8, page.mode(), page.mipMaps());
}
}  // namespace

Bool Font::load(File &f) {
  del();
  if (f.getUInt() != FontMagic || !f.ok()) return false;
  UInt version = f.getVarUInt();
  if (!f.ok() || version > FontVersion) return false;
  if (version >= 2) sub_pixel = f.getByte();
  height = f.getByte();
  if (version == 0) {
    padding[0] = padding[1] = f.getByte();
    padding[2] = padding[3] = f.getByte();
  } else if (version >= 4) {
    for (Byte &p : padding) p = f.getByte();
  } else {
    padding[0] = f.getByte(), padding[2] = f.getByte(), padding[1] = f.getByte(), padding[3] = f.getByte();
  }
  Bool good = f.ok();
  auto readGlyphs = [&] {
    ULong count = ReadCount(f, version);
    if (!f.ok() || !CountFits(f, count, version >= 3 ? FontGlyphBytes : FontOldGlyphBytes)) return false;
    glyphs.setNum(Int(count));
    for (FontGlyph &g : glyphs) ReadGlyph(f, g, version, height);
    return f.ok();
  };
  auto readPages = [&](ULong count) {
    images.setNum(Int(count));
    for (Image &page : images) {
      if (version < 5 && f.getUInt() != ImageFileMagic) return false;
      if (!page.loadData(f)) return false;
    }
    return true;
  };
  if (good) {
    ULong pages = ReadCount(f, version);
    good = f.ok() && CountFits(f, pages, FontPageMinBytes);
    if (good && version == 5) good = readPages(pages) && readGlyphs();
    else if (good) good = readGlyphs() && readPages(pages);
  }
  for (Int i = 0; good && i < glyphs.elms(); i++) {
    FontGlyph &g = glyphs[i];
    if (version < 5) {
      g.width_padded = Capped(g.width + padding[0] + padding[2]);
      g.height_padded = Capped(g.height + padding[1] + padding[3]);
    }
    // The space is never drawn: created fonts give it no ink and no page.
    good = g.chr == ' ' || (g.image < images.elms() && g.height > 0);
  }
  if (good && version <= 3 && !sub_pixel)
    for (Image &page : images) good = good && GlyphToLuminance(page);
  if (!good || !f.ok()) {
    del();
    return false;
  }
  rebuildTables();
  return true;
}

Bool Font::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

void Font::mustLoad(const Str &name) {
  if (!load(name))
    ErrorExit(LanguageText(Str("Can't load font \"") + name + "\"", LANG_POLISH, Str(u"Nie można wczytać czcionki \"") + name + "\""));
}

Bool Font::save(File &f) const {
  f.putUInt(FontMagic).putByte(Byte(FontVersion)).putByte(sub_pixel).putByte(height);
  f.put(padding);
  f.putVarUInt(UInt(images.elms()));
  for (const Image &page : images)
    if (!page.saveData(f)) return false;
  f.putVarUInt(UInt(glyphs.elms()));
  for (const FontGlyph &g : glyphs) {
    f.put(g.chr);
    f.putByte(g.image).putByte(g.offset_y).putByte(g.width).putByte(g.height).putByte(g.width_padded).putByte(g.height_padded);
    f.put(g.left), f.put(g.right);
    f.putPacked(g.tex_rect.min.x, g.tex_rect.min.y, g.tex_rect.max.x, g.tex_rect.max.y);
  }
  return f.ok();
}

Bool Font::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
