#include "gui/TextSplit.h"

#include <algorithm>

#include "gui/TextStyle.h"

namespace XN {
namespace {
template <typename C> Bool EndsLine(C c) { return !c || c == '\n'; }

// The length of the line starting at p when lines wrap in mode (1..3) at width.
template <typename C> Int WrappedLineLength(const C *p, const TextStyle &style, Flt width, Int mode) {
  const Int fit = style.textPos(p, width, false), limit = fit + 1;
  Int space = -1, e = 0;
  for (; e < limit; e++) {
    if (EndsLine(p[e])) return e;  // the rest of the line fits
    if (p[e] == ' ' && mode != WRAP_CHARS) space = e;
  }
  if (space >= 0) return space;
  if (mode != WRAP_WORDS) return std::max(fit, 1);
  for (e = limit; !EndsLine(p[e]) && p[e] != ' ';) e++;  // the word runs on
  return e;
}

template <typename C> void SplitLines(Memp<TextLine<C>> lines, const C *text, const TextStyle &style, Flt width, Int wrap) {
  lines.clear();
  if (!text || !*text) return;
  if (wrap < WRAP_WORDS || wrap > WRAP_CHARS) {
    TextLine<C> *line = &lines.New();
    *line = {text, -1, 0};
    for (const C *p = text; *p; p++)
      if (*p == '\n') {
        line->length = Int(p - line->text);
        line = &lines.New();
        *line = {p + 1, -1, Int(p + 1 - text)};
      }
    return;
  }
  const Flt available = width + 0.000035f;
  for (const C *p = text;;) {
    const Int length = WrappedLineLength(p, style, available, wrap);
    lines.New() = {p, length, Int(p - text)};
    p += length;
    if (!*p) return;
    if (*p == '\n' || *p == ' ') p++;
  }
}
}  // namespace

void SplitText(Memp<TextSplit8> lines, CChar8 *text, const TextStyle &style, Flt width, Int wrap) { SplitLines(lines, text, style, width, wrap); }
void SplitText(Memp<TextSplit> lines, CChar *text, const TextStyle &style, Flt width, Int wrap) { SplitLines(lines, text, style, width, wrap); }
}  // namespace XN
