#pragma once
// Inline text markup: "[color=RGB(A)]" or "[col=…]", "[shadow=S]" or "[shd=…]", their ends
// "[/color]" and "[/shadow]" (any tag starting "/col" or "/sh"), and "[nocode]" … "[/nocode]",
// between which other tags are kept as text. Tags are matched case-insensitively right after
// "["; a "[" that starts none of them is text; a tag without a closing "]" ends the parse and the
// rest of the source is dropped. Colours take 3, 4, 6 or 8 hexadecimal digits (r, g, b, a;
// single digits times 17, alpha 255 when absent), any other count gives white; shadows take 1
// (times 17) or 2 digits, none gives 255.
//
// A parsed text is plain text plus a list of TextCode records sorted by position, each carrying
// the whole state in effect from its character on. Codes point into their text: re-parse when
// the text changes. Pure functions on the caller's objects; any thread.
#include "math/Color.h"
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "string/Str.h"

namespace XN {
class TextStyle;
struct Rect;

// Modes: 0 inherited, 1 set by a tag, 2 restored by an end tag to an outer value, 3 the style's
// value (for nocode: 1 a literal section starts, 3 it ends or none is open).
struct TextCode {
  Byte shadow_mode, color_mode, nocode_mode;
  Byte shadow;  // in effect
  Color color;  // in effect
  CChar *pos;   // the character of the plain text from which this state applies
};

// Fills text and codes (both emptied first) from the marked-up src (null: empty).
void ParseMarkup(CChar *src, Str &text, Memp<TextCode> codes);
// The inverse: text with the codes written in front of the characters they apply from (and
// after the last character), colours as 8 upper-case hexadecimal digits, shadows as 2. Parsing
// the result gives the same text and states. Returns out.
Str &WriteMarkup(Str &out, const Str &text, const TextCode *codes, Int count);

// A plain text with its codes. Not copyable (the codes point into the text).
struct CodedText {
  Str text;
  Memc<TextCode> codes;

  CodedText() = default;
  CodedText(const CodedText &) = delete;
  CodedText &operator=(const CodedText &) = delete;
  // The text alone, no codes.
  CodedText &operator=(const Str &plain) {
    text = plain;
    codes.clear();
    return *this;
  }
  CodedText &set(CChar *markup) {
    ParseMarkup(markup, text, codes);
    return *this;
  }
  Str markup() const {
    Str out;
    return WriteMarkup(out, text, codes.data(), codes.elms());
  }
  CodedText &clear() {
    text.clear();
    codes.clear();
    return *this;
  }
  // The text with its codes in a rectangle (TextStyle::drawRect; gui/TextRect.cpp): with the GUI
  // skin's default text style (nothing without one), or with style. Main thread only.
  void draw(const Rect &rect, Int wrap) const;
  void draw(const TextStyle &style, const Rect &rect, Int wrap) const;
};
}  // namespace XN
