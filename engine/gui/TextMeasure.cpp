// Hit positions and line counts of a text style: the advance rules of text drawing, read back.
#include <algorithm>

#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "memory/Memt.h"

namespace XN {
namespace {
template <typename C> Int TextPosOf(const TextStyle &style, const C *text, Flt x, Bool round) {
  const Font *f = style.getFont();
  if (!text || !*text || !f || !f->height) return 0;
  const Bool fixed = style.spacing_mode == SPACING_FIXED;
  const Flt sx = style.size.x / f->height, g = style.char_gap * style.size.x;
  for (Int i = 0;; i++) {
    const Flt w = sx * f->charWidth(text + i, fixed ? 1 : Int(style.spacing_mode));
    if (x <= (round ? w / 2 : w)) return i;
    x -= fixed ? g : g + w;
    if (!text[i + 1]) return i + 1;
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
