#pragma once
// TextStyle: how text looks (font, colours, shadow and shade strength, alignment, size and
// spacing) and the one-line drawing with it (TextDraw.cpp). Every text the engine draws goes
// through a style; widgets hold counted references into the "Text Style" cache
// (gui/TextStylePtr.h), and DrawText uses the GUI skin's default style.
//
// The font in effect is the style's font, else the GUI skin's font; with neither nothing is
// drawn and every width is 0. A style holds one counted reference to its font; edit_state is not
// owned (the editing widget keeps it valid while it draws).
//
// Files "TXDS" (TextStyleFile.cpp): version 4 written, 0 to 4 read; the font is named relative
// to the style file's folder. A failed load resets the style (to the skin's default style, or the
// defaults) and answers false; a font that cannot be loaded stops the program (the cache's "Can't
// load Font" message). save by name writes a sibling "name@new" and renames it over the target
// only when all of it was written.
//
// Main thread only.
#include "geometry/Rect.h"
#include "gui/FontPtr.h"
#include "gui/TextSplit.h"
#include "string/Str.h"
#include "string/Str8.h"
#include "math/Color.h"
#include "math/Vec2.h"

namespace XN {
class File;
struct TextCode;

enum SPACING_MODE : Int {
  SPACING_FIXED,   // every character advances char_gap x size.x, its glyph centred in that cell
  SPACING_WIDTH,   // glyph width plus char_gap x size.x
  SPACING_KERNED,  // glyph width less the kerning with the next character, plus char_gap x size.x
};

// The cursor and selection of an edited text (owned by the editing widget).
struct TextEditState {
  Bool overwrite = false;  // the block cursor instead of the bar
  Int cursor = 0;          // character index of the cursor
  Int anchor = -1;         // the selection's other end, -1 for none
};

class TextStyle {
 public:
  Int spacing_mode = SPACING_KERNED;
  Bool snap_to_pixels = true;     // snap the line start and every glyph to pixels; not saved
  Byte shadow = 255;              // "FontShadow" as 0..1
  Byte shade = 230;               // "FontShade" as 0..1
  Color color{255, 255, 255, 255};
  Color selection_color{51, 153, 255, 64};
  Vec2 alignment{0, 0};           // around the drawing point, each -1..1
  Vec2 size{0.08f, 0.08f};        // glyph cell in screen units: x scales widths, y is the line height
  Flt char_gap = 0.06f;           // extra advance as a fraction of size.x (fixed spacing: the whole advance)
  Flt line_height = 1;            // distance between lines in size.y
  TextEditState *edit_state = nullptr;
  FontPtr font;

  // reset (false).
  TextStyle();

  // With a GUI skin that holds the style asked (its text_style for text_record false; its text
  // record's style for true) every field and the font are copied from it; otherwise every field
  // gets its default and the font none.
  TextStyle &reset(Bool text_record);
  // Only shadow, shade, color and selection_color from the same source (or their defaults).
  TextStyle &resetColors(Bool text_record);
  TextStyle &setFont(const FontPtr &f) {
    font = f;
    return *this;
  }
  // font, else the GUI skin's font, else null.
  Font *getFont() const;
  // size becomes the screen size of h x h pixels for a font of pixel height h (nothing without a
  // font).
  TextStyle &sizeFromFont();
  // Where a line drawn at y has its top: y + size.y (alignment.y + 1) / 2 + the font's top
  // padding in screen units; y itself without a font.
  Flt lineTop(Flt y) const;

  // Width in screen units of the first count characters (count < 0 or beyond the text: all of
  // them) as drawing advances: the font's text width times size.x / height plus the gaps between
  // characters (in fixed spacing every character is the gap alone). 0 without a font or text.
  Flt textWidth(CChar8 *text8, CChar *text, Int count) const;
  Flt textWidth(CChar8 *text, Int count = -1) const { return textWidth(text, nullptr, count); }
  Flt textWidth(CChar *text, Int count = -1) const { return textWidth(nullptr, text, count); }
  Flt textWidth(const Str8 &text, Int count = -1) const { return textWidth(text, nullptr, count); }
  Flt textWidth(const Str &text, Int count = -1) const { return textWidth(nullptr, text, count); }
  // The index of the character at distance x from the text's start (TextMeasure.cpp): the first
  // i whose width w (the font's width of character i with its successor in the spacing mode, its
  // plain width in fixed spacing, times size.x / height) holds what is left of x (x <= w, or
  // x <= w / 2 with round), x losing the gap and (unless fixed) w at each character passed; the
  // text's length when x is beyond it. 0 for a null or empty text or without a font.
  Int textPos(CChar8 *text, Flt x, Bool round) const;
  Int textPos(CChar *text, Flt x, Bool round) const;
  // The number of lines SplitText makes of text (gui/TextSplit.h) and, when max_width is given,
  // the widest line's textWidth (0 for no lines).
  Int lineCount(CChar8 *text, Flt width, Int wrap, Flt *max_width = nullptr) const;
  Int lineCount(CChar *text, Flt width, Int wrap, Flt *max_width = nullptr) const;

  // Draws one line at (x, y): the 8-bit text when text8 is not null, else text; count -1 up to
  // the terminator, else at most count characters; codes (may be null) change colour and shadow
  // along the line; offset is the line's first character in the whole edited text (for the
  // cursor and selection of edit_state). Never changes the style.
  void drawLine(Flt x, Flt y, CChar8 *text8, CChar *text, Int count, const TextCode *codes, Int code_count, Int offset) const;
  void draw(Flt x, Flt y, CChar8 *text) const { drawLine(x, y, text, nullptr, -1, nullptr, 0, 0); }
  void draw(Flt x, Flt y, CChar *text) const { drawLine(x, y, nullptr, text, -1, nullptr, 0, 0); }
  // Split lines in a rectangle (TextRect.cpp), line i (of n) drawn with drawLine at
  // x = rect.min.x + width (0.5 - alignment.x / 2) and y - i line_height size.y, where
  // b = rect.min.y + (n - 1) line_height size.y and y = b + (rect.max.y - b) (0.5 - alignment.y / 2):
  // the first line on top, the block placed in the rectangle by the alignment.
  void drawLines(const Rect &rect, const Memc<TextSplit8> &lines, const TextCode *codes = nullptr, Int code_count = 0) const;
  void drawLines(const Rect &rect, const Memc<TextSplit> &lines, const TextCode *codes = nullptr, Int code_count = 0) const;
  // text split at the rectangle's width with wrap into a list shared by every call (its lines
  // live until the next call), then drawLines; nothing for a null or empty text.
  void drawRect(const Rect &rect, CChar8 *text, Int wrap, const TextCode *codes = nullptr, Int code_count = 0) const;
  void drawRect(const Rect &rect, CChar *text, Int wrap, const TextCode *codes = nullptr, Int code_count = 0) const;

  Bool load(File &f, const Str &path);
  Bool load(const Str &name);
  Bool save(File &f, const Str &path) const;
  Bool save(const Str &name) const;
  // load; stops the program with "Can't load Text Style \"name\"" (in Polish for a Polish user)
  // when it fails.
  void mustLoad(const Str &name);

 private:
  struct DefaultsTag {};
  explicit TextStyle(DefaultsTag) {}  // the member initialisers alone: the built-in defaults
  static const TextStyle &defaults();
};

// The style of the GUI skin that reset (text_record) copies; null when there is none.
const TextStyle *SkinTextStyle(Bool text_record);
}  // namespace XN
