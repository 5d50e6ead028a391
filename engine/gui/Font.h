#pragma once
// Font: pre-rendered glyphs packed into texture pages, with per-glyph metrics and a small ink
// profile of each glyph's left and right side that drives automatic kerning. Fonts are loaded
// from the engine's "FONT" file (FontFile.cpp) and kept in the "Font" cache (gui/FontPtr.h);
// text styles (gui/TextStyle.h) measure and draw with them. A font only answers which glyph
// draws a character, how wide it is and where it lies in which page.
//
// Ownership: a font owns its glyph records and pages. Threads: loaded and used on the main
// thread; the cache takes its own lock.
//
// Failure: load leaves the font empty (as constructed) and answers false for a wrong magic, a
// version above 5, a count the bytes left cannot hold, a page that fails to read, a glyph other
// than the space's whose page index is at or above the page count or whose height is 0, or a
// short file. save by name
// writes a sibling "name@new" and renames it over the target only when all of it was written.
#include "geometry/Rect.h"
#include "image/Image.h"
#include "memory/Mems.h"
#include "string/CharTables.h"

namespace XN {
class File;
struct FontCreateParams;

// One glyph: 40 bytes, the same in memory and in the version-5 file.
struct FontGlyph {
  UShort chr;           // the 16-bit character
  Byte image;           // index of its page
  Byte offset_y;        // pixels from the top of the text line to the top of its ink
  Byte width;           // advance (ink) width in pixels
  Byte height;          // ink height in pixels
  Byte width_padded;    // min(255, width + padding left + right)
  Byte height_padded;   // min(255, height + padding top + bottom)
  Byte left[8];         // per horizontal band: pixels from the image's left edge to the first ink, 255 none
  Byte right[8];        // the same from the right edge
  Rect tex_rect;        // in the page, 0..1: min x, min y, max x, max y
};
static_assert(sizeof(FontGlyph) == 40 && offsetof(FontGlyph, left) == 8 && offsetof(FontGlyph, right) == 16 &&
              offsetof(FontGlyph, tex_rect) == 24);

// The kerning gap of glyph a followed by glyph b: the smallest sum of a's right and b's left
// over the bands where both have ink (eight bands at once in a vector register), 510 when no
// band has ink on both sides.
Int FontInkGap(const FontGlyph &a, const FontGlyph &b);

// The glyph-table value of a character without a glyph.
constexpr UShort FontNoGlyph = 0xFFFF;

class Font {
 public:
  Byte sub_pixel = 0;         // pages hold coloured glyphs in R8G8B8A8 (else luminance and alpha)
  Byte height = 0;            // the font's pixel size
  Byte padding[4] = {};       // shadow room around every glyph image: left, top, right, bottom
  UShort char8_to_glyph[256];   // glyph of each 8-bit character; FontNoGlyph or beyond the count: none
  UShort char_to_glyph[65536];  // glyph of each 16-bit character, the same convention
  Mems<FontGlyph> glyphs;
  Mems<Image> images;         // the pages: coverage in luminance (or RGB), the shadow in alpha

  Font();
  virtual ~Font() = default;
  Font(const Font &) = delete;
  Font &operator=(const Font &) = delete;

  // Frees glyphs and pages and clears every field (tables zero-filled).
  Font &del();

  // "FONT" versions 0 to 5 (FontFile.cpp). load (name) reads through the engine File (archives,
  // then the disk); a file that cannot be opened empties the font and answers false. save (File)
  // writes version 5: false as soon as a page fails, else the file's ok flag.
  Bool load(File &f);
  Bool load(const Str &name);
  Bool save(File &f) const;
  Bool save(const Str &name) const;
  // load; stops the program with "Can't load font \"name\"" (in Polish for a Polish user) when
  // it fails.
  void mustLoad(const Str &name);

  // The table entry when it is below the glyph count, else -1.
  Int glyphIndex(Char8 c) const { return char8_to_glyph[Byte(c)] < glyphs.elms() ? char8_to_glyph[Byte(c)] : -1; }
  Int glyphIndex(Char c) const { return char_to_glyph[c] < glyphs.elms() ? char_to_glyph[c] : -1; }
  Bool hasChar(Char8 c) const { return glyphIndex(c) >= 0; }
  Bool hasChar(Char c) const { return glyphIndex(c) >= 0; }

  // The glyph's width, 0 without a glyph.
  Int charWidth(Char8 c) const;
  Int charWidth(Char c) const;
  // count 1: charWidth (text[0]); count 2: the width of text[0] followed by text[1], less the
  // kerning of their ink profiles (half of it, toward zero, when either is a character up to
  // U+007F that is not a letter, or '_'); 0 for any other count or without a glyph for text[0];
  // text[0]'s width when text[1] has none.
  Int charWidth(CChar8 *text, Int count) const;
  Int charWidth(CChar *text, Int count) const;
  // charWidth of the pair (a, b) from their glyph indices (-1: none), for callers that looked
  // the glyphs up already (inline: text drawing calls it for every character).
  Int pairWidth(Int a, Int b, Char ca, Char cb) const {
    if (a < 0) return 0;
    const FontGlyph &ga = glyphs.data()[a];
    if (b < 0) return ga.width;
    const FontGlyph &gb = glyphs.data()[b];
    const Int k = FontInkGap(ga, gb);
    if (k == 510) return ga.width;
    // A character up to U+007F that is not a letter, or '_', takes only half.
    Bool half = (ca <= 0x7F && (CharFlagTable[ca] & CHAR_HALF_KERN)) || (cb <= 0x7F && (CharFlagTable[cb] & CHAR_HALF_KERN));
    return ga.width - (half ? k / 2 : k);
  }
  // Pixels of text in spacing mode (0: 0; 1: glyph widths; 2: kerned widths). length < 0: every
  // character up to the terminator, each with its successor; length > 0: the first length - 1
  // characters so, then the plain width of the length-th, stopping early at a terminator;
  // length 0: 0.
  Int textWidth(Int mode, CChar8 *text, Int length) const;
  Int textWidth(Int mode, CChar *text, Int length) const;

  // Makes src draw as dest; nothing when src is 0 or equals dest. Not permanent: the lookups of
  // src are pointed at dest's glyph (FontNoGlyph when dest has none) without rebuilding the
  // tables. Permanent: dest's record is copied under the character src (into src's record, or
  // appended) when dest is not 0 and has a glyph; otherwise src's record is removed (if any);
  // then the tables are rebuilt.
  virtual void replace(Char src, Char dest, Bool permanent);
  // Draws every accented letter of AccentTable with its base letter's glyph: replace for each
  // row, from the last row to the first.
  void removeAccents(Bool permanent);

  // Renders an installed font (gui/FontCreate.h, FontCreate.cpp): true when the font is
  // complete, false leaves it cleared.
  Bool create(const FontCreateParams &params);

  // Converts every page to type (IMAGE_TYPE): PVRTC pages become square powers of two with one
  // level; other pages keep one level when they had one, else get the full chain. A sub-pixel
  // font accepts only B8G8R8A8, R8G8B8A8, BC2, BC3, ETC2_A8 and BC7 (false for others). True
  // when any page changed; a page whose conversion fails is left as it was.
  Bool imageType(Int type);
  // The pages' memory use.
  Long memUsage() const;

  // Fills both tables from the glyphs (the first glyph of a repeated character wins, character
  // 0 never maps) and points every unmapped entry but 0 at the first of the glyphs of "?", "*",
  // "#" and "." that exists.
  void rebuildTables();
};
}  // namespace XN
