#pragma once
// TextAdvance: the widths a text style gives a text's characters, walked one character at a
// time: the font's kerned pair width of each character with its successor (SPACING_KERNED),
// the glyph width (SPACING_WIDTH and SPACING_FIXED) or 0 (other modes), scaled by size.x / the
// font's height; a character without a glyph is 0 wide. The pen moves by the width plus the
// character gap (char_gap x size.x), in fixed spacing by the gap alone. The glyph of the next
// character is carried to the next step, so each character is looked up once. Hit testing
// (TextStyle::textPos) and line splitting (SplitText) walk with it, so their measures agree to
// the bit.
//
// It reads the text and the style's font (the GUI skin's for a style without one: main thread
// only) while it walks; both must stay unchanged and alive.
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "string/CharTables.h"

namespace XN {
template <typename C> class TextAdvance {
 public:
  // Starts at text[0]. False, nothing to walk, for a null or empty text, a style without a font
  // or a font of height 0.
  Bool start(const TextStyle &style, const C *text) {
    font_ = style.getFont();
    if (!text || !*text || !font_ || !font_->height) return false;
    CharTablesCheck();
    mode_ = style.spacing_mode;
    fixed_ = mode_ == SPACING_FIXED, plain_ = fixed_ || mode_ == SPACING_WIDTH;
    scale_ = style.size.x / font_->height, gap_ = style.char_gap * style.size.x;
    text_ = text, index_ = 0;
    c_ = Widened(text[0]), glyph_ = font_->glyphIndex(c_);
    lookAhead();
    return true;
  }
  // Index of the character the walk stands on.
  Int index() const { return index_; }
  // Its width.
  Flt width() const {
    const Int pixels = glyph_ < 0                 ? 0
                       : plain_                   ? font_->glyphs.data()[glyph_].width
                       : mode_ == SPACING_KERNED ? font_->pairWidth(glyph_, glyph_next_, c_, c_next_)
                                                  : 0;
    return scale_ * pixels;
  }
  // How far the pen moves over a character of width w.
  Flt pen(Flt w) const { return fixed_ ? gap_ : gap_ + w; }
  // Steps to the next character; false, staying, when this one is the text's last.
  Bool next() {
    if (!c_next_) return false;
    index_++;
    c_ = c_next_, glyph_ = glyph_next_;
    lookAhead();
    return true;
  }

 private:
  static Char Widened(C c) {
    if constexpr (sizeof(C) == 1) return Char8ToChar[Byte(c)];
    else return c;
  }
  void lookAhead() {
    c_next_ = text_[index_ + 1] ? Widened(text_[index_ + 1]) : Char(0);
    glyph_next_ = c_next_ ? font_->glyphIndex(c_next_) : -1;
  }

  const Font *font_ = nullptr;
  const C *text_ = nullptr;
  Int mode_ = 0, index_ = 0, glyph_ = -1, glyph_next_ = -1;
  Bool fixed_ = false, plain_ = false;
  Flt scale_ = 0, gap_ = 0;
  Char c_ = 0, c_next_ = 0;
};
}  // namespace XN
