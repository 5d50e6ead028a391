#pragma once
// Text (the GUI object kind "Text", GO_TEXT): a static
// block of text on a GUI parent, a plain text with inline colour and shadow
// changes (TextCode, each pointing at a character of the text), drawn into the object's
// rectangle with a text style and a line-wrapping mode. It takes no input and never holds the
// keyboard focus.
//
// The style drawn with is text_style when set, else the text style of the skin's text record
// (its own skin, else the GUI's default skin), else none: then nothing is drawn.
//
// File form (after the GuiObj block), version 5 written, 0 to 5 read:
//   5: byte 5, byte auto_line, text (File string), style and skin (File::putNameOrID, relative
//      to the path), code count (var-uint), per code 12 bytes: shadow_mode, color_mode,
//      nocode_mode, shadow, colour (r, g, b, a), the character index (Int);
//   4: auto_line, text, style and one dropped string (32-bit length form), code count (Int),
//      codes as in 5;
//   3: as 4, each code: shadow_mode, 3 skipped, color_mode, 3 skipped, shadow, colour, index;
//      nocode_mode becomes 3;
//   2: as 4 without codes;
//   1, 0: no auto_line; text, style and a dropped string in the terminated UTF-16 (1) or 8-bit
//      (0) form.
// A load that fails (a version above 5, a short read, a code index outside the text or below
// the one before) leaves the object deleted. GUI thread only.
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"
#include "gui/TextMarkup.h"
#include "gui/TextStylePtr.h"

namespace XN {
class Text : public GuiObj {
 public:
  Byte auto_line = 0;  // wrap mode of drawing (WRAP_MODE)
  TextStylePtr text_style;
  GuiSkinPtr skin;
  Str text;
  Memc<TextCode> codes;  // ascending, pointing into text

  Text() = default;
  ~Text() override { Text::del(); }
  Text &operator=(const Text &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  Text &create(const Str &text, const TextStylePtr &style = TextStylePtr());
  Text &set(const Str &text);
  TextStyle *style() const;
  // The text and its codes from markup (ParseMarkup), and back.
  void code(const Str &markup);
  Str code() const;
  void clear();

  void del() override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
