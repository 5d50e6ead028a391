#pragma once
// GuiCustom (the GUI object kind "Custom", GO_CUSTOM): an object for programs to derive from,
// overriding update, draw and test; it carries the user pointer and whether it may hold the
// keyboard focus (never, until focusableSet(true)).
//
// File form (after the GuiObj block): version (var-uint, 0), the focusable byte. Another
// version or a short read leaves the object deleted and false. GUI thread only.
#include "gui/GuiObj.h"

namespace XN {
class GuiCustom : public GuiObj {
 public:
  Bool focusable = false;  // may hold the keyboard focus

  GuiCustom() = default;
  ~GuiCustom() override { GuiCustom::del(); }
  GuiCustom &operator=(const GuiCustom &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // Shown, with the user pointer; the rectangle stays zero until set.
  GuiCustom &create(std::uintptr_t user_data = 0);
  // Turning it off takes the keyboard focus away from the object.
  GuiCustom &focusableSet(Bool on);

  void del() override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;
};
}  // namespace XN
