// Text in rectangles: split lines placed by the style's alignment, each drawn as one line.
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextDraw.h"
#include "gui/TextMarkup.h"
#include "gui/TextStyle.h"

namespace XN {
namespace {
// The lines of the latest rectangle draw, reused so that drawing allocates only when a text has
// more lines than any before it.
Memc<TextSplit8> RectLines8;
Memc<TextSplit> RectLines;

template <typename C>
void DrawLinesOf(const TextStyle &style, const Rect &rect, const Memc<SplitLine<C>> &lines, const TextCode *codes, Int code_count) {
  const Int n = lines.elms();
  const Flt h = style.line_height * style.size.y;
  // alignment.x of -1, 0 or 1 gives the right edge, the middle or the left edge.
  const Flt x = rect.min.x + (rect.max.x - rect.min.x) * (0.5f - style.alignment.x * 0.5f);
  // b is the first line's y when the last line sits on rect.min.y. With a rectangle from 0 to 1,
  // three lines and h 0.1, b is 0.2; alignment.y 0 then gives lines at 0.6, 0.5 and 0.4. Nothing
  // is clamped, so a tall block passes the edges.
  const Flt b = rect.min.y + (n - 1) * h, y = b + (rect.max.y - b) * (0.5f - style.alignment.y * 0.5f);
  for (Int i = 0; i < n; i++) {
    const SplitLine<C> &line = lines[i];
    // drawLine takes the 16-bit text when the 8-bit pointer is null. The choice is made at compile
    // time because line.text fits just one of the two parameters.
    if constexpr (sizeof(C) == 1)
      style.drawLine(x, y - i * h, line.text, nullptr, line.length, codes, code_count, line.offset);
    else
      style.drawLine(x, y - i * h, nullptr, line.text, line.length, codes, code_count, line.offset);
  }
}

template <typename C>
void DrawRectOf(const TextStyle &style, Memc<SplitLine<C>> &lines, const Rect &rect, const C *text, Int wrap, const TextCode *codes, Int code_count) {
  if (!text || !*text) return;
  SplitText(lines, text, style, rect.max.x - rect.min.x, wrap);
  style.drawLines(rect, lines, codes, code_count);
}

const TextStyle *SkinStyle() { return GUI.skin ? GUI.skin->text_style.get() : nullptr; }
}  // namespace

void TextStyle::drawLines(const Rect &rect, const Memc<TextSplit8> &lines, const TextCode *codes, Int code_count) const {
  DrawLinesOf(*this, rect, lines, codes, code_count);
}
void TextStyle::drawLines(const Rect &rect, const Memc<TextSplit> &lines, const TextCode *codes, Int code_count) const {
  DrawLinesOf(*this, rect, lines, codes, code_count);
}
void TextStyle::drawRect(const Rect &rect, CChar8 *text, Int wrap, const TextCode *codes, Int code_count) const {
  // Each character width has its own list, so an 8-bit draw leaves the 16-bit lines alone.
  DrawRectOf(*this, RectLines8, rect, text, wrap, codes, code_count);
}
void TextStyle::drawRect(const Rect &rect, CChar *text, Int wrap, const TextCode *codes, Int code_count) const {
  DrawRectOf(*this, RectLines, rect, text, wrap, codes, code_count);
}

void DrawTextRectBuffersFree() {
  // The lists are static and keep their room between draws until this call.
  RectLines8.del();
  RectLines.del();
}

void DrawTextRect(const Rect &rect, CChar8 *text, Int wrap) {
  if (const TextStyle *style = SkinStyle()) style->drawRect(rect, text, wrap);
}
void DrawTextRect(const Rect &rect, CChar *text, Int wrap) {
  if (const TextStyle *style = SkinStyle()) style->drawRect(rect, text, wrap);
}

void CodedText::draw(const Rect &rect, Int wrap) const {
  if (const TextStyle *style = SkinStyle()) draw(*style, rect, wrap);
}
// The codes point into this text, so the member itself is passed on, not a copy.
void CodedText::draw(const TextStyle &style, const Rect &rect, Int wrap) const { style.drawRect(rect, text, wrap, codes.data(), codes.elms()); }
}  // namespace XN
