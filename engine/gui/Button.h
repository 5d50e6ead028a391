#pragma once
// Button: the clickable GUI object with a caption and an optional picture, drawn with one of
// the skin's button records (skin_kind). Its modes:
//   BUTTON_CLICK:  triggers on a release over it (or a push request); shown pushed while held
//                  over it;
//   BUTTON_HOLD:   triggers every frame it is pushed or held, without the click sound;
//   BUTTON_TOGGLE: each push flips on and triggers; set changes on from code;
//   BUTTON_PRESS:  triggers on the push; shown pushed while held.
// The mouse acts while the GUI's mouse focus is the button, the keyboard's Enter while it has
// the keyboard focus (eaten, so nothing updated later sees it), and every touch it owns.
// Triggering plays the GUI's click sound (sound set, not HOLD, skin kind 0) and calls func at
// once when immediate, else queues it on the GUI. A disabled button does nothing and loses on,
// except in TOGGLE.
//
// Skin kinds: 0 the skin's button record, 1 combobox, 2 the list's column, 3 the region's view,
// 4-6 the slide bar's buttons, 7-16 the tabs, 17-19 the window's buttons (any other: button);
// kinds 1, 3-6 and 17-19 draw the record's own picture over the button; the tabs all take their
// text from tab 1, kinds 3-6 and 17-19 from button.
//
// File form (after the GuiObj block): version (var-uint, written 6), then
//   6: mode, sound, colour (r, g, b, a), text_align, text_size (floats), on, focusable; the
//      text (File string); picture and skin (compact identifier form);
//   5: mode, colour, text_align, text_size, on, focusable, text, picture and skin names
//      (File::getNameOrID);
//   4: mode, 1 skipped, focusable, 1 skipped, colour, text_align, text_size, 4 skipped, on,
//      text and two ignored strings (32-bit length form);
//   3: as 4 without text_size (1); 2: as 3 with one ignored string;
//   1: as 2 with the colour stored b, g, r, a and the strings in the terminated UTF-16 form;
//   0: 32 bytes of 8-bit text (ending at its first 0 or after 32 bytes), then as 1 with the
//      ignored string in the terminated 8-bit form.
// Every version loads as skin kind 0. A later version or a short read leaves the button deleted
// and false. GUI thread only.
#include "gui/GuiObj.h"
#include "gui/GuiSkin.h"
#include "gui/GuiSkinPtr.h"
#include "image/ImagePtr.h"

namespace XN {
class TextStyle;

enum BUTTON_MODE : Byte {
  BUTTON_CLICK,
  BUTTON_HOLD,
  BUTTON_TOGGLE,
  BUTTON_PRESS,
};

class Button : public GuiObj {
 public:
  Byte mode = BUTTON_CLICK;
  Bool sound = true;  // plays the GUI's click sound when triggered
  Color color{255, 255, 255, 255};  // multiplies the record's state colour for the picture
  Flt text_align = 0;  // horizontal alignment of the caption
  Flt text_size = 1;   // scales the skin's text size
  Str text;
  ImagePtr image;
  GuiSkinPtr skin;  // null: the GUI's default skin
  Bool pushed = false;  // a push request for the next update
  Bool on = false;      // shown pushed; the toggled state in BUTTON_TOGGLE
  Bool vertical = false;
  Bool focusable = true;
  Bool pixel_align = true;
  Bool immediate = false;  // func runs at once instead of from the GUI's queue
  Byte skin_kind = 0;
  Flt lit = 0;  // hover highlight 0..1
  Ptr user = nullptr;
  void (*func)(Ptr user) = nullptr;

  Button() = default;
  ~Button() override { Button::del(); }
  Button &operator=(const Button &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // A plain button with the caption: rect (0, -0.06) to (0.3, 0).
  Button &create(const Str &caption);
  Button &funcSet(void (*f)(Ptr user), Ptr u = nullptr, Bool at_once = false);
  Button &push() {
    pushed = true;
    return *this;
  }
  // In BUTTON_TOGGLE: a changed state is stored and, unless quiet, triggers.
  Button &set(Bool state, Bool quiet = false);
  Button &focusableSet(Bool can);
  Button &imageSet(const ImagePtr &picture);
  Button &setText(const Str &caption);
  Button &setPlain();
  // The skin's text style of this kind (null without one), with the caption's size and side
  // margin for the height (the rectangle's when negative).
  TextStyle *textStyle(Flt &size, Flt &margin, Flt height = -1) const;
  Flt textWidth(Flt height = -1) const;
  // The skin drawn with: its own, else the GUI's default.
  GuiSkin *drawSkin() const;

  void del() override;
  void enabled(Bool state) override;
  void disabledSet(Bool state) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  void clearButton();
  void trigger();
  void disabling(Bool now_disabled);
  Bool loadData(File &f, const Str &path);
};

// The skin's button record and text record of a skin kind, and the record's own picture (null
// for kinds without one).
const GuiSkin::Button &ButtonRecord(const GuiSkin &skin, Byte kind);
const GuiSkin::Button &ButtonTextRecord(const GuiSkin &skin, Byte kind);
const GuiSkin::ButtonImage *ButtonOverlay(const GuiSkin &skin, Byte kind);
}  // namespace XN
