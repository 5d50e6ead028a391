#pragma once
// CheckBox (the GUI object kind "CheckBox", GO_CHECKBOX): a box that is on or off, with a third,
// mixed look for a box standing for several values that differ. It draws the skin's checkbox
// record's picture of its look (multi while mixed, else on or off) and calls its change
// function when flipped: by a space while it holds the keyboard focus, by the mouse's first
// button pushed over it, by a touch it owns (pushed; a touch that scrolls a region on its
// release). Any change of the state clears mixed. Flipping plays the GUI's click sound. The
// keyboard reaches it only while focusable (off for a new box).
//
// File form (after the GuiObj block): version (var-uint, written 1), then
//   1: focusable, on, mixed (bytes), the skin (File::putNameOrID, relative to the path);
//   0: focusable, on.
// A later version or a short read leaves the box deleted and false. GUI thread only.
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"

namespace XN {
class CheckBox : public GuiObj {
 public:
  GuiSkinPtr skin;  // null: the GUI's default skin
  Bool on = false;
  Bool mixed = false;
  Bool immediate = false;  // func runs at once instead of from the GUI's queue
  Bool focusable = false;
  Flt lit = 0;  // hover highlight 0..1
  Ptr user = nullptr;
  void (*func)(Ptr user) = nullptr;

  CheckBox() = default;
  ~CheckBox() override { CheckBox::del(); }
  CheckBox &operator=(const CheckBox &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // A box in the state: rect (0, -0.04) to (0.04, 0).
  CheckBox &create(Bool state = false);
  // Nothing when the state is already that and the box is not mixed; else stored, mixed
  // cleared and, unless quiet, the click sound and the change function.
  CheckBox &set(Bool state, Bool quiet = false);
  CheckBox &toggle(Bool quiet = false);
  CheckBox &setMixed() {
    mixed = true;
    return *this;
  }
  CheckBox &funcSet(void (*f)(Ptr user), Ptr u = nullptr, Bool at_once = false);
  // Off also takes the keyboard focus from the box.
  CheckBox &focusableSet(Bool can);
  // The click sound and the change function.
  CheckBox &call();

  void del() override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
