/*
 * Lays out a block of text over a centred row of buttons and sizes the window to fit both. Create
 * and set fill the parts, then autoSize measures the text and captions and places everything, so
 * it has to run again after either changes. For modal use, testModal reports the text for a press
 * outside, and updateModal looks for exactly that object.
 */
#include "gui/Dialog.h"

#include <cmath>

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/TextSplit.h"
#include "gui/TextStyle.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
namespace {
constexpr Flt Margin = 0.03f, ButtonHeight = 0.06f, ButtonExtra = 0.12f, ButtonGap = 0.06f;
constexpr Flt Aspect = 2.5f, MinWrapLines = 17;

// How far a text block's width / height is from the preferred aspect.
Flt Badness(Flt aspect) { return aspect > Aspect ? aspect * (1 / Aspect) : Aspect / aspect; }
}  // namespace

Dialog &Dialog::create(const Str &title_text, const Str &body, const Memp<Str> &names, const TextStylePtr &style) {
  Window::create();
  return set(title_text, body, names, style);
}

Dialog &Dialog::set(const Str &title_text, const Str &body, const Memp<Str> &names, const TextStylePtr &style) {
  title = title_text;
  barVisible(title.length() > 0);
  text.create(body, style);
  text.auto_line = WRAP_WORDS_SPLIT;
  *this += text;
  buttons.del();
  for (Int i = 0; i < names.elms(); i++) *this += buttons.New().create(*names[i]);
  autoSize();
  return *this;
}

void Dialog::autoSize() {
  const Int n = buttons.elms();
  Flt row = n ? n * ButtonExtra + (n - 1) * ButtonGap : 0;
  for (Int i = 0; i < n; i++) row += buttons[i].textWidth(ButtonHeight);

  Flt e = 0, d = 0;
  const TextStyle *style = text.style();
  const Flt f = style ? style->size.y * style->line_height : 0;
  // Without text or a line height e and d stay 0, and the buttons and margins alone size the
  // window.
  if (text.text.length() && f) {
    const Flt widest = 2 * D.w - 2 * Margin;
    d = style->lineCount(text.text, widest, text.auto_line, &e) * f;
    if (e > MinWrapLines * f) {
      Flt badness = Badness(e / d);
      for (Int step = 0; step < 3; step++) {
        // Keeps the area e times d while moving to the preferred aspect: 2 by 0.2 has aspect 10,
        // so the width becomes sqrt(2.5 / 10) * 2 = 1, which calls for a height of 0.4.
        Flt width = std::sqrt(Aspect / (e / d)) * e;
        width = width < MinWrapLines * f ? MinWrapLines * f : width;
        width = width > widest ? widest : width;
        Flt e2 = 0;
        const Flt d2 = style->lineCount(text.text, width, text.auto_line, &e2) * f;
        const Flt b2 = d2 > 0 ? Badness(e2 / d2) : badness;
        // Wrapped lines can miss the aimed width, so a try that is no better ends the search and e
        // and d keep the best block.
        if (!(b2 < badness)) break;
        e = e2, d = d2, badness = b2;
      }
    }
  }
  const Flt g = (e > row ? e : row) + 2 * Margin, h = d + 3 * Margin + ButtonHeight;
  const Vec2 half = (Vec2(g, h) + paddingSize()) * 0.5f;
  rectSet(Rect(-half, half));
  // Children are placed from the top left corner with y growing upwards, hence the negative
  // heights.
  text.rectSet(Rect(Vec2(g / 2 - e / 2, -Margin - d), Vec2(g / 2 + e / 2, -Margin)));
  Flt x = (g - row) / 2;
  const Flt top = -Margin - d - Margin;
  for (Int i = 0; i < n; i++) {
    const Flt w = ButtonExtra + buttons[i].textWidth(ButtonHeight);
    buttons[i].rectSet(Rect(Vec2(x, top - ButtonHeight), Vec2(x + w, top)));
    x += w + ButtonGap;
  }
}

GuiObj *Dialog::testModal(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!visible) return nullptr;
  if (GuiObj *hit = Window::test(gpc, pos, mouse_wheel)) return hit;
  return &text;
}

void Dialog::updateModal(const GuiPC &gpc) {
  Window::update(gpc);
  if (!visible) return;
  Bool pushed = Ms.bp(0) && GUI.ms == &text;
  for (const Touch &t : Touches) pushed |= t.pd() && t.guiObj == &text;
  if (pushed) fadeOut();
}

void Dialog::del() {
  Window::del();
  text.del();
  buttons.del();
}
}  // namespace XN
