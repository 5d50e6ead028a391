#include "gui/TextSplit.h"

#include <algorithm>

#include "gui/TextAdvance.h"

namespace XN {
namespace {
template <typename C> Bool EndsLine(C c) { return !c || c == '\n'; }

// The lines of a text wrapped in mode (1..3) at width, asked for in order. One pass over a line
// finds the first character that does not fit (TextStyle::textPos), the line's end and its last
// space. Each character is measured once: the widths of the last 64 measured are kept, so what
// a line measured past its break is not measured again for the next line; a line starting
// further ahead starts a new walk there (widths do not depend on where a walk starts).
template <typename C> class LineWrapper {
 public:
  LineWrapper(const TextStyle &style, const C *text, Flt width, Int mode)
      : style_(style), text_(text), width_(width), mode_(mode), measured_(walk_.start(style, text)) {}

  // The length of the line starting at text[begin].
  Int lineLength(Int begin) {
    const C *p = text_ + begin;
    const Bool spaces = mode_ != WRAP_CHARS;  // breaks prefer spaces
    Int space = -1, fit = 0;
    Flt x = width_;
    if (!measured_) {  // nothing fits
      if (EndsLine(p[0])) return 0;
      if (spaces && p[0] == ' ') space = 0;
      return lineBreak(p, space, 0);
    }
    // The widths kept from the line before, then the walk onwards.
    for (const Int first = std::max(first_, end_ - Kept); begin + fit < end_ && begin + fit >= first; fit++) {
      if (EndsLine(p[fit])) return fit;  // the rest of the line fits
      if (spaces && p[fit] == ' ') space = fit;
      const Flt w = kept_[(begin + fit) & (Kept - 1)];
      if (x <= w) return lineBreak(p, space, fit);
      x -= walk_.pen(w);
    }
    TextAdvance<C> walk = walk_;  // a local copy the loop keeps in registers
    Int end = end_;
    if (begin + fit != end) walk.start(style_, p + fit), first_ = end = begin + fit;
    for (;; fit++) {
      if (EndsLine(p[fit])) break;  // the rest of the line fits
      if (spaces && p[fit] == ' ') space = fit;
      const Flt w = walk.width();
      kept_[end & (Kept - 1)] = w;
      end++;
      walk.next();  // at the last character it stays: nothing after it is asked for
      if (x <= w) break;
      x -= walk.pen(w);
    }
    walk_ = walk, end_ = end;
    return EndsLine(p[fit]) ? fit : lineBreak(p, space, fit);
  }

 private:
  // Where a line breaks whose character fit does not fit, space the position of its last space
  // (-1: none).
  Int lineBreak(const C *p, Int space, Int fit) const {
    if (space >= 0) return space;
    if (mode_ != WRAP_WORDS) return std::max(fit, 1);
    Int e = fit + 1;
    while (!EndsLine(p[e]) && p[e] != ' ') e++;  // the word runs on
    return e;
  }

  static constexpr Int Kept = 64;
  const TextStyle &style_;
  const C *text_;
  Flt width_;
  Int mode_;
  TextAdvance<C> walk_;  // stands on end_
  Bool measured_;        // false for a style that measures nothing (no font)
  Int first_ = 0, end_ = 0;  // kept_ holds the widths of characters from first_ (at most Kept back) to end_ - 1
  Flt kept_[Kept];
};

template <typename C> void SplitLines(Memp<SplitLine<C>> lines, const C *text, const TextStyle &style, Flt width, Int wrap) {
  lines.clear();
  if (!text || !*text) return;
  if (wrap < WRAP_WORDS || wrap > WRAP_CHARS) {
    SplitLine<C> *line = &lines.New();
    *line = {text, -1, 0};
    for (const C *p = text; *p; p++)
      if (*p == '\n') {
        line->length = Int(p - line->text);
        line = &lines.New();
        *line = {p + 1, -1, Int(p + 1 - text)};
      }
    return;
  }
  LineWrapper<C> wrapper(style, text, width + 0.000035f, wrap);
  for (const C *p = text;;) {
    const Int length = wrapper.lineLength(Int(p - text));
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
