#pragma once
// Dialog: a window showing a block of text over a row of buttons, sized and laid out by autoSize:
// margins of 0.03 around and between the parts, buttons 0.06 high and 0.12 wider than their
// caption with gaps of 0.06, the text wrapped towards a block 2.5 times as wide as high but never
// narrower than 17 line heights nor wider than the screen less 0.06. The window is centred on the
// screen's origin; a dialog with an empty title has no title bar.
//
// Its text takes no hits, so clicks on it reach the dialog. testModal and updateModal serve a
// dialog that takes every click: a press outside it lands on its text and fades it out.
// GUI thread only.
#include "gui/Text.h"
#include "gui/Window.h"
#include "memory/Memp.h"
#include "memory/Memx.h"

namespace XN {
class Dialog : public Window {
 public:
  // The dialog's text: a Text that no test hits.
  class Text2 : public Text {
   public:
    GuiObj *test(const GuiPC &, const Vec2 &, GuiObj *&) override { return nullptr; }
  };

  Text2 text;
  Memx<Button> buttons{32};

  ~Dialog() override { Dialog::del(); }

  Dialog &create(const Str &title, const Str &body, const Memp<Str> &names, const TextStylePtr &style = TextStylePtr());
  // Title (the bar shown exactly when it is not empty), text wrapped at words (long words
  // broken), one button per name, then autoSize.
  Dialog &set(const Str &title, const Str &body, const Memp<Str> &names, const TextStylePtr &style = TextStylePtr());
  void autoSize();
  // The window's hit, else the text (null when hidden).
  GuiObj *testModal(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel);
  // The window's update; then a push of the mouse or a touch on the text fades the dialog out.
  void updateModal(const GuiPC &gpc);

  void del() override;
};
}  // namespace XN
