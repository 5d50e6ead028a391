// Hit positions and line counts of a text style: the advance rules of text drawing, read back.
#include <algorithm>

#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "memory/Memt.h"
#include "string/CharTables.h"

namespace XN {
namespace {
template <typename C> Char Widened(C c) {
  if constexpr (sizeof(C) == 1) return Char8ToChar[Byte(c)];
  else return c;
}

template <typename C> Int TextPosOf(const TextStyle &style, const C *text, Flt x, Bool round) {
  const Font *f = style.getFont();
  if (!text || !*text || !f || !f->height) return 0;
  CharTablesCheck();
  const Int mode = style.spacing_mode;
  const Bool fixed = mode == SPACING_FIXED, plain = fixed || mode == SPACING_WIDTH;
  const Flt sx = style.size.x / f->height, g = style.char_gap * style.size.x;
  // Font::charWidth of each character with its successor (the spacing mode as the count, 1 in
  // fixed spacing), the glyphs carried from one character to the next.
  Char c = Widened(text[0]);
  Int glyph = f->glyphIndex(c);
  for (Int i = 0;; i++) {
    const Char c_next = text[i + 1] ? Widened(text[i + 1]) : Char(0);
    const Int glyph_next = c_next ? f->glyphIndex(c_next) : -1;
    const Int pixels = glyph < 0 ? 0 : plain ? f->glyphs.data()[glyph].width : mode == SPACING_KERNED ? f->pairWidth(glyph, glyph_next, c, c_next) : 0;
    const Flt w = sx * pixels;
    if (x <= (round ? w / 2 : w)) return i;
    x -= fixed ? g : g + w;
    if (!c_next) return i + 1;
    c = c_next, glyph = glyph_next;
  }
}

template <typename C> Int LineCountOf(const TextStyle &style, const C *text, Flt width, Int wrap, Flt *max_width) {
  // Inline room for as many lines as 64 KB of 12-byte records held.
  Memt<TextLine<C>, 5461 * sizeof(TextLine<C>)> lines;
  SplitText(lines, text, style, width, wrap);
  if (max_width) {
    *max_width = 0;
    for (Int i = 0; i < lines.elms(); i++) *max_width = std::max(*max_width, style.textWidth(lines[i].text, lines[i].length));
  }
  return lines.elms();
}
}  // namespace

Int TextStyle::textPos(CChar8 *text, Flt x, Bool round) const { return TextPosOf(*this, text, x, round); }
Int TextStyle::textPos(CChar *text, Flt x, Bool round) const { return TextPosOf(*this, text, x, round); }
Int TextStyle::lineCount(CChar8 *text, Flt width, Int wrap, Flt *max_width) const { return LineCountOf(*this, text, width, wrap, max_width); }
Int TextStyle::lineCount(CChar *text, Flt width, Int wrap, Flt *max_width) const { return LineCountOf(*this, text, width, wrap, max_width); }
}  // namespace XN
