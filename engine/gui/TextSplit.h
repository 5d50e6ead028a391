#pragma once
// Splitting a text into the lines a text style draws it in (TextSplit.cpp): at every "\n", and
// with a wrap mode also where the next word (or character) would pass a width. Widths are the
// style's own measures (TextStyle::textPos), so split lines and drawn lines agree.
//
// A line points into the split text: it is valid while that text is unchanged and alive. Pure
// functions on the caller's objects; main thread only while they read the GUI skin's font (a
// style without a font of its own).
#include "memory/Memp.h"

namespace XN {
class TextStyle;

enum WRAP_MODE : Int {
  WRAP_NONE,         // lines end only at "\n" (as does any value outside 1..3)
  WRAP_WORDS,        // break at spaces; a word longer than the width stays whole and overflows
  WRAP_WORDS_SPLIT,  // break at spaces; a word longer than the width is split
  WRAP_CHARS,        // break after the last character that fits, spaces not preferred
};

// One line of a split text, of 8-bit (TextSplit8) or 16-bit (TextSplit) characters.
template <typename C> struct SplitLine {
  const C *text;  // where the line starts
  Int length;     // characters; -1: up to the end of the text
  Int offset;     // index of the line's first character in the whole text
};
using TextSplit8 = SplitLine<Char8>;
using TextSplit = SplitLine<Char>;

// Clears lines and fills them with the lines of text (nothing for a null or empty text). Without
// a wrap mode the last line has length -1; with one, a line breaks at the last space before the
// width + 0.000035 is passed (the space itself skipped), or, without such a space, after the word
// (WRAP_WORDS) or after the characters that fit, at least one (the other two). A text that ends
// in "\n" ends with an empty line.
void SplitText(Memp<TextSplit8> lines, CChar8 *text, const TextStyle &style, Flt width, Int wrap);
void SplitText(Memp<TextSplit> lines, CChar *text, const TextStyle &style, Flt width, Int wrap);
}  // namespace XN
