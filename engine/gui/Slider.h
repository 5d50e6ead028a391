#pragma once
// Slider (the GUI object kind "Slider", GO_SLIDER): a value 0..1 edited by dragging a knob along
// a bar (the mouse's first button held while it is the GUI's mouse focus, else the first touch
// it owns that is held), by the mouse wheel (0.1 a notch while it is the wheel's target) and by
// the arrow keys along its axis while it holds the keyboard focus (0.2 a second of scaled frame
// time). Horizontal sliders grow to the right, vertical ones (higher than wide) upwards. Every
// change of the value queues the change function on the GUI. The keyboard reaches it only
// while focusable (off for a new slider). The knob, the skin's slider picture at its own aspect
// across the slider's thickness, also takes hits beyond the slider's ends.
//
// File form (after the GuiObj block): version (var-uint, written 2), then
//   2: focusable, value, lit (floats), the skin (File::putNameOrID, relative to the path);
//   1: focusable, value, lit, two dropped strings (32-bit length form);
//   0: focusable, 4 skipped, value, lit, one dropped string (terminated 8-bit form).
// A later version or a short read leaves the slider deleted and false. GUI thread only.
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"

namespace XN {
class Slider : public GuiObj {
 public:
  GuiSkinPtr skin;  // null: the GUI's default skin
  Bool vertical = false;  // set by rectSet and load: higher than wide
  Bool focusable = false;
  Flt value = 0;  // 0..1
  Flt lit = 0;    // hover highlight 0..1
  Ptr user = nullptr;
  void (*func)(Ptr user) = nullptr;  // queued on every change

  Slider() = default;
  ~Slider() override { Slider::del(); }
  Slider &operator=(const Slider &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // A horizontal slider at 0: rect (0, -0.05) to (0.3, 0).
  Slider &create();
  // The value clamped to 0..1; a changed one is stored and, unless quiet, the change queued.
  Slider &set(Flt v, Bool quiet = false);
  Slider &funcSet(void (*f)(Ptr user), Ptr u = nullptr);
  // Off also takes the keyboard focus from the slider.
  Slider &focusableSet(Bool can);
  // Queues the change function.
  Slider &call();
  // The knob's rectangle over r (the slider's rectangle somewhere) at the picture's aspect.
  Rect knobRect(const Rect &r, Flt aspect) const;

  void del() override;
  void rectSet(const Rect &r) override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  Bool loadData(File &f, const Str &path);
  void change(Flt v);  // set, queuing the change
};
}  // namespace XN
