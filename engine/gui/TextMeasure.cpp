// Hit positions and line counts of a text style: the advance rules of text drawing, read back.
#include <algorithm>

#include "gui/TextAdvance.h"
#include "memory/Memt.h"

namespace XN {
namespace {
template <typename C> Int TextPosOf(const TextStyle &style, const C *text, Flt x, Bool round) {
  TextAdvance<C> walk;
  if (!walk.start(style, text)) return 0;
  for (;;) {
    const Flt w = walk.width();
    if (x <= (round ? w / 2 : w)) return walk.index();
    x -= walk.pen(w);
    if (!walk.next()) return walk.index() + 1;
  }
}

template <typename C> Int LineCountOf(const TextStyle &style, const C *text, Flt width, Int wrap, Flt *max_width) {
  // Inline room for as many lines as 64 KB of 12-byte records held.
  Memt<SplitLine<C>, 5461 * sizeof(SplitLine<C>)> lines;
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
