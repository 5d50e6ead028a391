/*
 * Measures characters and text, and keeps two lookup tables in step with the glyph records. Widths
 * are found through glyphIndex, with 8-bit text converted to 16-bit characters first, and pairs
 * are kerned by pairWidth through FontInkGap. rebuildTables derives both tables from glyphs, so it
 * must follow any change to the records' order or characters, as in a permanent replace; a
 * temporary replace edits the tables alone and lasts until the next rebuild.
 */
#include "gui/Font.h"

#include <emmintrin.h>

#include <cstring>

#include "string/Accents.h"
#include "string/CharHelpers.h"

namespace XN {
Int FontInkGap(const FontGlyph &a, const FontGlyph &b) {
  const __m128i none = _mm_set1_epi8(char(255)), zero = _mm_setzero_si128();
  __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(a.right)), l = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(b.left));
  __m128i empty = _mm_unpacklo_epi8(_mm_or_si128(_mm_cmpeq_epi8(r, none), _mm_cmpeq_epi8(l, none)), zero);  // 0x00FF where either is empty
  __m128i gap = _mm_add_epi16(_mm_unpacklo_epi8(r, zero), _mm_unpacklo_epi8(l, zero));
  gap = _mm_or_si128(_mm_andnot_si128(empty, gap), _mm_and_si128(empty, _mm_set1_epi16(510)));
  // Three folds swap 64-bit halves, 32-bit pairs and then neighbouring 16-bit lanes, so the
  // smallest of the eight sums ends in the lowest lane.
  gap = _mm_min_epi16(gap, _mm_shuffle_epi32(gap, 0x4E));
  gap = _mm_min_epi16(gap, _mm_shuffle_epi32(gap, 0xB1));
  gap = _mm_min_epi16(gap, _mm_shufflelo_epi16(gap, 0xB1));
  return _mm_cvtsi128_si32(gap) & 0xFFFF;
}

namespace {
template <typename C> Int TextWidthOf(const Font &font, Int mode, const C *text, Int length) {
  if (!mode || !text || !length) return 0;
  Int sum = 0;
  // mode doubles as charWidth's count, so 1 adds plain widths and 2 kerned ones. With length 2 on
  // "AVA", the first A is kerned against V, and V adds its plain width because the second A lies
  // outside the measured run.
  for (Int i = 0; text[i] && (length < 0 || i < length); i++)
    sum += (length > 0 && i == length - 1) ? font.charWidth(text[i]) : font.charWidth(text + i, mode);
  return sum;
}
}  // namespace

Font::Font() {
  // Zero would be a valid glyph index, but while glyphs is empty glyphIndex finds it not below the
  // count and answers -1.
  std::memset(char8_to_glyph, 0, sizeof(char8_to_glyph));
  std::memset(char_to_glyph, 0, sizeof(char_to_glyph));
}

Font &Font::del() {
  glyphs.del();
  images.del();
  sub_pixel = height = 0;
  std::memset(padding, 0, sizeof(padding));
  std::memset(char8_to_glyph, 0, sizeof(char8_to_glyph));
  std::memset(char_to_glyph, 0, sizeof(char_to_glyph));
  return *this;
}

Int Font::charWidth(Char8 c) const { return charWidth(Char8To16(c)); }
Int Font::charWidth(Char c) const {
  Int g = glyphIndex(c);
  return g >= 0 ? glyphs[g].width : 0;
}

Int Font::charWidth(CChar8 *text, Int count) const {
  if (!text) return 0;
  CharTablesCheck();
  Char pair[2] = {Char8ToChar[Byte(text[0])], count == 2 && text[0] ? Char8ToChar[Byte(text[1])] : Char(0)};
  return charWidth(pair, count);
}

Int Font::charWidth(CChar *text, Int count) const {
  if (!text || (count != 1 && count != 2)) return 0;
  Int a = glyphIndex(text[0]);
  if (count == 1 || a < 0) return a >= 0 ? glyphs[a].width : 0;
  return pairWidth(a, text[0] ? glyphIndex(text[1]) : -1, text[0], text[1]);
}


Int Font::textWidth(Int mode, CChar8 *text, Int length) const { return TextWidthOf(*this, mode, text, length); }
Int Font::textWidth(Int mode, CChar *text, Int length) const { return TextWidthOf(*this, mode, text, length); }

void Font::rebuildTables() {
  CharTablesCheck();
  std::memset(char8_to_glyph, 0xFF, sizeof(char8_to_glyph));
  std::memset(char_to_glyph, 0xFF, sizeof(char_to_glyph));
  // Runs backwards so that the first glyph of a repeated character is written last and stays.
  for (Int i = glyphs.elms() - 1; i >= 0; i--) {
    Char c = glyphs[i].chr;
    if (!c) continue;
    char_to_glyph[c] = UShort(i);
    Char8 c8 = CharToChar8[c];
    // A character whose 8-bit form converts back to a different character must not claim that
    // character's slot.
    if (c8 && Char8ToChar[Byte(c8)] == c) char8_to_glyph[Byte(c8)] = UShort(i);
  }
  UShort fallback = FontNoGlyph;
  for (Char8 c : {'?', '*', '#', '.'})
    if (char8_to_glyph[Byte(c)] != FontNoGlyph) {
      fallback = char8_to_glyph[Byte(c)];
      break;
    }
  if (fallback == FontNoGlyph) return;
  // Entry 0 stays without a glyph, so the last character before a terminator gets its plain width
  // instead of being kerned against the fallback.
  for (Int i = 1; i < 256; i++)
    if (char8_to_glyph[i] == FontNoGlyph) char8_to_glyph[i] = fallback;
  for (Int i = 1; i < 65536; i++)
    if (char_to_glyph[i] == FontNoGlyph) char_to_glyph[i] = fallback;
}

void Font::replace(Char src, Char dest, Bool permanent) {
  if (!src || src == dest) return;
  Int e = -1, d = -1;
  for (Int i = 0; i < glyphs.elms(); i++) {
    if (e < 0 && glyphs[i].chr == src) e = i;
    if (d < 0 && glyphs[i].chr == dest) d = i;
  }
  if (!permanent) {
    UShort to = d >= 0 ? UShort(d) : FontNoGlyph;
    char_to_glyph[src] = to;
    CharTablesCheck();
    Char8 c8 = CharToChar8[src];
    if (c8 && Char8ToChar[Byte(c8)] == src) char8_to_glyph[Byte(c8)] = to;
    return;
  }
  if (dest && d >= 0) {
    FontGlyph copy = glyphs[d];
    copy.chr = src;
    if (e < 0) e = glyphs.addNum(1);
    glyphs[e] = copy;
  } else {
    if (e < 0) return;
    // Closing the gap keeps the order but lowers the index of every later glyph, which is why both
    // tables are rebuilt below.
    for (Int i = e; i + 1 < glyphs.elms(); i++) glyphs[i] = glyphs[i + 1];
    glyphs.setNum(glyphs.elms() - 1);
  }
  rebuildTables();
}

void Font::removeAccents(Bool permanent) {
  // Where the font lacks the base letter, a permanent call removes the accented glyph and a
  // temporary one leaves the character without a glyph.
  for (Int i = Elms(AccentTable) - 1; i >= 0; i--)
    replace(AccentTable[i].accented, Char8To16(AccentTable[i].base), permanent);
}

Bool Font::imageType(Int type) {
  if (sub_pixel && type != IMAGE_B8G8R8A8 && type != IMAGE_R8G8B8A8 && type != IMAGE_BC2 && type != IMAGE_BC3 &&
      type != IMAGE_ETC2_A8 && type != IMAGE_BC7)
    return false;
  Bool changed = false;
  for (Image &page : images) {
    Int w = page.size().x, h = page.size().y, mips;
    if (type == IMAGE_PVRTC2 || type == IMAGE_PVRTC4) {
      // A 600 by 300 page gets side 1024, the first power of two not below either dimension.
      Int side = 1;
      while (side < w || side < h) side *= 2;
      w = h = side;
      mips = 1;
    } else {
      mips = page.mipMaps() == 1 ? 1 : TotalMipMaps(w, h, 1, type);
    }
    if (page.type() == type && page.size().x == w && page.size().y == h && page.mipMaps() == mips) continue;
    if (page.copyTry(page, w, h, 1, type, -1, mips, FILTER_DEFAULT, true)) changed = true;
  }
  return changed;
}

Long Font::memUsage() const {
  Long sum = 0;
  for (const Image &page : images) sum += page.memUsage();
  return sum;
}
}  // namespace XN
